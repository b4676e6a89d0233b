// The pictures of the Help menu's dialogs: resource numbers and sizes, and the placeholder the
// doubled program icon is painted over.
#pragma once

namespace nbx {

constexpr int kProgramIcon = 2;
constexpr int kBannerBitmap = 144;
constexpr int kBannerWidth = 412;
constexpr int kBannerHeight = 56;
constexpr int kAuthorsBitmap = 190;
constexpr int kAuthorsWidth = 148;
constexpr int kAuthorsHeight = 113;

// A 32-pixel icon doubled, its frame and the shadow that sticks out 4 pixels beyond the frame.
constexpr int kDoubledIconItem = 1190;
constexpr int kDoubledIconExtent = 2 * 32 + 6;

}  // namespace nbx
