// Parenthesised expressions typed key by key, checked against a small evaluator of the same
// text that knows nothing of the stack: what the keys give must be what the arithmetic says.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/value_stack.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

constexpr int kAllClearKey = 111;
constexpr int kMatrixProductKey = 307;

// Recursive descent over numbers, + - * /, the powers ^ (x to the y) and v (the y-th root of
// x), and parentheses. With leftToRight every operator of a group binds equally (As Entered);
// otherwise the powers bind first and group right to left, then * and /, then + and -
// (Algebraic).
class Reference {
public:
    Reference(const std::string& text, bool leftToRight) : text_(text), leftToRight_(leftToRight) {}

    double Evaluate() {
        const double v = Sum();
        EXPECT_EQ(at_, text_.size()) << "unread text in " << text_;
        return v;
    }

private:
    double Sum() {
        double v = leftToRight_ ? Operand() : Product();
        while (Peek() == '+' || Peek() == '-' ||
               (leftToRight_ && (IsProductOp(Peek()) || IsPowerOp(Peek())))) {
            const char op = text_[at_++];
            v = Apply(op, v, leftToRight_ ? Operand() : Product());
        }
        return v;
    }
    double Product() {
        double v = Power();
        while (IsProductOp(Peek())) {
            const char op = text_[at_++];
            v = Apply(op, v, Power());
        }
        return v;
    }
    double Power() {
        const double v = Operand();
        if (!IsPowerOp(Peek())) return v;
        const char op = text_[at_++];
        return Apply(op, v, Power());
    }
    double Operand() {
        if (Peek() == '(') {
            ++at_;
            const double v = Sum();
            // An unclosed group is closed by the end of the text, as "=" closes it.
            if (Peek() == ')') ++at_;
            return v;
        }
        double v = 0;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            v = v * 10 + (text_[at_++] - '0');
        }
        return v;
    }
    static bool IsProductOp(char c) { return c == '*' || c == '/'; }
    static bool IsPowerOp(char c) { return c == '^' || c == 'v'; }
    static double Apply(char op, double a, double b) {
        switch (op) {
            case '+':
                return a + b;
            case '-':
                return a - b;
            case '*':
                return a * b;
            case '^':
                return std::pow(a, b);
            case 'v':
                return std::pow(a, 1 / b);
            default:
                return a / b;
        }
    }
    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    std::string text_;
    bool leftToRight_;
    size_t at_ = 0;
};

double Plus(double a, double b) {
    return a + b;
}

TEST(ValueStackGroups, AGroupLevelIsTheBottomUntilItIsEvaluated) {
    ValueStack s;
    s.SetCell(0, 0, 1);
    s.PushOp(&Plus);  // 1 + ...
    ASSERT_EQ(s.OpenGroup(), 2);
    s.SetCell(2, 0, 2);
    EXPECT_EQ(s.ReduceInGroup(), 2);  // nothing below the group is touched
    s.PushOp(&Plus);
    s.SetCell(3, 0, 3);
    EXPECT_EQ(s.ReduceInGroup(), 2);
    EXPECT_EQ(s.Level(2)[0], 5);
    EXPECT_TRUE(s.GroupOpen(2));
    EXPECT_EQ(s.CloseGroup(), 1);
    EXPECT_EQ(s.Level(1)[0], 5);
    EXPECT_FALSE(s.GroupOpen(2));
    EXPECT_EQ(s.Reduce(), 0);
    EXPECT_EQ(s.Level(0)[0], 6);
}

TEST(ValueStackGroups, ALevelReachedAgainIsNeverAStaleGroup) {
    ValueStack s;
    s.OpenGroup();
    s.OpenGroup();
    // A data file load or an All Clear drops the levels without evaluating them.
    s.SetDepthForTesting(0);
    s.PushOp(&Plus);
    EXPECT_FALSE(s.GroupOpen(1));
    EXPECT_EQ(s.ReduceInGroup(), 0);
    s.Clear();
    for (int k = 0; k < kMaxStackDepth; ++k) s.OpenGroup();
    EXPECT_EQ(s.Depth(), kMaxStackDepth);
    EXPECT_EQ(s.OpenGroup(), 0);  // the stack is full
    EXPECT_EQ(s.CloseGroup(), kMaxStackDepth - 1);
}

class Parentheses : public testing::CalculatorFixture {
protected:
    double Typed(int mode, const std::string& expression) {
        calc->GetEngine().SetPrecedence(static_cast<PrecedenceMode>(mode));
        Key(kAllClearKey);
        for (const char c : expression) {
            if (c == '^') {
                Key(kCmdPower);
            } else if (c == 'v') {
                Key(kCmdRoot);
            } else {
                Keys(std::string(1, c));
            }
        }
        Keys("=");
        return Top();
    }
};

