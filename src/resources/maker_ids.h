// The maker dialog's control ids.
#pragma once

namespace nbx::maker_ids {

constexpr int kPostalAddress = 1147;
constexpr int kElectronicAddress = 1164;

}  // namespace nbx::maker_ids
