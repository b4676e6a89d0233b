// The Calculator: construction, start-up, number mode and title, layout and painting of the
// main window, its two timers, the options sheet, the Mode record and the teardown order.
#include "app/calculator.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/main_window.h"
#include "app/unread_files.h"
#include "display/display_window.h"
#include "display/engine_display.h"
#include "display/expression_line.h"
#include "display/status_line.h"
#include "display/tape_panel.h"
#include "engine/data_file.h"
#include "engine/mode_record.h"
#include "engine/stopwatch.h"
#include "engine/tape.h"
#include "engine/value_stack.h"
#include "files/record.h"
#include "files/record_fields.h"
#include "files/user_folders.h"
#include "keypad/keypad_window.h"
#include "keys/key_faces.h"
#include "net/network_update.h"
#include "numtext/number_format.h"
#include "options/option_pages.h"
#include "platform/settings_store.h"
#include "properties/property_database.h"
#include "resources/menu.h"

namespace nbx {

namespace {

constexpr size_t kPathField = 256;

// The maker's server by a name under the reserved .invalid domain: it resolves nowhere, so
// an update switched on by a damaged record cannot reach a stranger's host.
constexpr const char* kDefaultUpdateUrl = "http://update.ondrel.invalid/update.prp";
// The desktop's chosen web browser (Debian alternatives); help tries the desktop opener first.
constexpr const char* kDefaultBrowser = "x-www-browser";
constexpr Rect kDefaultWindowRect{50, 50, 50 + 234, 50 + 328};

// Timer periods are unsigned milliseconds; a stored period of 0 or less would fire without
// pause, one beyond this would overflow.
constexpr int32_t kMaxPowerOffSeconds = 2147483;

// Indexed by engine.numberMode from kDecimal to kTime, so the order has to follow those values.
// SetTitle writes the base-N title itself before it would look here.
const char* const kModeSuffixes[] = {" [Dec]",   " [Bin]", " [Oct]",   " [Hex]", "",
                                     " [Stats]", " [Fin]", " [Angle]", " [Time]"};

// Cuts the text to size - 1 bytes so that a terminator fits, and clears the rest so that no old
// bytes stay in the field. size must be at least 1.
void CopyText(char* field, size_t size, const std::string& text) {
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, size - n);
}

FunctionKeypad* AsFunctionKeypad(const std::unique_ptr<KeypadWindow>& keypad) {
    // The cast is unchecked and holds because the constructor makes this keypad a FunctionKeypad.
    // A null keypad gives null, which the callers below test.
    return static_cast<FunctionKeypad*>(keypad.get());
}

int KeypadHeight(const KeypadWindow& k) {
    return (k.ButtonHeight() + k.VSpacing()) * k.Rows();
}
int KeypadWidth(const KeypadWindow& k) {
    return (k.ButtonWidth() + k.HSpacing()) * k.Columns();
}

// The display's one line: the value in the display font with a little room around it.
int DisplayLineHeight(const LogFont& font) {
    // The height may be negative, as character heights are; only its size matters. -20 gives 20 +
    // 8 = 28, and 0, which names no height, counts as 19 and gives 27.
    const int32_t height = font.height < 0 ? -font.height : font.height;
    return (height > 0 ? height : 19) + 8;
}

// A saved rectangle is used only when some of it is on the desktop and its size is sane;
// otherwise a damaged record or a removed monitor would put the window out of reach.
Rect UsableWindowRect(const Rect& saved, const Rect& desk) {
    const int width = saved.Width();
    const int height = saved.Height();
    const int maxWidth = std::max(desk.Width(), 1) * 4;
    const int maxHeight = std::max(desk.Height(), 1) * 4;
    if (width < 1 || height < 1 || width > maxWidth || height > maxHeight) {
        return kDefaultWindowRect;
    }
    // At least a corner of 40 pixels of the window's top must stay on the desktop.
    constexpr int kGrip = 40;
    if (saved.right < desk.left + kGrip || saved.left > desk.right - kGrip ||
        saved.top < desk.top || saved.top > desk.bottom - kGrip) {
        return {kDefaultWindowRect.left, kDefaultWindowRect.top, kDefaultWindowRect.left + width,
                kDefaultWindowRect.top + height};
    }
    return saved;
}

// The bevel's edges: half the body colour, and twice it (white for a strongly saturated body).
Colour DarkBevelColour(Colour body) {
    return Rgb(RedOf(body) / 2, GreenOf(body) / 2, BlueOf(body) / 2);
}

Colour LightBevelColour(Colour body) {
    const int r = RedOf(body);
    const int g = GreenOf(body);
    const int b = BlueOf(body);
    // Doubling (128, 128, 64), whose channels lie 64 apart, gives (255, 255, 128). Pure red, (255,
    // 0, 0), would come out unchanged and its light edge would vanish into the body, so a spread
    // above 240 takes white.
    if (std::max({r, g, b}) - std::min({r, g, b}) > 240) return kWhite;
    return Rgb(std::min(r * 2, 255), std::min(g * 2, 255), std::min(b * 2, 255));
}

}  // namespace

