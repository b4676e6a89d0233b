// The window's own commands: the dialogs that are no question of a calculation, closing, and the
// history tape's panel. They are tried before the engine's table, and those that are keys pass
// the engine's error gate and end the one-shot keys as its commands do.
#include "app/calculator.h"
#include "engine/commands.h"
#include "resources/menu.h"

namespace nbx {

void Calculator::ToggleTape() {
    ShowTape(view.tapeShown == 0);
}

bool Calculator::RunShellCommand(int command) {
    struct ShellCommand {
        int command;
        // A key's command: past the gate, and the one-shot keys end after it. The tape's panel
        // is shown or hidden whatever the engine's state.
        bool asKey;
        void (Calculator::*run)();
        // What it does to the calculation can be undone as a key's can (a conversion, a
        // constant); the options sheet's settings cannot.
        bool undoable = false;
    };
    static constexpr ShellCommand kShellCommands[] = {
        {kCmdAbout, true, &Calculator::About},
        {kCmdHelp, true, &Calculator::Help},
        {kCmdLoadProperties, true, &Calculator::LoadProperties},
        {kCmdSaveProperties, true, &Calculator::SaveProperties},
        {kCmdOptions, true, &Calculator::Options},
        {kCmdConstants, true, &Calculator::Constants, true},
        {kCmdUnits, true, &Calculator::ConvertUnits, true},
        {kCmdClose, true, &Calculator::Close},
        {kCmdHistoryTape, false, &Calculator::ToggleTape},
        {kCmdExpressionLine, false, &Calculator::ToggleExpressionLine},
    };
    for (const ShellCommand& c : kShellCommands) {
        if (c.command != command) continue;
        if (!c.asKey) {
            (this->*c.run)();
            return true;
        }
        // Nothing reaches a calculator that shows nothing yet.
        if (!engine_.View()) return false;
        const auto asKey = [&] {
            if (!engine_.Admit(command)) return;
            (this->*c.run)();
            engine_.EndOneShotKeys();
        };
        if (c.undoable) {
            engine_.AsOneStep(asKey);
        } else {
            asKey();
        }
        UpdateView();
        return true;
    }
    return false;
}

}  // namespace nbx
