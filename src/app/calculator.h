// The one object that owns what the main window shows and what a calculation needs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/view_settings.h"
#include "engine/engine.h"
#include "engine/mode_record.h"
#include "engine/status.h"
#include "keys/accelerators.h"
#include "options/shell_settings.h"
#include "platform/platform.h"

namespace nbx {

class DisplayWindow;
class EngineDisplay;
class StatusLine;
class TapePanel;
class ExpressionLine;
class KeypadWindow;
class ModePage;
class LayoutPage;
class DataPage;
class NetworkUpdater;
class DialogPlatform;
struct ShellModeRecord;

// A file the closing save could not write: what it holds, the folder it belongs in, and the
// system's error number.
struct SaveFailure {
    std::string what;
    std::string folder;
    int error = 0;
};

// A file that was there at the start but could not be read: what, where, and why in words.
struct UnreadFile {
    std::string what;
    std::string folder;
    std::string reason;
};

// Settings value of the calculator's own record (its size: engine/mode_record.h).
constexpr const char* kModeValueName = "Mode";

constexpr unsigned kIdleTimer = 1;
constexpr unsigned kStopwatchTimer = 2;

// The shell: it owns the engine, and the windows and dialogs the engine shows and asks through.
class Calculator : private EngineView, private EngineDialogs, private EngineClock {
    // The back-end the windows and dialogs are made on; first, so that all below may use it.
    Platform& platform_;
    DialogPlatform& dialogs_;

public:
    Calculator(Platform& platform, DialogPlatform& dialogs);
    ~Calculator() override;
    Calculator(const Calculator&) = delete;
    Calculator& operator=(const Calculator&) = delete;

    // --- application shell ---
    void Start(Window* mainWindow);
    void SetTitle();
    void Layout(int sizeType, int width, int height);
    // The client size that shows both keypads and one line of the display, and the history
    // tape's panel while it shows.
    Point NeededClientSize() const;
    // The same without the panel.
    Point KeypadsClientSize() const;
    // Grows the main window (within the screen) when the keypads would not fit, and keeps the
    // user from making it smaller than that.
    void FitWindowToKeypads();
    // r moved the least way that brings it onto desk (as far as it fits there).
    static Rect ShiftedOntoDesk(Rect r, const Rect& desk);
    bool Paint(Painter& painter);
    // The main window's timers: the idle timer and the stopwatch tick.
    void OnTimer(int id);
    void RestartIdleTimer();
    void OpenOptions();
    // The closing save: evaluates what is pending, then writes the Mode record, the data file
    // and the display's and keypads' records (which their destructors then leave alone).
    // Returns what could not be written; empty when everything was. May be run again.
    std::vector<SaveFailure> SaveSettings();
    // The end of the session, after the closing save: a running network update ends at once
    // and shows nothing, and the main window's timers stop. The destructor then only frees.
    void Stop();
    // Files that were there at the start but could not be read (the data file, the tape):
    // what, where and why, as for the closing save. Each is left exactly as it is.
    const std::vector<UnreadFile>& UnreadFiles() const { return unreadFiles_; }
    // Tells the user of them in one box, once; nothing when every file was read.
    void ReportUnreadFiles();
    // The Mode record, whole; Start reads it, SaveSettings writes it.
    void WriteModeRecord(uint8_t* record) const;
    bool ReadModeRecord(const uint8_t* record);
    void ApplyModeDefaults();

    // The main window's commands (keys, accelerators, menus) go to the engine; a window
    // command's argument is not used.
    bool ExecuteCommand(int command, intptr_t argument = 0);

    // --- keyboard ---
    // What Ctrl+C does, as the Layout page chose; the key translation and the tips follow it.
    CtrlCKey CtrlC() const {
        return view.ctrlCCopies ? CtrlCKey::kCopy : CtrlCKey::kHyperbolicCosine;
    }
    // The keypads' tips name the keys of the chosen meaning of Ctrl+C.
    void UseCtrlCChoice();
    // What the keys mean now: the choice of Ctrl+C, and whether an array is shown.
    KeyContext KeysIn() const;

