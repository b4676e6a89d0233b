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

constexpr int32_t kAxisFontHeight = -12;
constexpr int32_t kDisplayFontHeight = -19;
// Label steps multiply column and row numbers; beyond this they only come from damage.
constexpr int32_t kMaxLabelStep = 1000000;
constexpr int32_t kLastAxis = kDisplayDimensions - 1;
// Colours are RGB; a stored high byte is dropped.
constexpr uint32_t kColourMask = 0x00FFFFFFu;

using D = DisplayWindow;

// The "Display" value. Everything in it comes from a file the user (or damage) may have
// changed: each field is brought into the range the painting and mouse code can work with.
constexpr std::tuple kDisplayFields{
    Int32Field{0, &D::recordedNumberMode, 0, WithinElseDefault(0, 8)},
    Int32Field{4, &D::recordedDecimalFormat, 0, WithinElseDefault(0, 3)},
    Int32Field{8, &D::recordedEntryState, EntryState::Idle, WithinElseDefault(0, 2)},
    Int32Field{12, &D::recordedDigits, 10, WithinElseDefault(0, Readout::kMaxDigits)},
    Int32Field{16, &D::justify, 0, WithinElseDefault(0, 2)},
    FlagField{20, &D::recordedCommas, 0},
    FlagField{24, &D::recordedSignedBase, 0},
    UInt32Field{28, &D::backgroundColour, Rgb(64, 128, 128), kColourMask},
    UInt32Field{32, &D::axisTextColour, Rgb(0, 0, 0), kColourMask},
    UInt32Field{36, &D::cellColour, Rgb(0, 0, 128), kColourMask},
    UInt32Field{40, &D::cellTextColour, Rgb(0, 255, 255), kColourMask},
    UInt32Field{44, &D::gridColour, Rgb(0, 128, 255), kColourMask},
    FontField{48, &D::axisLogFont, kAxisFontHeight, 0, "Arial"},
    FontField{108, &D::displayLogFont, kDisplayFontHeight, 0, "Arial"},
    // The mouse code divides by both, and painting multiplies them by cell counts.
    Int32Field{168, &D::cellWidth, 200, ClampedTo(1, D::kMaxCellSize)},
    Int32Field{172, &D::cellHeight, 30, ClampedTo(1, D::kMaxCellSize)},
    Int32Field{176, &D::bottomMargin, 14, ClampedTo(0, D::kMaxMargin)},
    Int32Field{180, &D::rightMargin, 15, ClampedTo(0, D::kMaxMargin)},
    Int32Field{184, &D::topMargin, 15, ClampedTo(0, D::kMaxMargin)},
    Int32Field{188, &D::leftMargin, 15, ClampedTo(0, D::kMaxMargin)},
    Unused{192, 8},
    Int32Field{200, &D::columnLabelStep, 1, ClampedTo(1, kMaxLabelStep)},
    Int32Field{204, &D::rowLabelStep, 1, ClampedTo(1, kMaxLabelStep)},
    Int32Field{208, &D::columnAxis, 0, WithinElseDefault(0, kLastAxis)},
    Int32Field{212, &D::rowAxis, 0, WithinElseDefault(0, kLastAxis)},
    ArrayField{216, &D::indexVector, 1},
    TextField{256, &D::recordedEntryText, kEntryTextSize, "0"},
    Unused{256 + kEntryTextSize, 2},
};
static_assert(FieldsFillRecord(kDisplayFields, kDisplayRecordSize));

Colour AsColour(uint32_t stored) {
    return stored & kColourMask;
}

int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

DisplayWindow::DisplayWindow(Readout& readout) : readout_(readout) {
    ApplyFieldDefaults(kDisplayFields, *this);
    axisFont = axisLogFont;
    displayFont = displayLogFont;
    ResetDimensions();
}

DisplayWindow::~DisplayWindow() {
    // Only a display that read its record writes it back: one whose window was never made
    // would otherwise replace the user's settings with the defaults.
    if (!recordSaved_) SaveRecord();
    hScroll = vScroll = cornerBox = nullptr;
}

bool DisplayWindow::SaveRecord(int* error) {
    recordSaved_ = true;
    if (error) *error = 0;
    if (!created) return true;
    uint8_t record[kDisplayRecordSize];
    WriteRecord(record);
    return WriteSettings(kDisplayValueName, record, kDisplayRecordSize, error);
}

void DisplayWindow::Repaint() {
    if (!window()) return;
    window()->Invalidate(true);
    PublishShownText();
}

void DisplayWindow::PublishShownText() {
    if (!window()) return;
    const char* text = readout_.ShownText();
    const uint64_t serial = readout_.SerialOf(text);
    if (publishedTo_ == window() && serial != 0 && serial == publishedSerial_) return;
    publishedSerial_ = serial;
    if (publishedTo_ == window() && publishedText_ == text) return;
    publishedText_.assign(text);
    publishedTo_ = window();
    window()->SetAccessibleText(publishedText_);
}

// --- settings record ---

