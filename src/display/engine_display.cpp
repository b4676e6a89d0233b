// The display's side of the engine's view.
#include "display/engine_display.h"

namespace nbx {

EngineDisplay::EngineDisplay(Engine& engine, DisplayWindow& display)
    : engine_(engine), display_(display) {
    display_.SetInput(this);
}

EngineDisplay::~EngineDisplay() {
    if (display_.Input() == this) display_.SetInput(nullptr);
}

std::optional<std::string> EngineDisplay::ClipboardText() const {
    std::string text;
    if (!display_.platform().GetClipboardText(text)) return std::nullopt;
    return text;
}

void EngineDisplay::CopyShown() {
    display_.CopyToClipboard();
}

// What the display does to the calculation itself (a click that commits the number being
// typed, its menu's Clear, Cut and Paste) can be undone as a key's can.
void EngineDisplay::CommitEntry() {
    engine_.AsOneStep([this] { engine_.CommitEntry(); });
}

void EngineDisplay::ClearEntry() {
    engine_.AsOneStep([this] { engine_.ClearEntry(); });
}

bool EngineDisplay::Paste(const std::optional<std::string>& clipboard) {
    bool taken = false;
    engine_.AsOneStep([&] { taken = engine_.Paste(clipboard); });
    return taken;
}

void EngineDisplay::CopiedCell(std::string_view text) {
    engine_.KeepEntryText(text);
}

void EngineDisplay::RestoreEntry(EntryState state, std::string_view text) {
    engine_.RestoreEntry(state, text);
}

}  // namespace nbx
