// The calculator's read-out: the top level of the stack as a single number or a grid of cells,
// the entry line while a number is typed, and the engine's messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "display/small_display_look.h"
#include "engine/entry_line.h"
#include "engine/readout.h"
#include "files/log_font.h"
#include "framework/generic_window.h"
#include "numtext/number_format.h"
#include "platform/platform.h"

namespace nbx {

class DisplayPage;
// Defined with the page, so that this header needs only its name.
struct DisplayPageDeleter {
    void operator()(DisplayPage* page) const;
};

// What the display's own mouse and menu ask of whoever owns the entry line.
class DisplayInput {
public:
    virtual ~DisplayInput() = default;
    // A number being typed goes into the old selection before the selection changes.
    virtual void CommitEntry() = 0;
    // Clear and Cut: the selected cells become 0.
    virtual void ClearEntry() = 0;
    // The clipboard's text (nothing when it has none) as the number being typed.
    virtual bool Paste(const std::optional<std::string>& clipboard) = 0;
    // A copy of an idle cell leaves its text in the entry line.
    virtual void CopiedCell(std::string_view text) = 0;
    // The entry state and text the Display record brought back.
    virtual void RestoreEntry(EntryState state, std::string_view text) = 0;
};

constexpr const char* kDisplayValueName = "Display";
constexpr int kDisplayRecordSize = 372;

// Control identifiers: the display itself (child of the main window) and its own children.
constexpr int kDisplayWindowId = 262;
constexpr int kDisplayHScrollId = 2001;
constexpr int kDisplayVScrollId = 2002;
constexpr int kDisplayCornerBoxId = 2003;

// Commands the display's context menu sends (38, 39 and 67 are also calculator commands).
constexpr int kDisplayCopy = 38;
constexpr int kDisplayPaste = 39;
constexpr int kDisplayClear = 67;
constexpr int kDisplaySelectAll = 301;
constexpr int kDisplaySelectNone = 302;
constexpr int kDisplayCut = 303;

constexpr int kDisplayDimensions = 10;

class DisplayWindow : public GenericWindow {
public:
    // Shows the readout, and sets its number format and selection.
    explicit DisplayWindow(Readout& readout);
    ~DisplayWindow() override;
    DisplayWindow(const DisplayWindow&) = delete;
    DisplayWindow& operator=(const DisplayWindow&) = delete;

    // --- window slots ---
    bool OnCommand(int id, intptr_t argument) override;
    void OnSize(int sizeType, int width, int height) override;
    void OnCreate() override;
    void OnPaint(Painter& painter) override;
    void OnLButtonDown(unsigned keys, int x, int y) override;
    void OnLButtonUp(unsigned keys, int x, int y) override;
    void OnRButtonDown(unsigned keys, int x, int y) override;
    void OnVScroll(int code, int position, Window* scrollBar) override;
    void OnHScroll(int code, int position, Window* scrollBar) override;
    // The window went away with its children: forget them too.
    void OnDestroy() override;

    // --- layout and dimensions ---
    void ComputeLayout();
    void LayoutChildren();
    // dims[i] for i < count, 1 beyond; values below 1 count as 1.
    void SetArrayDimensions(const int32_t* newDims, int count);
    void ResetDimensions();

    // --- setters (the Display page, and OnCreate restoring the record) ---
    void SetBackgroundColour(Colour colour);
    void SetAxisTextColour(Colour colour);
    void SetCellColour(Colour colour);
    void SetCellTextColour(Colour colour);
    void SetGridColour(Colour colour);
    void SetAxisFont(const LogFont& logFont);
    void SetDisplayFont(const LogFont& logFont);
    // Sizes below 1 become 1 and above kMaxCellSize become kMaxCellSize.
    void SetCellSize(int32_t width, int32_t height);
    // The readout's number format; SetDecimalFormat keeps its commas and sign.
    void SetNumberFormat(const NumberFormat& format);
    void SetDecimalFormat(int32_t format, int32_t newDigits);
    const NumberFormat& Format() const { return readout_.Format(); }

    // --- settings record ---
    void WriteRecord(uint8_t* record) const;  // kDisplayRecordSize bytes
    void ApplyRecord(const uint8_t* record);  // kDisplayRecordSize bytes, validated
    // The shutdown's write of the record, made before the window goes so that a failure can be
    // reported (*error: the system's error number). Nothing else writes it.
    bool SaveRecord(int* error = nullptr);