void DisplayWindow::WriteRecord(uint8_t* record) const {
    // The entry line and the format shown are the engine's; the record keeps what they hold.
    const EntryLine& entry = readout_.Entry();
    recordedEntryState = entry.State();
    std::memset(recordedEntryText, 0, sizeof recordedEntryText);
    std::memcpy(recordedEntryText, entry.Text(), strnlen(entry.Text(), kEntryTextMax));
    const NumberFormat& format = readout_.Format();
    recordedNumberMode = readout_.NumberMode();
    recordedDecimalFormat = format.decimalFormat;
    recordedDigits = format.digits;
    recordedCommas = format.commas;
    recordedSignedBase = format.signedBase;
    RecordWriter w(record, kDisplayRecordSize);
    WriteFields(kDisplayFields, *this, w);
}

void DisplayWindow::ApplyRecord(const uint8_t* record) {
    ReadFields(kDisplayFields, RecordReader(record, kDisplayRecordSize), *this);
    // The number mode is the engine's, restored from its own record.
    readout_.SetFormat({recordedDecimalFormat, recordedDigits, recordedCommas, recordedSignedBase});
    if (input) {
        input->RestoreEntry(
            recordedEntryState,
            std::string_view(recordedEntryText, strnlen(recordedEntryText, kEntryTextMax)));
    }
    axisFont = axisLogFont;
    displayFont = displayLogFont;
    Repaint();
}

// --- setters ---

void DisplayWindow::SetBackgroundColour(Colour colour) {
    backgroundColour = AsColour(colour);
    Repaint();
}

void DisplayWindow::SetAxisTextColour(Colour colour) {
    axisTextColour = AsColour(colour);
    Repaint();
}

void DisplayWindow::SetCellColour(Colour colour) {
    cellColour = AsColour(colour);
    Repaint();
}

void DisplayWindow::SetCellTextColour(Colour colour) {
    cellTextColour = AsColour(colour);
    Repaint();
}

void DisplayWindow::SetGridColour(Colour colour) {
    gridColour = AsColour(colour);
    Repaint();
}

void DisplayWindow::SetAxisFont(const LogFont& logFont) {
    axisLogFont = logFont;
    axisLogFont.Sanitize(kAxisFontHeight);
    axisFont = axisLogFont;
    Repaint();
}

void DisplayWindow::SetDisplayFont(const LogFont& logFont) {
    displayLogFont = logFont;
    displayLogFont.Sanitize(kDisplayFontHeight);
    displayFont = displayLogFont;
    Repaint();
}

void DisplayWindow::SetCellSize(int32_t width, int32_t height) {
    // The mouse code divides by both, and painting multiplies them by cell counts.
    cellWidth = std::clamp(width, 1, kMaxCellSize);
    cellHeight = std::clamp(height, 1, kMaxCellSize);
    Repaint();
}

void DisplayWindow::SetNumberFormat(const NumberFormat& format) {
    readout_.SetFormat(format);
}

void DisplayWindow::SetDecimalFormat(int32_t format, int32_t newDigits) {
    NumberFormat f = readout_.Format();
    f.decimalFormat = format;
    f.digits = newDigits;
    readout_.SetFormat(f);
}

// --- dimensions ---

void DisplayWindow::SetArrayDimensions(const int32_t* newDims, int count) {
    count = std::clamp(count, 0, kDisplayDimensions);
    dimCount = 0;
    int64_t product = 1;
    bool changed = false;
    for (int i = 0; i < kDisplayDimensions; ++i) {
        const int32_t d = (newDims && i < count) ? std::max<int32_t>(newDims[i], 1) : 1;
        changed = changed || d != dims[i];
        dims[i] = d;
        if (dims[i] > 1) {
            dimCount = i + 1;
            product = std::min<int64_t>(product * dims[i], INT32_MAX);
        }
    }
    cellCount = static_cast<int32_t>(product);
    columns = dims[0];
    rows = dims[1];
    // A selection made in the old shape may name cells the new one lacks, and then every key
    // would act on no cell at all: a new shape starts with every cell counting as selected.
    if (changed) SelectEveryCell();
    Repaint();
}

void DisplayWindow::SelectEveryCell() {
    readout_.SelectEveryCell();
}

void DisplayWindow::ResetDimensions() {
    std::fill(std::begin(dims), std::end(dims), 1);
    dimCount = 0;
    cellCount = 1;
    columns = rows = 1;
    columnLabelStep = rowLabelStep = 1;
    SelectEveryCell();
    std::fill(std::begin(indexVector), std::end(indexVector), 1);
    Repaint();
}

// --- layout ---

