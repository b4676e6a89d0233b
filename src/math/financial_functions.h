// The financial operators. Four compound at the bank interest rate, one discounts at the
// discount rate, three give the fraction of an asset written off after some periods.
#pragma once

#include "math/function_types.h"

namespace nbx {

// left: principal, right: number of periods → payment per period.
double MortgagePayment(double left, double right, const FinancialRates& rates);
// left: amount, right: number of periods → value at the end.
double InvestmentValue(double left, double right, const FinancialRates& rates);
// left: payment per period, right: number of periods → value of the annuity.
double AnnuityValue(double left, double right, const FinancialRates& rates);
// left: present value, right: future value → number of periods.
double Term(double left, double right, const FinancialRates& rates);
// left: future amount, right: number of periods → present value at the discount rate.
double NetPresentValue(double left, double right, const FinancialRates& rates);
// left: life in periods, right: period → fraction of the cost written off by its end.
double StraightLine(double left, double right);
double DoubleDecliningBalance(double left, double right);
double SumOfYearsDigits(double left, double right);

}  // namespace nbx
