// Painting the display: cells with their grid, the cell texts, the axis labels and the frame.
// Only the cells, lines and labels that fall inside the area being painted are drawn, so an
// enormous array costs what the visible part costs; what shows is the same as drawing all.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "display/display_window.h"
#include "numtext/number_format.h"

namespace nbx {

namespace {

// The ellipsis of the display's single-byte text.
constexpr char kCutMark = '\x85';

// Division in C++ rounds toward zero, but cell numbers left of or above the origin must round
// down. For -7 / 10, q is 0 with remainder -7, the signs differ, and the result is -1; 7 / 10
// stays 0. The divisor must not be zero, which holds for cell sizes since they are at least 1.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Rounds up by negating twice: for 7 / 10, FloorDiv(-7, 10) is -1, giving 1, while 20 / 10 stays
// 2.
int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

// Rectangles that do not meet give one of zero width or height, never a negative one. Spans 0 ...
// 10 and 20 ... 30 first give left 20 and right 10, and right is then raised to 20.
Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// Right and bottom are exclusive, so edges that meet enclose no pixel.
bool Empty(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Takes the codes 1 for centre and 2 for right; everything else is left.
unsigned JustifyFlag(int32_t justify_) {
    switch (justify_) {
        case 1:
            return kDtCenter;
        case 2:
            return kDtRight;
        default:
            return kDtLeft;
    }
}

void DrawLabel(Painter& painter, int64_t value, bool blankUnlessPositive, Rect rect,
               unsigned format) {
    // The longest 64-bit number has 20 characters with its sign, so 24 bytes hold it and the
    // terminator. A label that is to be blank is drawn as an empty string.
    char text[24] = "";
    if (!blankUnlessPositive || value > 0) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    }
    painter.DrawText(text, static_cast<int>(std::strlen(text)), rect, format);
}

}  // namespace

bool DisplayWindow::CellSelected(int column, int row) const {
    return readout_.CellSelected(column, row);
}

std::string DisplayWindow::CellText(int column, int row) const {
    // Guards callers that pass any cell. OnPaint asks the readout directly, since its loops are
    // already clipped to the array.
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return {};
    return readout_.CellText(column, row);
}

std::string DisplayWindow::ShownText() const {
    return readout_.ShownText();
}

void DisplayWindow::DrawCellText(Painter& painter, const char* text, Rect rect,
                                 unsigned format) const {
    const int length = static_cast<int>(std::strlen(text));
    const EntryLine& entry = readout_.Entry();
    // This compares addresses, not characters: only a cell whose text is the entry line's own
    // buffer counts as being typed, even if another cell shows the same digits.
    const bool typed = entry.State() == EntryState::Editing && text == entry.Text();
    // Too long a number being typed shows its end, where the digits arrive.
    if (typed) {
        DrawEndInView(painter, text, length, rect, format);
    } else {
        painter.DrawText(text, length, rect, format);
    }
}

void DisplayWindow::DrawEndInView(Painter& painter, const char* text, int length, Rect rect,
                                  unsigned format) {
    const int room = rect.Width();
    // Text that fits is drawn whole and keeps the justification it was given.
    if (length <= 0 || painter.TextExtent(text, length).x <= room) {
        painter.DrawText(text, length, rect, format);
        return;
    }
    // The end right against the edge, and a mark where the start is cut off. The shortest cut
    // that fits is searched for: dropping characters never makes the rest wider.
    char shown[kMaxEndInView + 1];
    // The mark takes part of the room, so its width is measured first and counted in every trial
    // below.
    shown[0] = kCutMark;
    const int markWidth = painter.TextExtent(shown, 1).x;
    // The search starts at 1 because the mark stands for at least one dropped character. If low
    // ends up at length, the mark is drawn alone.
    int low = 1;
    int high = length;
    // Halves the range of possible starts, keeping high at a start that fits or at length. With 12
    // characters and a mark of 7 pixels each and a room of 50, start 6 needs 7 + 42 = 49 and fits,
    // 3 needs 70 and 5 needs 56, so low ends at 6 and the last six characters are shown.
    while (low < high) {
        const int start = low + (high - low) / 2;
        if (markWidth + painter.TextExtent(text + start, length - start).x <= room) {
            high = start;
        } else {
            low = start + 1;
        }
    }
    // The buffer holds the mark and kMaxEndInView characters, so a longer tail is shortened again
    // from its front. No terminator is needed, as the length is passed along.
    const int kept = std::min(length - low, kMaxEndInView);
    std::memcpy(shown + 1, text + length - kept, static_cast<size_t>(kept));
    // Only the horizontal justification is replaced; single line and vertical centring stay as
    // given.
    painter.DrawText(shown, kept + 1, rect, (format & ~(kDtCenter | kDtRight)) | kDtRight);
}

void DisplayWindow::OnPaint(Painter& painter) {
    painter.SetPen(kBlack, 1);
    if (displayFont_) painter.SetFont(*displayFont_);

    // Text of cells outside the selection is drawn at half brightness: (0, 255, 255) becomes (0,
    // 127, 127). Should that equal the cell colour the text would vanish, so the full colour is
    // used then.
    Colour dimmed =
        Rgb(RedOf(cellTextColour_) / 2, GreenOf(cellTextColour_) / 2, BlueOf(cellTextColour_) / 2);
    if (dimmed == cellColour_) dimmed = cellTextColour_;

    // The axes pick the slots of indexVector_ that are written after the cells. They are set on
    // each paint, so values read from the settings record do not last beyond the first one.
    if (dimCount_ == 1) {
        columnAxis_ = 1;
        rowAxis_ = 0;
    } else {
        columnAxis_ = 0;
        rowAxis_ = 1;
        for (int i = 0; i < dimCount_ && i < kDisplayDimensions; ++i) indexVector_[i] = 0;
    }

    // Comes before any use of cellArea_ or the strips: setters such as SetArrayDimensions only ask
    // for a repaint and leave the layout to this call.
    ComputeLayout();

    painter.SetTransparentText(true);
    painter.FillRect(cellArea_, cellColour_);

    // From here to the reset below, coordinates are shifted by the scroll offsets: what is drawn
    // at left + scrollX_ appears at left. The cell background is filled before the shift because
    // it stays put.
    painter.SetWindowOrigin(scrollX_, scrollY_);
    const int64_t left = cellArea_.left;
    const int64_t top = cellArea_.top;
    const int64_t w = cellWidth_;
    const int64_t h = cellHeight_;
    // What can be seen of the cell area, in the shifted coordinates the cells are drawn in.
    const Rect seen = Intersect(cellArea_, painter.PaintRect());
    // The sums are made in 64 bits and used by the grid and the cells alike. With left 16,
    // scrollX_ 400 and cells 200 wide, vx0 is 416 and the first visible column is (416 - 16) / 200
    // = 2, counted from 0.
    const int64_t vx0 = int64_t{seen.left} + scrollX_;
    const int64_t vx1 = int64_t{seen.right} + scrollX_;
    const int64_t vy0 = int64_t{seen.top} + scrollY_;
    const int64_t vy1 = int64_t{seen.bottom} + scrollY_;

    if (dimCount_ > 0 && !Empty(seen)) {
        painter.SetPen(gridColour_, 0);
        const int64_t gridBottom = top + int64_t{rows_} * h;
        const int64_t gridRight = left + int64_t{columns_} * w;
        const int64_t iFirst = std::max<int64_t>(1, CeilDiv(vx0 - left, w));
        const int64_t iLast = std::min<int64_t>(columns_, FloorDiv(vx1 - 1 - left, w));
        // Lines are cut to the visible part, which keeps their ends within int range however many
        // rows there are, and they stop at the last row when the array is shorter than the area.
        const int64_t lineTop = std::max(top + 1, vy0);
        const int64_t lineBottom = std::min(gridBottom, vy1);
        if (lineTop < lineBottom) {
            for (int64_t i = iFirst; i <= iLast; ++i) {
                const int x = static_cast<int>(left + i * w);
                painter.MoveTo(x, static_cast<int>(lineTop));
                painter.LineTo(x, static_cast<int>(lineBottom));
            }
        }
        // The horizontal lines are chosen and cut in the same way, with rows and heights.
        const int64_t jFirst = std::max<int64_t>(1, CeilDiv(vy0 - top, h));
        const int64_t jLast = std::min<int64_t>(rows_, FloorDiv(vy1 - 1 - top, h));
        const int64_t lineLeft = std::max(left + 1, vx0);
        const int64_t lineRight = std::min(gridRight, vx1);
        if (lineLeft < lineRight) {
            for (int64_t j = jFirst; j <= jLast; ++j) {
                const int y = static_cast<int>(top + j * h);
                painter.MoveTo(static_cast<int>(lineLeft), y);
                painter.LineTo(static_cast<int>(lineRight), y);
            }
        }
        painter.SetPen(kWhite, 1);
    }

    if (displayFont_) painter.SetFont(*displayFont_);
    const unsigned cellFormat = kDtSingleLine | kDtVCenter | JustifyFlag(justify_);
    auto drawCell = [&](int c, int r, Rect rect) {
        // Without a valid selection every cell counts as selected, and a single value is never
        // dimmed.
        const bool full = !SelectionValid() || CellSelected(c, r) || cellCount_ == 1;
        painter.SetTextColour(full ? cellTextColour_ : dimmed);
        DrawCellText(painter, readout_.CellText(c, r), rect, cellFormat);
    };
    if (!Empty(seen)) {
        if (dimCount_ == 0) {
            // When no stack levels are painted, the single value is drawn here and may share the
            // area with the calculation line.
            if (!PaintStackLevels(painter, cellFormat, dimmed)) {
                // The calculation so far, when it shows, takes its line above the value.
                const Rect line = CalculationRect();
                // CalculationRect gives an empty rectangle when the line is not to show, and the
                // value then has the whole height.
                const int valueTop = line.bottom > line.top ? line.bottom : cellArea_.top;
                drawCell(0, 0,
                         {cellArea_.left + 3, valueTop, cellArea_.right - 2, cellArea_.bottom});
                PaintCalculation(painter, dimmed, cellFormat);
            }
        } else {
            // A cell's text lies inside its own span of the grid, so the cells whose spans meet
            // the seen area are the only ones that can show.
            const int64_t cFirst = std::max<int64_t>(0, FloorDiv(vx0 - left, w));
            // The last column is the one holding pixel vx1 - 1. With w 200 and vx1 - left at 1000
            // that is 999 / 200 = 4; dividing 1000 would add column 5, which begins just out of
            // sight.
            const int64_t cLast = std::min<int64_t>(columns_ - 1, FloorDiv(vx1 - 1 - left, w));
            const int64_t rFirst = std::max<int64_t>(0, FloorDiv(vy0 - top, h));
            const int64_t rLast = std::min<int64_t>(rows_ - 1, FloorDiv(vy1 - 1 - top, h));
            for (int64_t r = rFirst; r <= rLast; ++r) {
                for (int64_t c = cFirst; c <= cLast; ++c) {
                    // The text is inset to keep clear of the grid lines: with left 16 and w 200,
                    // column 1 spans 216 ... 416 and its text gets 219 ... 414.
                    const Rect rect{static_cast<int>(left + 3 + c * w),
                                    static_cast<int>(top + r * h + 2),
                                    static_cast<int>(left + w - 2 + c * w),
                                    static_cast<int>(top + (r + 1) * h - 1)};
                    drawCell(static_cast<int>(c), static_cast<int>(r), rect);
                }
            }
        }
    }
    // The bookkeeping the full row and column loops would leave behind.
    if (rows_ >= 1 && columns_ >= 1) {
        indexVector_[rowAxis_] = static_cast<int32_t>(int64_t{rows_} * rowLabelStep_ - 1);
        indexVector_[columnAxis_] = static_cast<int32_t>(int64_t{columns_} * columnLabelStep_ - 1);
    }

    // The labels and the frame are placed in window coordinates, and the labels subtract the
    // scroll offset themselves.
    painter.SetWindowOrigin(0, 0);

    // Filled after the cells on purpose: a cell scrolled partly out of view is drawn past the left
    // or top of the cell area, and the strips cover what spills over.
    if (cellCount_ > 1) {
        painter.FillRect(columnLabelStrip_, backgroundColour_);
        painter.FillRect(rowLabelStrip_, backgroundColour_);
        painter.SetTextColour(axisTextColour_);
        if (axisFont_) painter.SetFont(*axisFont_);

        const Rect columnSeen = Intersect(columnLabelStrip_, painter.PaintRect());
        if (!Empty(columnSeen)) {
            // Measured from the left edge of the first column, scrolling included. Labels count
            // from 1, so label i covers (i - 1) * w up to i * w: with w 200, p0 450 gives 2 + 1 =
            // 3 and p1 1000 gives 5.
            const int64_t p0 = int64_t{columnSeen.left} - left + scrollX_;
            const int64_t p1 = int64_t{columnSeen.right} - left + scrollX_;
            const int64_t iFirst = std::max<int64_t>(1, FloorDiv(p0, w) + 1);
            const int64_t iLast = std::min<int64_t>(columns_, CeilDiv(p1, w));
            for (int64_t i = iFirst; i <= iLast; ++i) {
                const Rect rect{static_cast<int>(left + (i - 1) * w - scrollX_), clientRect_.top,
                                static_cast<int>(left + i * w - scrollX_), cellArea_.top - 1};
                if (dimCount_ == 1) {
                    // In a one-dimensional array the labels go up in tens, starting from 0. With a
                    // step of 1 the first three columns give 0, 10 and 20, and the 0 is left
                    // blank.
                    DrawLabel(painter, 10 * int64_t{columnLabelStep_} * i - 10, true, rect,
                              kDtSingleLine | kDtCenter | kDtBottom);
                } else {
                    DrawLabel(painter, int64_t{columnLabelStep_} * i, false, rect,
                              kDtSingleLine | kDtCenter | kDtBottom);
                }
            }
        }
        // Row labels are picked like the column labels, but they are plain multiples of the step
        // and are not left blank.
        const Rect rowSeen = Intersect(rowLabelStrip_, painter.PaintRect());
        if (!Empty(rowSeen)) {
            const int64_t p0 = int64_t{rowSeen.top} - top + scrollY_;
            const int64_t p1 = int64_t{rowSeen.bottom} - top + scrollY_;
            const int64_t jFirst = std::max<int64_t>(1, FloorDiv(p0, h) + 1);
            const int64_t jLast = std::min<int64_t>(rows_, CeilDiv(p1, h));
            for (int64_t j = jFirst; j <= jLast; ++j) {
                const Rect rect{clientRect_.left, static_cast<int>(top + (j - 1) * h - scrollY_),
                                cellArea_.left - 2, static_cast<int>(top + j * h - scrollY_)};
                DrawLabel(painter, j * rowLabelStep_, false, rect,
                          kDtSingleLine | kDtRight | kDtVCenter);
            }
        }
    }

    // Sunken frame.
    Rect frame = cellArea_;
    painter.SetPen(kBlack, 1);
    painter.MoveTo(frame.left, frame.bottom);
    painter.LineTo(frame.left, frame.top);
    painter.LineTo(frame.right, frame.top);
    // There is no MoveTo here because LineTo goes on from the top right corner, where the black
    // line ended.
    painter.SetPen(painter.GetSystemColour(SystemColour::ButtonFace), 1);
    painter.LineTo(frame.right, frame.bottom);
    painter.LineTo(frame.left, frame.bottom);
    // A second ring, one pixel further out, completes the sunken look with shadow at the top left
    // and white at the bottom right.
    frame = {frame.left - 1, frame.top - 1, frame.right + 1, frame.bottom + 1};
    painter.SetPen(painter.GetSystemColour(SystemColour::ButtonShadow), 1);
    painter.MoveTo(frame.left, frame.bottom);
    painter.LineTo(frame.left, frame.top);
    painter.LineTo(frame.right, frame.top);
    painter.SetPen(kWhite, 1);
    painter.LineTo(frame.right, frame.bottom);
    painter.LineTo(frame.left, frame.bottom);

    // Only a change of visibility is passed on: showing a child repaints it.
    const bool showChildren = cellCount_ >= 2;
    // The children are null until OnCreate makes them and again after OnDestroy. Two or more cells
    // is the same condition as the dimCount_ >= 1 that LayoutChildren uses, since a dimension
    // counts only when it is larger than 1.
    for (Window* child : {hScroll_, vScroll_, cornerBox_}) {
        if (child && child->IsVisible() != showChildren) {
            child->Show(showChildren ? kSwShow : kSwHide);
        }
    }
    // Screen readers are told the text that was just painted; nothing is sent when it has not
    // changed.
    PublishShownText();
}

}  // namespace nbx
