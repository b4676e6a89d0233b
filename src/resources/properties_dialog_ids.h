// The Properties (Constants) dialog's own control ids, beside the picker's.
#pragma once

namespace nbx::properties_dialog_ids {

constexpr int kUnitCombo = 152;
constexpr int kUnitSI = 1131;
constexpr int kUnitEdit = 1135;
constexpr int kConstantCombo = 153;
constexpr int kConstantEdit = 1137;
constexpr int kValueField = 154;

}  // namespace nbx::properties_dialog_ids
