// The Select Memory dialog's control ids: a button and a field for each of the ten memories.
#pragma once

namespace nbx::select_memory_ids {

// Memory n's button is kFirstButton + n (its digit's code), its field kFirstField + n.
constexpr int kMemoryCount = 10;
constexpr int kFirstButton = 48;
constexpr int kFirstField = 1029;

}  // namespace nbx::select_memory_ids
