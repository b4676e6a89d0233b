// The Display page's control ids, named for its template and the page.
#pragma once

namespace nbx::display_page_ids {

// Numbers the controls of one dialog page; they need to be distinct only within it, as 126 is
// kNormalButton here and kAuthorsButton in the About dialog.
constexpr int kNormalButton = 126;
constexpr int kFixedButton = 127;
constexpr int kScientificButton = 128;
constexpr int kEngineeringButton = 129;
constexpr int kDigitsList = 1029;
constexpr int kCommas = 132;
constexpr int kSigned = 133;
// The keypad page uses 1194 and 1034 for its button width too.
constexpr int kWidthField = 1194;
constexpr int kWidthUpDown = 1034;
constexpr int kHeightField = 1195;
constexpr int kHeightUpDown = 1035;
constexpr int kLeft = 161;
constexpr int kRight = 162;
constexpr int kCentre = 163;
constexpr int kCellsSwatch = 1203;
constexpr int kBackgroundSwatch = 1204;
constexpr int kGridSwatch = 1205;
constexpr int kFontButton = 1032;
constexpr int kAxisFontButton = 1206;

}  // namespace nbx::display_page_ids
