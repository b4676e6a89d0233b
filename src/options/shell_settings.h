// The settings of the window around the engine that the option pages edit and the Mode
// record keeps beside the engine's own.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace nbx {

constexpr int kSettingsPathSize = 256;

struct ShellSettings {
    int32_t autoPowerOff = 0;
    int32_t alwaysOnTop = 0;
    int32_t commandBar = 0;
    int32_t powerOffSeconds = 300;
    int32_t keypadOrientation = 0;  // 0 the keypads side by side, 1 one above the other
    int32_t bevel = 0;
    Colour bodyColour = 0x808040;
    int32_t autoUpdate = 0;
    char updateUrl[kSettingsPathSize] = {};
    char browserPath[kSettingsPathSize] = {};
    int32_t updateIntervalDays = 28;
    int32_t lastUpdateTime = 0;
};

}  // namespace nbx
