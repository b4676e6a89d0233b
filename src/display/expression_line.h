// The expression line: a one-line editor under the display where a calculation is typed whole
// ("sin(30)+2^10"), with a live preview of its result, or of what is wrong with it, at its
// right. While it has the keys, typing goes to it, not to the calculator's keys; Enter computes
// the line, Esc gives the keys back, Up and Down walk the history tape's earlier lines to edit
// them. Screen readers read the line and its preview. Texts are Windows-1252.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "display/small_display_look.h"
#include "framework/generic_window.h"
#include "platform/platform.h"

namespace nbx {

constexpr int kExpressionLineWindowId = 265;
// Its accessible name, and the title of its window.
constexpr const char* kExpressionLineName = "Expression line";

class ExpressionLine : public GenericWindow {
public:
    static constexpr int kTextInset = 4;

    // What the line asks of the calculator; each outlives the window.
    struct Hooks {
        // What the text gives, shown beside it: "= 1024.5", or the fault in words.
        std::function<std::string(const std::string& text)> preview;
        // Computes the text; false when it gives no value (the preview says why, and the
        // calculator has beeped).
        std::function<bool(const std::string& text)> enter;
        // The history tape's lines: how many, and the calculation of one (its text before
        // the result).
        std::function<int()> tapeCount;
        std::function<std::string(int index)> tapeLine;
        // The line gave the keys back (Esc).
        std::function<void()> closed;
    };
    void Bind(Hooks hooks) { hooks_ = std::move(hooks); }
    // Takes the display's font family, scaled down, and its colours.
    void SetLook(const LogFont& displayFont, Colour background, Colour text);
    // The height it takes under the display.
    int Height() const;

    // Starts editing text, the caret at its end (the window must exist).
    void Edit(const std::string& text);
    const std::string& Text() const { return text_; }
    size_t Caret() const { return caret_; }
    const std::string& Preview() const { return preview_; }
    // The tape line Up and Down have put in the line; -1 while it is the user's own text.
    int TapeIndex() const { return tapeIndex_; }

    // --- window slots ---
    void OnCreate() override;
    void OnPaint(Painter& painter) override;
    void OnLButtonDown(unsigned keys, int x, int y) override;
    bool OnKey(const KeyStroke& key) override;
    void OnFocus(bool gained) override;

private:
    // The text changed: the preview and what screen readers hear follow.
    void Changed();
    // Up (older, step -1) and Down (newer, +1) through the tape's lines; past the newest the
    // user's own text comes back.
    void Walk(int step);
    void Insert(std::string_view text);

    Hooks hooks_;
    std::string text_;
    size_t caret_ = 0;
    std::string preview_;
    int tapeIndex_ = -1;
    // The user's own text while the tape's lines are walked.
    std::string draft_;
    bool focused_ = false;
    SmallDisplayLook look_;
};

}  // namespace nbx
