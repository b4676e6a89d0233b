// Menu 103 and the window-menu additions as data.
#include "resources/menu.h"

#include "engine/commands.h"
#include "resources/accelerators.h"

namespace nbx {

namespace {
const MenuItem kSeparator{"", 0, true, {}};
// The panel's switch, with the key the table gives it.
MenuItem HistoryTapeItem() {
    return {"History &Tape\t" + ShortcutText(kCmdHistoryTape), kCmdHistoryTape, true, {}, true,
            false};
}
static_assert(kCmdHistoryTape > kCmdLast, "the shell's commands lie beyond the engine's");
}  // namespace

const std::vector<MenuItem>& MainMenu() {
    static const std::vector<MenuItem> menu{
        {"&File",
         0,
         true,
         {
             {"&Load Data...", kCmdLoadData, true, {}},
             {"Load &Properties...", kCmdLoadProperties, true, {}},
             kSeparator,
             {"Save Data &As...", kCmdSaveData, true, {}},
             {"&Save Properties...", kCmdSaveProperties, true, {}},
             kSeparator,
             {"&Close", kCmdClose, true, {}},
         }},
        {"&Edit",
         0,
         true,
         {
             {"&Copy\tCtrl+Shift+C", kCmdCopy, true, {}},
             {"&Paste\tCtrl+Shift+V", kCmdPaste, true, {}},
         }},
        {"&View",
         0,
         true,
         {
             {"&Options...", kCmdOptions, true, {}},
             HistoryTapeItem(),
         }},
        {"&Help",
         0,
         true,
         {
             {"&Contents", kCmdHelp, true, {}},
             kSeparator,
             {"&About...", kCmdAbout, true, {}},
         }},
    };
    return menu;
}

const std::vector<MenuItem>& SystemMenuItems() {
    static const std::vector<MenuItem> items{
        {"&Copy", kCmdCopy, true, {}},
        {"&Paste", kCmdPaste, true, {}},
        kSeparator,
        {"&Help", kCmdHelp, true, {}},
        {"&About...", kCmdAbout, true, {}},
        {"&Options...", kCmdOptions, true, {}},
        HistoryTapeItem(),
        kSeparator,
    };
    return items;
}

}  // namespace nbx
