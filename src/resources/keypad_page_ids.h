// The keypad pages' control ids (one template for both keypads), named for the template and
// the page.
#pragma once

namespace nbx::keypad_page_ids {

constexpr int kRows = 1031;
constexpr int kRowsUpDown = 1184;
constexpr int kColumns = 1033;
constexpr int kColumnsUpDown = 1185;
constexpr int kButtonWidth = 1194;
constexpr int kButtonWidthUpDown = 1034;
constexpr int kButtonHeight = 1195;
constexpr int kButtonHeightUpDown = 1035;
constexpr int kHSpacing = 1196;
constexpr int kHSpacingUpDown = 1188;
constexpr int kVSpacing = 1197;
constexpr int kVSpacingUpDown = 1189;
constexpr int kShowTips = 1039;
constexpr int kDelay = 1210;
constexpr int kDelayUpDown = 1190;
constexpr int kFontButton = 1032;

}  // namespace nbx::keypad_page_ids
