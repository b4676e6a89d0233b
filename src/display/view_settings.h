// The "View" record: settings of the status line and the history tape, kept apart from the
// Mode, Display and keypad records so that those keep their sizes and layouts.
#pragma once

#include <cstdint>

namespace nbx {

constexpr const char* kViewValueName = "View";
constexpr int kViewRecordSize = 24;
// The record as it was before it had the tape's first use, and before the calculation line:
// still read, the fields added since at their defaults.
constexpr int kFirstViewRecordSize = 16;
constexpr int kSecondViewRecordSize = 20;

struct ViewSettings {
    int32_t statusLine = 1;   // the status line under the display
    int32_t tapeShown = 0;    // the history tape panel beside or below the keypads
    int32_t tapeSize = 160;   // the panel's width beside the keypads, or its height below them
    int32_t ctrlCCopies = 0;  // Ctrl+C copies; the hyperbolic cosine keeps Ctrl+Shift+Alt+C
    int32_t tapeUsed = 0;     // the tape was shown once: the status line no longer names its key
    int32_t calculationLine = 1;  // the calculation typed so far, above the value
    bool operator==(const ViewSettings&) const = default;
};

void WriteViewRecord(const ViewSettings& view, uint8_t* record);  // kViewRecordSize bytes
// Every field outside its range takes its default.
ViewSettings ReadViewRecord(const uint8_t* record);

// From the settings store; a missing or wrong-size value gives the defaults.
ViewSettings LoadViewSettings();
// *error (when given) holds the system's error number on failure.
bool SaveViewSettings(const ViewSettings& view, int* error = nullptr);

}  // namespace nbx
