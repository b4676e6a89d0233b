// Menu 103 and the window-menu additions as data.
#include "resources/menu.h"

#include "engine/commands.h"
#include "keys/accelerators.h"

namespace nbx {

namespace {
// Builds two constant menu lists, one nested and one flat, whose entries pair a text with a
// command number. Every command's text passes through MenuText, which adds the key found in the
// accelerator table, so a changed key needs no edit here. A separator is an entry with empty text
// and command 0; the top-level menus also have command 0 but carry text and children.
const MenuItem kSeparator{"", 0, true, {}};
// Checked at compile time: engine commands growing up to kCmdHistoryTape stop the build before one
// number can mean two commands.
static_assert(kCmdHistoryTape > kCmdLast, "the shell's commands lie beyond the engine's");

MenuItem Item(const char* text, int command) {
    return {MenuText(text, command), command, true, {}};
}
// Greyed until the shell finds something to undo or redo.
MenuItem Disabled(const char* text, int command) {
    return {MenuText(text, command), command, false, {}};
}
}  // namespace

std::string MenuText(const char* text, int command) {
    const std::string key = ShortcutText(command);
    // The tab separates the label from the key: "&Copy" with the key "Ctrl+C" becomes
    // "&Copy\tCtrl+C". Without a key no tab is added.
    return key.empty() ? std::string(text) : std::string(text) + "\t" + key;
}

const std::vector<MenuItem>& MainMenu() {
    // Built on the first call and shared afterwards, so the key texts are fixed from then on.
    static const std::vector<MenuItem> menu{
        {"&File",
         0,
         true,
         {
             Item("&Load Data...", kCmdLoadData),
             Item("Load &Properties...", kCmdLoadProperties),
             kSeparator,
             Item("Save Data &As...", kCmdSaveData),
             Item("&Save Properties...", kCmdSaveProperties),
             kSeparator,
             Item("&Close", kCmdClose),
         }},
        {"&Edit",
         0,
         true,
         {
             Disabled("&Undo", kCmdUndo),
             Disabled("&Redo", kCmdRedo),
             kSeparator,
             Item("&Copy", kCmdCopy),
             Item("&Paste", kCmdPaste),
         }},
        {"&View",
         0,
         true,
         {
             Item("&Options...", kCmdOptions),
             {MenuText("History &Tape", kCmdHistoryTape), kCmdHistoryTape, true, {}, true, false},
             {MenuText("&Expression Line", kCmdExpressionLine),
              kCmdExpressionLine,
              true,
              {},
              true,
              false},
         }},
        {"&Help",
         0,
         true,
         {
             Item("&Contents", kCmdHelp),
             kSeparator,
             Item("&About...", kCmdAbout),
         }},
    };
    return menu;
}

const std::vector<MenuItem>& SystemMenuItems() {
    // A separate copy of the entries, so a command added to MainMenu does not appear here by
    // itself. The History Tape and Expression Line entries are spelled out because Item sets only
    // the first four fields.
    static const std::vector<MenuItem> items{
        Disabled("&Undo", kCmdUndo),
        Disabled("&Redo", kCmdRedo),
        Item("&Copy", kCmdCopy),
        Item("&Paste", kCmdPaste),
        kSeparator,
        Item("&Help", kCmdHelp),
        Item("&About...", kCmdAbout),
        Item("&Options...", kCmdOptions),
        {MenuText("History &Tape", kCmdHistoryTape), kCmdHistoryTape, true, {}, true, false},
        {MenuText("&Expression Line", kCmdExpressionLine),
         kCmdExpressionLine,
         true,
         {},
         true,
         false},
        kSeparator,
    };
    return items;
}

}  // namespace nbx