// ---------------------------------------------------------------- construction

Calculator::Calculator(Platform& platform, DialogPlatform& dialogs)
    : platform_(platform),
      dialogs_(dialogs),
      modePage(std::make_unique<ModePage>()),
      layoutPage(std::make_unique<LayoutPage>()),
      mainKeypad_(std::make_unique<MainKeypad>()),
      functionKeypad_(std::make_unique<FunctionKeypad>()),
      display_(std::make_unique<DisplayWindow>(engine_.GetReadout())),
      displayBinding(std::make_unique<EngineDisplay>(engine_, *display_)),
      dataPage(std::make_unique<DataPage>()),
      statusLine(std::make_unique<StatusLine>()),
      tapePanel(std::make_unique<TapePanel>()),
      expressionLine(std::make_unique<ExpressionLine>()) {
    startPageTitle = modePage->title;
    engine_.SetTapeFaceNames(TapeFaceOf);
    // The keypads write the faces of the engine's modes when it tells them of a change.
    mainKeypad_->FollowModes(engine_.Modes().numberMode, engine_.Modes().baseN,
                             engine_.Modes().precedenceMode);
    functionKeypad_->FollowModes(engine_.Modes().numberMode, engine_.Modes().baseN,
                                 engine_.Modes().precedenceMode);
    CopyText(settings_.updateUrl, sizeof settings_.updateUrl, kDefaultUpdateUrl);
    CopyText(settings_.browserPath, sizeof settings_.browserPath, kDefaultBrowser);
}

void Calculator::Stop() {
    // A fetch still running ends at once and shows nothing.
    networkUpdate.reset();
    if (!mainWindow) return;
    if (idleTimerId) mainWindow->KillTimer(idleTimerId);
    idleTimerId = 0;
    if (engine_.Stopwatch().timerId) mainWindow->KillTimer(engine_.Stopwatch().timerId);
    engine_.TicksStopped();
}

// Reverse construction order.
Calculator::~Calculator() {
    networkUpdate.reset();
    expressionLine.reset();
    tapePanel.reset();
    statusLine.reset();
    dataPage.reset();
    displayBinding.reset();
    display_.reset();
    functionKeypad_.reset();
    mainKeypad_.reset();
    layoutPage.reset();
    modePage.reset();
}

// ---------------------------------------------------------------- the Mode record

// The "Mode" value: the shell's rows, and the engine's joined in.
struct ShellModeRecord {
    using C = Calculator;
    using S = ShellSettings;
    static void PutWindowRect(RecordWriter& w, size_t at, const C& c);
    static void GetWindowRect(const RecordReader& r, size_t at, C& c);
    static void DefaultWindowRect(C& c);

