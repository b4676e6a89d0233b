// A display window bound to the engine it shows: what the engine tells the display, and what
// the display's own mouse and menu ask of the engine.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "display/display_window.h"
#include "engine/engine.h"

namespace nbx {

class EngineDisplay : public DisplayInput {
public:
    EngineDisplay(Engine& engine, DisplayWindow& display);
    ~EngineDisplay() override;
    EngineDisplay(const EngineDisplay&) = delete;
    EngineDisplay& operator=(const EngineDisplay&) = delete;

    // The display's share of the engine's view; the first ones run with every key, inline.
    void ShowLevel(const double* cells, const int32_t* dims) {
        // The display must never index past the level it is given: when a resize or a load
        // changed the shape behind its back, it takes the stack's shape too. The pointer goes
        // first, since setting the shape repaints.
        display_.data = cells;
        if (std::memcmp(display_.dims, dims, sizeof display_.dims) != 0) {
            display_.SetArrayDimensions(dims, kDimensionCount);
        }
    }
    void ShownChanged() { display_.Repaint(); }
    CellSelection Selection() const {
        return {display_.selection[0], display_.selection[1], display_.selection[2],
                display_.selection[3]};
    }
    int32_t DecimalFormat() const { return display_.decimalFormat; }
    std::optional<std::string> ClipboardText() const;
    void CopyShown();

    void CommitEntry() override;
    void ClearEntry() override;
    bool Paste(const std::optional<std::string>& clipboard) override;
    void CopiedCell(std::string_view text) override;
    void RestoreEntry(EntryState state, std::string_view text) override;

private:
    Engine& engine_;
    DisplayWindow& display_;
};

}  // namespace nbx
