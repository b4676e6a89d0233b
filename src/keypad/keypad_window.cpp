#include "keypad/keypad_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "files/record.h"
#include "files/record_fields.h"
#include "keypad/keypad_page.h"
#include "keypad/spoken_key_name.h"
#include "keys/accelerators.h"
#include "platform/settings_store.h"

namespace nbx {
namespace {

// Copies at most max characters; the byte after the last one copied is NUL, and so is every
// byte after it. True when the field changed. Labels and tooltips are a few characters, so a
// plain loop beats the library calls.
bool CopyText(char* field, const char* text, int max) {
    if (!text) return false;
    int n = 0;
    while (n < max && text[n] != '\0' && field[n] == text[n]) ++n;
    // The field is NUL to its end past its text: when the text ends (or is cut) where the
    // field's text ends, they are equal.
    if ((n == max || text[n] == '\0') && field[n] == '\0') return false;
    while (n < max && text[n] != '\0') {
        field[n] = text[n];
        ++n;
    }
    std::memset(field + n, 0, static_cast<size_t>(max) + 1 - static_cast<size_t>(n));
    return true;
}

// A grid never needs more rows or columns than there are keys; this also keeps
// rows × columns far from overflow.
constexpr ValidRange kValidRows = ClampedTo(0, kKeyCount);
constexpr ValidRange kValidColumns = ClampedTo(1, kKeyCount);
int32_t ClampRows(int32_t rows) {
    return kValidRows.Apply(rows, 0);
}
int32_t ClampColumns(int32_t columns) {
    return kValidColumns.Apply(columns, 1);
}

constexpr KeypadLook kMainLook{5, 40, 30, -19, "Arial"};
constexpr KeypadLook kFunctionLook{6, 33, 23, -13, "Arial Narrow"};

}  // namespace

// The "MainKeypad" and "FunctionKeypad" values. Values only a damaged record holds are
// brought back into range, never taken as they are: a huge grid or button would overflow the
// layout, a negative delay upsets timers.
struct KeypadRecord {
    using K = KeypadWindow;
    static constexpr auto Fields(const KeypadLook& look) {
        return std::tuple{
            Int32Field{0, &K::rows_, 4, kValidRows},
            Int32Field{4, &K::columns_, look.columns, kValidColumns},
            Int32Field{8, &K::buttonWidth_, look.buttonWidth, ClampedTo(1, K::kMaxButtonSize)},
            Int32Field{12, &K::buttonHeight_, look.buttonHeight, ClampedTo(1, K::kMaxButtonSize)},
            Int32Field{16, &K::hSpacing_, 2, ClampedTo(0, K::kMaxSpacing)},
            Int32Field{20, &K::vSpacing_, 2, ClampedTo(0, K::kMaxSpacing)},
            FontField{24, &K::logFont_, look.fontHeight, 0, look.face},
            FlagField{84, &K::tooltipsOn_, 1},
            Int32Field{88, &K::tooltipDelay_, 600, ClampedTo(0, K::kMaxTooltipDelay)},
        };
    }
};
static_assert(FieldsFillRecord(KeypadRecord::Fields(kMainLook), kKeypadRecordSize));
static_assert(FieldsFillRecord(KeypadRecord::Fields(kFunctionLook), kKeypadRecordSize));

KeypadWindow::KeypadWindow() {
    UseLook(kMainLook);
    for (int i = 0; i < kKeyCount; ++i) {
        watches_[i].key = &keys_[i];
        watches_[i].shows = &shows_[i];
    }
}

KeypadWindow::~KeypadWindow() {
    for (KeyDef& key : keys_) {
        if (!key.button) continue;
        Window* button = key.button;
        key.button = nullptr;
        button->SetHandler(nullptr);
        button->Destroy();
    }
}

bool KeypadWindow::SaveRecord(int* error) {
    if (error) *error = 0;
    // A keypad that was never created never read its record: writing its defaults would
    // throw away the user's settings.
    if (!parent_) return true;
    uint8_t record[kKeypadRecordSize];
    WriteRecord(record);
    return WriteSettings(sectionName_, record, kKeypadRecordSize, error);
}

void KeypadWindow::ButtonWatch::OnDestroy() {
    key->button = nullptr;
    key->tooltipWindow = nullptr;
    *shows = ButtonShows{};
}

void KeypadWindow::FollowModes(const int32_t& mode, const int32_t& base,
                               const int32_t& precedence) {
    mode_ = &mode;
    base_ = &base;
    precedence_ = &precedence;
}

void KeypadWindow::Create(Platform& platform, Window* newParent) {
    platform_ = &platform;
    parent_ = newParent;
    tooltipControl_ = platform.CreateTooltip(parent_);  // null: the keypad goes without tips
    uint8_t record[kKeypadRecordSize];
    if (ReadSettings(sectionName_, record, kKeypadRecordSize)) ApplyRecord(record);
    LayoutButtons();
    SetFont(logFont_);
    ActivateTooltips(tooltipsOn_);
    SetTooltipDelay(tooltipDelay_);
}

int KeypadWindow::PositionCount() const {
    return std::min(ClampRows(rows_) * ClampColumns(columns_), kKeyCount);
}

void KeypadWindow::LayoutButtons() {
    if (!parent_) return;
    const int count = PositionCount();
    for (int i = 0; i < kKeyCount; ++i) {
        KeyDef& key = keys_[i];
        if (i >= count) {
            if (key.button) key.button->Show(kSwHide);
            continue;
        }
        const int x = originX_ + (i % columns_) * (buttonWidth_ + hSpacing_);
        const int y = originY_ + (i / columns_) * (buttonHeight_ + vSpacing_);
        if (key.button) {
            key.button->Move(x, y, buttonWidth_, buttonHeight_, true);
        } else {
            Window* button =
                platform_->CreateWindow(WindowKind::Button, parent_, kBlankCommand,
                                        Rect{x, y, x + buttonWidth_, y + buttonHeight_}, 0, "");
            if (!button) continue;
            key.button = button;
            shows_[i] = ButtonShows{};
            button->SetHandler(&watches_[i]);
            // A button made after the font was chosen must not fall back to the system font.
            button->SetFont(logFont_);
            if (tooltipControl_) {
                tooltipControl_->AddTool(button, "");
                key.tooltipWindow = tooltipControl_;
            }
            ShowFace(key);
        }
        key.button->Show(kSwShow);
    }
}

void KeypadWindow::SetCtrlCKey(CtrlCKey ctrlC) {
    if (ctrlC == ctrlC_) return;
    ctrlC_ = ctrlC;
    // Every face is written again, so that each tip is made with the new key names.
    for (int i = 0; i < kKeyCount; ++i) {
        if (!keys_[i].button) continue;
        shows_[i] = ButtonShows{};
        ShowFace(keys_[i]);
    }
}

void KeypadWindow::SetOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
    LayoutButtons();
}

