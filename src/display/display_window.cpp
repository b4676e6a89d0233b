// The display object: settings and their record, layout of its areas, scrolling, setters.
#include "display/display_window.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "files/record.h"
#include "files/record_fields.h"
#include "numtext/number_format.h"
#include "platform/settings_store.h"

namespace nbx {

namespace {

// Negative heights ask for a character height rather than a line height, as usual for logical
// fonts. Both values serve as the record's defaults and as the height Sanitize is given.
constexpr int32_t kAxisFontHeight = -12;
constexpr int32_t kDisplayFontHeight = -19;
// Label steps multiply column and row numbers; beyond this they only come from damage.
constexpr int32_t kMaxLabelStep = 1000000;
// An axis is used as an index into indexVector_, so the highest one allowed is one less than the
// number of dimensions.
constexpr int32_t kLastAxis = kDisplayDimensions - 1;
// Colours are RGB; a stored high byte is dropped.
constexpr uint32_t kColourMask = 0x00FFFFFFu;

using D = DisplayWindow;

// The setters pass through here as well, so stored colours have no high byte and compare equal to
// ones made with Rgb, as OnPaint does with the dimmed colour.
Colour AsColour(uint32_t stored) {
    return stored & kColourMask;
}

// Narrows products that may leave the int range: 300,000,000 columns times 10 is 3,000,000,000 and
// becomes INT_MAX instead of wrapping round to a negative number.
int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

// The "Display" value. Everything in it comes from a file the user (or damage) may have
// changed: each field is brought into the range the painting and mouse code can work with.
struct DisplayRecordFields {
    using D = DisplayWindow;
    static constexpr std::tuple kTable{
        Int32Field{0, &D::recordedNumberMode_, 0, WithinElseDefault(0, 8)},
        Int32Field{4, &D::recordedDecimalFormat_, 0, WithinElseDefault(0, 3)},
        Int32Field{8, &D::recordedEntryState_, EntryState::Idle, WithinElseDefault(0, 2)},
        Int32Field{12, &D::recordedDigits_, 10, WithinElseDefault(0, Readout::kMaxDigits)},
        Int32Field{16, &D::justify_, 0, WithinElseDefault(0, 2)},
        FlagField{20, &D::recordedCommas_, 0},
        FlagField{24, &D::recordedSignedBase_, 0},
        UInt32Field{28, &D::backgroundColour_, Rgb(64, 128, 128), kColourMask},
        UInt32Field{32, &D::axisTextColour_, Rgb(0, 0, 0), kColourMask},
        UInt32Field{36, &D::cellColour_, Rgb(0, 0, 128), kColourMask},
        UInt32Field{40, &D::cellTextColour_, Rgb(0, 255, 255), kColourMask},
        UInt32Field{44, &D::gridColour_, Rgb(0, 128, 255), kColourMask},
        FontField{48, &D::axisLogFont_, kAxisFontHeight, 0, "Arial"},
        FontField{108, &D::displayLogFont_, kDisplayFontHeight, 0, "Arial"},
        // The mouse code divides by both, and painting multiplies them by cell counts.
        Int32Field{168, &D::cellWidth_, 200, ClampedTo(1, D::kMaxCellSize)},
        Int32Field{172, &D::cellHeight_, 30, ClampedTo(1, D::kMaxCellSize)},
        Int32Field{176, &D::bottomMargin_, 14, ClampedTo(0, D::kMaxMargin)},
        Int32Field{180, &D::rightMargin_, 15, ClampedTo(0, D::kMaxMargin)},
        Int32Field{184, &D::topMargin_, 15, ClampedTo(0, D::kMaxMargin)},
        Int32Field{188, &D::leftMargin_, 15, ClampedTo(0, D::kMaxMargin)},
        Unused{192, 8},
        Int32Field{200, &D::columnLabelStep_, 1, ClampedTo(1, kMaxLabelStep)},
        Int32Field{204, &D::rowLabelStep_, 1, ClampedTo(1, kMaxLabelStep)},
        Int32Field{208, &D::columnAxis_, 0, WithinElseDefault(0, kLastAxis)},
        Int32Field{212, &D::rowAxis_, 0, WithinElseDefault(0, kLastAxis)},
        ArrayField{216, &D::indexVector_, 1},
        TextField{256, &D::recordedEntryText_, kEntryTextSize, "0"},
        Unused{256 + kEntryTextSize, 2},
    };
};
// Stops the build when the table and the record size no longer agree, for example after a field is
// added without taking its bytes from an unused stretch.
static_assert(FieldsFillRecord(DisplayRecordFields::kTable, kDisplayRecordSize));

// The readout is kept by reference and already called from here through ResetDimensions, so it has
// to be constructed first and outlive the display.
DisplayWindow::DisplayWindow(Readout& readout) : readout_(readout) {
    // Defaults come from the same table that reads the record. The two fonts used for painting are
    // not in that table, so they are copied from the log fonts afterwards.
    ApplyFieldDefaults(DisplayRecordFields::kTable, *this);
    axisFont_ = axisLogFont_;
    displayFont_ = displayLogFont_;
    // A calculation is a tape line at most, taken and told with every key: its room is made
    // once.
    calculation_.reserve(kMaxEndInView);
    describedText_.reserve(kMaxEndInView);
    ResetDimensions();
}

DisplayWindow::~DisplayWindow() = default;

// Returns true as well when there is nothing to write, and error is cleared before that, so a
// caller sees a failure only from the write itself.
bool DisplayWindow::SaveRecord(int* error) {
    if (error) *error = 0;
    // Only a display that read its record writes it back: one whose window was never made
    // would otherwise replace the user's settings with the defaults.
    if (!created_) return true;
    uint8_t record[kDisplayRecordSize];
    WriteRecord(record);
    return WriteSettings(kDisplayValueName, record, kDisplayRecordSize, error);
}

// Publishes the text at once rather than leaving it to the next OnPaint, which publishes too but
// finds nothing new to tell.
void DisplayWindow::Repaint() {
    if (!window()) return;
    window()->Invalidate(true);
    PublishShownText();
}

void DisplayWindow::PublishShownText() {
    if (!window()) return;
    const char* text = readout_.ShownText();
    const uint64_t serial = readout_.SerialOf(text);
    // The quick way out, with no characters compared: the same window and the same serial mean the
    // same text. A serial of 0 identifies nothing, so the text itself is compared then.
    if (publishedTo_ == window() && serial != 0 && serial == publishedSerial_) return;
    // Stored before the text is compared, so that a new serial with unchanged text takes the quick
    // way next time.
    publishedSerial_ = serial;
    if (publishedTo_ == window() && publishedText_ == text) return;
    publishedText_.assign(text);
    // The window is remembered along with the text, so a different window is told even when the
    // text is the same.
    publishedTo_ = window();
    window()->SetAccessibleText(publishedText_);
}

// --- settings record ---

void DisplayWindow::WriteRecord(uint8_t* record) const {
    // The entry line and the format shown are the engine's; the record keeps what they hold.
    const EntryLine& entry = readout_.Entry();
    // The recorded fields are only a staging place for the record, which is why a const method can
    // fill them. They are refreshed here just before WriteFields reads them.
    recordedEntryState_ = entry.State();
    // Cleared first so that nothing of a longer earlier entry gets into the record: storing 7
    // after 12345 would otherwise leave 2345 behind it.
    std::memset(recordedEntryText_, 0, sizeof recordedEntryText_);
    std::memcpy(recordedEntryText_, entry.Text(), strnlen(entry.Text(), kEntryTextMax));
    const NumberFormat& format = readout_.Format();
    recordedNumberMode_ = readout_.NumberMode();
    recordedDecimalFormat_ = format.decimalFormat;
    recordedDigits_ = format.digits;
    recordedCommas_ = format.commas;
    recordedSignedBase_ = format.signedBase;
    RecordWriter w(record, kDisplayRecordSize);
    WriteFields(DisplayRecordFields::kTable, *this, w);
}

// The order matters: ReadFields brings every field into its range first, and only then are the
// format and entry handed on and the fonts copied.
void DisplayWindow::ApplyRecord(const uint8_t* record) {
    ReadFields(DisplayRecordFields::kTable, RecordReader(record, kDisplayRecordSize), *this);
    // The number mode is the engine's, restored from its own record.
    readout_.SetFormat(
        {recordedDecimalFormat_, recordedDigits_, recordedCommas_, recordedSignedBase_});
    // Without an input the recorded entry is not restored. The length is bounded by strnlen,
    // because text read from a record need not end in a zero.
    if (input_) {
        input_->RestoreEntry(
            recordedEntryState_,
            std::string_view(recordedEntryText_, strnlen(recordedEntryText_, kEntryTextMax)));
    }
    // Painting uses these copies, so they have to follow the log fonts just read, or the old fonts
    // would go on showing.
    axisFont_ = axisLogFont_;
    displayFont_ = displayLogFont_;
    Repaint();
}

// --- setters ---

void DisplayWindow::SetBackgroundColour(Colour colour) {
    backgroundColour_ = AsColour(colour);
    Repaint();
}

void DisplayWindow::SetAxisTextColour(Colour colour) {
    axisTextColour_ = AsColour(colour);
    Repaint();
}

void DisplayWindow::SetCellColour(Colour colour) {
    cellColour_ = AsColour(colour);
    Repaint();
}

void DisplayWindow::SetCellTextColour(Colour colour) {
    cellTextColour_ = AsColour(colour);
    Repaint();
}

void DisplayWindow::SetGridColour(Colour colour) {
    gridColour_ = AsColour(colour);
    Repaint();
}

void DisplayWindow::SetAxisFont(const LogFont& logFont) {
    axisLogFont_ = logFont;
    // The stored copy is sanitized before the painting font is taken from it, so the record and
    // the painting get the same font. SetDisplayFont keeps the same order.
    axisLogFont_.Sanitize(kAxisFontHeight);
    axisFont_ = axisLogFont_;
    Repaint();
}

void DisplayWindow::SetDisplayFont(const LogFont& logFont) {
    displayLogFont_ = logFont;
    displayLogFont_.Sanitize(kDisplayFontHeight);
    displayFont_ = displayLogFont_;
    Repaint();
}

void DisplayWindow::SetCellSize(int32_t width, int32_t height) {
    // The mouse code divides by both, and painting multiplies them by cell counts.
    cellWidth_ = std::clamp(width, 1, kMaxCellSize);
    cellHeight_ = std::clamp(height, 1, kMaxCellSize);
    Repaint();
}

// The format is kept by the readout alone. The recorded fields here take it over only when a
// record is written.
void DisplayWindow::SetNumberFormat(const NumberFormat& format) {
    readout_.SetFormat(format);
}

void DisplayWindow::SetDecimalFormat(int32_t format, int32_t newDigits) {
    // Starts from the current format so that the commas and signed base settings survive the
    // change.
    NumberFormat f = readout_.Format();
    f.decimalFormat = format;
    f.digits = newDigits;
    readout_.SetFormat(f);
}

// --- dimensions ---

void DisplayWindow::SetArrayDimensions(const int32_t* newDims, int count) {
    // Dimensions that are not given, or all of them when newDims is null, count as 1, and values
    // below 1 are raised to 1. dimCount_ is the position of the last dimension larger than 1: {5,
    // 1} gives 1 with five columns, {1, 7} gives 2 with one column and seven rows, and {1, 1}
    // gives 0, a single value.
    count = std::clamp(count, 0, kDisplayDimensions);
    dimCount_ = 0;
    int64_t product = 1;
    bool changed = false;
    for (int i = 0; i < kDisplayDimensions; ++i) {
        const int32_t d = (newDims && i < count) ? std::max<int32_t>(newDims[i], 1) : 1;
        changed = changed || d != dims_[i];
        dims_[i] = d;
        if (dims_[i] > 1) {
            dimCount_ = i + 1;
            // Capped at every step, so the next product of two 32-bit values cannot overflow 64
            // bits. A huge array ends with a cellCount_ of INT32_MAX rather than a wrapped number.
            product = std::min<int64_t>(product * dims_[i], INT32_MAX);
        }
    }
    cellCount_ = static_cast<int32_t>(product);
    // The grid shows the first two dimensions; further ones count towards cellCount_ but add no
    // rows or columns.
    columns_ = dims_[0];
    rows_ = dims_[1];
    // A selection made in the old shape may name cells the new one lacks, and then every key
    // would act on no cell at all: a new shape starts with every cell counting as selected.
    if (changed) SelectEveryCell();
    Repaint();
}

void DisplayWindow::SelectEveryCell() {
    readout_.SelectEveryCell();
}

// Goes further than SetArrayDimensions with a count of 0: the label steps and the index vector
// return to 1 too, and the selection is reset even if the shape was the same.
void DisplayWindow::ResetDimensions() {
    std::fill(std::begin(dims_), std::end(dims_), 1);
    dimCount_ = 0;
    cellCount_ = 1;
    columns_ = rows_ = 1;
    columnLabelStep_ = rowLabelStep_ = 1;
    SelectEveryCell();
    std::fill(std::begin(indexVector_), std::end(indexVector_), 1);
    Repaint();
}

// --- layout ---

void DisplayWindow::ComputeLayout() {
    // Without a window the layout is worked out from an empty rectangle, so this can be called at
    // any time.
    clientRect_ = window() ? window()->ClientRect() : Rect{};
    // The reserved strip comes off the bottom, but in a very low window the bottom stops at the
    // top rather than passing it.
    clientRect_.bottom = std::max(clientRect_.top, clientRect_.bottom - reservedBottom_);
    cellArea_ = {clientRect_.left + 1, clientRect_.top + 1, clientRect_.right - 1,
                 clientRect_.bottom - 1};
    // A single value has no labels or bars, so their rectangles keep their former values. OnPaint
    // reads the label strips only when there is more than one cell.
    if (dimCount_ == 0) {
        cellArea_.right -= 1;
        cellArea_.bottom -= 1;
        return;
    }
    // With the default margins and a client area of 400 by 200, the cell area is 16 ... 384 across
    // and 16 ... 185 down: one pixel for the frame on each side, then the margins.
    cellArea_.top += topMargin_;
    cellArea_.bottom -= bottomMargin_;
    cellArea_.right -= rightMargin_;
    cellArea_.left += leftMargin_;
    columnLabelStrip_ = clientRect_;
    columnLabelStrip_.bottom = clientRect_.top + topMargin_;
    rowLabelStrip_ = clientRect_;
    rowLabelStrip_.right = clientRect_.left + leftMargin_;
    // The bars take up the bottom and right margins, and the corner box fills the square where the
    // two meet.
    hScrollRect_ = {clientRect_.left + leftMargin_, clientRect_.bottom - bottomMargin_,
                    clientRect_.right - rightMargin_, clientRect_.bottom};
    vScrollRect_ = {clientRect_.right - rightMargin_, clientRect_.top + topMargin_,
                    clientRect_.right, clientRect_.bottom - bottomMargin_};
    cornerRect_ = {clientRect_.right - rightMargin_, clientRect_.bottom - bottomMargin_,
                   clientRect_.right, clientRect_.bottom};
}

void DisplayWindow::OnCreate() {
    // The record is read and the children are made only once; a later call returns here.
    if (created_) return;
    // From now on SaveRecord writes, even if no record was found below and the constructor's
    // defaults are in force.
    created_ = 1;
    uint8_t record[kDisplayRecordSize];
    // Comes before the layout because the margins are part of the record.
    if (ReadSettings(kDisplayValueName, record, kDisplayRecordSize)) ApplyRecord(record);
    ComputeLayout();
    if (!window()) return;
    window()->SetAccessibleRole(AccessibleRole::Text);
    Platform& windowSystem = platform();
    // The bars' titles are what readers call them: what each one scrolls.
    hScroll_ = windowSystem.CreateWindow(WindowKind::ScrollBar, window(), kDisplayHScrollId,
                                         hScrollRect_, kStyleVisible, "Display columns");
    vScroll_ =
        windowSystem.CreateWindow(WindowKind::ScrollBar, window(), kDisplayVScrollId, vScrollRect_,
                                  kStyleVisible | kStyleVertical, "Display rows");
    cornerBox_ = windowSystem.CreateWindow(WindowKind::CornerBox, window(), kDisplayCornerBoxId,
                                           cornerRect_, kStyleVisible, "");
    // Forgetting the window forces the next call to publish, even if the text equals what was told
    // before.
    publishedTo_ = nullptr;
    PublishShownText();
    // Described apart from the shown text from the start, so that a reader never hears the
    // value twice.
    describedTo_ = nullptr;
    PublishDescription();
}

void DisplayWindow::OnDestroy() {
    // The pointers are dropped before the base class finishes, so that later layout, scrolling and
    // painting pass over the children.
    hScroll_ = vScroll_ = cornerBox_ = nullptr;
    publishedTo_ = nullptr;
    describedTo_ = nullptr;
    GenericWindow::OnDestroy();
}

// Each change of size also scrolls back to the first cell, since LayoutChildren resets the bars
// and offsets.
void DisplayWindow::OnSize(int, int, int) {
    if (window()) window()->Invalidate(false);
    LayoutChildren();
}

void DisplayWindow::LayoutChildren() {
    if (!window()) return;
    // Worked out from the window here, because clientRect_ is only renewed by ComputeLayout and
    // may still hold the old size.
    Rect client = window()->ClientRect();
    client.bottom = std::max(client.top, client.bottom - reservedBottom_);
    const int show = dimCount_ >= 1 ? kSwShow : kSwHide;
    if (hScroll_) {
        // In a window narrower than its margins the length would be negative: a width of 20 with
        // margins of 15 and 15 gives -10, and 0 is used.
        hScroll_->Move(leftMargin_, client.bottom - bottomMargin_,
                       std::max(0, client.right - rightMargin_ - leftMargin_), bottomMargin_, true);
        hScroll_->Show(show);
    }
    if (vScroll_) {
        vScroll_->Move(client.right - rightMargin_, topMargin_, rightMargin_,
                       std::max(0, client.bottom - bottomMargin_ - topMargin_), true);
        vScroll_->Show(show);
    }
    if (cornerBox_) {
        cornerBox_->Move(client.right - rightMargin_, client.bottom - bottomMargin_, rightMargin_,
                         bottomMargin_, true);
        cornerBox_->Show(show);
    }
    if (hScroll_) {
        // A bar has ten positions to a cell, so position 25 stands for two and a half columns.
        // ScrollBy works with the same range.
        hScroll_->SetScrollRange(0, ClampToInt(int64_t{columns_} * 10), false);
        hScroll_->SetScrollPos(0, false);
    }
    if (vScroll_) {
        vScroll_->SetScrollRange(0, ClampToInt(int64_t{rows_} * 10), false);
        vScroll_->SetScrollPos(0, false);
    }
    // The offsets go back to 0 together with the bar positions; if only one of them did, the cells
    // would not stand where the bars say.
    scrollX_ = scrollY_ = 0;
}

// --- scrolling ---

void DisplayWindow::ScrollBy(bool vertical, int code, int position) {
    Window* bar = vertical ? vScroll_ : hScroll_;
    // Both bars are null before OnCreate and after OnDestroy, and a scroll request is then
    // ignored.
    if (!bar || !window()) return;
    const int current = bar->ScrollPos();
    const int maximum = ClampToInt(int64_t{vertical ? rows_ : columns_} * 10);
    // Kept in 64 bits so that a step beyond either end of the int range can still be clamped
    // correctly below.
    int64_t next = current;
    switch (code) {
        case kSbLineUp:
            next = int64_t{current} - 1;
            break;
        case kSbLineDown:
            next = int64_t{current} + 1;
            break;
        // A page is ten positions, which is one whole cell; a line is a tenth of a cell.
        case kSbPageUp:
            next = int64_t{current} - 10;
            break;
        case kSbPageDown:
            next = int64_t{current} + 10;
            break;
        case kSbThumbPosition:
        case kSbThumbTrack:
            next = position;
            break;
        case kSbTop:
            next = 0;
            break;
        case kSbBottom:
            next = maximum;
            break;
        default:
            // Other codes, such as the one that ends a drag, move nothing.
            return;
    }
    const int clamped = static_cast<int>(std::clamp<int64_t>(next, 0, maximum));
    // At either end of the range nothing moves, so nothing is repainted.
    if (clamped == current) return;
    bar->SetScrollPos(clamped, true);
    // Offsets stay far inside the painter's int coordinates even for enormous arrays.
    const int64_t size = vertical ? cellHeight_ : cellWidth_;
    // Turns tenths of a cell into pixels: position 25 with cells 200 wide gives 200 * 25 / 10 =
    // 500. Multiplying before dividing keeps the part of a cell.
    const int offset = static_cast<int>(std::min<int64_t>(size * clamped / 10, kMaxScrollOffset));
    if (vertical) {
        scrollY_ = offset;
        // Only the cells and the row labels move with a vertical scroll. The column labels stay
        // where they are and need no repaint; a horizontal scroll is the reverse.
        window()->InvalidateRect(cellArea_, false);
        window()->InvalidateRect(rowLabelStrip_, false);
    } else {
        scrollX_ = offset;
        window()->InvalidateRect(cellArea_, false);
        window()->InvalidateRect(columnLabelStrip_, false);
    }
}

void DisplayWindow::OnHScroll(int code, int position, Window*) {
    ScrollBy(false, code, position);
}

void DisplayWindow::OnVScroll(int code, int position, Window*) {
    ScrollBy(true, code, position);
}

}  // namespace nbx
