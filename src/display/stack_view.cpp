// The RPN levels above X on a single-value display: X on the bottom line, Y, Z, T and the
// deeper levels above it, each labelled, as many as the cell area holds.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "display/display_window.h"

namespace nbx {
namespace {

constexpr const char* kLevelLabels[] = {"X", "Y", "Z", "T"};

}  // namespace

// Copies the values, so the caller's array need not outlive the call; values is not read when
// count is 0. The count is limited before the comparison and the copy, which keeps both within
// stackAbove_.
void DisplayWindow::SetStackAbove(const double* values, int count) {
    count = std::clamp(count, 0, kMaxStackShown);
    // By bits: 0 and -0 are written differently.
    if (count == stackAboveCount_ &&
        (count == 0 || std::memcmp(values, stackAbove_, sizeof(double) * count) == 0)) {
        return;
    }
    if (count > 0) std::memcpy(stackAbove_, values, sizeof(double) * count);
    stackAboveCount_ = count;
    if (window()) window()->Invalidate(true);
}

// Returns false, with nothing drawn, when the levels do not apply: an array is shown, no level is
// above X, an error is shown, or fewer than two lines fit.
bool DisplayWindow::PaintStackLevels(Painter& painter, unsigned cellFormat, Colour labelColour) {
    if (dimCount_ != 0 || stackAboveCount_ == 0 || readout_.Entry().State() == EntryState::Error)
        return false;
    const int line = std::max(painter.TextExtent("0", 1).y, 1) + 2;
    const int fit = cellArea_.Height() / line;
    if (fit < 2) return false;
    // One line is kept for X: an area 100 high with lines of 20 fits 5, so at most 4 levels go
    // above it.
    const int shown = std::min(stackAboveCount_, fit - 1);
    const int labelWidth = painter.TextExtent("00", 2).x + 6;
    const int left = cellArea_.left + 3;
    const int right = cellArea_.right - 2;
    for (int level = 0; level <= shown; ++level) {
        const int bottom = cellArea_.bottom - level * line;
        Rect labelRect{left, bottom - line, left + labelWidth, bottom};
        char label[12];
        if (level < static_cast<int>(std::size(kLevelLabels))) {
            std::snprintf(label, sizeof label, "%s", kLevelLabels[level]);
        } else {
            // Past T the levels are numbered, counting X as 1: level 4 is labelled "5".
            std::snprintf(label, sizeof label, "%d", level + 1);
        }
        painter.SetTextColour(labelColour);
        painter.DrawText(label, static_cast<int>(std::strlen(label)), labelRect,
                         kDtSingleLine | kDtVCenter | kDtLeft);
        Rect valueRect{left + labelWidth, bottom - line, right, bottom};
        char text[kNumberTextSize];
        const char* shownText = text;
        // X comes from the readout's own cell text; the others are formatted here, and
        // stackAbove_[0] is Y, hence level - 1.
        if (level == 0) {
            shownText = readout_.CellText(0, 0);
        } else {
            readout_.FormatValue(text, stackAbove_[level - 1]);
        }
        painter.SetTextColour(cellTextColour_);
        DrawCellText(painter, shownText, valueRect, cellFormat);
    }
    return true;
}

}  // namespace nbx
