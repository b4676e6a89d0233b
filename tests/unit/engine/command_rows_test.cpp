// Every command id with an operation, against the function, character or mode its row
// names: what one press of the key does in each precedence mode.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "math/matrix_functions.h"
#include "math/random.h"
#include "math/scalar_functions.h"
#include "properties/property_database.h"
#include "unit/engine/conformance_fixture.h"

namespace nbx::testing {
namespace {

class CommandRows : public ConformanceFixture {
protected:
    std::vector<double> TopCells() const {
        const ValueStack& s = calc->GetEngine().Stack();
        return {s.Level(s.Depth()), s.Level(s.Depth()) + s.CellCount()};
    }
    void SetTop(const std::vector<double>& cells) {
        ASSERT_EQ(static_cast<int>(cells.size()), calc->GetEngine().Stack().CellCount());
        calc->GetEngine().SetTopCellsForTesting(cells.data(), cells.size());
    }
    void Grid(int columns, int rows) {
        const int d[2] = {columns, rows};
        ASSERT_TRUE(calc->GetEngine().SetDimensions(d, 2));
        calc->GetEngine().ShowTop();
    }
};

// Both results may be faults: +inf and NaN both show as "Overflow Error".
void ExpectSame(double actual, double expected) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << actual;
    } else {
        EXPECT_EQ(actual, expected);
    }
}

// What the next draw of the generator will be, without drawing it.
double NextRandom() {
    const uint32_t state = RandomState() * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu) * 3.051850947599719e-05;
}

struct UnaryRow {
    int id;
    ScalarUnaryFn fn;
    double x;
};

// An angle function in the unit the angle property has now, as the keys take it.
template <AngleFn F>
double InAngleUnit(double x) {
    return F(x, CurrentAngleScale());
}

const UnaryRow kUnaryRows[] = {
    {9, InAngleUnit<Tangent>, 0.7},
    {10, InAngleUnit<Cosine>, 0.7},
    {11, InAngleUnit<Sine>, 0.7},
    {16, NaturalLog, 7},
    {17, Log10, 7},
    {18, Square, -3},
    {19, SquareRoot, 7},
    {20, Reciprocal, 8},
    {114, Random, 5},
    {219, LogicalNot, 12},
    {230, HypSine, 0.7},
    {231, HypCosine, 0.7},
    {232, HypTangent, 0.7},
    {233, InAngleUnit<ArcSine>, 0.7},
    {234, InAngleUnit<ArcCosine>, 0.7},
    {235, InAngleUnit<ArcTangent>, 0.7},
    {236, ArcHypSine, 0.7},
    {237, ArcHypCosine, 1.7},
    {238, ArcHypTangent, 0.7},
    {247, Exp, 0.7},
    {248, Pow10, 0.7},
    {250, Pi, 5},
    {258, Factorial, 6.5},
    {260, Negate, 3},
    {95, Negate, 3},  // change sign of a value that is not being typed
};

TEST_F(CommandRows, ScalarFunctionsReplaceTheTopInEveryPrecedence) {
    UseAngleUnit("deg");
    for (int32_t precedence : {kAsEntered, kAlgebraic, kRpn}) {
        for (const UnaryRow& row : kUnaryRows) {
            SCOPED_TRACE("command " + std::to_string(row.id) + ", precedence " +
                         std::to_string(precedence));
            Begin(kDecimal, 10, precedence);
            calc->GetEngine().ShowValue(row.x);
            const double expected = row.fn == Random ? NextRandom() : row.fn(row.x);
            EXPECT_TRUE(calc->ExecuteCommand(row.id, 0));
            ExpectSame(Top(), expected);
            // Rpn enters the result: the top is a copy of the level below.
            EXPECT_EQ(calc->GetEngine().Stack().Depth(), precedence == kRpn ? 1 : 0);
        }
    }
}

// A financial operator at the rates a fresh calculation has.
template <RatedBinaryFn f>
double AtDefaultRates(double left, double right) {
    return f(left, right, FinancialRates{});
}

struct BinaryRow {
    int id;
    ScalarBinaryFn fn;
    double left, right;
};

