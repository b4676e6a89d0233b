// The Edit Name dialog's control ids.
#pragma once

namespace nbx::edit_name_ids {

constexpr int kNameField = 131;

}  // namespace nbx::edit_name_ids