TEST_F(Parentheses, TheReferenceAgreesWithHandWorkedResults) {
    EXPECT_EQ(Reference("(2+3*4)*5", false).Evaluate(), 70);
    EXPECT_EQ(Reference("1+(2+3*4)*5", false).Evaluate(), 71);
    EXPECT_EQ(Reference("2*(3+4)", false).Evaluate(), 14);
    EXPECT_EQ(Reference("2+3*4", true).Evaluate(), 20);
    EXPECT_EQ(Reference("(2+3*4)*5", true).Evaluate(), 100);
    EXPECT_EQ(Reference("2*3^2", false).Evaluate(), 18);
    EXPECT_EQ(Reference("2^3^2", false).Evaluate(), 512);
    EXPECT_EQ(Reference("2+3*4^2", false).Evaluate(), 50);
    EXPECT_EQ(Reference("2*3^2", true).Evaluate(), 36);
    EXPECT_EQ(Reference("2^3^2", true).Evaluate(), 64);
}

TEST_F(Parentheses, NestedExpressionsGiveWhatTheArithmeticSays) {
    const char* const expressions[] = {
        "(2+3*4)*5",
        "1+(2+3*4)*5",
        "2*(3+4)",
        "((2+3))*4",
        "2*(3+(4*5))",
        "10-(2-(3-(4-5)))",
        "(1+2)*(3+4)",
        "((1+2)*(3+4)-5)/2",
        "2*(3+4*(5-1))-6/(2+1)",
        "1-(2*3+4)*5/2",
        "(((((7)))))",
        "8/(4/(2/(1+1)))",
        "3*(2-(1+4*2)*3)+1",
        "(2+3)*(4+5)*(6-1)",
        "1+2*(3+4*(5+6*(7+8)))",
        "(1+2*3)*(4-5*6)/(7+8)",
        "6/(1+2)*(3-1)-4*(2+(8/4-1))",
        "9-(3*(2+1)-4)*(7-5)/10",
        "(5)+(6)*(7)",
        "2*(3+4",      // "=" closes what is still open
        "(1+(2*(3+4",  // several of them
        "2*3^2",
        "2^3^2",
        "2+3*4^2",
        "2^3*4",
        "2^3+1",
        "6/3^2*9",
        "2^2^3^(1/3)",
        "(2*3)^2-4^(1+1)",
        "2^(3^2)/8",
        "3+64v3*2",
        "2*81v2v2",
        "5-2^3v3+1",
    };
    for (const int mode : {kAlgebraic, kAsEntered}) {
        for (const char* e : expressions) {
            SCOPED_TRACE(std::string(mode == kAlgebraic ? "Algebraic " : "As Entered ") + e);
            EXPECT_DOUBLE_EQ(Typed(mode, e), Reference(e, mode == kAsEntered).Evaluate());
            EXPECT_EQ(calc->GetEngine().Stack().Depth(), 0);
        }
    }
}

TEST_F(Parentheses, ClosingWithNoGroupOpenEvaluatesOneLevel) {
    // The second ")" has no "(" left: it finishes the waiting product, as ")" always did.
    Keys("2*(3+4))");
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 0);
    EXPECT_DOUBLE_EQ(Top(), 14);
    Key(kAllClearKey);
    Keys("2+3)");
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 0);
    EXPECT_DOUBLE_EQ(Top(), 5);
}

TEST_F(Parentheses, RpnKeepsPlainLevels) {
    calc->GetEngine().SetPrecedence(kRpn);
    Key(kAllClearKey);
    Keys("5((");
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 2);
    EXPECT_FALSE(calc->GetEngine().Stack().GroupOpen(2));
    Keys(")");
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 1);
    // Enter 3, then + adds it to the copy the "(" made.
    Keys("3+");
    EXPECT_DOUBLE_EQ(Top(), 8);
}

TEST_F(Parentheses, ArraysInsideAGroupWorkCellByCell) {
    const int d[2] = {2, 2};
    ASSERT_TRUE(calc->GetEngine().SetDimensions(d, 2));
    calc->GetEngine().ShowTop();
    for (const int mode : {kAlgebraic, kAsEntered}) {
        SCOPED_TRACE(mode);
        calc->GetEngine().SetPrecedence(static_cast<PrecedenceMode>(mode));
        Key(kAllClearKey);
        // Each cell of the 2 x 2 product of [2] and [3] is 12.
        Keys("(2");
        Key(kMatrixProductKey);
        Keys("3)+1=");
        const ValueStack& s = calc->GetEngine().Stack();
        EXPECT_EQ(std::vector<double>(s.Level(0), s.Level(0) + 4), std::vector<double>(4, 13));
        Key(kAllClearKey);
        Keys("10-(2+3)*2=");
        EXPECT_EQ(std::vector<double>(s.Level(0), s.Level(0) + 4),
                  std::vector<double>(4, mode == kAlgebraic ? 0 : 10));
    }
}

TEST_F(Parentheses, TheGroupLimitAndTheFullStackStayAsTheyWere) {
    // Fourteen groups fill the stack to depth 14; inside the last one an operator still
    // finds its level, and a fifteenth "(" is refused.
    for (int k = 0; k < 14; ++k) Keys("(");
    Keys("2+3");
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 15);
    Keys("(");
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 15);
    ASSERT_FALSE(platform.boxes.empty());
    EXPECT_EQ(platform.boxes.back().text,
              "You have reached the limit on the number of nested parentheses");
    Keys("=");
    EXPECT_DOUBLE_EQ(Top(), 5);
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 0);
}

}  // namespace
}  // namespace nbx