const BinaryRow kBinaryRows[] = {
    {8, LogicalXnor, 12, 10},
    {15, Power, 2, 10},
    {21, AtDefaultRates<NetPresentValue>, 1210, 2},
    {22, AtDefaultRates<MortgagePayment>, 1000, 12},
    {23, AtDefaultRates<InvestmentValue>, 1000, 2},
    {24, SumOfYearsDigits, 5, 2},
    {25, StraightLine, 5, 2},
    {26, DoubleDecliningBalance, 5, 2},
    {27, AtDefaultRates<Term>, 1000, 2000},
    {28, AtDefaultRates<AnnuityValue>, 100, 3},
    {42, Multiply, 6, 7},
    {43, Add, 6, 7},
    {45, Subtract, 6, 7},
    {47, Divide, 6, 8},
    {76, LogicalOr, 12, 3},
    {77, LogicalAnd, 12, 10},
    {79, LogicalXor, 12, 10},
    {107, Root, 27, 3},
    {108, Combinations, 52, 5},
    {119, Permutations, 5, 2},
};

TEST_F(CommandRows, BinaryOperatorsCombineTheEarlierAndTheLaterOperand) {
    for (int32_t precedence : {kAsEntered, kAlgebraic, kRpn}) {
        for (const BinaryRow& row : kBinaryRows) {
            SCOPED_TRACE("command " + std::to_string(row.id) + ", precedence " +
                         std::to_string(precedence));
            Begin(kDecimal, 10, precedence);
            calc->GetEngine().ShowValue(row.left);
            if (precedence == kRpn) {
                // Both operands entered, as "2 Enter 3 Enter" leaves them.
                Key(kCmdEquals);
                calc->GetEngine().ShowValue(row.right);
                Key(kCmdEquals);
                EXPECT_TRUE(calc->ExecuteCommand(row.id, 0));
            } else {
                EXPECT_TRUE(calc->ExecuteCommand(row.id, 0));
                EXPECT_EQ(calc->GetEngine().Stack().Depth(), 1);
                calc->GetEngine().ShowValue(row.right);
                Key(kCmdEquals);
            }
            ExpectSame(Top(), row.fn(row.left, row.right));
        }
    }
}

struct ArrayUnaryRow {
    int id;
    ArrayUnaryFn fn;
};

struct ArrayBinaryRow {
    int id;
    ArrayBinaryFn fn;
};

TEST_F(CommandRows, ArrayFunctionsWorkOnTheWholeTop) {
    // A 3 x 3 grid, so that the vector product has its three-vectors.
    const std::vector<double> a = {2, -1, 0, 4, 3, 1, -2, 5, 7};
    const std::vector<double> b = {1, 0, 2, -3, 1, 4, 0, 6, -1};
    const ArrayUnaryRow unary[] = {
        {300, IndexCells}, {306, Transpose}, {308, Determinant}, {309, Invert}, {310, Solve},
    };
    const ArrayBinaryRow binary[] = {
        {304, ScalarProduct},
        {305, VectorProduct},
        {307, MatrixProduct},
    };
    for (int32_t precedence : {kAsEntered, kAlgebraic, kRpn}) {
        Begin(kDecimal, 10, precedence);
        Grid(3, 3);
        const int* dims = calc->GetEngine().Stack().Dimensions();
        for (const ArrayUnaryRow& row : unary) {
            SCOPED_TRACE("command " + std::to_string(row.id) + ", precedence " +
                         std::to_string(precedence));
            Key(kCmdAllClear);
            SetTop(a);
            std::vector<double> expected = a;
            row.fn(expected.data(), dims);
            EXPECT_TRUE(calc->ExecuteCommand(row.id, 0));
            EXPECT_EQ(TopCells(), expected);
        }
        for (const ArrayBinaryRow& row : binary) {
            SCOPED_TRACE("command " + std::to_string(row.id) + ", precedence " +
                         std::to_string(precedence));
            Key(kCmdAllClear);
            SetTop(a);
            std::vector<double> expected = a;
            row.fn(expected.data(), b.data(), dims);
            if (precedence == kRpn) {
                Key(kCmdEquals);
                SetTop(b);
                Key(kCmdEquals);
                EXPECT_TRUE(calc->ExecuteCommand(row.id, 0));
            } else {
                EXPECT_TRUE(calc->ExecuteCommand(row.id, 0));
                SetTop(b);
                Key(kCmdEquals);
            }
            EXPECT_EQ(TopCells(), expected);
        }
    }
}

