// The Edit Units dialog's own control ids, beside the edit list's.
#pragma once

namespace nbx::edit_units_ids {

constexpr int kFactor = 151;
constexpr int kOffset = 150;

}  // namespace nbx::edit_units_ids
