// The Mode page's control ids, named for its template and the page.
#pragma once

namespace nbx::mode_page_ids {

// These ids tie the Mode page's template entries to the code that works its controls. The numbers
// neither run without gaps nor follow the order on the page, so name each control by its constant.
constexpr int kDeg = 118;
constexpr int kRad = 119;
constexpr int kGrad = 120;
// 121 is kDecimalButton, so the ids from kDeg to kAuto are no range to loop over.
constexpr int kAuto = 122;
constexpr int kPowerOffField = 1033;
constexpr int kDecimalButton = 121;
constexpr int kBinaryButton = 123;
constexpr int kOctalButton = 124;
constexpr int kHexadecimalButton = 125;
constexpr int kBaseNButton = 126;
constexpr int kBaseField = 1034;
constexpr int kStatisticsButton = 130;
constexpr int kFinancialButton = 131;
constexpr int kAngleButton = 1173;
constexpr int kTimeButton = 1015;
constexpr int kAsEnteredButton = 161;
constexpr int kAlgebraicButton = 162;
constexpr int kRpnButton = 163;
constexpr int kColumnsField = 211;
constexpr int kColumnsUpDown = 1021;
constexpr int kRowsField = 210;
constexpr int kRowsUpDown = 1022;
constexpr int kAlwaysOnTop = 1039;
constexpr int kErrorBeep = 1169;
constexpr int kMoreButton = 1001;

}  // namespace nbx::mode_page_ids
