// The engine's shell for tests that need only part of it: a view that shows nowhere, dialogs
// that the user cancels and a clock that stands still. A test derives and overrides the calls
// it watches. Header only: the engine-alone tests and the benchmarks link nothing but the
// engine.
#pragma once

#include <optional>
#include <string>

#include "engine/engine.h"

namespace nbx::testing {

class IdleEngineView : public EngineView {
public:
    void Changed(uint32_t) override {}
    void Beep() override {}
    void MessageBox(const char*, const char*, bool) override {}
    std::optional<std::string> ClipboardText() override { return std::nullopt; }
    void CopyShown() override {}
    unsigned StartTicks() override { return 0; }
    void StopTicks() override {}
};

class CancelledEngineDialogs : public EngineDialogs {
public:
    int SelectMemory(const char*, const double*) override { return -1; }
    bool FinancialRates(double&, double&) override { return false; }
    int Ascii(int32_t, int32_t) override { return -1; }
    bool LoadData() override { return false; }
    void SaveData() override {}
};

// Noon on Tuesday 5 March 2024, for ever.
class StillEngineClock : public EngineClock {
public:
    ClockTime UtcTime() override { return {2024, 3, 2, 5, 12, 0, 0, 0}; }
    ClockTime LocalTime() override { return UtcTime(); }
};

}  // namespace nbx::testing