    // --- main window events (routed here by the main window's handler) ---
    // A right click opens the options; every click restarts the idle timer.
    void OnMouseButton(MouseButton button, bool down, unsigned keys, int x, int y);

    // --- status line, calculation so far and RPN levels (view_hooks.cpp) ---
    StatusState CurrentStatus() const;
    // Brings the status line, the calculation so far and the RPN levels on the display up to
    // date; every command ends with it.
    void UpdateView();
    // 0 while the status line is switched off.
    int StatusLineHeight() const;
    void PlaceStatusLine(const Rect& area);

    // --- history tape (view_hooks.cpp) ---
    // Puts a line's result into the display as a recalled value; false when it has none.
    bool RecallTapeLine(int index);

    // --- history tape panel (tape_hooks.cpp) ---
    // Shows or hides the panel at once: the window grows by the panel's strip, or gives it
    // back, so that the keypads keep their room; the window menu's item follows.
    void ShowTape(bool shown);
    // The strip the panel takes beside (vertical keypads) or below (horizontal) the keypads,
    // with its gap; 0 while it is hidden. calculatorSize is what the rest needs.
    int TapeExtent(Point calculatorSize) const;
    // The same whether or not the panel shows.
    int TapeStrip(Point calculatorSize) const;
    // Takes the panel's strip off the client rectangle and returns where the panel goes
    // (empty while it is hidden).
    Rect TakeTapeArea(Rect& client) const;
    void PlaceTapePanel(const Rect& area);

    // --- expression line (expression_hooks.cpp) ---
    // Opens the line under the display with text and gives it the keys.
    void OpenExpressionLine(const std::string& text);
    // Closes it and gives the keys back to the calculator.
    void CloseExpressionLine();
    bool ExpressionLineOpen() const { return expressionOpen_; }
    // Opens the line with the calculation of a tape line, to edit and compute again.
    void EditTapeLine(int index);
    // What the line shows beside a text: "= 1024.5", or what is wrong with it.
    std::string PreviewExpression(const std::string& text);
    // Computes a text as the line's Enter does; false when it gives no value.
    bool EnterExpression(const std::string& text);
    // Takes the line's strip off the bottom of the display's area (none while it is closed)
    // and returns where the line goes.
    Rect TakeExpressionArea(int top, int& displayBottom, int left, int right) const;
    void PlaceExpressionLine(const Rect& area);
    // Gives the line what it asks of the calculator.
    void BindExpressionLine();

    // --- what the option pages, the dialogs and the tests read and set ---
    // The "View" record: status line and tape.
    ViewSettings& View() { return view; }
    const ViewSettings& View() const { return view; }
    ModePage& ModeOptions() const { return *modePage; }
    LayoutPage& LayoutOptions() const { return *layoutPage; }
    StatusLine& Status() const { return *statusLine; }
    TapePanel& Panel() const { return *tapePanel; }
    ExpressionLine& ExpressionEditor() const { return *expressionLine; }
    // The running or finished network update of the idle timer; null before the first.
    NetworkUpdater* NetworkUpdate() const { return networkUpdate.get(); }
    // The options page the sheet opens at; the page shown last becomes it.
    const std::string& StartPage() const { return startPageTitle; }
    void SetStartPage(const std::string& title) { startPageTitle = title; }
    // While a modal dialog runs: the idle timer then never minimises the window.
    bool DialogOpen() const { return dialogOpen != 0; }
    // The main window Start was given; null before.
    Window* MainWindow() const { return mainWindow; }
    // The back-end the calculator was made on.
    Platform& WindowSystem() const { return platform_; }
    // The idle timer while it runs, else 0.
    uint32_t IdleTimerId() const { return idleTimerId; }

