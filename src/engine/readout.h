// The readout: what the calculator shows for each cell of the level shown (the message, the
// number being typed, or the value in the number format), and the settings that decide it:
// the number format and the cells the user selected. Any front-end shows these texts.
#pragma once

#include <array>
#include <cstdint>

#include "engine/entry_line.h"
#include "engine/value_stack.h"
#include "numtext/number_format.h"

namespace nbx {

// First column, first row, last column, last row; active when both lasts are >= 0.
using CellSelection = std::array<int32_t, 4>;

// How values are written: the decimal format and its digits, thousands separators, and
// whether the base modes show a sign.
struct NumberFormat {
    int32_t decimalFormat = kNormal;
    int32_t digits = 10;
    int32_t commas = 0;
    int32_t signedBase = 0;
    bool operator==(const NumberFormat&) const = default;
};

class Readout {
public:
    static constexpr int32_t kMaxDigits = 16;
    static constexpr CellSelection kEveryCell = {1, 1, -1, -1};

    // The entry line shown over the values, and whose mode the values are written in.
    explicit Readout(const EntryLine& entry) : entry_(entry) {}
    Readout(const Readout&) = delete;
    Readout& operator=(const Readout&) = delete;

    // A format outside the four becomes Normal, digits are kept to 0 ... kMaxDigits and the
    // flags to 0 or 1: the values come from the user's settings file.
    void SetFormat(const NumberFormat& format);
    const NumberFormat& Format() const { return format_; }

    const EntryLine& Entry() const { return entry_; }
    // The mode values are written in: the entry line's.
    int32_t NumberMode() const { return entry_.Mode(); }
    int32_t Base() const { return entry_.Base(); }

    void SetSelection(const CellSelection& selection) { selection_ = selection; }
    void SelectEveryCell() { selection_ = kEveryCell; }
    const CellSelection& Selection() const { return selection_; }
    bool SelectionValid() const { return selection_[2] >= 0 && selection_[3] >= 0; }
    bool CellSelected(int column, int row) const;

    // The level shown: cells of the shape dims (kDimensionCount values), or none.
    void ShowLevel(const double* cells, const int32_t* dims);
    const double* Cells() const { return cells_; }
    int32_t Columns() const { return dims_[0]; }
    int32_t Rows() const { return dims_[1]; }

    // What one cell shows: the message, the entry line in the cells it goes to, the value (none
    // outside the level), or the no-data text. Valid until the next text is asked for.
    const char* CellText(int column, int row) const;
    // The cell the user works on: the one selected cell, else the first.
    const char* ShownText() const;
    // True when a text the readout gave is no number: the engine's message, or what the
    // formatter writes for a value it cannot show.
    bool IsMessage(const char* text) const;
    // A value in the number format and the mode of the entry line.
    void FormatValue(char* text, double value) const;
    // Counts the formattings: when text is the last formatted one, the count it was made at,
    // so that a caller can know a text unchanged without comparing it; else 0.
    uint64_t SerialOf(const char* text) const { return text == memo_.text ? memo_.serial : 0; }

private:
    // The text of a value, from the last one formatted when the value and every setting are
    // the same: the display mostly repaints what it already showed.
    const char* FormattedCell(double value) const;

    struct FormatMemo {
        bool valid = false;
        uint64_t bits = 0;
        int32_t numberMode = 0;
        int32_t base = 0;
        NumberFormat format;
        char text[kNumberTextSize] = {};
        uint64_t serial = 0;
    };

    const EntryLine& entry_;
    NumberFormat format_;
    CellSelection selection_ = kEveryCell;
    const double* cells_ = nullptr;
    int32_t dims_[kDimensionCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    mutable FormatMemo memo_;
};

}  // namespace nbx
