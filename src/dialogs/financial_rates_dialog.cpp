#include "dialogs/financial_rates_dialog.h"

#include <cmath>
#include <string>

#include "numtext/number_format.h"
#include "numtext/number_parse.h"
#include "resources/templates.h"

namespace nbx {

namespace {

constexpr size_t kFieldMax = 127;

double ReadRate(const DialogHost& host, int id) {
    std::string text = host.ItemText(id);
    if (text.size() > kFieldMax) text.resize(kFieldMax);
    return ParseNumber(text.c_str(), kDecimal, 10);
}

// An infinite rate would turn every financial result into an error and be saved with the
// settings, so it is refused like a rate of zero.
bool UsableRate(double rate) {
    return rate > 0 && std::isfinite(rate);
}

}  // namespace

FinancialRatesDialog::FinancialRatesDialog(Window* owner, double bank, double discount)
    : DialogBase(&kTemplate217, owner), bankRate(bank), discountRate(discount) {}

void FinancialRatesDialog::OnInitDialog() {
    char text[kNumberTextSize];
    FormatPlain(text, bankRate);
    host()->SetItemText(kBankField, text);
    FormatPlain(text, discountRate);
    host()->SetItemText(kDiscountField, text);
}

int FinancialRatesDialog::OnOK() {
    bankRate = ReadRate(*host(), kBankField);
    discountRate = ReadRate(*host(), kDiscountField);
    if (UsableRate(bankRate) && UsableRate(discountRate)) return kIdOk;
    const int answer = WindowSystem().MessageBox(
        host()->AsWindow(), "Bank/Discount Rate must be greater than zero", "Input Error",
        kMbRetryCancel | kMbIconExclamation);
    // Retry goes back to the fields as typed.
    return answer == kIdRetry ? kStayOpen : kIdCancel;
}

bool ShowRatesDialog(DialogPlatform& dialogs, Window* owner, double& bankRate,
                     double& discountRate) {
    FinancialRatesDialog dialog(owner, bankRate, discountRate);
    if (dialog.DoModal(dialogs) != kIdOk) return false;
    bankRate = dialog.bankRate;
    discountRate = dialog.discountRate;
    return true;
}

}  // namespace nbx
