// Resource numbers and item ids shared by the Help menu's dialogs and their templates.
#pragma once

namespace nbx {

constexpr int kProgramIcon = 2;
constexpr int kBannerBitmap = 144;
constexpr int kBannerWidth = 412;
constexpr int kBannerHeight = 56;
constexpr int kAuthorsBitmap = 190;
constexpr int kAuthorsWidth = 148;
constexpr int kAuthorsHeight = 113;

// The placeholder the doubled icon is painted over: a 32-pixel icon doubled, its frame and
// the shadow that sticks out 4 pixels beyond the frame.
constexpr int kDoubledIconItem = 1190;
constexpr int kDoubledIconExtent = 2 * 32 + 6;

// Labels of the system information dialog (the values keep their own ids 101 ... 109).
enum : int {
    kSysLabelCpuType = 1201,
    kSysLabelCpuMode,
    kSysLabelCoprocessor,
    kSysLabelAvailableMemory,
    kSysLabelTotalMemory,
    kSysLabelDiskSpace,
    kSysLabelOperatingSystem,
};

}  // namespace nbx
