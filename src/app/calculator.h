// The one object that owns what the main window shows and what a calculation needs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/status_text.h"
#include "display/view_settings.h"
#include "math/function_types.h"
#include "platform/platform.h"

namespace nbx {

class DisplayWindow;
class StatusLine;
class Tape;
class TapeRecorder;
enum class TapeKeyKind : int32_t;
class KeypadWindow;
class ValueStack;
class Property;
class Unit;
class ModePage;
class LayoutPage;
class DataPage;
class NetworkUpdater;

enum PrecedenceMode : int32_t { kAsEntered = 0, kAlgebraic = 1, kRpn = 2 };

// A file the closing save could not write: what it holds, the folder it belongs in, and the
// system's error number.
struct SaveFailure {
    std::string what;
    std::string folder;
    int error = 0;
};

// Settings value and size of the calculator's own record.
constexpr const char* kModeValueName = "Mode";
constexpr int kModeRecordSize = 1176;

constexpr unsigned kIdleTimer = 1;
constexpr unsigned kStopwatchTimer = 2;

class Calculator : public WindowHandler {
public:
    Calculator();
    ~Calculator() override;
    Calculator(const Calculator&) = delete;
    Calculator& operator=(const Calculator&) = delete;

    // --- application shell ---
    void Start(Window* mainWindow);
    void SetNumberMode(int32_t mode, int32_t base);
    void SetTitle();
    void Layout(int sizeType, int width, int height);
    // The client size that shows both keypads and one line of the display.
    Point NeededClientSize() const;
    // Grows the main window (within the screen) when the keypads would not fit, and keeps the
    // user from making it smaller than that.
    void FitWindowToKeypads();
    bool Paint(Painter& painter);
    void OnTimer(int id) override;
    void RestartIdleTimer();
    void OpenOptions();
    // The closing save: evaluates what is pending, then writes the Mode record, the data file
    // and the display's and keypads' records (which their destructors then leave alone).
    // Returns what could not be written; empty when everything was. May be run again.
    std::vector<SaveFailure> SaveSettings();
    // The Mode record, whole; Start reads it, SaveSettings writes it.
    void WriteModeRecord(uint8_t* record) const;
    bool ReadModeRecord(const uint8_t* record);
    void ApplyModeDefaults();

    // --- commands ---
    // Maps a command id to its operation; false when the id has none.
    bool ExecuteCommand(int command, intptr_t lParam);

    // --- calculation engine ---
    void Equals();
    void DoBinary(ScalarBinaryFn f);
    void DoArrayBinary(ArrayBinaryFn g);
    void DoUnary(ScalarUnaryFn f);
    void DoArrayUnary(ArrayUnaryFn g);
    void Percent();
    void OpenParen();
    void CloseParen();
    void AllClear();
    void ShowValue(double value);
    void ClearEntry();
    void ChangeSign();
    // Points the display at the top level.
    void ShowTop();
    // Copies the display's selection into the stack.
    void TakeSelection();

    // --- stopwatch, countdown and clock (times in hours) ---
    void StopwatchStart();
    void StopwatchStop();
    void StopwatchLap();
    void StopwatchReset();
    void StopwatchCountdown();
    void ShowClock();
    // The 100 ms tick of timer 2 while the stopwatch or countdown runs.
    void StopwatchTick();

    // --- status line and RPN levels (view_hooks.cpp) ---
    StatusState CurrentStatus() const;
    // Brings the status line and the RPN levels on the display up to date; every command
    // ends with it.
    void UpdateView();
    // 0 while the status line is switched off.
    int StatusLineHeight() const;
    void PlaceStatusLine(const Rect& area);

    // --- history tape (view_hooks.cpp) ---
    // Takes the key's face, the shown value, and in RPN the level above it, before an
    // operation key runs.
    void CaptureTapeOperands(int command);
    // Tells the recorder what the key did, once it ran.
    void RecordTapeKey(TapeKeyKind kind, int command);
    // Puts a line's result into the display as a recalled value; false when it has none.
    bool RecallTapeLine(int index);

    // --- sub-objects, in construction order ---
    std::unique_ptr<ModePage> modePage;
    std::unique_ptr<LayoutPage> layoutPage;
    std::unique_ptr<KeypadWindow> mainKeypad;
    std::unique_ptr<KeypadWindow> functionKeypad;
    std::unique_ptr<DisplayWindow> display;
    std::unique_ptr<ValueStack> stack;
    std::unique_ptr<DataPage> dataPage;
    std::unique_ptr<StatusLine> statusLine;
    std::unique_ptr<Tape> tape;
    std::unique_ptr<TapeRecorder> tapeRecorder;
    // The "View" record: status line and tape.
    ViewSettings view;
    // The idle timer's network update, made when first due; it runs on a worker and reports
    // through the event loop.
    std::unique_ptr<NetworkUpdater> networkUpdate;

    // --- fields ---
    Window* mainWindow = nullptr;
    int32_t reserved0 = 0;
    int32_t autoPowerOff = 0;
    int32_t dialogOpen = 0;
    int32_t alwaysOnTop = 0;
    int32_t errorBeep = 1;
    int32_t commandBar = 0;
    int32_t powerOffSeconds = 300;
    uint32_t idleTimerId = 0;
    uint32_t stopwatchTimerId = 0;
    int32_t stopwatchState = 0;
    double stopwatchStart = 0;
    double stopwatchAccumulated = 0;
    int32_t numberMode = 0;
    int32_t baseN = 10;
    int32_t precedenceMode = kAlgebraic;
    double memories[10] = {};
    double sumX = 0;
    double sumX2 = 0;
    double maxX = -1.7976931348623157e308;
    double minX = 1.7976931348623157e308;
    int32_t npvPeriod = 1;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    int32_t reserved3 = 0;
    int32_t count = 0;
    int32_t keypadOrientation = 0;
    Property* currentProperty = nullptr;  // the placeholder property until a dialog picks one
    Unit* currentUnit = nullptr;
    int32_t bevel = 0;
    int32_t errorKeyCount = 0;
    Colour bodyColour = 0x808040;
    int32_t autoUpdate = 0;
    char updateUrl[256] = {};
    char browserPath[256] = {};
    int32_t updateIntervalDays = 28;
    int32_t lastUpdateTime = 0;

    // The window rectangle of the last saved or default placement.
    Rect savedWindowRect{50, 50, 50 + 234, 50 + 328};

    // --- main window events ---
    void OnPaint(Painter& painter) override;
    void OnSize(int sizeType, int width, int height) override;
    void OnMouseButton(MouseButton button, bool down, unsigned keys, int x, int y) override;
    bool OnCommand(int id, intptr_t lParam) override;
    void OnInputActivity() override;
    void OnHelp() override;
};

// Application-wide values kept beside the calculator and persisted in its record.
extern double cashFlowNpv;
extern std::string startPageTitle;

// The single calculator; null before start-up and after shutdown.
extern Calculator* theCalculator;

}  // namespace nbx
