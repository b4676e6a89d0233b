// Mouse selection of cells, the display's context menu, and one number through the clipboard.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "display/display_window.h"
#include "engine/commands.h"
#include "numtext/number_format.h"
#include "numtext/number_parse.h"
#include "resources/menu.h"

namespace nbx {

// The scroll offset is added to the distance from the area's edge and the sum divided by the cell
// size, in 64 bits so that it cannot overflow an int. With cells 80 wide, scrollX_ at 160 and x 30
// past the left edge, 190 / 80 gives column 2. Past the last column or row that coordinate alone
// becomes -1. Both callers run ComputeLayout first and test that the point lies in cellArea_.
void DisplayWindow::CellAt(int x, int y, int& column, int& row) const {
    const int64_t c = (int64_t{scrollX_} + x - cellArea_.left) / cellWidth_;
    const int64_t r = (int64_t{scrollY_} + y - cellArea_.top) / cellHeight_;
    column = (c < 0 || c >= columns_) ? -1 : static_cast<int>(c);
    row = (r < 0 || r >= rows_) ? -1 : static_cast<int>(r);
}

void DisplayWindow::OnLButtonDown(unsigned keys, int x, int y) {
    // A number being typed goes into the old selection before the selection changes.
    if (input_) input_->CommitEntry();
    ComputeLayout();
    // Shift and a click extend the selection as a drag would, so the release code runs at once. It
    // is given 0 for the keys because OnLButtonUp returns on kMkShift, which also keeps the real
    // release, with Shift still held, from extending again.
    if (keys & kMkShift) {
        OnLButtonUp(0, x, y);
        return;
    }
    if (columnLabelStrip_.Contains(x, y) || rowLabelStrip_.Contains(x, y)) {
        Repaint();
        return;
    }
    if (cellArea_.Contains(x, y)) {
        int column = 0;
        int row = 0;
        // A press in the area but beyond the last cell stores -1 as a corner; MoveSelection and
        // CopyToClipboard check for that before they use it.
        CellAt(x, y, column, row);
        readout_.SetSelection({column, row, column, row});
        Repaint();
    }
}

void DisplayWindow::OnLButtonUp(unsigned keys, int x, int y) {
    ComputeLayout();
    if ((keys & kMkShift) || !cellArea_.Contains(x, y)) return;
    int column = 0;
    int row = 0;
    CellAt(x, y, column, row);
    CellSelection selection = readout_.Selection();
    selection[2] = column;
    // Dragging back past the start swaps the ends to keep first <= last: press in column 5,
    // release in 2, and 5 becomes the last column, 2 the first. On a wider selection the old last
    // column is dropped: 2 to 5 extended to 1 gives 1 to 2.
    if (selection[0] > column) {
        selection[2] = selection[0];
        selection[0] = column;
    }
    selection[3] = row;
    if (selection[1] > row) {
        selection[3] = selection[1];
        selection[1] = row;
    }
    readout_.SetSelection(selection);
    Repaint();
}

// The context menu names these items' keys by the calculator's commands.
static_assert(kDisplayCopy == kCmdCopy && kDisplayPaste == kCmdPaste &&
              kDisplayClear == kCmdClearEntry);

void DisplayWindow::OnRButtonDown(unsigned, int x, int y) {
    if (!window()) return;
    // A single value is always one cell: Copy takes it whatever the selection says.
    const CellSelection& selection = readout_.Selection();
    const bool oneCell = cellCount_ <= 1 || (SelectionValid() && selection[0] == selection[2] &&
                                             selection[1] == selection[3]);
    // Copy, Paste and Clear are the calculator's own commands and show their keys; Cut and the
    // selections have none.
    const std::vector<MenuItem> items = {
        {"Cu&t", kDisplayCut, oneCell, {}},
        {MenuText("&Copy", kDisplayCopy), kDisplayCopy, oneCell, {}},
        {MenuText("&Paste", kDisplayPaste), kDisplayPaste, true, {}},
        {MenuText("Cle&ar", kDisplayClear), kDisplayClear, true, {}},
        {"", 0, true, {}},
        {"Select A&ll", kDisplaySelectAll, true, {}},
        {"Select &None", kDisplaySelectNone, true, {}},
    };
    const int command = platform().TrackPopupMenu(window(), items, x, y);
    if (command != 0) OnCommand(command, 0);
}

bool DisplayWindow::OnCommand(int id, intptr_t) {
    switch (id) {
        case kDisplayCopy:
            CopyToClipboard();
            return true;
        case kDisplayPaste:
            PasteFromClipboard();
            return true;
        case kDisplayClear:
            if (input_) input_->ClearEntry();
            return true;
        case kDisplaySelectAll:
            SelectEveryCell();
            Repaint();
            return true;
        case kDisplaySelectNone:
            // The first corner lies past the last: this is no single cell, so Copy is refused on a
            // grid, and MoveSelection starts again at the first cell.
            readout_.SetSelection({1, 1, 0, 0});
            Repaint();
            return true;
        case kDisplayCut:
            // The cell is cleared only when its text really reached the clipboard; a cut
            // that could not copy must not lose the value.
            if (CopyToClipboard() && input_) input_->ClearEntry();
            return true;
        default:
            return false;
    }
}

// Moves the keyboard's end of the selection, cursor_, while anchor_ holds the other; the selection
// is the rectangle between them, whichever way they lie. Returns false, with nothing committed,
// when there is no grid to move in.
bool DisplayWindow::MoveSelection(CellMove move, bool extend) {
    if (cellCount_ <= 1 || columns_ < 1 || rows_ < 1) return false;
    // A number being typed goes into the old selection before the selection changes.
    if (input_) input_->CommitEntry();
    const CellSelection& selection = readout_.Selection();
    // Tells whether the stored selection is still the one these two corners made. With anchor_ in
    // column 3 and cursor_ in column 1 it is 1 to 3, and extending left gives 0 to 3; were the
    // corners taken afresh from the selection, the cursor would start at 3 and the range would
    // shrink instead.
    const auto spans = [&](const int32_t* a, const int32_t* b) {
        return selection[0] == std::min(a[0], b[0]) && selection[2] == std::max(a[0], b[0]) &&
               selection[1] == std::min(a[1], b[1]) && selection[3] == std::max(a[1], b[1]);
    };
    const bool inside = SelectionValid() && selection[0] >= 0 && selection[1] >= 0 &&
                        selection[0] <= selection[2] && selection[1] <= selection[3] &&
                        selection[2] < columns_ && selection[3] < rows_;
    // The direction is not applied here: whichever move was asked for, it lands on the first cell.
    if (!inside) {
        // Every cell or none: the keyboard starts at the first.
        anchor_[0] = anchor_[1] = cursor_[0] = cursor_[1] = 0;
    } else {
        if (!spans(anchor_, cursor_)) {
            // The mouse or the menu chose this selection: it grows from its first corner.
            anchor_[0] = selection[0];
            anchor_[1] = selection[1];
            cursor_[0] = selection[2];
            cursor_[1] = selection[3];
        }
        int32_t& c = cursor_[0];
        int32_t& r = cursor_[1];
        switch (move) {
            case CellMove::kLeft:
                c = std::max(0, c - 1);
                break;
            case CellMove::kRight:
                c = std::min(columns_ - 1, c + 1);
                break;
            case CellMove::kUp:
                r = std::max(0, r - 1);
                break;
            case CellMove::kDown:
                r = std::min(rows_ - 1, r + 1);
                break;
            case CellMove::kRowStart:
                c = 0;
                break;
            case CellMove::kRowEnd:
                c = columns_ - 1;
                break;
            case CellMove::kNext:
                // Runs on in reading order: with 3 columns, column 2 of row 0 goes to column 0 of
                // row 1. The last cell stays where it is.
                if (c + 1 < columns_) {
                    ++c;
                } else if (r + 1 < rows_) {
                    c = 0;
                    ++r;
                }
                break;
            case CellMove::kPrevious:
                if (c > 0) {
                    --c;
                } else if (r > 0) {
                    c = columns_ - 1;
                    --r;
                }
                break;
        }
    }
    if (!extend) {
        anchor_[0] = cursor_[0];
        anchor_[1] = cursor_[1];
    }
    readout_.SetSelection({std::min(anchor_[0], cursor_[0]), std::min(anchor_[1], cursor_[1]),
                           std::max(anchor_[0], cursor_[0]), std::max(anchor_[1], cursor_[1])});
    // Follows the moving end, not the rectangle's first corner, so that the cell just reached is
    // brought into view.
    ScrollToCell(cursor_[0], cursor_[1]);
    Repaint();
    return true;
}

void DisplayWindow::ScrollToCell(int column, int row) {
    ComputeLayout();
    // Scroll positions count tenths of a cell.
    const auto position = [](int64_t cell, int64_t size, int64_t offset, int64_t seen) {
        const int64_t start = cell * size;
        if (start < offset) return cell * 10;
        if (start + size > offset + seen && seen > 0) {
            const int64_t wanted = start + size - seen;
            // Rounded up to the next tenth, or the cell's far edge would stay cut off: cell 7 of
            // size 80 in an area of 300 wants pixel 340, and 3479 / 80 gives 43, which is pixel
            // 344. The limit of cell * 10 matters when a cell is larger than the area: its start
            // is then shown rather than its end.
            return std::min(cell * 10, (wanted * 10 + size - 1) / size);
        }
        return int64_t{-1};
    };
    const int64_t x = position(column, cellWidth_, scrollX_, cellArea_.Width());
    if (x >= 0)
        ScrollBy(false, kSbThumbPosition, static_cast<int>(std::min<int64_t>(x, INT32_MAX)));
    const int64_t y = position(row, cellHeight_, scrollY_, cellArea_.Height());
    if (y >= 0) ScrollBy(true, kSbThumbPosition, static_cast<int>(std::min<int64_t>(y, INT32_MAX)));
}

bool DisplayWindow::CopyToClipboard() {
    if (!window()) return false;
    std::string text;
    const EntryLine& entry = readout_.Entry();
    if (entry.State() == EntryState::Editing) {
        text.assign(entry.Text(), strnlen(entry.Text(), kEntryTextMax));
    } else {
        int64_t index = 0;
        const CellSelection& selection = readout_.Selection();
        if (cellCount_ > 1) {
            const bool oneCell =
                SelectionValid() && selection[0] == selection[2] && selection[1] == selection[3];
            // After the dimensions shrink a selection may name a cell that no longer exists.
            const bool exists = selection[0] >= 0 && selection[0] < columns_ && selection[1] >= 0 &&
                                selection[1] < rows_;
            if (!oneCell || !exists) {
                platform().MessageBox(window(), "Can only copy from a single cell", "",
                                      kMbIconInformation);
                return false;
            }
            // Cells lie row after row, dims_[0] to a row: with dims_[0] at 4, column 1 of row 2 is
            // 2 * 4 + 1 = 9.
            index = int64_t{selection[1]} * dims_[0] + selection[0];
        }
        // The readout's level, in its own shape: the grid's may lag behind a reshape.
        const double* data = readout_.Cells();
        if (!data || index >= int64_t{readout_.Columns()} * readout_.Rows()) return false;
        char formatted[kNumberTextSize];
        readout_.FormatValue(formatted, data[index]);
        text.assign(formatted,
                    strnlen(formatted, std::min<size_t>(kNumberTextSize, kEntryTextMax)));
        if (input_) input_->CopiedCell(text);
    }
    return platform().SetClipboardText(text);
}

bool DisplayWindow::PasteFromClipboard() {
    if (!window() || !input_) return false;
    std::string text;
    // A clipboard that cannot be read is passed on as nullopt, so that Paste can tell it from one
    // that holds empty text.
    if (!platform().GetClipboardText(text)) return input_->Paste(std::nullopt);
    return input_->Paste(text);
}

}  // namespace nbx
