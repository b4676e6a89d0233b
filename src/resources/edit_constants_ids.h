// The Edit Constants dialog's own control ids, beside the edit list's.
#pragma once

namespace nbx::edit_constants_ids {

constexpr int kValue = 139;
constexpr int kUnitName = 1180;

}  // namespace nbx::edit_constants_ids
