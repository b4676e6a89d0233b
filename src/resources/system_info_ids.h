// The system information dialog's control ids: a label and a value for each fact. Every label
// has an id of its own so that the dialog can give it the dialog's font.
#pragma once

namespace nbx::system_info_ids {

constexpr int kLabelCpuType = 1201;
constexpr int kLabelCpuMode = 1202;
constexpr int kLabelCoprocessor = 1203;
constexpr int kLabelAvailableMemory = 1204;
constexpr int kLabelTotalMemory = 1205;
constexpr int kLabelDiskSpace = 1206;
constexpr int kLabelOperatingSystem = 1207;

constexpr int kCpuType = 101;
constexpr int kAvailableMemory = 102;
constexpr int kTotalMemory = 103;
constexpr int kCoprocessor = 106;
constexpr int kDiskSpace = 107;
constexpr int kCpuMode = 108;
constexpr int kOperatingSystem = 109;

}  // namespace nbx::system_info_ids
