// The controls the Properties and Units Convert dialogs share: the property list, its Edit
// button, Find, Find Next, Save and Load.
#pragma once

namespace nbx::property_picker_ids {

constexpr int kPropertyCombo = 149;
constexpr int kPropertyEdit = 1136;
constexpr int kFind = 71;
constexpr int kFindNext = 78;
constexpr int kSave = 75;
constexpr int kLoad = 74;

}  // namespace nbx::property_picker_ids
