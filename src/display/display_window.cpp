// The display object: settings and their record, layout of its areas, scrolling, setters.
#include "display/display_window.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "numtext/number_format.h"
#include "platform/record.h"
#include "platform/settings_store.h"

namespace nbx {

namespace {

// Record offsets of the "Display" value.
enum : size_t {
    kOffNumberMode = 0,
    kOffDecimalFormat = 4,
    kOffEntryState = 8,
    kOffDigits = 12,
    kOffJustify = 16,
    kOffCommas = 20,
    kOffSignedBase = 24,
    kOffBackgroundColour = 28,
    kOffAxisTextColour = 32,
    kOffCellColour = 36,
    kOffCellTextColour = 40,
    kOffGridColour = 44,
    kOffAxisLogFont = 48,
    kOffDisplayLogFont = 108,
    kOffCellWidth = 168,
    kOffCellHeight = 172,
    kOffBottomMargin = 176,
    kOffRightMargin = 180,
    kOffTopMargin = 184,
    kOffLeftMargin = 188,
    kOffColumnLabelStep = 200,
    kOffRowLabelStep = 204,
    kOffColumnAxis = 208,
    kOffRowAxis = 212,
    kOffIndexVector = 216,
    kOffEntryText = 256,
};

constexpr int32_t kAxisFontHeight = -12;
constexpr int32_t kDisplayFontHeight = -19;
// Label steps multiply column and row numbers; beyond this they only come from damage.
constexpr int32_t kMaxLabelStep = 1000000;

int32_t InRange(int32_t value, int32_t low, int32_t high, int32_t fallback) {
    return value < low || value > high ? fallback : value;
}

Colour AsColour(uint32_t stored) {
    return stored & 0x00FFFFFFu;
}

int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

DisplayWindow::DisplayWindow() {
    axisLogFont = LogFont::Make(kAxisFontHeight, 0, "Arial");
    displayLogFont = LogFont::Make(kDisplayFontHeight, 0, "Arial");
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
    if (!hwnd) return;
    hwnd->Invalidate(true);
    PublishShownText();
}

void DisplayWindow::PublishShownText() {
    if (!hwnd) return;
    const char* text = ShownTextOf();
    const uint64_t serial = text == formatMemo_.text ? formatMemo_.serial : 0;
    if (publishedTo_ == hwnd && serial != 0 && serial == publishedSerial_) return;
    publishedSerial_ = serial;
    if (publishedTo_ == hwnd && publishedText_ == text) return;
    publishedText_.assign(text);
    publishedTo_ = hwnd;
    hwnd->SetAccessibleText(publishedText_);
}

// --- settings record ---

void DisplayWindow::WriteRecord(uint8_t* record) const {
    std::memset(record, 0, kDisplayRecordSize);
    RecordWriter w(record, kDisplayRecordSize);
    w.PutInt32(kOffNumberMode, numberMode);
    w.PutInt32(kOffDecimalFormat, decimalFormat);
    w.PutInt32(kOffEntryState, static_cast<int32_t>(entryState));
    w.PutInt32(kOffDigits, digits);
    w.PutInt32(kOffJustify, justify);
    w.PutInt32(kOffCommas, commas);
    w.PutInt32(kOffSignedBase, signedBase);
    w.PutUInt32(kOffBackgroundColour, backgroundColour);
    w.PutUInt32(kOffAxisTextColour, axisTextColour);
    w.PutUInt32(kOffCellColour, cellColour);
    w.PutUInt32(kOffCellTextColour, cellTextColour);
    w.PutUInt32(kOffGridColour, gridColour);
    w.PutLogFont(kOffAxisLogFont, axisLogFont);
    w.PutLogFont(kOffDisplayLogFont, displayLogFont);
    w.PutInt32(kOffCellWidth, cellWidth);
    w.PutInt32(kOffCellHeight, cellHeight);
    w.PutInt32(kOffBottomMargin, bottomMargin);
    w.PutInt32(kOffRightMargin, rightMargin);
    w.PutInt32(kOffTopMargin, topMargin);
    w.PutInt32(kOffLeftMargin, leftMargin);
    w.PutInt32(kOffColumnLabelStep, columnLabelStep);
    w.PutInt32(kOffRowLabelStep, rowLabelStep);
    w.PutInt32(kOffColumnAxis, columnAxis);
    w.PutInt32(kOffRowAxis, rowAxis);
    for (int i = 0; i < kDisplayDimensions; ++i) {
        w.PutInt32(kOffIndexVector + 4 * static_cast<size_t>(i), indexVector[i]);
    }
    w.PutFixedString(kOffEntryText, std::string_view(entryText, strnlen(entryText, kEntryTextMax)),
                     kEntryTextSize);
}

void DisplayWindow::ApplyRecord(const uint8_t* record) {
    // Everything here comes from a file the user (or damage) may have changed: each field is
    // brought into the range the painting and mouse code can work with.
    RecordReader r(record, kDisplayRecordSize);
    SetAxisFont(r.GetLogFont(kOffAxisLogFont));
    SetDisplayFont(r.GetLogFont(kOffDisplayLogFont));
    SetAxisTextColour(AsColour(r.GetUInt32(kOffAxisTextColour)));
    SetBackgroundColour(AsColour(r.GetUInt32(kOffBackgroundColour)));
    SetCellColour(AsColour(r.GetUInt32(kOffCellColour)));
    SetCellTextColour(AsColour(r.GetUInt32(kOffCellTextColour)));
    SetGridColour(AsColour(r.GetUInt32(kOffGridColour)));
    SetCellSize(r.GetInt32(kOffCellWidth), r.GetInt32(kOffCellHeight));

    entryState = static_cast<EntryState>(InRange(r.GetInt32(kOffEntryState), 0, 2, 0));
    numberMode = InRange(r.GetInt32(kOffNumberMode), 0, 8, 0);
    SetDecimalFormat(InRange(r.GetInt32(kOffDecimalFormat), 0, 3, 0),
                     InRange(r.GetInt32(kOffDigits), 0, 16, 10));
    signedBase = r.GetInt32(kOffSignedBase) != 0 ? 1 : 0;
    rightMargin = std::clamp(r.GetInt32(kOffRightMargin), 0, kMaxMargin);
    columnLabelStep = std::clamp(r.GetInt32(kOffColumnLabelStep), 1, kMaxLabelStep);
    rowAxis = InRange(r.GetInt32(kOffRowAxis), 0, kDisplayDimensions - 1, 0);
    for (int i = 0; i < kDisplayDimensions; ++i) {
        indexVector[i] = r.GetInt32(kOffIndexVector + 4 * static_cast<size_t>(i));
    }
    commas = r.GetInt32(kOffCommas) != 0 ? 1 : 0;
    justify = InRange(r.GetInt32(kOffJustify), 0, 2, 0);
    const std::string text = r.GetFixedString(kOffEntryText, kEntryTextMax);
    std::memset(entryText, 0, sizeof entryText);
    std::memcpy(entryText, text.data(), std::min<size_t>(text.size(), kEntryTextMax));
    bottomMargin = std::clamp(r.GetInt32(kOffBottomMargin), 0, kMaxMargin);
    topMargin = std::clamp(r.GetInt32(kOffTopMargin), 0, kMaxMargin);
    leftMargin = std::clamp(r.GetInt32(kOffLeftMargin), 0, kMaxMargin);
    rowLabelStep = std::clamp(r.GetInt32(kOffRowLabelStep), 1, kMaxLabelStep);
    columnAxis = InRange(r.GetInt32(kOffColumnAxis), 0, kDisplayDimensions - 1, 0);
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

void DisplayWindow::SetDecimalFormat(int32_t format, int32_t newDigits) {
    decimalFormat = InRange(format, 0, 3, 0);
    digits = std::clamp(newDigits, 0, 16);
}

// --- dimensions ---

void DisplayWindow::SetArrayDimensions(const int32_t* newDims, int count) {
    count = std::clamp(count, 0, kDisplayDimensions);
    dimCount = 0;
    int64_t product = 1;
    for (int i = 0; i < kDisplayDimensions; ++i) {
        dims[i] = (newDims && i < count) ? std::max<int32_t>(newDims[i], 1) : 1;
        if (dims[i] > 1) {
            dimCount = i + 1;
            product = std::min<int64_t>(product * dims[i], INT32_MAX);
        }
    }
    cellCount = static_cast<int32_t>(product);
    columns = dims[0];
    rows = dims[1];
    Repaint();
}

void DisplayWindow::ResetDimensions() {
    std::fill(std::begin(dims), std::end(dims), 1);
    dimCount = 0;
    cellCount = 1;
    columns = rows = 1;
    columnLabelStep = rowLabelStep = 1;
    selection[0] = 1;
    selection[1] = 1;
    selection[2] = -1;
    selection[3] = -1;
    std::fill(std::begin(indexVector), std::end(indexVector), 1);
    Repaint();
}

// --- layout ---

void DisplayWindow::ComputeLayout() {
    clientRect = hwnd ? hwnd->ClientRect() : Rect{};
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
    if (!hwnd) return;
    Platform& platform = ThePlatform();
    hScroll = platform.CreateWindow(WindowKind::ScrollBar, hwnd, kDisplayHScrollId, hScrollRect,
                                    kStyleVisible, "");
    vScroll = platform.CreateWindow(WindowKind::ScrollBar, hwnd, kDisplayVScrollId, vScrollRect,
                                    kStyleVisible | kStyleVertical, "");
    cornerBox = platform.CreateWindow(WindowKind::CornerBox, hwnd, kDisplayCornerBoxId, cornerRect,
                                      kStyleVisible, "");
    publishedTo_ = nullptr;
    PublishShownText();
}

void DisplayWindow::OnDestroy() {
    hScroll = vScroll = cornerBox = nullptr;
    publishedTo_ = nullptr;
    GenericWindow::OnDestroy();
}

void DisplayWindow::OnSize(int, int, int) {
    if (hwnd) hwnd->Invalidate(false);
    LayoutChildren();
}

void DisplayWindow::LayoutChildren() {
    if (!hwnd) return;
    Rect client = hwnd->ClientRect();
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
    if (!bar || !hwnd) return;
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
        hwnd->InvalidateRect(cellArea, false);
        hwnd->InvalidateRect(rowLabelStrip, false);
    } else {
        scrollX = offset;
        hwnd->InvalidateRect(cellArea, false);
        hwnd->InvalidateRect(columnLabelStrip, false);
    }
}

void DisplayWindow::OnHScroll(int code, int position, Window*) {
    ScrollBy(false, code, position);
}

void DisplayWindow::OnVScroll(int code, int position, Window*) {
    ScrollBy(true, code, position);
}

}  // namespace nbx
