// The authors dialog's control ids.
#pragma once

namespace nbx::authors_ids {

constexpr int kLine1 = 1148;
constexpr int kLine2 = 1149;
constexpr int kLine3 = 1211;

}  // namespace nbx::authors_ids
