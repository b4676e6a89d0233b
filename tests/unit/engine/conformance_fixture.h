// A whole calculator driven by named keys: "1000 Mrtg 12 =" presses 1, 0, 0, 0, the mortgage
// key, 1, 2 and equals. A token that names a key is that key's command; any other token is
// typed character by character as the fixture's Keys() types it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "app/calculator.h"
#include "engine/commands.h"
#include "keypad/keypad_window.h"
#include "math/financial_functions.h"
#include "numtext/number_format.h"
#include "properties/property_database.h"
#include "unit/support/calculator_fixture.h"

namespace nbx::testing {

// Key names as the keypads label them (case matters: "Min" stores, "min" is the minimum).
inline const std::map<std::string, int>& KeyNames() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. A lookup needs the whole token: "1/x" is a key, but "1/x2" matches no name and is
    // typed as characters. "=" and "Enter" are one command, which lets Rpn and algebraic sequences
    // each be written in their usual form.
    static const std::map<std::string, int> names = {
        {"=", kCmdEquals},
        {"Enter", kCmdEquals},
        {"AC", kCmdAllClear},
        {"CE", kCmdClearEntry},
        {"+/-", kCmdChangeSign},
        {"<", kCmdBackspace},
        {"EXP", kCmdExponent},
        {"unit", kCmdDegreesHours},
        {"shift", kCmdShift},
        {"hyp", kCmdHyperbolic},
        {"sin", kCmdSine},
        {"cos", kCmdCosine},
        {"tan", kCmdTangent},
        {"asin", kCmdArcSine},
        {"acos", kCmdArcCosine},
        {"atan", kCmdArcTangent},
        {"sinh", kCmdHypSine},
        {"cosh", kCmdHypCosine},
        {"acosh", kCmdArcHypCosine},
        {"atanh", kCmdArcHypTangent},
        {"ln", kCmdNaturalLog},
        {"log", kCmdLog10},
        {"sqrt", kCmdSquareRoot},
        {"x2", kCmdSquare},
        {"1/x", kCmdReciprocal},
        {"x!", kCmdFactorial},
        {"pow", kCmdPower},
        {"root", kCmdRoot},
        {"nPr", kCmdPermutations},
        {"nCr", kCmdCombinations},
        {"pi", kCmdPi},
        {"NOT", kCmdNot},
        {"AND", kCmdAnd},
        {"OR", kCmdOr},
        {"XOR", kCmdXor},
        {"XNR", kCmdXnor},
        {"NEG", kCmdNegate},
        {"Mrtg", kCmdMortgagePayment},
        {"Inv", kCmdInvestmentValue},
        {"Ann", kCmdAnnuityValue},
        {"Term", kCmdTerm},
        {"NPV", kCmdNetPresentValue},
        {"SLD", kCmdStraightLine},
        {"DDB", kCmdDoubleDecliningBalance},
        {"SYD", kCmdSumOfYearsDigits},
        {"V", kCmdCashFlow},
        {"M+", kCmdMemoryAdd},
        {"MR", kCmdMemoryRecall},
        {"Min", kCmdMemoryInput},
        {"Data", kCmdEnterData},
        {"avg", kCmdMean},
        {"sdv", kCmdPopulationStdDev},
        {"ssd", kCmdSampleStdDev},
        {"max", kCmdMaximum},
        {"min", kCmdMinimum},
        {"sum", kCmdSumX},
        {"ssq", kCmdSumX2},
        {"n", kCmdDataCount},
        {"SAC", kCmdStatisticsClear},
    };
    return names;
}

// Begin() sets up a calculation, Press() drives it and the two keypad helpers read back its
// labels. The calculator itself, Key() and Keys() are inherited.
class ConformanceFixture : public CalculatorFixture {
protected:
    // The reset reaches the engine through calc, so it comes before the base class has its turn.
    void TearDown() override {
        calc->GetEngine().SetRates({});
        CalculatorFixture::TearDown();
    }

    // A fresh calculation in the given number mode, base and precedence: All Clear, empty
    // statistics and memories, default rates.
    void Begin(int32_t numberMode, int32_t base, int32_t precedence) {
        calc->GetEngine().SetRates({});
        calc->GetEngine().SetPrecedence(static_cast<PrecedenceMode>(precedence));
        calc->GetEngine().SetNumberMode(numberMode, base);
        // The clears are pressed as commands once precedence and mode are set, so they run under
        // the settings the test is about to use. The angle unit is not touched here.
        Key(kCmdAllClear);
        Key(kCmdStatisticsClear);
        for (int k = 0; k < kMemoryCount; ++k) calc->GetEngine().SetMemory(k, 0);
    }

    // The unit belongs to the property database, not to Begin(), so one call can precede many
    // fresh calculations. A failed ASSERT leaves only this function: the test is marked failed but
    // its body goes on.
    void UseAngleUnit(const char* name) {
        Property* angle = Database().FindProperty("angle", true);
        ASSERT_NE(angle, nullptr);
        Unit* unit = angle->FindUnit(name, true);
        ASSERT_NE(unit, nullptr) << name;
        angle->SetCurrentUnit(unit);
    }

    // Splits at white space, so extra blanks press nothing. Names are tried before typing, which
    // means that "n" or "V" is the key and not the letter. "7 +/-" types 7, finds no key called
    // "7", then sends the change sign command.
    void Press(const std::string& sequence) {
        std::istringstream in(sequence);
        std::string token;
        while (in >> token) {
            const auto named = KeyNames().find(token);
            if (named != KeyNames().end()) {
                Key(named->second);
            } else {
                Keys(token);
            }
        }
    }

    // The cast is unchecked and relies on FunctionKeys() being a FunctionKeypad.
    FunctionKeypad& Function() { return static_cast<FunctionKeypad&>(calc->FunctionKeys()); }
    // The index is a position in the keypad's key list, not a command id. The label is returned as
    // a copy, so a later relabelling does not alter it.
    std::string FunctionLabel(int index) { return Function().Keys()[index].label; }
};

}  // namespace nbx::testing