    // --- selection, context menu, clipboard ---
    // The keyboard's moves among an array's cells.
    enum class CellMove { kLeft, kRight, kUp, kDown, kRowStart, kRowEnd, kNext, kPrevious };
    // Moves a one-cell selection, or with extend grows the selection from the cell it began
    // at, and scrolls the cell moved to into view; with no cell selected the first move
    // selects the first cell. False, with nothing changed, when the value is not an array.
    bool MoveSelection(CellMove move, bool extend);
    bool SelectionValid() const { return readout_.SelectionValid(); }
    const CellSelection& Selection() const { return readout_.Selection(); }
    void Select(const CellSelection& selection) { readout_.SetSelection(selection); }
    // The selection that is not valid: every cell counts as selected.
    void SelectEveryCell();
    bool CellSelected(int column, int row) const;
    // Column and row under a client point; -1 outside the array.
    void CellAt(int x, int y, int& column, int& row) const;
    // True when the text reached the clipboard.
    bool CopyToClipboard();
    // Hands the clipboard's text to the input as the number being typed; false when it was
    // not taken.
    bool PasteFromClipboard();

    // Invalidates the window and publishes the shown text: what it shows changed.
    void Repaint();

    // --- RPN levels above X (stack_view.cpp) ---
    static constexpr int kMaxStackShown = 16;
    // The values of the levels above X, nearest first; a single-value display shows as many as
    // fit above X, labelled. Repaints only when they changed; count 0 shows X alone.
    void SetStackAbove(const double* values, int count);
    int StackAboveCount() const { return stackAboveCount_; }

    // --- the calculation so far (calculation_line.cpp) ---
    // The calculation typed so far (Windows-1252), drawn while shown in a line of the small
    // font above a single value, its newest end in view, when the cell area has room for both;
    // and told to screen readers as the display's description. Not shown, the value has the
    // whole area and nothing is told. Repaints only when something changed.
    void SetCalculation(std::string_view text, bool shown);
    const std::string& Calculation() const { return calculation_; }
    bool CalculationShown() const { return calculationShown_; }
    // Where the line is drawn, inside the cell area; empty while it does not show.
    Rect CalculationRect() const;

    // What the display shows for one cell; also its accessible text for the top-left cell.
    std::string CellText(int column, int row) const;
    std::string ShownText() const;

    static constexpr int32_t kMaxCellSize = 10000;
    // Label-strip and scroll-bar sizes a record may set.
    static constexpr int32_t kMaxMargin = 1000;
    // Scrolling stops moving the grid beyond this many pixels (only enormous arrays get there),
    // so that painting coordinates always fit the painter's int range.
    static constexpr int32_t kMaxScrollOffset = 1 << 30;

    // --- reads ---
    Colour BackgroundColour() const { return backgroundColour_; }
    Colour AxisTextColour() const { return axisTextColour_; }
    Colour CellColour() const { return cellColour_; }
    Colour CellTextColour() const { return cellTextColour_; }
    Colour GridColour() const { return gridColour_; }
    const LogFont& AxisLogFont() const { return axisLogFont_; }
    const LogFont& DisplayLogFont() const { return displayLogFont_; }
    const std::optional<LogFont>& DisplayFont() const { return displayFont_; }
    int32_t Justify() const { return justify_; }
    const int32_t* Dims() const { return dims_; }
    int32_t DimCount() const { return dimCount_; }
    int32_t CellWidth() const { return cellWidth_; }
    int32_t CellHeight() const { return cellHeight_; }
    int32_t Columns() const { return columns_; }
    int32_t Rows() const { return rows_; }
    int32_t BottomMargin() const { return bottomMargin_; }
    int32_t RightMargin() const { return rightMargin_; }
    int32_t ScrollX() const { return scrollX_; }
    int32_t ScrollY() const { return scrollY_; }
    int32_t TopMargin() const { return topMargin_; }
    int32_t LeftMargin() const { return leftMargin_; }
    int32_t ColumnLabelStep() const { return columnLabelStep_; }
    int32_t RowLabelStep() const { return rowLabelStep_; }
    int32_t ColumnAxis() const { return columnAxis_; }
    int32_t RowAxis() const { return rowAxis_; }
    const int32_t* IndexVector() const { return indexVector_; }
    int32_t CellCount() const { return cellCount_; }
    EntryState RecordedEntryState() const { return recordedEntryState_; }
    int32_t RecordedNumberMode() const { return recordedNumberMode_; }
    const Rect& ClientRect() const { return clientRect_; }
    const Rect& CellArea() const { return cellArea_; }
    const Rect& ColumnLabelStrip() const { return columnLabelStrip_; }
    const Rect& RowLabelStrip() const { return rowLabelStrip_; }
    const Rect& HScrollRect() const { return hScrollRect_; }
    const Rect& VScrollRect() const { return vScrollRect_; }
    const Rect& CornerRect() const { return cornerRect_; }
    int32_t ReservedBottom() const { return reservedBottom_; }

    // Pixels at the bottom of the window left to a child the calculator places there (the
    // status line); the cells, labels and scroll bars use the rest.
    void SetReservedBottom(int32_t pixels) { reservedBottom_ = pixels < 0 ? 0 : pixels; }
    // 0 left, 1 centred, 2 right; anything else is left.
    void SetJustify(int32_t justify) { justify_ = justify >= 0 && justify <= 2 ? justify : 0; }
    // Where the mouse and the context menu send what they ask; none on a bare display.
    void SetInput(DisplayInput* input) { input_ = input; }
    DisplayInput* Input() const { return input_; }

private:
    friend struct DisplayRecordFields;
    friend DisplayPage& DisplayPageOf(DisplayWindow& display);

