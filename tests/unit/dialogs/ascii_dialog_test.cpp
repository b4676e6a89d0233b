// The ASCII converter: its 256 entries in each integer mode, the column widths, and what OK,
// Cancel and a double click do to the display.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/calculator.h"
#include "dialogs/ascii_dialog.h"
#include "numtext/number_format.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

// Sends key code 342 to a running calculator and lets a script read and press the controls of the
// headless dialog that opens. WithDialog queues the script and sends the key, so the engine's
// number mode and base must be set before it is called; the entries and the column width follow
// from them. What a script delivers is then read back from the display and the top value. The last
// test builds the dialog object directly and looks only at its starting fields.
constexpr int kAscii = 342;
constexpr int kList = 1027;

class AsciiDialogTest : public testing::CalculatorFixture {
protected:
    // The script has to be queued before the key is sent, because the dialog runs to its end
    // inside Key. An empty queue afterwards proves that the script was taken; without that check a
    // dialog that failed to open would skip the script's expectations and the test would still
    // pass.
    void WithDialog(DialogScript script) {
        dialogs.dialogScripts.push_back(std::move(script));
        Key(kAscii);
        EXPECT_TRUE(dialogs.dialogScripts.empty()) << "the dialog did not open";
    }
};

TEST_F(AsciiDialogTest, ShowsTheTemplateWithTheListAndButtons) {
    calc->GetEngine().SetNumberMode(kHexadecimal, 10);
    WithDialog([&](HeadlessDialog& d) {
        EXPECT_EQ(d.dialog.id, 101);
        EXPECT_EQ(d.title, "ASCII converter");
        EXPECT_TRUE(calc->DialogOpen());
        const HeadlessControl* list = d.Find(kList);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->tmpl.kind, ControlKind::ListBox);
        EXPECT_NE(list->tmpl.style & kCsMultiColumn, 0u);
        EXPECT_NE(list->tmpl.style & kCsNotify, 0u);
        EXPECT_EQ(list->tmpl.style & kCsSorted, 0u);  // the index must stay the code
        EXPECT_EQ(d.ItemCount(kList), 256);
        // Index -1 means that nothing is selected when the list opens.
        EXPECT_EQ(d.CurrentIndex(kList), -1);
        EXPECT_EQ(d.ItemText(1), "OK");
        EXPECT_EQ(d.ItemText(2), "Cancel");
        d.Click(2);
    });
    EXPECT_FALSE(calc->DialogOpen());
}

// The entries as the list holds them, byte for byte.
TEST_F(AsciiDialogTest, EntriesAreTheValueInEightColumnsThenTheCharacter) {
    // Code 27 shows the layout: 1B in hexadecimal, six spaces in front to fill eight columns, one
    // space, then ^[ because 27 + 64 is the code of [. The base counts in the kBaseN rows: 255 in
    // base 3 is 243 + 9 + 3, hence 100110.
    const struct {
        int32_t mode;
        int32_t base;
        int code;
        std::string entry;
    } cases[] = {
        {kHexadecimal, 10, 65, "      41 A"},      {kHexadecimal, 10, 10, "       A ^J"},
        {kHexadecimal, 10, 0, "       0 \\0"},     {kHexadecimal, 10, 1, "       1 ^A"},
        {kHexadecimal, 10, 27, "      1B ^["},     {kHexadecimal, 10, 31, "      1F ^_"},
        {kHexadecimal, 10, 32, "      20  "},      {kHexadecimal, 10, 127, "      7F \x7F"},
        {kHexadecimal, 10, 0xBA, "      BA \xBA"}, {kBinary, 10, 255, "11111111 \xFF"},
        {kBinary, 10, 5, "     101 ^E"},           {kOctal, 10, 255, "     377 \xFF"},
        {kBaseN, 3, 255, "  100110 \xFF"},         {kBaseN, 36, 35, "       Z #"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.base) + " " +
                     std::to_string(c.code));
        calc->GetEngine().SetNumberMode(c.mode, c.base);
        WithDialog([&](HeadlessDialog& d) {
            ASSERT_EQ(d.ItemCount(kList), 256);
            EXPECT_EQ(d.ItemString(kList, c.code), c.entry);
        });
        // The free function must give the same bytes as the list for the same code, mode and base.
        EXPECT_EQ(AsciiEntry(c.code, c.mode, c.base), c.entry);
    }
}

