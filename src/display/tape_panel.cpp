/*
 * Shows a tape's lines as a scrolling list with one selectable line, and turns mouse, keyboard,
 * menu and screen reader input into selections and commands on it. Sync compares the tape's change
 * counter with the one last seen, so it has to be called after the tape changes; it then drops the
 * selection and scrolls to the newest line. ScrollTo keeps first_, atEnd_ and the scroll bar in
 * step, and Select builds on it. Painting and hit testing both take their positions from LineRect,
 * so a click lands on the line drawn there.
 */
#include "display/tape_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "display/status_line.h"
#include "engine/tape.h"
#include "keys/accelerators.h"

namespace nbx {

// Clearing synced_ makes Sync take the new tape even if its change counter happens to equal the
// one seen on the old tape.
void TapePanel::Bind(Tape* tape, std::function<bool(int index)> recall) {
    tape_ = tape;
    recall_ = std::move(recall);
    synced_ = false;
    Sync();
}

void TapePanel::SetLook(const LogFont& displayFont, Colour background, Colour text) {
    if (!look_.Follow(displayFont, background, text)) return;
    if (!window()) return;
    window()->SetBackgroundColour(look_.Background());
    // Another line height fits another number of lines.
    ScrollTo(atEnd_ ? LastFirst() : first_);
    window()->Invalidate(true);
}

int TapePanel::Count() const {
    return tape_ ? tape_->Count() : 0;
}

int TapePanel::LineHeight() const {
    return look_.TextHeight() + 4;
}

// Whole lines only, and at least 1, so that paging still moves in a panel lower than one line. A
// client height of 100 with lines of 18 gives 5.
int TapePanel::LinesInView() const {
    if (!window()) return 1;
    return std::max(1, window()->ClientRect().Height() / LineHeight());
}

// The largest useful first_: 12 lines with 5 in view give 7, and a tape shorter than the view
// gives 0.
int TapePanel::LastFirst() const {
    return std::max(0, Count() - LinesInView());
}

void TapePanel::Sync() {
    if (!tape_) return;
    // The counter is compared, not Count(), because a full tape changes its lines while their
    // number stays the same.
    if (synced_ && tape_->Changes() == seenChanges_) return;
    synced_ = true;
    seenChanges_ = tape_->Changes();
    // A full tape drops its oldest line with each new one: an old selection would name
    // another line.
    selected_ = -1;
    // Without a window there is no height to scroll by. The change is already marked as seen here,
    // which is why OnCreate clears synced_ and syncs again.
    if (!window()) {
        first_ = 0;
        return;
    }
    ScrollTo(LastFirst());
    window()->Invalidate(true);
    Publish();
}

void TapePanel::ScrollTo(int first) {
    // Callers may pass any number, negative ones too; LastFirst() is never below 0, so the clamp's
    // bounds stay in order.
    first_ = std::clamp(first, 0, LastFirst());
    atEnd_ = first_ >= LastFirst();
    UpdateScrollBar();
}

void TapePanel::UpdateScrollBar() {
    if (!scrollBar_) return;
    scrollBar_->SetScrollRange(0, LastFirst(), false);
    scrollBar_->SetScrollPos(first_, true);
}

void TapePanel::Select(int index) {
    // An index outside the tape clears the selection instead of being clamped to a line nobody
    // chose.
    if (index < -1 || index >= Count()) index = -1;
    selected_ = index;
    if (index >= 0) {
        if (index < first_) {
            ScrollTo(index);
        } else if (index >= first_ + LinesInView()) {
            ScrollTo(index - LinesInView() + 1);
        }
    }
    if (window()) window()->Invalidate(true);
    Publish();
}

// The lines stand on the panel's bottom edge: the newest is where the keypads are, and a
// short tape fills the panel from below, as paper would.
Rect TapePanel::LineRect(int index) const {
    if (!window() || index < first_) return {};
    const int shown = std::min(LinesInView(), Count() - first_);
    if (index >= first_ + shown) return {};
    const Rect client = window()->ClientRect();
    const int top = client.bottom - (shown - (index - first_)) * LineHeight();
    return {client.left, top, client.right - kScrollBarWidth, top + LineHeight()};
}

// The blank space above a short tape and the scroll bar's strip belong to no line and give -1.
int TapePanel::LineAt(int x, int y) const {
    if (!window()) return -1;
    const int shown = std::min(LinesInView(), Count() - first_);
    for (int i = first_; i < first_ + shown; ++i) {
        if (LineRect(i).Contains(x, y)) return i;
    }
    return -1;
}

void TapePanel::OnCreate() {
    window()->SetBackgroundColour(look_.Background());
    window()->SetAccessibleRole(AccessibleRole::List);
    const Rect client = window()->ClientRect();
    scrollBar_ =
        platform().CreateWindow(WindowKind::ScrollBar, window(), kTapeScrollId,
                                {client.right - kScrollBarWidth, 0, client.right, client.bottom},
                                kStyleVisible | kStyleVertical, "History tape lines");
    // The scroll bar exists by now, so this Sync also sets its range. The Publish after it covers
    // a panel with no tape, where Sync returns early; a text already told to this window is not
    // told twice.
    synced_ = false;
    Sync();
    Publish();
}

void TapePanel::OnDestroy() {
    scrollBar_ = nullptr;
    focused_ = false;
    // A later window could get the same address; with toldTo_ cleared, Publish tells it the text
    // even if that is unchanged.
    toldTo_ = nullptr;
    GenericWindow::OnDestroy();
}

void TapePanel::OnSize(int, int width, int height) {
    if (scrollBar_) {
        scrollBar_->Move(std::max(0, width - kScrollBarWidth), 0, kScrollBarWidth, height, true);
    }
    // The newest stays in view when the panel changes size.
    ScrollTo(atEnd_ ? LastFirst() : first_);
    if (window()) window()->Invalidate(true);
}

void TapePanel::OnPaint(Painter& painter) {
    if (!window()) return;
    const Rect client = window()->ClientRect();
    look_.PaintBackground(painter, client);
    // Without a tape Count() is 0 and the loop does not run, so tape_ is used below only when it
    // is set.
    const int shown = std::min(LinesInView(), Count() - first_);
    for (int i = first_; i < first_ + shown; ++i) {
        const Rect line = LineRect(i);
        const std::string_view text = tape_->Line(i);
        const bool selected = i == selected_;
        // The selected line swaps the two colours: its bar takes the text's colour and its text
        // the background's.
        if (selected) painter.FillRect(line, look_.Text());
        painter.SetTextColour(selected ? look_.Background() : look_.Text());
        Rect r{line.left + kTextInset, line.top, line.right - kTextInset, line.bottom};
        const int length = static_cast<int>(text.size());
        // A line too long for the panel shows its end, where the result is.
        const bool fits = painter.TextExtent(text.data(), length).x <= r.Width();
        painter.DrawText(text.data(), length, r,
                         (fits ? kDtLeft : kDtRight) | kDtVCenter | kDtSingleLine);
    }
    if (focused_) {
        // Where the keys go: a frame inside the lines' edge.
        look_.PaintFrame(painter,
                         {client.left, client.top, client.right - kScrollBarWidth, client.bottom});
    }
}

void TapePanel::OnLButtonDown(unsigned, int x, int y) {
    if (!window()) return;
    window()->SetFocus();
    const int line = LineAt(x, y);
    // A click on blank space takes the focus but keeps the selection.
    if (line >= 0) Select(line);
}

void TapePanel::OnDoubleClick(unsigned, int x, int y) {
    const int line = LineAt(x, y);
    if (line < 0) return;
    Select(line);
    // The focus goes back only after a successful recall; after a beep it stays here so that
    // another line can be chosen.
    if (RecallSelected()) ReturnFocus();
}

void TapePanel::OnRButtonDown(unsigned, int x, int y) {
    if (!window()) return;
    const int line = LineAt(x, y);
    // Selected before the menu opens, because the menu's items and commands work on selected_, not
    // on the point clicked.
    if (line >= 0) Select(line);
    ShowContextMenu(x, y);
}

void TapePanel::ShowContextMenu(int x, int y) {
    const bool haveLine = selected_ >= 0 && selected_ < Count();
    // haveLine comes first: it implies a tape and a valid index, which Result needs.
    const bool haveResult = haveLine && !tape_->Result(selected_).empty();
    const std::vector<MenuItem> items = {
        {"&Copy Line", kTapeCopyLine, haveLine, {}},
        {"Copy &Result", kTapeCopyResult, haveResult, {}},
        {"&Edit Line", kTapeEditLine, haveLine && edit_ != nullptr, {}},
        {"", 0, true, {}},
        {"C&lear Tape", kTapeClear, Count() > 0, {}},
    };
    const int command = platform().TrackPopupMenu(window(), items, x, y);
    if (command != 0) OnCommand(command, 0);
}

// The commands test the selection again instead of relying on the menu's greyed items, since OnKey
// sends the edit command without any menu. A known command returns true even when it could do
// nothing.
bool TapePanel::OnCommand(int id, intptr_t) {
    switch (id) {
        case kTapeCopyLine:
        case kTapeCopyResult: {
            if (!tape_ || selected_ < 0 || selected_ >= Count()) return true;
            const std::string_view text =
                id == kTapeCopyLine ? tape_->Line(selected_) : tape_->Result(selected_);
            // A line without a result leaves the clipboard as it was and beeps, as a failed copy
            // does.
            if (text.empty() || !platform().SetClipboardText(std::string(text))) {
                platform().Beep(kMbIconInformation);
            }
            return true;
        }
        case kTapeEditLine:
            if (edit_ && selected_ >= 0 && selected_ < Count()) {
                edit_(selected_);
            } else {
                platform().Beep(kMbIconInformation);
            }
            return true;
        case kTapeClear: {
            if (!tape_ || Count() == 0) return true;
            // A slip of the mouse must not lose a thousand lines: they cannot be had back.
            // Every window shares the tape's file, and the clearing empties it for them all; a
            // file kept as it was because it could not be read is not touched.
            char text[160];
            std::snprintf(
                text, sizeof text, "Clear the history tape? Its %d line%s will be lost%s.", Count(),
                Count() == 1 ? "" : "s",
                tape_->Kept() ? "" : ", and the tape is cleared for every Numbrix window");
            // Any answer but Yes, closing the box included, keeps the tape.
            if (platform().MessageBox(window(), text, "Warning", kMbYesNo | kMbIconExclamation) !=
                kIdYes) {
                return true;
            }
            tape_->Clear();
            Sync();
            return true;
        }
        default:
            return false;
    }
}

bool TapePanel::RecallSelected() {
    // The order matters: recall_ is called only with a line selected and a function set, as
    // calling an empty std::function throws.
    if (selected_ >= 0 && recall_ && recall_(selected_)) return true;
    platform().Beep(kMbIconInformation);
    return false;
}

bool TapePanel::OnKey(const KeyStroke& key) {
    if (key.virtualKey == kVkApps ||
        (key.virtualKey == kVkF1 + 9 && key.shift && !key.control && !key.alt)) {
        // With no selection, or one scrolled out of view, the rectangle is empty and the menu
        // opens at the panel's top left.
        const Rect r = selected_ >= 0 ? LineRect(selected_) : Rect{};
        ShowContextMenu(r.left + kTextInset, r.Height() > 0 ? r.bottom : 0);
        return true;
    }
    if (key.virtualKey == kVkF1 + 1 && !key.alt && !key.control && !key.shift) {
        OnCommand(kTapeEditLine, 0);
        return true;
    }
    if (!key.alt && !key.control && !key.shift && TakeKey(key.virtualKey)) return true;
    // Any other key is the calculator's, and so are the keys after it: the next Enter is
    // equals again. A modifier alone (no key code) and Tab, which moves the focus, are not.
    if (key.virtualKey != 0 && key.virtualKey != kVkTab) ReturnFocus();
    // The key is reported as not taken even though the focus may just have moved, so the caller
    // can still act on it.
    return false;
}

bool TapePanel::TakeKey(unsigned virtualKey) {
    const int count = Count();
    // With nothing selected the keys start from the newest line.
    const int from = selected_ >= 0 ? selected_ : count;
    switch (virtualKey) {
        case kVkUp:
            if (count > 0) Select(std::max(0, from - 1));
            return true;
        case kVkDown:
            if (count > 0) Select(std::min(count - 1, selected_ >= 0 ? from + 1 : count - 1));
            return true;
        case kVkPageUp:
            if (count > 0) Select(std::max(0, from - LinesInView()));
            return true;
        case kVkPageDown:
            if (count > 0) Select(std::min(count - 1, from + LinesInView()));
            return true;
        case kVkHome:
            if (count > 0) Select(0);
            return true;
        case kVkEnd:
            if (count > 0) Select(count - 1);
            return true;
        case kVkReturn:
            if (RecallSelected()) ReturnFocus();
            return true;
        case kVkEscape:
            ReturnFocus();
            return true;
        default:
            return false;
    }
}

void TapePanel::OnFocus(bool gained) {
    focused_ = gained;
    if (window()) window()->Invalidate(false);
}

void TapePanel::ReturnFocus() {
    // A panel window without a parent keeps the focus.
    if (window() && window()->Parent()) window()->Parent()->SetFocus();
}

// Moves the view only; the selection stays, even out of sight. Steps past either end are left to
// ScrollTo: with 5 in view, paging up from 2 asks for -3 and gets 0.
void TapePanel::OnVScroll(int code, int position, Window*) {
    const int page = LinesInView();
    switch (code) {
        case kSbLineUp:
            ScrollTo(first_ - 1);
            break;
        case kSbLineDown:
            ScrollTo(first_ + 1);
            break;
        case kSbPageUp:
            ScrollTo(first_ - page);
            break;
        case kSbPageDown:
            ScrollTo(first_ + page);
            break;
        case kSbThumbPosition:
        case kSbThumbTrack:
            ScrollTo(position);
            break;
        case kSbTop:
            ScrollTo(0);
            break;
        case kSbBottom:
            ScrollTo(LastFirst());
            break;
        default:
            return;
    }
    if (window()) window()->Invalidate(false);
}

void TapePanel::Publish() {
    if (!window()) return;
    window()->AccessibleItemsChanged();
    const int count = Count();
    // On an empty tape this is -1, and the text told is empty.
    const int line = selected_ >= 0 && selected_ < count ? selected_ : count - 1;
    const std::string_view text = line >= 0 ? tape_->Line(line) : std::string_view();
    // Unchanged: screen readers need not hear it again.
    if (toldTo_ == window() && text == told_) return;
    toldTo_ = window();
    // A copy of its own, so that the next call can compare the tape's text with what was really
    // told.
    told_.assign(text.data(), text.size());
    window()->SetAccessibleText(told_);
}

// Screen readers read the lines as the list's items.
int TapePanel::AccessibleItemCount() const {
    return Count();
}

std::string TapePanel::AccessibleItem(int index) const {
    // An index from outside may be out of date; one beyond the tape gives an empty string, and
    // with no tape every index is.
    if (index < 0 || index >= Count()) return {};
    return std::string(tape_->Line(index));
}

void TapePanel::OnAccessibleSelect(int index) {
    Select(index);
}

}  // namespace nbx
