// The Financial Rates dialog: the bank interest rate and the discount rate, in percent. It
// accepts only rates greater than zero; the caller stores them only when it ends with OK.
#pragma once

#include "framework/dialog_base.h"
#include "resources/financial_rates_ids.h"

namespace nbx {

class FinancialRatesDialog : public DialogBase {
public:
    static constexpr int kBankField = financial_rates_ids::kBankField;
    static constexpr int kDiscountField = financial_rates_ids::kDiscountField;

    FinancialRatesDialog(Window* owner, double bankRate, double discountRate);

    void OnInitDialog() override;
    // Reads both fields; 1 when both rates are usable, else after the "Input Error" box
    // kStayOpen (Retry) or 2 (Cancel).
    int OnOK() override;

    // The rates shown at the start, and after OK the rates read from the fields.
    double bankRate;
    double discountRate;
};

// The Financial Rates dialog, opened with the two rates in percent. On OK it stores the
// dialog's values in both and returns true; on Cancel both are unchanged.
bool ShowRatesDialog(DialogPlatform& dialogs, Window* owner, double& bankRate,
                     double& discountRate);

}  // namespace nbx
