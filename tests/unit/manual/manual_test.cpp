// The installed manual against the program's own tables: every keyboard accelerator and every
// keypad face is in it, and it stands alone (no scripts, nothing fetched, no broken links).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "engine/commands.h"
#include "keypad/keypad_window.h"
#include "keys/accelerators.h"
#include "numtext/code_page.h"
#include "numtext/number_format.h"

namespace nbx {
namespace {

// Binary mode keeps the bytes as they stand. A file that cannot be opened gives an empty string,
// which SetUp turns into a failure.
std::string ReadManual() {
    std::ifstream in(std::string(NBX_FIXTURES) + "/../../data/numbrix.htm", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Converts to UTF-8 first, then escapes byte by byte. That cannot split a longer character, since
// bytes of multi-byte sequences are 0x80 or above and never equal these four. Each input byte is
// looked at once, so "a<b" gives "a&lt;b" and the new & is not escaped again.
std::string Escaped(const std::string& cp1252) {
    std::string out;
    for (char c : Cp1252ToUtf8(cp1252)) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else {
            out += c;
        }
    }
    return out;
}

// The key as a user reads it on the keyboard, written here a second time on purpose: the
// manual's names must be the ones the keyboard carries.
std::string ManualKeyName(const Accelerator& a) {
    // Keys that need a written name. A code that is neither here nor a keypad digit is taken below
    // as the character on the key.
    static const std::map<unsigned, std::string> named = {
        {kVkBack, "Backspace"}, {kVkReturn, "Enter"},   {kVkCapital, "Caps Lock"},
        {kVkEscape, "Esc"},     {kVkDelete, "Delete"},  {kVkMultiply, "Num *"},
        {kVkAdd, "Num +"},      {kVkSubtract, "Num -"}, {kVkDecimal, "Num ."},
        {kVkDivide, "Num /"},   {kVkF1, "F1"},          {kVkInsert, "Insert"},
        {kVkTab, "Tab"},        {kVkLeft, "Left"},      {kVkRight, "Right"},
        {kVkUp, "Up"},          {kVkDown, "Down"},      {kVkHome, "Home"},
        {kVkEnd, "End"},
    };
    // The order Ctrl, Shift, Alt is part of the name: the manual is searched for this exact text.
    std::string text;
    if (a.modifiers & kAccControl) text += "Ctrl+";
    // A Character entry is named by what is typed, so a Shift modifier on it is not spelled out.
    if (a.kind == Accelerator::VirtualKey && (a.modifiers & kAccShift)) text += "Shift+";
    if (a.modifiers & kAccAlt) text += "Alt+";
    // Returns before the lookups below, which are for virtual keys: the same number can stand for
    // a different key there.
    if (a.kind == Accelerator::Character) {
        return "<kbd class=\"typed\">" + Escaped(text + char(a.key)) + "</kbd>";
    }
    // kVkNumpad0 + 7 gives "Num 7".
    if (a.key >= kVkNumpad0 && a.key <= kVkNumpad0 + 9) {
        text += "Num " + std::to_string(a.key - kVkNumpad0);
    } else if (named.count(a.key)) {
        text += named.at(a.key);
    } else {
        text += char(a.key);
    }
    return "<kbd>" + Escaped(text) + "</kbd>";
}

// The keys column of each keyboard row, by command.
std::map<int, std::string> KeyboardRows(const std::string& manual) {
    std::map<int, std::string> rows;
    // The lazy group stops at the first </td>, so only the keys cell is taken. A dot does not
    // match a line break, so the cell must stand on one line.
    const std::regex row("<tr data-command=\"([0-9]+)\"><td>(.*?)</td>");
    for (auto it = std::sregex_iterator(manual.begin(), manual.end(), row);
         it != std::sregex_iterator(); ++it) {
        // Rows of the same command are joined. The space added after each cell lets its last key
        // be found as key + " ", like those before it.
        rows[std::stoi((*it)[1])] += (*it)[2].str() + " ";
    }
    return rows;
}

class ManualTest : public ::testing::Test {
protected:
    void SetUp() override {
        manual = ReadManual();
        ASSERT_FALSE(manual.empty()) << "data/numbrix.htm is missing";
    }
    std::string manual;
};

TEST_F(ManualTest, EveryAcceleratorIsInTheRowOfItsCommand) {
    const std::map<int, std::string> rows = KeyboardRows(manual);
    for (const Accelerator& a : AcceleratorTable()) {
        const std::string key = ManualKeyName(a);
        const auto row = rows.find(a.command);
        // Fatal, because row is dereferenced next.
        ASSERT_NE(row, rows.end()) << "no row for command " << a.command << " (" << key << ")";
        EXPECT_NE(row->second.find(key + " "), std::string::npos)
            << key << " is not listed for command " << a.command << ": " << row->second;
    }
}

// The counterpart of the test above: that one finds the table's keys in the manual, and this one
// compares the totals, so an extra key in the manual shows up as a higher count.
TEST_F(ManualTest, TheKeyboardTableListsNoKeyTheProgramLacks) {
    int listed = 0;
    std::set<int> commands;
    for (const Accelerator& a : AcceleratorTable()) commands.insert(a.command);
    // Left open so that it counts both <kbd> and <kbd class="typed">.
    const std::regex kbd("<kbd");
    for (const auto& [command, keys] : KeyboardRows(manual)) {
        EXPECT_TRUE(commands.count(command)) << "row for command " << command << " has no key";
        listed += static_cast<int>(std::distance(
            std::sregex_iterator(keys.begin(), keys.end(), kbd), std::sregex_iterator()));
    }
    EXPECT_EQ(listed, kAcceleratorCount);
}

// The arguments FollowModes takes for one case.
struct ModeCase {
    int32_t mode;
    int32_t base;
    int32_t precedence;
};

// Every face the keypads show in each mode is pictured with its tooltip.
TEST_F(ManualTest, EveryKeypadFaceIsPictured) {
    const ModeCase cases[] = {
        {kDecimal, 10, kAlgebraic},   {kDecimal, 10, kRpn},     {kStatistics, 10, kAlgebraic},
        {kFinancial, 10, kAlgebraic}, {kAngle, 10, kAlgebraic}, {kTime, 10, kAlgebraic},
        {kBinary, 10, kAlgebraic},    {kOctal, 10, kAlgebraic}, {kHexadecimal, 10, kAlgebraic},
        {kBaseN, 12, kAlgebraic},
    };
    for (const ModeCase& c : cases) {
        // New keypads for each case, so no state is carried over from the mode before.
        MainKeypad main;
        FunctionKeypad function;
        for (KeypadWindow* keypad :
             {static_cast<KeypadWindow*>(&main), static_cast<KeypadWindow*>(&function)}) {
            keypad->FollowModes(c.mode, c.base, c.precedence);
            keypad->ShowMode();
            for (int i = 0; i < keypad->Rows() * keypad->Columns(); ++i) {
                // Read only after FollowModes and ShowMode, so that the key belongs to the case's
                // mode.
                const KeyDef& key = keypad->Keys()[i];
                if (key.command == kBlankCommand) continue;
                // Label and tooltip are sought as one piece, so a right label beside a wrong
                // tooltip fails. The tip's closing tag is left out, so the manual may add text
                // after the tooltip.
                const std::string face = "<span class=\"face\">" + Escaped(key.label) +
                                         "</span><span class=\"tip\">" + Escaped(key.tooltip);
                EXPECT_NE(manual.find(face), std::string::npos)
                    << "mode " << c.mode << " key " << i << " \"" << key.label << "\"";
                if (key.HasShiftedFace()) {
                    // Sought by itself anywhere in the page, not tied to the key's main face.
                    EXPECT_NE(manual.find("<span class=\"shift\">" + Escaped(key.shiftedLabel) +
                                          "</span>"),
                              std::string::npos)
                        << "shifted face of mode " << c.mode << " key " << i;
                }
            }
        }
    }
}

TEST_F(ManualTest, StandsAlone) {
    // Pictures are written into the page itself; nothing else may be fetched.
    const std::string inside = "<img alt=\"";
    const std::string picture = "src=\"data:image/png;base64,iVBORw0KGgo";
    // A copy, from which the embedded pictures are cut before the search for banned text, as their
    // own src= would match.
    std::string page = manual;
    int pictures = 0;
    // The search resumes at the same position: after the erase, the text that followed the tag
    // begins there.
    for (size_t at = page.find(inside); at != std::string::npos; at = page.find(inside, at)) {
        const size_t end = page.find('>', at);
        ASSERT_NE(end, std::string::npos);
        const std::string tag = page.substr(at, end - at);
        EXPECT_NE(tag.find(picture), std::string::npos) << tag.substr(0, 80);
        // The tag text leaves out the closing >, while the erase includes it: with at = 100 and
        // end = 150 the tag has 50 characters and 51 are removed.
        page.erase(at, end + 1 - at);
        ++pictures;
    }
    EXPECT_GE(pictures, 1);
    // <img is banned too, so a picture whose tag does not begin with the alt attribute was not cut
    // above and fails here.
    for (const char* banned :
         {"<script", "<link", "<iframe", "<img", "src=", "http:", "https:", "@import", "url("}) {
        EXPECT_EQ(page.find(banned), std::string::npos) << banned;
    }
    EXPECT_NE(manual.find("<meta charset=\"utf-8\">"), std::string::npos);
    // Every template marker was filled in.
    EXPECT_EQ(manual.find("<!--@"), std::string::npos);
    EXPECT_EQ(manual.find("@VERSION@"), std::string::npos);
}

TEST_F(ManualTest, EveryLinkInsideTheManualHasItsTarget) {
    std::set<std::string> ids;
    // The leading space keeps attributes that merely end in id, such as data-id, from matching.
    const std::regex id(" id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(manual.begin(), manual.end(), id);
         it != std::sregex_iterator(); ++it) {
        EXPECT_TRUE(ids.insert((*it)[1]).second) << "id used twice: " << (*it)[1];
    }
    const std::regex link("href=\"#([^\"]+)\"");
    int links = 0;
    for (auto it = std::sregex_iterator(manual.begin(), manual.end(), link);
         it != std::sregex_iterator(); ++it, ++links) {
        EXPECT_TRUE(ids.count((*it)[1])) << "broken link #" << (*it)[1];
    }
    // Without a minimum, a pattern that matched nothing would let the test pass.
    EXPECT_GT(links, 10);
}

// The places the program keeps its files, as users need to find them.
TEST_F(ManualTest, NamesTheFilesTheProgramKeeps) {
    // Names such as Mode and Display are also ordinary words, so they are sought with their code
    // tags.
    for (const char* name :
         {"$XDG_CONFIG_HOME/Ondrel/Numbrix/", "~/.config/Ondrel/Numbrix/", "<code>Mode</code>",
          "<code>Display</code>", "<code>MainKeypad</code>", "<code>FunctionKeypad</code>",
          "default.dat", "default.prp", "factory.prp"}) {
        EXPECT_NE(manual.find(name), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace nbx