void DisplayWindow::ComputeLayout() {
    clientRect = window() ? window()->ClientRect() : Rect{};
    clientRect.bottom = std::max(clientRect.top, clientRect.bottom - reservedBottom);
    cellArea = {clientRect.left + 1, clientRect.top + 1, clientRect.right - 1,
                clientRect.bottom - 1};
    if (dimCount == 0) {
        cellArea.right -= 1;
        cellArea.bottom -= 1;
        return;
    }
    cellArea.top += topMargin;
    cellArea.bottom -= bottomMargin;
    cellArea.right -= rightMargin;
    cellArea.left += leftMargin;
    columnLabelStrip = clientRect;
    columnLabelStrip.bottom = clientRect.top + topMargin;
    rowLabelStrip = clientRect;
    rowLabelStrip.right = clientRect.left + leftMargin;
    hScrollRect = {clientRect.left + leftMargin, clientRect.bottom - bottomMargin,
                   clientRect.right - rightMargin, clientRect.bottom};
    vScrollRect = {clientRect.right - rightMargin, clientRect.top + topMargin, clientRect.right,
                   clientRect.bottom - bottomMargin};
    cornerRect = {clientRect.right - rightMargin, clientRect.bottom - bottomMargin,
                  clientRect.right, clientRect.bottom};
}

void DisplayWindow::OnCreate() {
    if (created) return;
    created = 1;
    uint8_t record[kDisplayRecordSize];
    if (ReadSettings(kDisplayValueName, record, kDisplayRecordSize)) ApplyRecord(record);
    ComputeLayout();
    if (!window()) return;
    window()->SetAccessibleRole(AccessibleRole::Text);
    Platform& platform = ThePlatform();
    hScroll = platform.CreateWindow(WindowKind::ScrollBar, window(), kDisplayHScrollId, hScrollRect,
                                    kStyleVisible, "");
    vScroll = platform.CreateWindow(WindowKind::ScrollBar, window(), kDisplayVScrollId, vScrollRect,
                                    kStyleVisible | kStyleVertical, "");
    cornerBox = platform.CreateWindow(WindowKind::CornerBox, window(), kDisplayCornerBoxId,
                                      cornerRect, kStyleVisible, "");
    publishedTo_ = nullptr;
    PublishShownText();
}

void DisplayWindow::OnDestroy() {
    hScroll = vScroll = cornerBox = nullptr;
    publishedTo_ = nullptr;
    GenericWindow::OnDestroy();
}

void DisplayWindow::OnSize(int, int, int) {
    if (window()) window()->Invalidate(false);
    LayoutChildren();
}

void DisplayWindow::LayoutChildren() {
    if (!window()) return;
    Rect client = window()->ClientRect();
    client.bottom = std::max(client.top, client.bottom - reservedBottom);
    const int show = dimCount >= 1 ? kSwShow : kSwHide;
    if (hScroll) {
        hScroll->Move(leftMargin, client.bottom - bottomMargin,
                      std::max(0, client.right - rightMargin - leftMargin), bottomMargin, true);
        hScroll->Show(show);
    }
    if (vScroll) {
        vScroll->Move(client.right - rightMargin, topMargin, rightMargin,
                      std::max(0, client.bottom - bottomMargin - topMargin), true);
        vScroll->Show(show);
    }
    if (cornerBox) {
        cornerBox->Move(client.right - rightMargin, client.bottom - bottomMargin, rightMargin,
                        bottomMargin, true);
        cornerBox->Show(show);
    }
    if (hScroll) {
        hScroll->SetScrollRange(0, ClampToInt(int64_t{columns} * 10), false);
        hScroll->SetScrollPos(0, false);
    }
    if (vScroll) {
        vScroll->SetScrollRange(0, ClampToInt(int64_t{rows} * 10), false);
        vScroll->SetScrollPos(0, false);
    }
    scrollX = scrollY = 0;
}

// --- scrolling ---

void DisplayWindow::ScrollBy(bool vertical, int code, int position) {
    Window* bar = vertical ? vScroll : hScroll;
    if (!bar || !window()) return;
    const int current = bar->ScrollPos();
    const int maximum = ClampToInt(int64_t{vertical ? rows : columns} * 10);
    int64_t next = current;
    switch (code) {
        case kSbLineUp:
            next = int64_t{current} - 1;
            break;
        case kSbLineDown:
            next = int64_t{current} + 1;
            break;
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
            return;
    }
    const int clamped = static_cast<int>(std::clamp<int64_t>(next, 0, maximum));
    if (clamped == current) return;
    bar->SetScrollPos(clamped, true);
    // Offsets stay far inside the painter's int coordinates even for enormous arrays.
    const int64_t size = vertical ? cellHeight : cellWidth;
    const int offset = static_cast<int>(std::min<int64_t>(size * clamped / 10, kMaxScrollOffset));
    if (vertical) {
        scrollY = offset;
        window()->InvalidateRect(cellArea, false);
        window()->InvalidateRect(rowLabelStrip, false);
    } else {
        scrollX = offset;
        window()->InvalidateRect(cellArea, false);
        window()->InvalidateRect(columnLabelStrip, false);
    }
}

void DisplayWindow::OnHScroll(int code, int position, Window*) {
    ScrollBy(false, code, position);
}

void DisplayWindow::OnVScroll(int code, int position, Window*) {
    ScrollBy(true, code, position);
}

}  // namespace nbx
