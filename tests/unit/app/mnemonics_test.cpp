// The underlined letters of every menu and dialog: none twice in one menu, dialog or options
// page (the sheet's own Apply counted with each page), and no menu-bar letter that is also an
// Alt key of the accelerator table, which would hide the one or the other while the command bar
// shows. Every menu item whose command has a key names it. The menus are taken from where the
// program builds them, the templates from the header that declares them, so new ones are
// checked too.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "display/display_window.h"
#include "display/tape_panel.h"
#include "keys/accelerators.h"
#include "platform/dialog.h"
#include "resources/menu.h"
#include "resources/templates.h"
#include "unit/support/all_templates.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

// The letter after the first single '&' ("&&" is an ampersand), in lower case; 0 for none.
char Mnemonic(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

// The letters used more than once among texts, each with the texts that use it.
std::vector<std::string> Clashes(const std::vector<std::string>& texts) {
    std::map<char, std::vector<std::string>> byLetter;
    for (const std::string& t : texts)
        if (const char m = Mnemonic(t)) byLetter[m].push_back(t);
    std::vector<std::string> out;
    for (const auto& [letter, users] : byLetter) {
        if (users.size() < 2) continue;
        std::string line = std::string("'") + letter + "':";
        for (const std::string& u : users) line += " \"" + u + "\"";
        out.push_back(line);
    }
    return out;
}

// Each popup's items, and the popups inside it, one list per popup.
void CollectMenus(const std::vector<MenuItem>& items, const std::string& name,
                  std::vector<std::pair<std::string, std::vector<std::string>>>& out) {
    std::vector<std::string> texts;
    for (const MenuItem& item : items) {
        texts.push_back(item.text);
        if (!item.children.empty()) CollectMenus(item.children, name + " > " + item.text, out);
    }
    out.emplace_back(name, texts);
}

// The items that do a calculator command with a key must show it after a tab, and only that
// key; items whose ids are a window's own (isCommand says which are not) show none.
void ExpectKeysShown(const std::vector<MenuItem>& items, const std::string& name,
                     bool (*isCommand)(int id)) {
    for (const MenuItem& item : items) {
        if (!item.children.empty()) {
            ExpectKeysShown(item.children, name + " > " + item.text, isCommand);
            continue;
        }
        if (item.command == 0) continue;
        const std::string key = isCommand(item.command) ? ShortcutText(item.command) : "";
        const size_t tab = item.text.find('\t');
        const std::string shown = tab == std::string::npos ? "" : item.text.substr(tab + 1);
        EXPECT_EQ(shown, key) << name << ": \"" << item.text << "\"";
    }
}

// The options sheet's pages, which share the sheet's buttons.
bool IsOptionsPage(int id) {
    return id == 108 || id == 149 || id == 150 || id == 151 || id == 222;
}

class Mnemonics : public testing::CalculatorFixture {
protected:
    // Every menu the program shows: the command bar's, the window menu as the window has it,
    // and the context menus of the display and the tape panel.
    std::vector<std::pair<std::string, std::vector<MenuItem>>> Menus() {
        std::vector<std::pair<std::string, std::vector<MenuItem>>> menus;
        menus.emplace_back("command bar", MainMenu());
        menus.emplace_back("window menu", mainWindow->systemMenu);
        platform.popups.clear();
        calc->Display().OnRButtonDown(kMkRight, 5, 5);
        calc->ShowTape(true);
        platform.ClickAt(platform.FindChild(mainWindow, kTapePanelWindowId), MouseButton::Right, 5,
                         5);
        EXPECT_EQ(platform.popups.size(), 2u) << "the display's and the tape's menus";
        if (platform.popups.size() >= 1) menus.emplace_back("display menu", platform.popups[0]);
        if (platform.popups.size() >= 2) menus.emplace_back("tape menu", platform.popups[1]);
        return menus;
    }
};

TEST_F(Mnemonics, NoMenuUsesALetterTwice) {
    for (const auto& [name, items] : Menus()) {
        std::vector<std::pair<std::string, std::vector<std::string>>> popups;
        CollectMenus(items, name, popups);
        for (const auto& [popup, texts] : popups)
            for (const std::string& clash : Clashes(texts)) ADD_FAILURE() << popup << ": " << clash;
    }
}

// While the command bar shows, Alt and a menu's letter opens the menu; no key of the table
// may be the same press.
TEST_F(Mnemonics, NoMenuBarLetterIsAnAltKeyOfTheTable) {
    for (const MenuItem& popup : MainMenu()) {
        const char m = Mnemonic(popup.text);
        ASSERT_NE(m, 0) << popup.text << " has no letter";
        KeyStroke key;
        key.virtualKey = static_cast<unsigned>(std::toupper(static_cast<unsigned char>(m)));
        key.character = static_cast<unsigned>(m);
        key.alt = true;
        EXPECT_EQ(TranslateKey(key), 0) << popup.text << ": Alt+" << m << " is a key of the table";
    }
}

TEST_F(Mnemonics, EveryMenuItemWithAKeyShowsIt) {
    // The command bar and the window menu send calculator commands; the display's menu does
    // for Copy, Paste and Clear (its Cut is an id of its own), the tape's menu never.
    const auto everyItem = [](int) { return true; };
    const auto displayCommands = [](int id) {
        return id == kDisplayCopy || id == kDisplayPaste || id == kDisplayClear;
    };
    const auto noItem = [](int) { return false; };
    const std::map<std::string, bool (*)(int)> commandsOf{{"command bar", everyItem},
                                                          {"window menu", everyItem},
                                                          {"display menu", displayCommands},
                                                          {"tape menu", noItem}};
    for (const auto& [name, items] : Menus()) {
        ASSERT_EQ(commandsOf.count(name), 1u) << name;
        ExpectKeysShown(items, name, commandsOf.at(name));
    }
    // The keys a user looks for first.
    EXPECT_EQ(MainMenu()[3].children[0].text, "&Contents\tF1");
    EXPECT_EQ(MainMenu()[2].children[0].text, "&Options...\tShift+Alt+M");
    EXPECT_EQ(MainMenu()[1].children[0].text, "&Undo\tCtrl+Z");
    EXPECT_EQ(MainMenu()[1].children[1].text, "&Redo\tCtrl+Shift+Z");
    EXPECT_EQ(MainMenu()[1].children[3].text, "&Copy\tCtrl+Shift+C");
}

TEST_F(Mnemonics, EveryTemplateIsChecked) {
    std::set<int> checked;
    for (const DialogTemplate* t : AllTemplates()) checked.insert(t->id);
    EXPECT_EQ(DeclaredTemplateIds(), checked) << "add new templates to AllTemplates()";
}

TEST_F(Mnemonics, NoDialogOrPageUsesALetterTwice) {
    for (const DialogTemplate* t : AllTemplates()) {
        std::vector<std::string> texts;
        for (const ControlTemplate& c : t->controls) texts.push_back(c.text ? c.text : "");
        if (IsOptionsPage(t->id))
            for (const char* b : kSheetButtonTexts) texts.push_back(b);
        for (const std::string& clash : Clashes(texts))
            ADD_FAILURE() << "template " << t->id << " (" << t->title << "): " << clash;
    }
}

// Each radio button of the Mode page can be reached with its letter, precedence included.
TEST_F(Mnemonics, EveryChoiceOfTheModePageHasALetter) {
    for (const ControlTemplate& c : kTemplate108.controls) {
        if (c.kind != ControlKind::RadioButton) continue;
        EXPECT_NE(Mnemonic(c.text), 0) << c.text;
    }
}

}  // namespace
}  // namespace nbx