// Every entry begins with the code in the mode, so the list index is the code.
TEST_F(AsciiDialogTest, EveryEntryIsItsIndexInTheMode) {
    for (int32_t mode : {kBinary, kOctal, kHexadecimal}) {
        calc->GetEngine().SetNumberMode(mode, 10);
        WithDialog([&](HeadlessDialog& d) {
            for (int c = 0; c < 256; ++c) {
                char value[kNumberTextSize];
                FormatNumber(value, c, mode, 10, 0, kNormal, 10, 0);
                const std::string entry = d.ItemString(kList, c);
                // Code 0 is a case of its own, since adding 64 would give ^@. Codes 1 to 31 become
                // a caret and a letter or sign, and from 32 up the byte itself is used, including
                // 127 and the upper half.
                const std::string tail = c == 0   ? "\\0"
                                         : c < 32 ? std::string{'^', static_cast<char>(c + 64)}
                                                  : std::string(1, static_cast<char>(c));
                // Nine is the eight value columns plus the space. This has to be an ASSERT,
                // because the substr and index calls below rely on the entry being long enough.
                ASSERT_EQ(entry.size(), 9 + tail.size()) << mode << " " << c;
                EXPECT_EQ(entry.substr(8 - std::strlen(value), std::strlen(value)), value);
                // The subtraction cannot wrap below zero: the longest value is 255 in binary,
                // which fills exactly eight columns and leaves no padding.
                EXPECT_EQ(entry.substr(0, 8 - std::strlen(value)),
                          std::string(8 - std::strlen(value), ' '));
                EXPECT_EQ(entry[8], ' ');
                EXPECT_EQ(entry.substr(9), tail) << mode << " " << c;
            }
        });
    }
}

TEST_F(AsciiDialogTest, ColumnWidthFollowsModeAndBase) {
    // Only kBaseN looks at the base: 3 and 4 give 60 and 5 upwards gives 50, while hexadecimal
    // stays at 50 even with base 3 set.
    const struct {
        int32_t mode;
        int32_t base;
        int width;
    } cases[] = {
        {kBinary, 10, 70}, {kBaseN, 3, 60},       {kBaseN, 4, 60},  {kBaseN, 5, 50},
        {kBaseN, 36, 50},  {kHexadecimal, 3, 50}, {kOctal, 10, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " base " + std::to_string(c.base));
        calc->GetEngine().SetNumberMode(c.mode, c.base);
        WithDialog([&](HeadlessDialog& d) { EXPECT_EQ(d.Find(kList)->columnWidth, c.width); });
    }
}

TEST_F(AsciiDialogTest, OkWithASelectionShowsTheCode) {
    calc->GetEngine().SetNumberMode(kHexadecimal, 10);
    WithDialog([](HeadlessDialog& d) {
        // The list index doubles as the character code, so choosing 65 must deliver 65, shown as
        // 41 in hexadecimal.
        d.Choose(kList, 65);
        d.Click(1);
    });
    EXPECT_EQ(Top(), 65.0);
    EXPECT_EQ(Shown(), "41");
}

TEST_F(AsciiDialogTest, OkWithoutASelectionCancelAndDoubleClickChangeNothing) {
    calc->GetEngine().SetNumberMode(kHexadecimal, 10);
    // An entry left unfinished makes both kinds of damage visible: a delivered code would replace
    // the text, and a closed entry would change what the final = yields.
    Keys("1F");
    const std::string before = Shown();
    // In turn: OK with nothing selected, Cancel with a selection, closing the window with a
    // selection, and a double click followed by closing.
    const DialogScript scripts[] = {
        [](HeadlessDialog& d) { d.Click(1); },
        [](HeadlessDialog& d) {
            d.Choose(kList, 66);
            d.Click(2);
        },
        [](HeadlessDialog& d) {
            d.Choose(kList, 67);
            d.Close();
        },
        [](HeadlessDialog& d) {
            d.DoubleClick(kList, 68);
            EXPECT_FALSE(d.ended);  // a double click only selects
            d.Close();
        },
    };
    for (const DialogScript& script : scripts) {
        WithDialog(script);
        EXPECT_EQ(Shown(), before);
    }
    // The entry line is still being typed into.
    Keys("=");
    EXPECT_EQ(Top(), 31.0);
}

TEST(AsciiDialogFields, StartAsHexadecimalWithNoSelection) {
    AsciiDialog dialog(nullptr);
    EXPECT_EQ(dialog.numberMode, kHexadecimal);
    EXPECT_EQ(dialog.selection, -1);
    EXPECT_EQ(dialog.base, 10);
    EXPECT_EQ(dialog.templateId, 101);
}

}  // namespace
}  // namespace nbx
