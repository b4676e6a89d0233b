// The Units Convert dialog's own control ids, beside the picker's.
#pragma once

namespace nbx::units_convert_ids {

constexpr int kFromCombo = 1168;
constexpr int kFromSI = 1167;
constexpr int kFromEdit = 1135;
constexpr int kToCombo = 153;
constexpr int kToSI = 1132;
constexpr int kToEdit = 1137;

}  // namespace nbx::units_convert_ids