    static constexpr std::tuple kShellFields{
        Int32Field{0, &C::reserved0_, 0, AnyValue()},
        PartField{&C::settings_, Int32Field{4, &S::autoPowerOff, 0, AnyValue()}},
        PartField{&C::settings_, Int32Field{8, &S::alwaysOnTop, 0, AnyValue()}},
        PartField{&C::settings_, Int32Field{16, &S::commandBar, 0, AnyValue()}},
        PartField{&C::settings_, Int32Field{20, &S::powerOffSeconds, 300, AnyValue()}},
        Unused{36, 268},
        Int32Field{436, &C::reserved1_, 0, AnyValue()},
        Int32Field{448, &C::reserved2_, 0, AnyValue()},
        Int32Field{452, &C::reserved3_, 0, AnyValue()},
        PartField{&C::settings_, Int32Field{460, &S::autoUpdate, 0, AnyValue()}},
        PartField{&C::settings_, TextField{464, &S::updateUrl, kPathField, kDefaultUpdateUrl}},
        PartField{&C::settings_, TextField{720, &S::browserPath, kPathField, kDefaultBrowser}},
        PartField{&C::settings_, Int32Field{976, &S::updateIntervalDays, 28, AnyValue()}},
        PartField{&C::settings_, Int32Field{980, &S::lastUpdateTime, 0, AnyValue()}},
        PartField{&C::settings_,
                  Int32Field{984, &S::keypadOrientation, 0, WithinElseDefault(0, 1)}},
        PartField{&C::settings_, Int32Field{1084, &S::bevel, 0, AnyValue()}},
        PartField{&C::settings_, UInt32Field{1088, &S::bodyColour, 0x808040u, 0x00FFFFFFu}},
        Unused{1092, 64},
        CustomField<C>{1156, 16, PutWindowRect, GetWindowRect, DefaultWindowRect},
        Unused{1172, 4},
    };
    static constexpr auto kFields =
        std::tuple_cat(kShellFields, JoinRows(&C::engine_, EngineModeRecord::kFields));
};
static_assert(FieldsTileRecord(ShellModeRecord::kFields, kModeRecordSize));

// The window's place, the shell's row of the record: left, top, width and height. Where the window
// system does not tell the window's place, the place the record had stays (a Wayland session must
// not move the next X11 start to the corner); the size is the window's own.
void ShellModeRecord::PutWindowRect(RecordWriter& w, size_t at, const C& c) {
    const Rect r = c.MainWindow() ? c.MainWindow()->NormalRect() : c.savedWindowRect_;
    const bool placeKnown = !c.MainWindow() || c.WindowSystem().WindowPositionsKnown();
    w.PutInt32(at, placeKnown ? r.left : c.savedWindowRect_.left);
    w.PutInt32(at + 4, placeKnown ? r.top : c.savedWindowRect_.top);
    w.PutInt32(at + 8, r.right - r.left);
    w.PutInt32(at + 12, r.bottom - r.top);
}
// A size that is empty or reaches past the coordinates means the default placement.
void ShellModeRecord::GetWindowRect(const RecordReader& r, size_t at, C& c) {
    const int32_t left = r.GetInt32(at);
    const int32_t top = r.GetInt32(at + 4);
    const int64_t width = r.GetInt32(at + 8);
    const int64_t height = r.GetInt32(at + 12);
    if (width < 1 || height < 1 || left + width > INT32_MAX || top + height > INT32_MAX) {
        c.savedWindowRect_ = kDefaultWindowRect;
    } else {
        c.savedWindowRect_ = {left, top, static_cast<int>(left + width),
                              static_cast<int>(top + height)};
    }
}
void ShellModeRecord::DefaultWindowRect(C& c) {
    c.savedWindowRect_ = kDefaultWindowRect;
}

void Calculator::ApplyModeDefaults() {
    ApplyFieldDefaults(ShellModeRecord::kFields, *this);
    startPageTitle = modePage ? modePage->title : "Mode";
}

void Calculator::WriteModeRecord(uint8_t* record) const {
    RecordWriter w(record, kModeRecordSize);
    WriteFields(ShellModeRecord::kFields, *this, w);
}

