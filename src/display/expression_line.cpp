#include "display/expression_line.h"

#include <algorithm>

namespace nbx {
namespace {

// Longer than any expression the calculator takes: typing stops there.
constexpr size_t kLineMax = 2000;

}  // namespace

void ExpressionLine::SetLook(const LogFont& displayFont, Colour background, Colour text) {
    if (!look_.Follow(displayFont, background, text) || !window()) return;
    window()->SetBackgroundColour(look_.Background());
    window()->Invalidate(true);
}

int ExpressionLine::Height() const {
    return look_.TextHeight() + 8;
}

void ExpressionLine::OnCreate() {
    window()->SetBackgroundColour(look_.Background());
    window()->SetAccessibleRole(AccessibleRole::Text);
    Changed();
}

void ExpressionLine::Edit(const std::string& text) {
    text_ = text.substr(0, kLineMax);
    caret_ = text_.size();
    tapeIndex_ = -1;
    draft_.clear();
    Changed();
}

void ExpressionLine::Changed() {
    preview_ = text_.empty() || !hooks_.preview ? std::string() : hooks_.preview(text_);
    if (!window()) return;
    window()->SetAccessibleText(preview_.empty() ? text_ : text_ + "  " + preview_);
    window()->Invalidate(false);
}

void ExpressionLine::Insert(std::string_view text) {
    const size_t room = kLineMax - std::min(kLineMax, text_.size());
    const std::string_view taken = text.substr(0, room);
    text_.insert(caret_, taken);
    caret_ += taken.size();
    tapeIndex_ = -1;
    Changed();
}

void ExpressionLine::Walk(int step) {
    const int count = hooks_.tapeCount ? hooks_.tapeCount() : 0;
    if (count == 0 || !hooks_.tapeLine) {
        platform().Beep(kMbIconInformation);
        return;
    }
    if (tapeIndex_ < 0) {
        if (step > 0) return;
        draft_ = text_;
        tapeIndex_ = count;
    }
    const int next = tapeIndex_ + step;
    if (next < 0) {
        platform().Beep(kMbIconInformation);
        return;
    }
    if (next >= count) {
        // Past the newest line: the user's own text again.
        text_ = draft_;
        tapeIndex_ = -1;
    } else {
        text_ = hooks_.tapeLine(next).substr(0, kLineMax);
        tapeIndex_ = next;
    }
    caret_ = text_.size();
    Changed();
}

void ExpressionLine::OnPaint(Painter& painter) {
    if (!window()) return;
    const Rect client = window()->ClientRect();
    look_.PaintBackground(painter, client);
    Rect area{client.left + kTextInset, client.top, client.right - kTextInset, client.bottom};
    // The preview at the right; the text before it, its start given up when it is too long for
    // the room left, so that the caret stays in view.
    int previewWidth = 0;
    if (!preview_.empty()) {
        previewWidth = painter.TextExtent(preview_.data(), static_cast<int>(preview_.size())).x;
        Rect r = area;
        painter.DrawText(preview_.data(), static_cast<int>(preview_.size()), r,
                         kDtRight | kDtVCenter | kDtSingleLine);
    }
    Rect textArea = area;
    textArea.right = std::max(textArea.left, area.right - previewWidth - 2 * kTextInset);
    size_t first = 0;
    while (first < caret_ &&
           painter.TextExtent(text_.data() + first, static_cast<int>(caret_ - first)).x >
               textArea.Width()) {
        ++first;
    }
    Rect r = textArea;
    painter.DrawText(text_.data() + first, static_cast<int>(text_.size() - first), r,
                     kDtLeft | kDtVCenter | kDtSingleLine);
    if (focused_) {
        const int x = textArea.left +
                      painter.TextExtent(text_.data() + first, static_cast<int>(caret_ - first)).x;
        painter.SetPen(look_.Text(), 1);
        painter.MoveTo(x, client.top + 3);
        painter.LineTo(x, client.bottom - 3);
    }
    // A frame: the line is a field to type in.
    look_.PaintFrame(painter, client);
}

void ExpressionLine::OnLButtonDown(unsigned, int, int) {
    if (window()) window()->SetFocus();
}

bool ExpressionLine::OnKey(const KeyStroke& key) {
    // Keys with Ctrl or Alt and the function keys stay the calculator's (help, the tape, the
    // modes), but for pasting into the line.
    const bool paste = (key.control && !key.alt && !key.shift && key.virtualKey == 'V') ||
                       (key.shift && !key.control && !key.alt && key.virtualKey == kVkInsert);
    if (paste) {
        std::string clip;
        if (platform().GetClipboardText(clip)) {
            // One line of it: what a line break follows is no part of it.
            const size_t end = clip.find_first_of("\r\n");
            Insert(std::string_view(clip).substr(0, end));
        }
        return true;
    }
    if (key.control || key.alt) return false;
    switch (key.virtualKey) {
        case kVkReturn:
            // A text that gives no value stays, its preview saying why.
            if (hooks_.enter && hooks_.enter(text_)) Edit({});
            return true;
        case kVkEscape:
            if (hooks_.closed) hooks_.closed();
            return true;
        case kVkBack:
            if (caret_ > 0) {
                text_.erase(--caret_, 1);
                tapeIndex_ = -1;
                Changed();
            }
            return true;
        case kVkDelete:
            if (caret_ < text_.size()) {
                text_.erase(caret_, 1);
                tapeIndex_ = -1;
                Changed();
            }
            return true;
        case kVkLeft:
            if (caret_ > 0) --caret_;
            window()->Invalidate(false);
            return true;
        case kVkRight:
            if (caret_ < text_.size()) ++caret_;
            window()->Invalidate(false);
            return true;
        case kVkHome:
            caret_ = 0;
            window()->Invalidate(false);
            return true;
        case kVkEnd:
            caret_ = text_.size();
            window()->Invalidate(false);
            return true;
        case kVkUp:
            Walk(-1);
            return true;
        case kVkDown:
            Walk(1);
            return true;
        case kVkTab:
            // Moves the focus on, as in any window.
            return false;
        default:
            break;
    }
    if (key.virtualKey >= kVkF1 && key.virtualKey < kVkF1 + 24) return false;
    // A character typed, in the window's code page; any other key does nothing here.
    if (key.character >= 0x20 && key.character <= 0xFF && key.character != 0x7F) {
        const char c = static_cast<char>(key.character);
        Insert(std::string_view(&c, 1));
    }
    return true;
}

void ExpressionLine::OnFocus(bool gained) {
    focused_ = gained;
    if (window()) window()->Invalidate(false);
}

}  // namespace nbx
