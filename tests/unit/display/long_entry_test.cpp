// A number being typed that is wider than its cell: the display keeps its newest end in view,
// with a mark where the start is cut off, in every mode, font and layout of the cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display_window.h"
#include "engine/commands.h"
#include "engine/value_stack.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

constexpr char kCutMark = '\x85';

class LongEntryTest : public testing::CalculatorFixture {
protected:
    // The texts drawn in the display font (the cells, the RPN values and their labels).
    std::vector<DrawCall> CellCalls() {
        const int height = calc->Display().DisplayLogFont().height;
        std::vector<DrawCall> out;
        for (const DrawCall& c : platform.Paint(DisplayHandle())) {
            if (c.kind == DrawCall::Text && c.font.height == height) out.push_back(c);
        }
        return out;
    }
    int CharWidth() const {
        const int h = calc->Display().DisplayLogFont().height;
        return std::max(1, (h < 0 ? -h : h) / 2);
    }
};

TEST_F(LongEntryTest, TheNewestEndOfALongEntryStaysInView) {
    const struct {
        const char* what;
        int mode;
        int precedence;
        int columns;
        int fontHeight;  // 0: the display's own
        std::string typed;
    } cases[] = {
        {"decimal", kCmdModeDecimal, kAlgebraic, 1, 0, "1234567890123456789012345"},
        {"with a point and an exponent", kCmdModeDecimal, kAlgebraic, 1, 0,
         "3.14159265358979323846264E12"},
        {"hexadecimal", kCmdModeHexadecimal, kAlgebraic, 1, 0, "ABCDEF0123456789ABCDEF01234"},
        {"binary", kCmdModeBinary, kAlgebraic, 1, 0, "10110011100011110000111110000011"},
        {"a large font", kCmdModeDecimal, kAlgebraic, 1, -40, "98765432109876543210"},
        {"a small font", kCmdModeDecimal, kAlgebraic, 1, -10,
         "111111111122222222223333333333444444444455555555556"},
        {"RPN with levels above", kCmdModeDecimal, kRpn, 1, 0, "1234567890123456789012345"},
        {"every cell of an array", kCmdModeDecimal, kAlgebraic, 2, 0, "1234567890123456789012345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Key(kCmdAllClear);
        calc->GetEngine().SetPrecedence(static_cast<PrecedenceMode>(c.precedence));
        Key(c.mode);
        const LogFont original = calc->Display().DisplayLogFont();
        LogFont font = original;
        if (c.fontHeight != 0) {
            font.height = c.fontHeight;
            calc->Display().SetDisplayFont(font);
        }
        const int32_t dims[kDimensionCount] = {c.columns, c.columns, 1, 1, 1, 1, 1, 1, 1, 1};
        ASSERT_TRUE(calc->GetEngine().SetDimensions(dims, kDimensionCount));
        if (c.precedence == kRpn) Keys("7=8=");

        for (const char ch : c.typed) {
            if (ch == 'E') {
                Key(kCmdExponent);
            } else {
                Keys(std::string(1, ch));
            }
        }
        const std::string entry = calc->GetEngine().Entry().Text();
        ASSERT_EQ(calc->GetEngine().Entry().State(), EntryState::Editing);
        ASSERT_GT(entry.size(), 15u);

        int cut = 0;
        for (const DrawCall& d : CellCalls()) {
            EXPECT_NE(d.text, entry) << "drawn whole, though too wide";
            if (d.text.empty() || d.text[0] != kCutMark) continue;
            ++cut;
            const std::string tail = d.text.substr(1);
            // The end of what is typed, the longest that fits after the mark.
            ASSERT_LE(tail.size(), entry.size());
            EXPECT_EQ(entry.substr(entry.size() - tail.size()), tail);
            EXPECT_LE(static_cast<int>(d.text.size()) * CharWidth(), d.rect.Width());
            EXPECT_GT(static_cast<int>(d.text.size() + 1) * CharWidth(), d.rect.Width());
            EXPECT_EQ(d.format & (kDtCenter | kDtRight), kDtRight);
        }
        EXPECT_GE(cut, 1);
        // Screen readers still hear all of it.
        EXPECT_EQ(static_cast<HeadlessWindow*>(DisplayHandle())->accessibleText, entry);

        // What fits is drawn as it always was.
        Key(kCmdClearEntry);
        Keys("42");
        for (const DrawCall& d : CellCalls()) EXPECT_NE(d.text[0], kCutMark) << d.text;
        calc->Display().SetDisplayFont(original);
    }
}

}  // namespace
}  // namespace nbx
