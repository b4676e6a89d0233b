// Random use of the engine alone, shared by the command fuzzer and the soak test: one step at a
// time (a command, a new selection as a click on the display makes it, a paste, a tick of the
// clock, a new precedence or array size as the options would set them), and the engine's
// invariants that must hold after every step. No window system: the harness is the engine's
// shell, with a view that keeps what a display would show.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/value_stack.h"
#include "numtext/number_format.h"
#include "properties/factory_database.h"
#include "properties/property_database.h"
#include "unit/support/idle_engine_shell.h"

namespace nbx::hardening {

// A display's share of the view, kept as plain state; the key faces and boxes are counted.
class HarnessView : public testing::IdleEngineView {
public:
    void Changed(uint32_t what) override {
        if (what & kValueChanged) cells = engine->Stack().Level(engine->Stack().Depth());
        if (what & (kValueChanged | kShapeChanged)) {
            std::memcpy(shownDims, engine->Stack().Dimensions(), sizeof shownDims);
        }
        if (what & kEntryChanged) ++repaints;
    }
    void Beep() override { ++beeps; }
    void MessageBox(const char*, const char*, bool) override { ++boxes; }
    std::optional<std::string> ClipboardText() override { return clipboard; }
    void CopyShown() override { clipboard = shown; }
    unsigned StartTicks() override {
        ticking = true;
        return 2;
    }
    void StopTicks() override { ticking = false; }

    // The engine it shows, set when the harness attaches it.
    const Engine* engine = nullptr;
    const double* cells = nullptr;
    int32_t shownDims[kDimensionCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    CellSelection selection{1, 1, -1, -1};
    std::optional<std::string> clipboard;
    // What the first cell showed when last painted.
    std::string shown;
    bool ticking = false;
    long repaints = 0;
    long beeps = 0;
    long boxes = 0;
};

// Every dialog is cancelled.
class HarnessDialogs : public testing::CancelledEngineDialogs {};

// A clock that moves only when told.
class HarnessClock : public EngineClock {
public:
    ClockTime UtcTime() override { return At(0); }
    ClockTime LocalTime() override { return At(1); }
    void Advance(uint32_t ms) { elapsedMs += ms; }
    uint64_t elapsedMs = 0;

private:
    ClockTime At(int hourShift) const {
        const uint64_t seconds = elapsedMs / 1000;
        ClockTime t{2024, 3, 2, 5, 0, 0, 0, 0};
        t.day += static_cast<int>(seconds / 86400);
        t.hour = static_cast<int>(seconds / 3600 % 24 + hourShift) % 24;
        t.minute = static_cast<int>(seconds / 60 % 60);
        t.second = static_cast<int>(seconds % 60);
        t.milliseconds = static_cast<int>(elapsedMs % 1000);
        return t;
    }
};

// The engine and its shell. A Close starts a new engine from the data file the old one wrote.
class EngineHarness {
public:
    explicit EngineHarness(const char* dataFile = nullptr) : dataFile_(dataFile ? dataFile : "") {
        Start();
    }
    ~EngineHarness() { Stop(); }
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    Engine& engine() { return *engine_; }
    const Engine& engine() const { return *engine_; }

    // A command as the window runs it: its own commands first, each past the engine's gate and
    // ending the one-shot keys as a key does; their dialogs are cancelled, and Close asks the
    // harness for a new engine.
    bool Execute(int command) {
        static constexpr int kWindowCommands[] = {
            kCmdAbout,   kCmdHelp,      kCmdLoadProperties, kCmdSaveProperties,
            kCmdOptions, kCmdConstants, kCmdUnits,          kCmdClose};
        if (std::find(std::begin(kWindowCommands), std::end(kWindowCommands), command) ==
            std::end(kWindowCommands)) {
            return engine_->Execute(command);
        }
        if (!engine_->Admit(command)) return true;
        if (command == kCmdClose) closeRequested_ = true;
        engine_->EndOneShotKeys();
        return true;
    }

    // The Close command was given since the engine started.
    bool CloseRequested() const { return closeRequested_; }

    // After each step: true when the step closed the engine and a new one was started.
    bool RestartIfClosed() {
        if (!closeRequested_) return false;
        Stop();
        closeRequested_ = false;
        view = HarnessView{};
        Start();
        return true;
    }

    // Moves the clock on and delivers the stopwatch's 100 ms ticks that fell in between.
    void Advance(uint32_t ms) {
        const uint64_t before = clock.elapsedMs / 100;
        clock.Advance(ms);
        const uint64_t ticks = clock.elapsedMs / 100 - before;
        for (uint64_t i = 0; i < ticks && view.ticking; ++i) engine_->StopwatchTick();
    }

    // The first cell as the display shows it: the message, the number being typed where it
    // goes, or the value.
    std::string Shown() const {
        const EntryLine& entry = engine_->Entry();
        if (entry.Message()) return entry.Message();
        const CellSelection& s = view.selection;
        const bool selected =
            s[2] < 0 || s[3] < 0 || (s[0] <= 0 && 0 <= s[2] && s[1] <= 0 && 0 <= s[3]);
        if (entry.State() == EntryState::Editing && selected) return entry.Text();
        if (!view.cells) return "No Display Data";
        char text[kNumberTextSize];
        FormatNumber(text, view.cells[0], entry.Mode(), 10, 0, kNormal, entry.Base(), 0);
        return text;
    }

    HarnessView view;
    HarnessDialogs dialogs;
    HarnessClock clock;

    // A selection made on the display, which hands it to the engine.
    void Select(const CellSelection& s) {
        view.selection = s;
        engine_->GetReadout().SetSelection(s);
    }

private:
    // As the program's shutdown: the closing save writes the data file, then the engine and
    // the units go.
    void Stop() {
        engine_->SaveDataFile();
        engine_.reset();
        Database().Clear();
    }

