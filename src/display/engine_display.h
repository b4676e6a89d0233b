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
    // The readout already shows the level; the grid takes its shape when a resize or a load
    // changed it behind the display's back.
    void FollowShape(const int32_t* dims) {
        if (std::memcmp(display_.Dims(), dims, sizeof(int32_t) * kDisplayDimensions) != 0) {
            display_.SetArrayDimensions(dims, kDimensionCount);
        }
    }
    void ShownChanged() { display_.Repaint(); }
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