bool Calculator::ReadModeRecord(const uint8_t* record) {
    const RecordReader r(record, kModeRecordSize);
    ReadFields(ShellModeRecord::kFields, r, *this);
    return r.Ok();
}

// ---------------------------------------------------------------- start-up

void Calculator::Start(Window* window) {
    if (!window) return;
    mainWindow = window;
    engine_.Attach(this, this, this);
    engine_.SetPasteSeparators(platform_.LocaleSeparators());

    uint8_t record[kModeRecordSize];
    if (!ReadSettings(kModeValueName, record, kModeRecordSize) || !ReadModeRecord(record)) {
        ApplyModeDefaults();
    }

    display_->Create(platform_, nullptr, 0, 10, 10, 180, 35, mainWindow, kDisplayWindowId);
    view = LoadViewSettings();
    unreadFiles_.clear();
    const std::string tapePath = TapePath();
    Tape& tape = engine_.HistoryTape();
    const Tape::ReadResult tapeRead = tape.Load(tapePath);
    if (tape.Kept()) unreadFiles_.push_back(UnreadTape(tapePath, tapeRead));
    statusLine->Create(platform_, nullptr, 0, 0, 20, 180, 14, display_->window(),
                       kStatusLineWindowId);
    // The tape's key, named once: the status line's hint says it after every key.
    tapeKeyName_ = ShortcutText(kCmdHistoryTape);
    statusLine->SetTip("What the calculator is set to; " + tapeKeyName_ +
                       " shows the history tape");
    tapePanel->Bind(&tape, [this](int index) { return RecallTapeLine(index); });
    tapePanel->SetEditLine([this](int index) { EditTapeLine(index); });
    BindExpressionLine();
    mainWindow->CheckMenuItem(kCmdHistoryTape, view.tapeShown != 0);
    UpdateView();

    mainWindow->SetBackgroundColour(settings_.bodyColour);

    // The record's own rectangle is kept for a window system that does not tell positions.
    const Rect placed = UsableWindowRect(savedWindowRect_, platform_.DesktopRect());
    mainWindow->Move(placed.left, placed.top, placed.Width(), placed.Height(), false);

    engine_.OpenDataFile(kDefaultDataFileName);
    if (engine_.Stack().DataFileKept()) {
        unreadFiles_.push_back(UnreadDataFile(kDefaultDataFileName, engine_.Stack().StartLoad()));
    }

    mainKeypad_->Create(platform_, mainWindow);
    functionKeypad_->Create(platform_, mainWindow);
    UseCtrlCChoice();

    ShowShape();
    SetTitle();
    mainKeypad_->SetShift(0);
    functionKeypad_->SetShift(0);
    if (settings_.alwaysOnTop) mainWindow->SetTopmost(true);
    Layout(kSizeRestored, 0, 0);

    if (engine_.Entry().State() == EntryState::Error) {
        engine_.AllClear();
    } else {
        engine_.ShowTop();
        engine_.Refresh();
    }
    engine_.SetNumberMode(engine_.NumberMode(), engine_.Base());
    display_->Show(kSwShow);
    UpdateView();
}

// ---------------------------------------------------------------- mode and title

void Calculator::ShowModeFaces() {
    mainKeypad_->ShowMode();
    functionKeypad_->ShowMode();
    SetTitle();
    if (mainWindow) mainWindow->Invalidate(true);
}

void Calculator::SetTitle() {
    if (!mainWindow) return;
    char title[64];
    if (engine_.NumberMode() == kBaseN) {
        std::snprintf(title, sizeof title, "%s [Base %d]", kProductName, engine_.Base());
    } else if (engine_.NumberMode() >= kDecimal && engine_.NumberMode() <= kTime) {
        std::snprintf(title, sizeof title, "%s%s", kProductName,
                      kModeSuffixes[engine_.NumberMode()]);
    } else {
        std::snprintf(title, sizeof title, "%s", kProductName);
    }
    mainWindow->SetText(title);
    // A frame of the program's own must be wide enough for the new title.
    if (mainWindow->TitleFrameWidth() > 0) FitWindowToKeypads();
}