    // The calculation itself; the windows show it.
    Engine& GetEngine() { return engine_; }
    const Engine& GetEngine() const { return engine_; }
    KeypadWindow& MainKeys() const { return *mainKeypad_; }
    KeypadWindow& FunctionKeys() const { return *functionKeypad_; }
    DisplayWindow& Display() const { return *display_; }
    // What the option pages edit of the window around the engine.
    ShellSettings& Settings() { return settings_; }
    const ShellSettings& Settings() const { return settings_; }
    // The window rectangle the Mode record held (or the default placement), as read: the
    // window is placed at a usable version of it.
    const Rect& SavedWindowRect() const { return savedWindowRect_; }

private:
    // The Mode record's field table names the members below.
    friend struct ShellModeRecord;

    // --- sub-objects, in construction order ---
    Engine engine_;
    std::unique_ptr<ModePage> modePage;
    std::unique_ptr<LayoutPage> layoutPage;
    std::unique_ptr<KeypadWindow> mainKeypad_;
    std::unique_ptr<KeypadWindow> functionKeypad_;
    std::unique_ptr<DisplayWindow> display_;
    std::unique_ptr<EngineDisplay> displayBinding;
    std::unique_ptr<DataPage> dataPage;
    std::unique_ptr<StatusLine> statusLine;
    // Its window is made when it is first shown.
    std::unique_ptr<TapePanel> tapePanel;
    // Its window is made when it is first opened.
    std::unique_ptr<ExpressionLine> expressionLine;
    bool expressionOpen_ = false;
    ViewSettings view;
    // The idle timer's network update, made when first due; it runs on a worker and reports
    // through the event loop.
    std::unique_ptr<NetworkUpdater> networkUpdate;

    // --- fields ---
    Window* mainWindow = nullptr;
    ShellSettings settings_;
    std::string startPageTitle = "Mode";
    // Kept as the record held them, for the record's other readers.
    int32_t reserved0_ = 0;
    int32_t dialogOpen = 0;
    uint32_t idleTimerId = 0;
    int32_t reserved1_ = 0;
    int32_t reserved2_ = 0;
    int32_t reserved3_ = 0;
    Rect savedWindowRect_{50, 50, 50 + 234, 50 + 328};
    std::vector<UnreadFile> unreadFiles_;
    // The history tape's key as the status line names it until the tape is first used.
    std::string tapeKeyName_;
    // What the menus' Undo and Redo offer now (both are greyed at first).
    bool undoOffered_ = false;
    bool redoOffered_ = false;

    // The options sheet (options_sheet.cpp): each page is given what it edits.
    bool RunOptionsSheet();
    void BindOptionPages();
    // Marks a modal dialog open for its lifetime (engine_dialogs.cpp).
    class DialogOpenScope;

    // --- the engine's view ---
    void Changed(uint32_t what) override;
    // The display's grid and the array keys take the stack's dimensions.
    void ShowShape();
    // The keypads show the faces of the number mode and precedence in force.
    void ShowModeFaces();
    void Beep() override;
    void MessageBox(const char* text, const char* caption, bool exclamation) override;
    std::optional<std::string> ClipboardText() override;
    void CopyShown() override;
    unsigned StartTicks() override;
    void StopTicks() override;

    // --- the window's commands (shell_commands.cpp), tried before the engine's ---
    // True when command is one; it then passed the engine's gate and ran.
    bool RunShellCommand(int command);
    void ToggleTape();
    void ToggleExpressionLine();
    void About();
    void Help();
    void Options();
    void Close();
    void ConvertUnits();
    void Constants();
    void LoadProperties();
    void SaveProperties();

    // --- the engine's dialogs ---
    int SelectMemory(const char* title, const double memories[10]) override;
    bool FinancialRates(double& bankRate, double& discountRate) override;
    int Ascii(int32_t numberMode, int32_t base) override;
    bool LoadData() override;
    void SaveData() override;

    // --- the engine's clock ---
    ClockTime UtcTime() override;
    ClockTime LocalTime() override;
};

}  // namespace nbx