void KeypadWindow::SetGeometry(int32_t newRows, int32_t newColumns, int32_t width, int32_t height,
                               int32_t newHSpacing, int32_t newVSpacing) {
    newRows = ClampRows(newRows);
    newColumns = ClampColumns(newColumns);
    const bool grew = newRows > rows_ || newColumns > columns_;
    rows_ = newRows;
    columns_ = newColumns;
    buttonWidth_ = std::clamp(width, 1, kMaxButtonSize);
    buttonHeight_ = std::clamp(height, 1, kMaxButtonSize);
    hSpacing_ = std::clamp(newHSpacing, 0, kMaxSpacing);
    vSpacing_ = std::clamp(newVSpacing, 0, kMaxSpacing);
    LayoutButtons();
    if (grew) ShowMode();  // the new buttons need their faces
}

void KeypadWindow::SetFont(const LogFont& newLogFont) {
    logFont_ = newLogFont;
    logFont_.Sanitize(look_->fontHeight);
    for (KeyDef& key : keys_) {
        if (key.button) key.button->SetFont(logFont_);
    }
}

void KeypadWindow::ActivateTooltips(int32_t on) {
    tooltipsOn_ = on != 0 ? 1 : 0;
    if (tooltipControl_) tooltipControl_->Activate(tooltipsOn_ != 0);
}

void KeypadWindow::SetTooltipDelay(int32_t milliseconds) {
    tooltipDelay_ = std::clamp(milliseconds, 0, kMaxTooltipDelay);
    if (tooltipControl_) tooltipControl_->SetDelay(tooltipDelay_);
}

int KeypadWindow::IndexOf(const KeyDef& key) const {
    const std::less<const KeyDef*> before;
    if (before(&key, keys_) || !before(&key, keys_ + kKeyCount)) return -1;
    return static_cast<int>(&key - keys_);
}

KeypadWindow::ButtonShows& KeypadWindow::ShowsOf(const KeyDef& key) {
    const int index = IndexOf(key);
    if (index < 0) {
        foreign_ = ButtonShows{};
        return foreign_;
    }
    return shows_[index];
}

void KeypadWindow::FaceChanged(const KeyDef& key, int32_t face) {
    const int index = IndexOf(key);
    if (index < 0) return;
    ++faceRevisions_[index];
    if (shows_[index].face == face) shows_[index].face = kShowsNothing;
}

void KeypadWindow::SetButtonFace(KeyDef& key, int32_t faceCommand, const char* faceLabel,
                                 const char* faceTooltip) {
    if (!key.button) return;
    ButtonShows& shows = ShowsOf(key);
    const bool newCommand = !shows.known || shows.id != faceCommand;
    if (newCommand) {
        key.button->SetId(faceCommand);
        shows.id = faceCommand;
    }
    // The texts are a key's own fields, NUL to their ends, so whole fields compare and copy.
    if (!shows.known || std::memcmp(shows.label, faceLabel, sizeof shows.label) != 0) {
        text_.assign(faceLabel);
        key.button->SetText(text_);
        std::memcpy(shows.label, faceLabel, sizeof shows.label);
    }
    const bool newTooltip =
        !shows.known || std::memcmp(shows.tooltip, faceTooltip, sizeof shows.tooltip) != 0;
    if ((newTooltip || newCommand) && key.tooltipWindow) {
        // The tip names the keyboard key that does the same; the 32-character field holds
        // only what the key does, so the name is added here.
        text_.assign(faceTooltip);
        if (!text_.empty()) {
            const std::string shortcut = ShortcutText(faceCommand, {ctrlC_, false});
            if (!shortcut.empty()) text_.append(" (").append(shortcut).append(")");
        }
        key.tooltipWindow->UpdateTipText(key.button, text_);
    }
    if (newTooltip) {
        // Screen readers hear what the key does.
        SpokenKeyName(faceTooltip, text_);
        key.button->SetAccessibleText(text_);
        std::memcpy(shows.tooltip, faceTooltip, sizeof shows.tooltip);
    }
    shows.known = true;
}