TEST_F(CommandRows, EntryCharacterKeysTypeTheirCharacter) {
    std::vector<std::pair<int, char>> all = {{46, '.'}, {110, 'E'}, {245, 'E'}};
    for (int d = 0; d <= 9; ++d) all.emplace_back(48 + d, static_cast<char>('0' + d));
    for (int k = 0; k < 4; ++k) all.emplace_back(241 + k, static_cast<char>('A' + k));
    all.emplace_back(246, 'F');
    for (int k = 0; k < 20; ++k) all.emplace_back(312 + k, static_cast<char>('G' + k));
    for (const auto& [id, c] : all) {
        SCOPED_TRACE("command " + std::to_string(id));
        // Base 36 takes every digit and letter; the point needs a decimal mode. "1" first,
        // so the character is appended rather than starting an entry its own way.
        Begin(c == '.' ? kDecimal : kBaseN, 36, kAlgebraic);
        Key(kCmdDigit1);
        EXPECT_TRUE(calc->ExecuteCommand(id, 0));
        EXPECT_EQ(std::string(calc->GetEngine().Entry().Text()), std::string("1") + c);
        // Nothing reaches the stack before a commit.
        EXPECT_EQ(Top(), 0);
    }
}

TEST_F(CommandRows, ShiftAndHyperbolicRowsSkipTheBookkeeping) {
    Begin(kDecimal, 10, kAlgebraic);
    // Each toggles only its own state and leaves the other's one-shot state alone.
    Key(kCmdShift);
    Key(kCmdHyperbolic);
    EXPECT_EQ(calc->MainKeys().ShiftState(), 1);
    EXPECT_EQ(calc->FunctionKeys().ShiftState(), 1);
    EXPECT_EQ(Function().Hyperbolic(), 1);
    Key(kCmdShift);
    EXPECT_EQ(calc->MainKeys().ShiftState(), 0);
    EXPECT_EQ(Function().Hyperbolic(), 1);
    Key(kCmdShift);
    Key(kCmdHyperbolic);
    EXPECT_EQ(Function().Hyperbolic(), 0);
    EXPECT_EQ(calc->MainKeys().ShiftState(), 1);
    // The parenthesis keys are relabelled only by handled commands that are not at once.
    // Three levels wait: the product, the group and the sum inside it.
    Press("2 * ( 3 +");
    EXPECT_EQ(FunctionLabel(20), "(2");
    calc->GetEngine().SetDepthForTesting(1);  // as if a level were gone without a command
    Key(kCmdShift);
    Key(kCmdHyperbolic);
    EXPECT_EQ(FunctionLabel(20), "(2");
    Key(kCmdBackspace);
    EXPECT_EQ(FunctionLabel(20), "(");
    EXPECT_EQ(calc->MainKeys().ShiftState(), 0);
    EXPECT_EQ(Function().Hyperbolic(), 0);
}

TEST_F(CommandRows, ChangeSignInsideTheEntryOrOnTheValue) {
    Begin(kDecimal, 10, kAlgebraic);
    Press("7 +/-");
    EXPECT_EQ(std::string(calc->GetEngine().Entry().Text()), "-7");
    EXPECT_EQ(calc->GetEngine().Entry().State(), EntryState::Editing);
    EXPECT_EQ(Top(), 0);  // the sign went into the text, not the value
    Press("=");
    Press("+/-");
    EXPECT_EQ(Top(), 7);
}

