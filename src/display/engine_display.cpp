// The display's side of the engine's view.
#include "display/engine_display.h"

#include <cstring>

namespace nbx {

EngineDisplay::EngineDisplay(Engine& engine, DisplayWindow& display)
    : engine_(engine), display_(display) {
    display_.entry = &engine_.entry;
    display_.input = this;
}

EngineDisplay::~EngineDisplay() {
    if (display_.input == this) display_.input = nullptr;
}

void EngineDisplay::ShowLevel(const double* cells, const int32_t* dims) {
    // The display must never index past the level it is given: when a resize or a load
    // changed the shape behind its back, it takes the stack's shape too. The pointer goes
    // first, since setting the shape repaints.
    display_.data = cells;
    if (std::memcmp(display_.dims, dims, sizeof display_.dims) != 0) {
        display_.SetArrayDimensions(dims, kDimensionCount);
    }
}

void EngineDisplay::ShownChanged() {
    display_.Repaint();
}

CellSelection EngineDisplay::Selection() const {
    return {display_.selection[0], display_.selection[1], display_.selection[2],
            display_.selection[3]};
}

int32_t EngineDisplay::DecimalFormat() const {
    return display_.decimalFormat;
}

std::optional<std::string> EngineDisplay::ClipboardText() const {
    std::string text;
    if (!ThePlatform().GetClipboardText(text)) return std::nullopt;
    return text;
}

void EngineDisplay::CopyShown() {
    display_.CopyToClipboard();
}

void EngineDisplay::CommitEntry() {
    engine_.CommitEntry();
}

void EngineDisplay::ClearEntry() {
    engine_.ClearEntry();
}

bool EngineDisplay::Paste(const std::optional<std::string>& clipboard) {
    return engine_.Paste(clipboard);
}

void EngineDisplay::CopiedCell(std::string_view text) {
    engine_.entry.KeepText(text);
}

void EngineDisplay::RestoreEntry(EntryState state, std::string_view text) {
    engine_.entry.Restore(state, text);
}

}  // namespace nbx
