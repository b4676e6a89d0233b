// A display window on the headless back-end, with its own settings folder, and helpers that
// read back what it painted.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/display_window.h"
#include "numtext/number_format.h"
#include "platform/headless/headless_platform.h"
#include "platform/settings_store.h"
#include "unit/platform/temp_folder.h"

namespace nbx::testing {

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsFolderForTesting(folder.Path());
        SetPlatform(&platform);
        main = platform.CreateWindow(WindowKind::Main, nullptr, 0, {0, 0, 800, 600}, kStyleVisible,
                                     "Numbrix");
    }

    void TearDown() override {
        display.reset();
        SetPlatform(nullptr);
        SetSettingsFolderForTesting("");
    }

    // A display of the given client size, created as the calculator creates it.
    DisplayWindow& Make(int width = 700, int height = 150) {
        display = std::make_unique<DisplayWindow>();
        display->Create("", kStyleVisible, 0, 0, width, height, main, kDisplayWindowId);
        return *display;
    }

    // Points the display at cells (kept by the fixture) and gives it the dimensions.
    void SetArray(int columns, int rows) {
        cells.assign(static_cast<size_t>(columns) * rows, 0.0);
        for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<double>(i + 1);
        display->data = cells.data();
        const int32_t d[2] = {columns, rows};
        display->SetArrayDimensions(d, 2);
    }

    // Points the display at one value kept by the fixture.
    double& SetValue(double v) {
        cells.assign(1, v);
        display->data = cells.data();
        return cells[0];
    }

    std::vector<DrawCall> Paint() { return platform.Paint(display->hwnd); }

    HeadlessWindow* Child(int id) const { return platform.FindChild(display->hwnd, id); }

    std::string Formatted(double v) const {
        char text[kNumberTextSize];
        FormatNumber(text, v, display->numberMode, display->digits, display->commas,
                     display->decimalFormat, display->base, display->signedBase);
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
    std::vector<double> cells;
    std::unique_ptr<DisplayWindow> display;
};

}  // namespace nbx::testing