    // --- state, in declaration order ---
    // Those the "Display" record holds get their defaults from its field table.
    // The Display options page; made when the options sheet first needs it.
    std::unique_ptr<DisplayPage, DisplayPageDeleter> displayPage_;
    Colour backgroundColour_;
    Colour axisTextColour_;
    Colour cellColour_;
    Colour cellTextColour_;
    Colour gridColour_;
    LogFont axisLogFont_;
    std::optional<LogFont> axisFont_;  // the created font; empty when creation failed
    LogFont displayLogFont_;
    std::optional<LogFont> displayFont_;
    int32_t justify_;
    Window* hScroll_ = nullptr;
    Window* vScroll_ = nullptr;
    Window* cornerBox_ = nullptr;
    int32_t created_ = 0;
    int32_t dims_[kDisplayDimensions] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int32_t dimCount_ = 0;
    int32_t cellWidth_;
    int32_t cellHeight_;
    int32_t columns_ = 1;
    int32_t rows_ = 1;
    int32_t bottomMargin_;
    int32_t rightMargin_;
    int32_t scrollX_ = 0;
    int32_t scrollY_ = 0;
    int32_t topMargin_;
    int32_t leftMargin_;
    int32_t columnLabelStep_;
    int32_t rowLabelStep_;
    int32_t columnAxis_;
    int32_t rowAxis_;
    int32_t indexVector_[kDisplayDimensions];
    int32_t cellCount_ = 1;
    // Where the mouse and the context menu send what they ask; none on a bare display.
    DisplayInput* input_ = nullptr;
    // The entry the Display record holds: what the record brought, and what the entry line
    // shown holds when the record is written.
    mutable EntryState recordedEntryState_;
    mutable char recordedEntryText_[kEntryTextSize];
    // Likewise the number mode and format: the readout's when the record is written.
    mutable int32_t recordedNumberMode_;
    mutable int32_t recordedDecimalFormat_;
    mutable int32_t recordedDigits_;
    mutable int32_t recordedCommas_;
    mutable int32_t recordedSignedBase_;
    Rect clientRect_;
    Rect cellArea_;
    Rect columnLabelStrip_;
    Rect rowLabelStrip_;
    Rect hScrollRect_;
    Rect vScrollRect_;
    Rect cornerRect_;

    // Pixels at the bottom of the window left to a child the calculator places there (the
    // status line); the cells, labels and scroll bars use the rest.
    int32_t reservedBottom_ = 0;

    // The engine's: what the cells show, the number format and the selection.
    Readout& readout_;
    // Where the keyboard's selection began and the cell it moved to last (column, row); read
    // only while the selection is still the rectangle between them.
    int32_t anchor_[2] = {0, 0};
    int32_t cursor_[2] = {0, 0};
    // Scrolls so that the cell is in view.
    void ScrollToCell(int column, int row);
    // Tells the window the shown text for screen readers when it differs from what the window
    // was last told: most repaints leave it as it was.
    void PublishShownText();
    // Draws a cell's text; a number being typed that is too wide for the rectangle keeps its
    // end in view.
    void DrawCellText(Painter& painter, const char* text, Rect rect, unsigned format) const;
    // Draws text of up to kMaxEndInView characters; when it is too wide for the rectangle its
    // start is cut off behind a mark and its end stands against the right edge.
    static constexpr int kMaxEndInView = 256;
    static void DrawEndInView(Painter& painter, const char* text, int length, Rect rect,
                              unsigned format);
    void ScrollBy(bool vertical, int code, int position);
    // Paints X and the levels above it; false (nothing painted) when they do not apply or at
    // most one line fits, and the single value is painted as always.
    bool PaintStackLevels(Painter& painter, unsigned cellFormat, Colour labelColour);
    // Paints the calculation so far in its line, in the colour and alignment given.
    void PaintCalculation(Painter& painter, Colour colour, unsigned format);
    // Tells screen readers the calculation so far when it is not what they were last told.
    void PublishDescription();

    double stackAbove_[kMaxStackShown] = {};
    int32_t stackAboveCount_ = 0;
    std::string calculation_;
    bool calculationShown_ = false;
    // The small font the line is drawn in, the display's family.
    mutable SmallDisplayLook calculationLook_;
    // What PublishDescription last told, and which window it told.
    std::string describedText_;
    const Window* describedTo_ = nullptr;
    // What PublishShownText last told, and which window it told.
    std::string publishedText_;
    const Window* publishedTo_ = nullptr;
    // The readout's serial of publishedText_, else 0.
    uint64_t publishedSerial_ = 0;
};

}  // namespace nbx
