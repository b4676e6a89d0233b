// A display window on the headless back-end, with its own settings folder, and helpers that
// read back what it painted.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "display/display_window.h"
#include "display/engine_display.h"
#include "engine/engine.h"
#include "numtext/number_format.h"
#include "platform/headless/headless_platform.h"
#include "platform/settings_store.h"
#include "unit/platform/temp_folder.h"
#include "unit/support/idle_engine_shell.h"

namespace nbx::testing {

// The display's share of an engine's view, as the shell gives it; the keypads' share is not
// part of these tests and goes nowhere.
class DisplayOnlyView : public IdleEngineView {
public:
    EngineDisplay* binding = nullptr;
    const Engine* engine = nullptr;
    std::function<void()> onBeep;

    void Changed(uint32_t what) override {
        if (!binding || !engine) return;
        if (what & kValueChanged) binding->FollowShape(engine->Stack().Dimensions());
        if (what & kEntryChanged) binding->ShownChanged();
    }
    void Beep() override {
        if (onBeep) onBeep();
    }
    std::optional<std::string> ClipboardText() override {
        return binding ? binding->ClipboardText() : std::nullopt;
    }
    void CopyShown() override {
        if (binding) binding->CopyShown();
    }
};

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsFolderForTesting(folder.Path());
        main = platform.CreateWindow(WindowKind::Main, nullptr, 0, {0, 0, 800, 600}, kStyleVisible,
                                     "Numbrix");
    }

    void TearDown() override {
        DestroyDisplay();
        SetSettingsFolderForTesting("");
    }

    // The display goes as the calculator's does: its binding to the engine first, which
    // still points at it.
    void DestroyDisplay() {
        binding.reset();
        display.reset();
    }

    // A display of the given client size, created as the calculator creates it, showing the
    // fixture's engine.
    DisplayWindow& Make(int width = 700, int height = 150) {
        binding.reset();
        display = std::make_unique<DisplayWindow>(engine.GetReadout());
        binding = std::make_unique<EngineDisplay>(engine, *display);
        view.binding = binding.get();
        view.engine = &engine;
        engine.Attach(&view, nullptr, nullptr);
        // A new display came with a fresh entry line; its record may bring another.
        engine.RestoreEntry(EntryState::Idle, "0");
        display->Create(platform, "", kStyleVisible, 0, 0, width, height, main, kDisplayWindowId);
        return *display;
    }

    // The engine's top level becomes columns x rows cells 1, 2, 3 ... and the display shows it.
    void SetArray(int columns, int rows) {
        const int32_t d[kDimensionCount] = {columns, rows, 1, 1, 1, 1, 1, 1, 1, 1};
        engine.SetDimensions(d, kDimensionCount);
        std::vector<double> values(static_cast<size_t>(columns) * rows);
        for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i + 1);
        engine.SetTopCellsForTesting(values.data(), values.size());
        cells =
            std::span<const double>(engine.Stack().Level(engine.Stack().Depth()), values.size());
        engine.ShowTop();
        display->SetArrayDimensions(d, 2);
    }

    // The engine's top level (one cell) holds v and the display shows it.
    const double& SetValue(double v) {
        const int32_t d[kDimensionCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        engine.SetDimensions(d, kDimensionCount);
        engine.SetTopCellsForTesting(&v, 1);
        cells = std::span<const double>(engine.Stack().Level(engine.Stack().Depth()), 1);
        engine.ShowTop();
        return cells[0];
    }

public:
    DisplayWindow& Display() { return *display; }
    // The one cell SetValue made now holds v; the display is not told.
    void PutValue(double v) { engine.SetTopCellsForTesting(&v, 1); }

    // The number mode the display shows and the entry line reads in.
    void UseMode(int32_t mode, int32_t base = 10) { engine.SetNumberMode(mode, base); }
    // The entry line's keys, in the readout's format as the engine gives it.
    void SyncEntry() {
        engine.EntryForTesting().SetDecimalFormat(engine.GetReadout().Format().decimalFormat);
    }
    void AddEntryChar(char c) {
        SyncEntry();
        engine.EntryForTesting().AddChar(c);
    }
    void EntryBackspace() { engine.EntryForTesting().Backspace(); }
    int ChangeEntrySign() { return engine.EntryForTesting().ChangeSign(); }
    bool TypeExponentSign(bool negative) {
        SyncEntry();
        return engine.EntryForTesting().TypeExponentSign(negative);
    }
    int AddUnitMark(int32_t mode, int step) {
        SyncEntry();
        // A new mode ends the typing, so only another mode is set.
        if (engine.Entry().Mode() != mode) engine.SetNumberMode(mode, engine.Entry().Base());
        return engine.EntryForTesting().AddUnitMark(step);
    }
    void CommitEntry() {
        SyncEntry();
        engine.CommitEntry();
    }
    void ClearEntry() {
        SyncEntry();
        engine.ClearEntry();
    }
    void Refresh() { engine.Refresh(); }
    void ShowMessage(const char* text) { engine.ShowMessage(text); }
    bool PasteFromClipboard() {
        SyncEntry();
        return display->PasteFromClipboard();
    }
    EntryState State() const { return engine.Entry().State(); }
    std::string EntryText() const { return engine.Entry().Text(); }
    void SetEntryText(const char* text) { engine.KeepEntryText(text); }

protected:
    std::vector<DrawCall> Paint() { return platform.Paint(display->window()); }

    HeadlessWindow* Child(int id) const { return platform.FindChild(display->window(), id); }

    std::string Formatted(double v) const {
        char text[kNumberTextSize];
        engine.GetReadout().FormatValue(text, v);
        return text;
    }

    // Text calls drawn in the given font height (cells -19, labels -12 by default).
    static std::vector<DrawCall> TextsOfHeight(const std::vector<DrawCall>& calls, int height) {
        std::vector<DrawCall> out;
        for (const DrawCall& c : calls) {
            if (c.kind == DrawCall::Text && c.font.height == height) out.push_back(c);
        }
        return out;
    }
    static std::vector<DrawCall> CellTexts(const std::vector<DrawCall>& calls) {
        return TextsOfHeight(calls, -19);
    }
    static std::vector<DrawCall> LabelTexts(const std::vector<DrawCall>& calls) {
        return TextsOfHeight(calls, -12);
    }
    static int Count(const std::vector<DrawCall>& calls, DrawCall::Kind kind) {
        int n = 0;
        for (const DrawCall& c : calls) n += c.kind == kind;
        return n;
    }

    HeadlessPlatform platform;
    TempFolder folder;
    Window* main = nullptr;
    Engine engine;
    DisplayOnlyView view;
    // The engine's top level as SetArray or SetValue made it.
    std::span<const double> cells;
    std::unique_ptr<DisplayWindow> display;
    std::unique_ptr<EngineDisplay> binding;
};

}  // namespace nbx::testing