TEST_F(CommandRows, TheUnitKeyMarksAndRelabelsInAngleAndTime) {
    const struct {
        int32_t mode;
        const char* labels[3];
    } modes[] = {
        {kAngle, {"\xBA", "'", "\""}},
        {kTime, {"hr", "min", "sec"}},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        Begin(m.mode, 10, kAlgebraic);
        EXPECT_EQ(FunctionLabel(13), m.labels[0]);
        Press("1 unit");
        EXPECT_EQ(Function().UnitStep(), 1);
        EXPECT_EQ(FunctionLabel(13), m.labels[1]);
        Press("2 unit");
        EXPECT_EQ(FunctionLabel(13), m.labels[2]);
        Press("3 unit");
        EXPECT_EQ(Function().UnitStep(), 0);
        EXPECT_EQ(FunctionLabel(13), m.labels[0]);
        // All Clear gives the key its first mark back.
        Press("1 unit AC");
        EXPECT_EQ(Function().UnitStep(), 0);
        EXPECT_EQ(FunctionLabel(13), m.labels[0]);
    }
}

// Operators take the display's selection when pressed; "=", "%", "(" and ")" reduce with
// the one taken last.
TEST_F(CommandRows, OnlyOperatorsTakeTheSelection) {
    const struct {
        const char* keys;
        std::vector<double> cells;
    } rows[] = {
        {"2 * 50 %", {1, 4, 4}},  // % keeps the first cell only, as * took it
        {"2 * 50 =", {100, 4, 4}},
        {"2 * ( 50 ) =", {100, 4, 4}},
        {"2 * 50 sqrt =", {2 * std::sqrt(50.0), 4 * std::sqrt(50.0), 4 * std::sqrt(50.0)}},
        {"2 * 50 + 1 =", {101, 201, 201}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keys);
        Begin(kDecimal, 10, kAlgebraic);
        Grid(3, 1);
        calc->GetEngine().ShowValue(4);
        // The first cell is selected while the first operand is typed and its operator
        // pressed; then the selection goes.
        calc->Display().Select({0, 0, 0, 0});
        std::string keys = row.keys;
        const size_t operatorEnd = keys.find(' ', keys.find(' ') + 1);
        Press(keys.substr(0, operatorEnd));
        calc->Display().Select({0, 0, -1, -1});
        Press(keys.substr(operatorEnd));
        EXPECT_EQ(TopCells(), row.cells);
    }
}

TEST_F(CommandRows, RatesAreReadWhenThePendingOperatorIsEvaluated) {
    Begin(kFinancial, 10, kAlgebraic);
    Press("1000 Inv 2");
    calc->GetEngine().SetRates({20, calc->GetEngine().Stack().Rates().discount});
    Press("=");
    EXPECT_EQ(Shown(), "1440.00");
    calc->GetEngine().SetRates({calc->GetEngine().Stack().Rates().bank, 21});
    Press("121 NPV 1 =");
    EXPECT_EQ(Shown(), "100.00");
}

// The array keys' shifted faces on 20 and 21 last until the next relabelling of the
// parenthesis keys, which every handled command but shift and hyp performs; Rpn never
// relabels them.
TEST_F(CommandRows, ParenthesisRelabellingDropsTheArrayFacesOfItsKeys) {
    for (int32_t precedence : {kAlgebraic, kRpn}) {
        SCOPED_TRACE(precedence);
        Begin(kDecimal, 10, precedence);
        Grid(3, 1);
        Function().SetMatrixKeys(calc->GetEngine().Stack().Dimensions(), kDimensionCount);
        Key(kCmdShift);
        EXPECT_EQ(Function().Keys()[21].button->Text(), "det");
        EXPECT_EQ(Function().Keys()[20].button->Text(), "inv");
        Key(kCmdShift);
        Key(kCmdDigit1);
        const bool kept = precedence == kRpn;
        EXPECT_EQ(Function().Keys()[21].HasShiftedFace(), kept);
        EXPECT_EQ(Function().Keys()[20].HasShiftedFace(), kept);
        // The other array keys keep theirs.
        EXPECT_EQ(Function().Keys()[18].shiftedCommand, kCmdTranspose);
        EXPECT_EQ(Function().Keys()[8].shiftedCommand, kCmdVectorProduct);
    }
}

}  // namespace
}  // namespace nbx::testing
