// The readout's texts and the settings they are written with.
#include "engine/readout.h"

#include <algorithm>
#include <cstring>

namespace nbx {

namespace {

constexpr const char* kNoDisplayData = "No Display Data";

}  // namespace

void Readout::SetFormat(const NumberFormat& format) {
    format_.decimalFormat = format.decimalFormat < kNormal || format.decimalFormat > kEngineering
                                ? kNormal
                                : format.decimalFormat;
    format_.digits = std::clamp(format.digits, 0, kMaxDigits);
    format_.commas = format.commas != 0 ? 1 : 0;
    format_.signedBase = format.signedBase != 0 ? 1 : 0;
}

bool Readout::CellSelected(int column, int row) const {
    // Both ends count: {1, 0, 2, 0} takes columns 1 and 2 of row 0. With kEveryCell this is false
    // for each cell, so CellText tests SelectionValid itself.
    return SelectionValid() && selection_[0] <= column && column <= selection_[2] &&
           selection_[1] <= row && row <= selection_[3];
}

void Readout::ShowLevel(const double* cells, const int32_t* dims) {
    // Only the pointer is kept, so the cells must stay alive while they are shown.
    cells_ = cells;
    // A shape below one cell a side would index before the level.
    for (int i = 0; i < kDimensionCount; ++i) dims_[i] = dims ? std::max<int32_t>(dims[i], 1) : 1;
}

void Readout::FormatValue(char* text, double value) const {
    FormatNumber(text, value, entry_.Mode(), format_.digits, format_.commas, format_.decimalFormat,
                 entry_.Base(), format_.signedBase);
}

const char* Readout::FormattedCell(double value) const {
    FormatMemo& m = memo_;
    // By bits: 0 and -0 are written differently.
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Mode, base and format belong to the key because FormatValue uses them: the same bits can
    // give another text once one of them changes.
    if (!m.valid || m.bits != bits || m.numberMode != entry_.Mode() || m.base != entry_.Base() ||
        !(m.format == format_)) {
        FormatValue(m.text, value);
        // The first text gets 1, which leaves 0 for SerialOf to mean a text not held here.
        ++m.serial;
        m.valid = true;
        m.bits = bits;
        m.numberMode = entry_.Mode();
        m.base = entry_.Base();
        m.format = format_;
    }
    return m.text;
}

const char* Readout::CellText(int column, int row) const {
    if (entry_.Message()) return entry_.Message();
    if (entry_.State() == EntryState::Editing && (!SelectionValid() || CellSelected(column, row))) {
        return entry_.Text();
    }
    if (!cells_) return kNoDisplayData;
    if (column < 0 || row < 0 || column >= Columns() || row >= Rows()) return "";
    // Rows lie one after another: with 3 columns, column 1 of row 2 is cell 2 * 3 + 1 = 7. The
    // 64-bit product keeps a large level from overflowing int.
    return FormattedCell(cells_[int64_t{row} * dims_[0] + column]);
}

bool Readout::IsMessage(const char* text) const {
    if (!text) return false;
    // Compared by address, so a copy of the message does not match here.
    if (entry_.Message() && text == entry_.Message()) return true;
    return std::strcmp(text, kOverflowText) == 0 || std::strcmp(text, kUnderflowText) == 0 ||
           std::strcmp(text, kNoDisplayData) == 0;
}

const char* Readout::ShownText() const {
    int column = 0;
    int row = 0;
    // A selection whose first cell lies outside the level falls back to column 0, row 0.
    if (SelectionValid() && selection_[0] >= 0 && selection_[1] >= 0 && selection_[0] < Columns() &&
        selection_[1] < Rows()) {
        column = selection_[0];
        row = selection_[1];
    }
    return CellText(column, row);
}

}  // namespace nbx
