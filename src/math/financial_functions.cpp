/*
 * Evaluates each operator in closed form, without looping over periods. Percent rates pass through
 * OnePlus and Fraction first. Term and the three depreciation functions answer infinity when left
 * is not positive.
 */
#include "math/financial_functions.h"

#include <cmath>
#include <limits>

namespace nbx {

namespace {

constexpr double kError = std::numeric_limits<double>::infinity();

// 1 + rate/100 and rate/100, formed the way the calculator always has, so results keep
// their last bits.
double OnePlus(double rate) {
    return 1 - rate * (-0.01);
}

double Fraction(double rate) {
    return rate * 0.01;
}

}  // namespace

double MortgagePayment(double left, double right, const FinancialRates& rates) {
    // Relies on a rate above zero: at 0 this would be 0 / 0.
    return left * Fraction(rates.bank) / (1 - std::pow(OnePlus(rates.bank), -right));
}

double InvestmentValue(double left, double right, const FinancialRates& rates) {
    return left * std::pow(OnePlus(rates.bank), right);
}

double AnnuityValue(double left, double right, const FinancialRates& rates) {
    return (std::pow(OnePlus(rates.bank), right) - 1) * left / Fraction(rates.bank);
}

double Term(double left, double right, const FinancialRates& rates) {
    if (left <= 0) return kError;
    return std::log(right / left) / std::log(OnePlus(rates.bank));
}

double NetPresentValue(double left, double right, const FinancialRates& rates) {
    return left / std::pow(OnePlus(rates.discount), right);
}

double StraightLine(double left, double right) {
    if (left <= 0) return kError;
    return right / left;
}

double DoubleDecliningBalance(double left, double right) {
    if (left <= 0) return kError;
    // A life of 5 after 2 periods leaves 0.6² = 0.36 of the cost, so 0.64 is written off.
    return 1 - std::pow(1 - 2 / left, right);
}

double SumOfYearsDigits(double left, double right) {
    if (left <= 0) return kError;
    // For life 5, period 2: 2 × 9 / 30 = 0.6, the same as (5 + 4) / 15.
    return right * (1 + 2 * left - right) / (left * (left + 1));
}

}  // namespace nbx