// ---------------------------------------------------------------- layout and painting

Point Calculator::KeypadsClientSize() const {
    const int hMain = KeypadHeight(*mainKeypad_);
    const int hFunction = KeypadHeight(*functionKeypad_);
    const int wMain = KeypadWidth(*mainKeypad_);
    const int wFunction = KeypadWidth(*functionKeypad_);
    // A line of the display, and the status line under it when that is on: a window at its
    // smallest shows both.
    const int line = DisplayLineHeight(display_->DisplayLogFont()) + StatusLineHeight();
    // The margins are those Layout leaves around the keypads and the display.
    if (settings_.keypadOrientation == 1) {
        return {wFunction + 15 + wMain + 10, std::max(hMain, hFunction) + 26 + line};
    }
    return {std::max(wMain, wFunction) + 18, hMain + hFunction + 28 + line};
}

Point Calculator::NeededClientSize() const {
    const Point calculator = KeypadsClientSize();
    const int tape = TapeExtent(calculator);
    return settings_.keypadOrientation == 1 ? Point{calculator.x, calculator.y + tape}
                                            : Point{calculator.x + tape, calculator.y};
}

Rect Calculator::ShiftedOntoDesk(Rect r, const Rect& desk) {
    // The inner minimum pulls the rectangle back from the right edge, the outer maximum keeps its
    // left edge on the desktop and wins when both cannot hold. On a desktop from 0 to 1000, 900 to
    // 1100 moves by -100 to 800 to 1000, while 100 to 1300 moves by only -100 and ends at 0 to
    // 1200. The vertical works alike.
    const int dx = std::max(std::min(0, desk.right - r.right), desk.left - r.left);
    const int dy = std::max(std::min(0, desk.bottom - r.bottom), desk.top - r.top);
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

void Calculator::FitWindowToKeypads() {
    const Point needed = NeededClientSize();
    const Rect desk = platform_.DesktopRect();
    const Rect outer = mainWindow->WindowRect();
    const Rect client = mainWindow->ClientRect();
    // The frame and the menu bar around the client area.
    const int extraW = std::max(0, outer.Width() - client.Width());
    const int extraH = std::max(0, outer.Height() - client.Height());
    const bool haveDesk = desk.Width() > extraW && desk.Height() > extraH;
    // A minimum larger than the screen would push the window off it. Where the program draws
    // the frame, its title shows whole.
    Point minimum = {std::max(needed.x, mainWindow->TitleFrameWidth()), needed.y};
    if (haveDesk) {
        minimum.x = std::min(minimum.x, desk.Width() - extraW);
        minimum.y = std::min(minimum.y, desk.Height() - extraH);
    }
    if (!mainWindow->IsMinimised() && (client.Width() < minimum.x || client.Height() < minimum.y)) {
        Rect grown = outer;
        grown.right = grown.left + std::max(client.Width(), minimum.x) + extraW;
        grown.bottom = grown.top + std::max(client.Height(), minimum.y) + extraH;
        // Grown past the screen's edge, the window moves back onto it.
        if (haveDesk) grown = ShiftedOntoDesk(grown, desk);
        if (!(grown == outer)) {
            mainWindow->Move(grown.left, grown.top, grown.Width(), grown.Height(), true);
        }
    }
    mainWindow->SetMinimumClientSize(minimum.x, minimum.y);
}

void Calculator::Layout(int, int, int) {
    if (!mainWindow) return;
    mainWindow->AttachMenuBar(settings_.commandBar != 0);
    // Both keypads and a line of the display always show: a window too small for them grows.
    FitWindowToKeypads();

    Rect r = mainWindow->ClientRect();
    const Rect tapeArea = TakeTapeArea(r);
    const int hMain = KeypadHeight(*mainKeypad_);
    const int hFunction = KeypadHeight(*functionKeypad_);
    int displayBottom;
    if (settings_.keypadOrientation == 1) {
        const int h = std::max(hMain, hFunction);
        functionKeypad_->SetOrigin(10, r.bottom - h - 5);
        mainKeypad_->SetOrigin(KeypadWidth(*functionKeypad_) + 15, r.bottom - h - 5);
        r = {r.left + 8, r.top + 8, r.right - 8, r.bottom - 8};
        displayBottom = r.bottom - 10 - h;
    } else {
        mainKeypad_->SetOrigin(10, r.bottom - hMain - 5);
        functionKeypad_->SetOrigin(10, r.bottom - hMain - hFunction - 10);
        r = {r.left + 8, r.top + 8, r.right - 8, r.bottom - 8};
        displayBottom = r.bottom - 12 - hFunction - hMain;
    }
    displayBottom = std::max(displayBottom, 40);
    const Rect expressionArea = TakeExpressionArea(r.top, displayBottom, r.left, r.right);

    if (display_->window()) {
        // The status line takes the bottom of the display's window when the display keeps a
        // line of its own above it; in a window at its smallest the value comes first.
        const int statusHeight = StatusLineHeight();
        const int displayHeight = displayBottom - r.top;
        const int32_t reserved =
            displayHeight >= DisplayLineHeight(display_->DisplayLogFont()) + statusHeight
                ? statusHeight
                : 0;
        const bool changed = display_->ReservedBottom() != reserved;
        display_->SetReservedBottom(reserved);
        display_->window()->Move(r.left, r.top, r.right - r.left, displayBottom - r.top, true);
        if (changed) display_->LayoutChildren();
        display_->ComputeLayout();
        const Rect inside = display_->window()->ClientRect();
        PlaceStatusLine({inside.left, std::max(inside.top, inside.bottom - reserved), inside.right,
                         inside.bottom});
        display_->window()->Invalidate(true);
    }
    PlaceTapePanel(tapeArea);
    PlaceExpressionLine(expressionArea);
    mainWindow->Invalidate(true);
    mainWindow->Show(kSwShow);
}

bool Calculator::Paint(Painter& painter) {
    if (!mainWindow) return false;
    const Rect client = mainWindow->ClientRect();
    if (mainWindow->IsMinimised()) {
        const int size = platform_.SystemIconSize();
        const int x = (client.Width() - size + 1) / 2;
        const int y = (client.Height() - size + 1) / 2;
        painter.DrawIcon(x, y, kMainIconId, size);
        return true;
    }
    if (!settings_.bevel) return false;

    const Colour dark = DarkBevelColour(settings_.bodyColour);
    const Colour light = LightBevelColour(settings_.bodyColour);
    Rect r{client.left, client.top, client.right - 1, client.bottom - 1};
    for (int ring = 0; ring < 2; ++ring) {
        painter.SetPen(dark, 1);
        painter.MoveTo(r.right, r.top);
        painter.LineTo(r.right, r.bottom);
        painter.LineTo(r.left, r.bottom);
        painter.SetPen(light, 1);
        painter.LineTo(r.left, r.top);
        painter.LineTo(r.right, r.top);
        r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    return true;
}

// ---------------------------------------------------------------- timers

void Calculator::OnTimer(int id) {
    if (!mainWindow) return;
    if (id == static_cast<int>(kStopwatchTimer)) {
        engine_.StopwatchTick();
        return;
    }
    if (idleTimerId) mainWindow->KillTimer(idleTimerId);
    idleTimerId = 0;

    if (settings_.autoUpdate) {
        // Both are 32-bit seconds; the difference wraps as it does in 32 bits.
        const auto now = static_cast<uint32_t>(platform_.UnixSeconds());
        const auto elapsed =
            static_cast<int32_t>(now - static_cast<uint32_t>(settings_.lastUpdateTime));
        const auto interval =
            static_cast<int32_t>(static_cast<uint32_t>(settings_.updateIntervalDays) * 86400u);
        if (elapsed > interval) {
            settings_.lastUpdateTime = static_cast<int32_t>(now);
            if (!networkUpdate) networkUpdate = std::make_unique<NetworkUpdater>(platform_);
            networkUpdate->Start(mainWindow, std::string_view(settings_.updateUrl,
                                                              strnlen(settings_.updateUrl,
                                                                      sizeof settings_.updateUrl)));
        }
    }
    if (!dialogOpen && settings_.autoPowerOff && !mainWindow->IsMinimised()) {
        mainWindow->Show(kSwShowMinimized);
    }
}

void Calculator::RestartIdleTimer() {
    if (!mainWindow) return;
    if (idleTimerId) mainWindow->KillTimer(idleTimerId);
    const int32_t seconds = std::clamp(settings_.powerOffSeconds, 1, kMaxPowerOffSeconds);
    idleTimerId = mainWindow->SetTimer(kIdleTimer, static_cast<unsigned>(seconds) * 1000u);
}

// ---------------------------------------------------------------- options

void Calculator::OpenOptions() {
    if (!mainWindow) return;
    dialogOpen = 1;
    engine_.PauseStopwatch();
    engine_.CommitEntry();

    RunOptionsSheet();

    // Re-asserting or dropping the topmost state also brings the window forward.
    mainWindow->SetTopmost(settings_.alwaysOnTop != 0);

    ShowShape();
    engine_.ShowTop();
    engine_.Refresh();
    display_->LayoutChildren();
    UpdateView();
    // A larger display font chosen on the Display page may need a taller window.
    Layout(kSizeRestored, 0, 0);
    dialogOpen = 0;
    RestartIdleTimer();
}

// ---------------------------------------------------------------- shutdown

std::vector<SaveFailure> Calculator::SaveSettings() {
    engine_.CommitEntry();
    engine_.EvaluatePending();
    std::vector<SaveFailure> failures;
    const std::string settingsFolder = SettingsFolder();
    auto settingFailed = [&](const char* name, int error) {
        failures.push_back({std::string("the settings \"") + name + "\"", settingsFolder, error});
    };
    int error = 0;
    uint8_t record[kModeRecordSize];
    WriteModeRecord(record);
    if (!WriteSettings(kModeValueName, record, kModeRecordSize, &error)) {
        settingFailed(kModeValueName, error);
    }
    if (!engine_.SaveDataFile(&error)) {
        failures.push_back(
            {"the calculation data \"" + FileNameOf(engine_.Stack().FileName()) + "\"",
             FolderOfFile(engine_.Stack().FileName()), error});
    }
    if (!display_->SaveRecord(&error)) settingFailed(kDisplayValueName, error);
    if (!functionKeypad_->SaveRecord(&error)) settingFailed(functionKeypad_->SectionName(), error);
    if (!mainKeypad_->SaveRecord(&error)) settingFailed(mainKeypad_->SectionName(), error);
    if (!SaveViewSettings(view, &error)) settingFailed(kViewValueName, error);
    const std::string tapePath = TapePath();
    if (!engine_.HistoryTape().Save(tapePath, &error)) {
        failures.push_back(
            {"the history tape \"" + FileNameOf(tapePath) + "\"", FolderOfFile(tapePath), error});
    }
    return failures;
}

// ---------------------------------------------------------------- main window events

void Calculator::UseCtrlCChoice() {
    mainKeypad_->SetCtrlCKey(CtrlC());
    functionKeypad_->SetCtrlCKey(CtrlC());
    if (mainWindow) mainWindow->SetMenuItemKey(kCmdCopy, ShortcutText(kCmdCopy, {CtrlC()}));
}

namespace {

// The keyboard's moves among the cells of an array, by command.
struct CellKey {
    int command;
    DisplayWindow::CellMove move;
    bool extend;
};
using Move = DisplayWindow::CellMove;
constexpr CellKey kCellKeys[] = {
    {kCmdCellLeft, Move::kLeft, false},
    {kCmdCellRight, Move::kRight, false},
    {kCmdCellUp, Move::kUp, false},
    {kCmdCellDown, Move::kDown, false},
    {kCmdCellRowStart, Move::kRowStart, false},
    {kCmdCellRowEnd, Move::kRowEnd, false},
    {kCmdCellNext, Move::kNext, false},
    {kCmdCellPrevious, Move::kPrevious, false},
    {kCmdExtendLeft, Move::kLeft, true},
    {kCmdExtendRight, Move::kRight, true},
    {kCmdExtendUp, Move::kUp, true},
    {kCmdExtendDown, Move::kDown, true},
    {kCmdExtendRowStart, Move::kRowStart, true},
    {kCmdExtendRowEnd, Move::kRowEnd, true},
};

}  // namespace

KeyContext Calculator::KeysIn() const {
    return {CtrlC(), display_ && display_->CellCount() > 1,
            platform_.LocaleSeparators().decimal == ','};
}

bool Calculator::ExecuteCommand(int command, intptr_t) {
    if (RunShellCommand(command)) return true;
    for (const CellKey& k : kCellKeys) {
        if (k.command == command) return display_->MoveSelection(k.move, k.extend);
    }
    return engine_.Execute(command);
}

void Calculator::OnMouseButton(MouseButton button, bool down, unsigned, int, int) {
    // The sheet is modal, so the restart below comes after it has closed. Releasing a button
    // restarts the timer as well.
    if (button == MouseButton::Right && down) OpenOptions();
    RestartIdleTimer();
}

// ---------------------------------------------------------------- the engine's view

void Calculator::Changed(uint32_t what) {
    FunctionKeypad* function = AsFunctionKeypad(functionKeypad_);
    // The readout already shows the level; the grid takes its shape when a resize or a load
    // changed it behind the display's back.
    if (what & kValueChanged) displayBinding->FollowShape(engine_.Stack().Dimensions());
    if (what & kEntryChanged) displayBinding->ShownChanged();
    if (what & kShapeChanged) ShowShape();
    if (what & kModeChanged) ShowModeFaces();
    if (what & kShiftChanged) {
        if (mainKeypad_) mainKeypad_->SetShift(engine_.Shift());
        if (functionKeypad_) functionKeypad_->SetShift(engine_.Shift());
    }
    if (function) {
        if (what & kHyperbolicChanged) function->SetHyperbolic(engine_.Hyperbolic());
        if (what & kUnitStepChanged) function->SetUnitStep(engine_.UnitStep());
        if (what & kCashFlowChanged) function->SetCashFlowNumber(engine_.CashFlowNumber());
        if (what & kParenthesesChanged) {
            function->SetParenthesisKeys(engine_.PendingLevels(), engine_.PendingLevels());
        }
    }
    if (what & kStateChanged) UpdateView();
}

void Calculator::ShowShape() {
    display_->SetArrayDimensions(engine_.Stack().Dimensions(), kDimensionCount);
    if (FunctionKeypad* keypad = AsFunctionKeypad(functionKeypad_)) {
        keypad->SetMatrixKeys(engine_.Stack().Dimensions(), kDimensionCount);
    }
}

void Calculator::Beep() {
    platform_.Beep(kMbIconInformation);
}

void Calculator::MessageBox(const char* text, const char* caption, bool exclamation) {
    platform_.MessageBox(mainWindow, text, caption,
                         exclamation ? kMbOk | kMbIconExclamation : kMbOk);
}

std::optional<std::string> Calculator::ClipboardText() {
    return displayBinding->ClipboardText();
}

void Calculator::CopyShown() {
    displayBinding->CopyShown();
}

unsigned Calculator::StartTicks() {
    // Without a window no timer starts and 0 is returned, the value the destructor takes for no
    // timer. OnTimer tells these ticks from the idle timer by kStopwatchTimer.
    return mainWindow ? mainWindow->SetTimer(kStopwatchTimer, kStopwatchTickMs) : 0;
}

void Calculator::StopTicks() {
    if (mainWindow) mainWindow->KillTimer(kStopwatchTimer);
}

}  // namespace nbx
