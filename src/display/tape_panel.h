// The history tape's panel beside or below the keypads: the tape's lines in the display's
// colours and a smaller size of its font, the newest at the bottom and kept in view. A line is
// selected with the mouse or the Up and Down keys; a double click or Enter recalls its result;
// the context menu copies a line or its result and clears the tape. Screen readers hear the
// selected line, or the newest.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "display/status_line.h"
#include "files/log_font.h"
#include "framework/generic_window.h"
#include "platform/platform.h"

namespace nbx {

class Tape;

constexpr int kTapePanelWindowId = 264;
constexpr int kTapeScrollId = 2011;
// The panel's accessible name, and the title of its window.
constexpr const char* kTapePanelName = "History tape";

// Commands of the panel's context menu.
constexpr int kTapeCopyLine = 1;
constexpr int kTapeCopyResult = 2;
constexpr int kTapeClear = 3;
constexpr int kTapeEditLine = 4;

class TapePanel : public GenericWindow {
public:
    static constexpr int kScrollBarWidth = 16;
    static constexpr int kTextInset = 4;

    // The tape it shows, and what recalls a line's result into the display (false when the
    // line has none). Both outlive the window.
    void Bind(Tape* tape, std::function<bool(int index)> recall);
    // What opens a line in the expression line to edit it (F2, "Edit Line").
    void SetEditLine(std::function<void(int index)> edit) { edit_ = std::move(edit); }
    // Takes the display's font family, scaled down, and its colours.
    void SetLook(const LogFont& displayFont, Colour background, Colour text);
    // Catches up with the tape: after new lines the newest is in view and nothing is selected.
    // Cheap when nothing changed: it is asked after every key.
    void Sync();

    // The tape line selected, or -1.
    int Selected() const { return selected_; }
    // Selects a line (-1: none) and scrolls it into view.
    void Select(int index);
    // The first line in view and how many lines fit.
    int FirstShown() const { return first_; }
    int LinesInView() const;
    int LineHeight() const;
    // The tape line at a client point, or -1.
    int LineAt(int x, int y) const;
    // The rectangle a tape line is painted in (empty when out of view).
    Rect LineRect(int index) const;
    // Recalls the selected line; beeps when there is none or it has no result.
    bool RecallSelected();
    const std::string& Told() const { return told_; }
    Window* ScrollBar() const { return scrollBar_; }

    // --- window slots ---
    void OnCreate() override;
    void OnDestroy() override;
    void OnSize(int sizeType, int width, int height) override;
    void OnPaint(Painter& painter) override;
    void OnLButtonDown(unsigned keys, int x, int y) override;
    void OnRButtonDown(unsigned keys, int x, int y) override;
    void OnVScroll(int code, int position, Window* scrollBar) override;
    bool OnCommand(int id, intptr_t argument) override;
    void OnDoubleClick(unsigned keys, int x, int y) override;
    bool OnKey(const KeyStroke& key) override;
    void OnFocus(bool gained) override;
    int AccessibleItemCount() const override;
    std::string AccessibleItem(int index) const override;
    int AccessibleSelectedItem() const override { return selected_; }
    void OnAccessibleSelect(int index) override;

private:
    int Count() const;
    int LastFirst() const;
    void ScrollTo(int first);
    void UpdateScrollBar();
    void ShowContextMenu(int x, int y);
    // The list's own keys (arrows, pages, Home, End, Enter, Esc); false for any other.
    bool TakeKey(unsigned virtualKey);
    // Gives the keys back to the calculator.
    void ReturnFocus();
    // Tells screen readers the selected line, or the newest.
    void Publish();

    Tape* tape_ = nullptr;
    std::function<bool(int)> recall_;
    std::function<void(int)> edit_;
    Window* scrollBar_ = nullptr;
    uint64_t seenChanges_ = 0;
    bool synced_ = false;
    int first_ = 0;
    // The newest line is in view: it stays so when the panel or its font changes size.
    bool atEnd_ = true;
    int selected_ = -1;
    bool focused_ = false;
    SmallDisplayLook look_;
    // What screen readers were last told, and by which window; kept, so that telling a new
    // line reuses its room.
    std::string told_;
    const Window* toldTo_ = nullptr;
};

}  // namespace nbx
