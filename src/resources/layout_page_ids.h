// The Layout page's control ids, named for its template and the page.
#pragma once

namespace nbx::layout_page_ids {

constexpr int kVertical = 161;
constexpr int kHorizontal = 162;
constexpr int kBevel = 1031;
constexpr int kCommandBar = 1032;
constexpr int kBodyColour = 1134;
constexpr int kStatusLine = 1041;
constexpr int kHistoryTape = 1042;
constexpr int kCtrlCCopies = 1043;
constexpr int kCalculationLine = 1044;

}  // namespace nbx::layout_page_ids