    void Start() {
        // The units the angle and time modes work in, as the program's start-up builds them.
        BuildFactoryDatabase();
        engine_ = std::make_unique<Engine>();
        view.engine = engine_.get();
        engine_->Attach(&view, &dialogs, &clock);
        // The display outlives a closed calculator here, and its selection with it.
        engine_->GetReadout().SetSelection(view.selection);
        if (!dataFile_.empty()) engine_->OpenDataFile(dataFile_.c_str());
        engine_->SetNumberMode(kDecimal, 10);
        engine_->AllClear();
    }

    std::string dataFile_;
    std::unique_ptr<Engine> engine_;
    bool closeRequested_ = false;
};

// Empty when the engine is sound; otherwise what broke.
inline std::string EngineFault(const EngineHarness& h) {
    const Engine& e = h.engine();
    const ValueStack& s = e.Stack();
    if (s.Depth() < 0 || s.Depth() > kMaxStackDepth) return "depth " + std::to_string(s.Depth());
    if (s.CellCount() < 1) return "stack of " + std::to_string(s.CellCount()) + " cells";
    if (h.view.cells != s.Level(s.Depth())) return "view not on the top level";
    if (std::memcmp(h.view.shownDims, s.Dimensions(), sizeof h.view.shownDims) != 0)
        return "view of another shape";
    if (strnlen(e.Entry().Text(), kEntryTextSize) > static_cast<size_t>(kEntryTextMax)) {
        return "entry text past its buffer";
    }
    if (e.NumberMode() < 0 || e.NumberMode() > 8)
        return "number mode " + std::to_string(e.NumberMode());
    if (e.Precedence() < 0 || e.Precedence() > 2) return "precedence out of range";
    return {};
}

// The keys a user presses most: they take the engine deep into nesting and pending operators.
inline constexpr int kCommonKeys[] = {
    '0',
    '1',
    '2',
    '3',
    '4',
    '5',
    '6',
    '7',
    '8',
    '9',
    '.',
    '+',
    '-',
    '*',
    '/',
    '=',
    '%',
    kCmdLeftParen,
    kCmdRightParen,
    kCmdLeftParen,
    kCmdRightParen,
    kCmdClearEntry,
    kCmdAllClear,
    kCmdChangeSign,
    kCmdBackspace,
    kCmdExponent,
    kCmdHexA,
    kCmdHexF,
    kCmdDigitG,
    kCmdDigitZ,
    kCmdMemoryInput,
    kCmdMemoryRecall,
    kCmdMemoryAdd,
    kCmdEnterData,
    kCmdShift,
    kCmdHyperbolic,
    kCmdPower,
    kCmdRoot,
    kCmdSquare,
    kCmdReciprocal,
    kCmdMatrixProduct,
    kCmdInvert,
    kCmdSolve,
    kCmdDeterminant,
    kCmdTranspose,
    kCmdScalarProduct,
    kCmdVectorProduct,
    kCmdIndex,
};

inline constexpr const char* kClipboardTexts[] = {
    "12.5",   "-3e300", "1e-320",   "FF",           "10:30:15.5",
    "12º30'", "abc",    "",         "1,234,567.89", "99999999999999999999999999999999999999999999",
    "-",      "0x1F",   "\x80\xff", "NaN",          "inf",
};

// Source provides uint32_t Pick(uint32_t low, uint32_t high), inclusive. The kinds and their
// shares are those the fuzzer's seeds were written for.
template <class Source>
void RandomStep(Source& in, EngineHarness& h) {
    Engine& e = h.engine();
    const uint32_t kind = in.Pick(0, 99);
    if (kind < 45) {
        h.Execute(kCommonKeys[in.Pick(0, std::size(kCommonKeys) - 1)]);
    } else if (kind < 85) {
        h.Execute(static_cast<int>(in.Pick(kCmdFirst, kCmdLast)));
    } else if (kind < 87) {
        // Ids no key sends.
        static constexpr int kStrange[] = {0, -1, 352, 1000, 65535, 65536, -65536};
        h.Execute(kStrange[in.Pick(0, std::size(kStrange) - 1)]);
    } else if (kind < 90) {
        h.Advance(in.Pick(50, 3000));
    } else if (kind < 93) {
        // A click and drag on the display: the number being typed goes into the old selection,
        // then the new one (which may reach past the array, or be none) is made.
        e.CommitEntry();
        CellSelection s;
        for (int32_t& v : s) v = static_cast<int32_t>(in.Pick(0, 22)) - 1;
        h.Select(s);
    } else if (kind < 94) {
        // The display's context menu: copy, paste or clear.
        switch (in.Pick(0, 2)) {
            case 0:
                h.view.shown = h.Shown();
                h.view.CopyShown();
                break;
            case 1:
                e.Paste(h.view.clipboard);
                break;
            default:
                e.ClearEntry();
                break;
        }
    } else if (kind < 96) {
        h.view.clipboard = kClipboardTexts[in.Pick(0, std::size(kClipboardTexts) - 1)];
        e.Execute(kCmdPaste);
    } else if (kind < 98) {
        // What a paint reads.
        h.view.shown = h.Shown();
    } else if (kind < 99) {
        // What the Mode page's Apply does with a new precedence.
        e.SetPrecedence(static_cast<PrecedenceMode>(in.Pick(0, 2)));
    } else {
        // What the Mode page's Apply does with new array dimensions.
        int32_t dims[2] = {static_cast<int32_t>(in.Pick(1, 20)),
                           static_cast<int32_t>(in.Pick(1, 20))};
        e.SetDimensions(dims, 2);
        e.ShowTop();
        e.Refresh();
    }
}

}  // namespace nbx::hardening
