// The Find dialog's control ids.
#pragma once

namespace nbx::find_dialog_ids {

constexpr int kSearchField = 1171;

}  // namespace nbx::find_dialog_ids
