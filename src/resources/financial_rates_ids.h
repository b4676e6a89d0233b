// The Financial Rates dialog's control ids.
#pragma once

namespace nbx::financial_rates_ids {

constexpr int kBankField = 1029;
constexpr int kDiscountField = 1030;

}  // namespace nbx::financial_rates_ids
