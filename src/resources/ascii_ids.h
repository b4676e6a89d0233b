// The ASCII converter's control ids.
#pragma once

namespace nbx::ascii_ids {

constexpr int kList = 1027;

}  // namespace nbx::ascii_ids
