// One run of numbrix-cli: an engine with a shell of its own that shows nowhere, asks nobody and
// never waits, and the calculations put through it one after another.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "engine/engine.h"
#include "keys/accelerators.h"

namespace nbx::cli {

// What one calculation gave: the lines for standard output and for standard error, and the
// exit status it asks for (0, 1 for the calculator's message, 2 for input not understood).
struct Outcome {
    std::vector<std::string> output;
    std::vector<std::string> errors;
    int status = 0;
};

class Session : private EngineView, private EngineDialogs, private EngineClock {
public:
    // The engine starts from the stored Mode record when one is given, then in the modes the
    // options name (the process-wide units database must be built).
    explicit Session(const RunOptions& options, const std::string* storedMode = nullptr);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // where names the calculation in messages ("line 3", "argument 2"). The input is an
    // expression (UTF-8), or key text when the options said --keys.
    Outcome Calculate(std::string_view input, const std::string& where);

    const Engine& GetEngine() const { return engine_; }
    Engine& MutableEngine() { return engine_; }

private:
    // --- EngineView: nothing is shown but the readout, read after each calculation ---
    void Changed(uint32_t) override {}
    void Beep() override {}
    void MessageBox(const char* text, const char* caption, bool exclamation) override;
    // No clipboard: the keys that use it are refused before they run.
    std::optional<std::string> ClipboardText() override { return std::nullopt; }
    void CopyShown() override {}
    // No ticks: a running stopwatch is read from the clock when it stops.
    unsigned StartTicks() override { return 0; }
    void StopTicks() override {}

    // --- EngineDialogs: every key that opens one is refused before it runs; should one be
    // reached all the same, it is cancelled and the calculation reported as refused ---
    int SelectMemory(const char*, const double*) override { return Asked("Select Memory"), -1; }
    bool FinancialRates(double&, double&) override { return Asked("Rates"), false; }
    int Ascii(int32_t, int32_t) override { return Asked("ASCII"), -1; }
    bool LoadData() override { return Asked("Load Data"), false; }
    void SaveData() override { Asked("Save Data"); }
    void Asked(const char* dialog) { askedDialog_ = dialog; }

    // --- EngineClock: the system's ---
    ClockTime UtcTime() override;
    ClockTime LocalTime() override;

    KeyContext Context() const;
    Outcome CalculateKeys(std::string_view keys, const std::string& where);
    Outcome CalculateExpression(std::string_view text, const std::string& where);
    // The readout after a calculation, on standard output, or its message on standard error.
    void Show(Outcome& outcome);

    Engine engine_;
    const bool keys_;
    const char* askedDialog_ = nullptr;
    std::vector<std::string> messages_;
};

// A readout text as printed: without a lone trailing decimal point ("70." is 70).
std::string PrintedText(std::string_view shown);

}  // namespace nbx::cli
