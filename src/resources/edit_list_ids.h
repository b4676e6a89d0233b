// The controls the three edit dialogs (constants, units, properties) share.
#pragma once

namespace nbx::edit_list_ids {

constexpr int kList = 1032;
constexpr int kAdd = 224;
constexpr int kDelete = 4;
constexpr int kRename = 5;

}  // namespace nbx::edit_list_ids