void KeypadWindow::ShowFace(KeyDef& key) {
    if (!key.button) return;
    const bool shifted = key.shifted && key.HasShiftedFace();
    const int32_t wanted = shifted ? kShowsShifted : kShowsNormal;
    ButtonShows& shows = ShowsOf(key);
    if (shows.face == wanted) return;
    if (shifted) {
        SetButtonFace(key, key.shiftedCommand, key.shiftedLabel, key.shiftedTooltip);
    } else {
        SetButtonFace(key, key.command, key.label, key.tooltip);
    }
    shows.face = wanted;
}

void KeypadWindow::SetKeyFace(KeyDef& key, int32_t newCommand, const char* newLabel,
                              const char* newTooltip) {
    bool changed = CopyText(key.label, newLabel, kLabelMax);
    changed = CopyText(key.tooltip, newTooltip, kTooltipMax) || changed;
    if (key.command != newCommand) {
        key.command = newCommand;
        changed = true;
    }
    if (changed) FaceChanged(key, kShowsNormal);
    if (key.shifted && key.HasShiftedFace()) return;  // the shifted face stays on the button
    ShowFace(key);
}

void KeypadWindow::SetKeyShiftedFace(KeyDef& key, int32_t newCommand, const char* newLabel,
                                     const char* newTooltip) {
    bool changed = CopyText(key.shiftedLabel, newLabel, kLabelMax);
    changed = CopyText(key.shiftedTooltip, newTooltip, kTooltipMax) || changed;
    if (key.shiftedCommand != newCommand) {
        key.shiftedCommand = newCommand;
        changed = true;
    }
    if (changed) FaceChanged(key, kShowsShifted);
    if (!key.shifted || !key.button) return;
    ShowFace(key);
}

void KeypadWindow::SetKey(int index, int32_t newCommand, const char* newLabel,
                          const char* newTooltip, int32_t newShiftedCommand,
                          const char* newShiftedLabel, const char* newShiftedTooltip) {
    if (index < 0 || index >= kKeyCount) return;
    KeyDef& key = keys_[index];
    if (newCommand != 0) SetKeyFace(key, newCommand, newLabel, newTooltip);
    SetKeyShiftedFace(key, newShiftedCommand, newShiftedLabel, newShiftedTooltip);
}

void KeypadWindow::SetShift(int32_t state) {
    state = state != 0 ? 1 : 0;
    if (state == shiftState_) return;
    shiftState_ = state;
    for (KeyDef& key : keys_) {
        if (!key.button || key.shifted == state) continue;
        key.shifted = state;
        if (key.HasShiftedFace()) ShowFace(key);
    }
}

void KeypadWindow::Press(int index) {
    if (index < 0 || index >= kKeyCount || !keys_[index].button || !parent_) return;
    const KeyDef& key = keys_[index];
    // What the button shows: a shifted key without a shifted face still shows its normal face.
    const int32_t command = key.shifted && key.HasShiftedFace() ? key.shiftedCommand : key.command;
    if (command > 0) platform_->PostCommand(parent_, command);
}

void KeypadWindow::UseLook(const KeypadLook& look) {
    look_ = &look;
    ApplyFieldDefaults(KeypadRecord::Fields(look), *this);
}

void KeypadWindow::WriteRecord(uint8_t* record) const {
    RecordWriter w(record, kKeypadRecordSize);
    WriteFields(KeypadRecord::Fields(*look_), *this, w);
}

void KeypadWindow::ApplyRecord(const uint8_t* record) {
    ReadFields(KeypadRecord::Fields(*look_), RecordReader(record, kKeypadRecordSize), *this);
}

// --------------------------------------------------------------- the two keypads

void KeypadWindow::Name(const char* pageTitle, const char* sectionName) {
    std::snprintf(pageTitle_, sizeof pageTitle_, "%s", pageTitle);
    sectionName_ = sectionName;
}

KeypadPage& KeypadWindow::OptionsPage() {
    if (!keypadPage_) keypadPage_.reset(new KeypadPage(*this));
    return *keypadPage_;
}

MainKeypad::MainKeypad() {
    Name("Main Keys", "MainKeypad");
}

FunctionKeypad::FunctionKeypad() {
    Name("Function Keys", "FunctionKeypad");
    UseLook(kFunctionLook);
}

}  // namespace nbx
