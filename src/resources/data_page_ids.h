// The Data page's control ids, named for its template and the page.
#pragma once

namespace nbx::data_page_ids {

constexpr int kSaveData = 345;
constexpr int kLoadData = 344;
constexpr int kSaveProperties = 75;
constexpr int kLoadProperties = 74;
constexpr int kNetworkUpdate = 1007;
constexpr int kAutoUpdate = 1008;
constexpr int kIntervalField = 1010;
constexpr int kIntervalUpDown = 1009;
constexpr int kUrlField = 1165;

}  // namespace nbx::data_page_ids
