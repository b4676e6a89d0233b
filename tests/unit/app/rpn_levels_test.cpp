// The RPN levels on the display: after a table of key sequences the display paints X on its
// bottom line and the levels above it, labelled, nearest first; as many as fit; arrays show X
// alone, as before, and the other precedences X under the calculation typed so far.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/calculator.h"
#include "display/display_window.h"
#include "engine/commands.h"
#include "engine/value_stack.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

class RpnLevelsTest : public testing::CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        if (HasFatalFailure()) return;
        mainWindow->Move(50, 50, 234, 600, false);
        calc->GetEngine().SetPrecedence(kRpn);
        calc->GetEngine().SetNumberMode(kDecimal, 10);
    }
    // The painted texts from the bottom line up, as "label value".
    std::vector<std::string> Levels() {
        std::vector<DrawCall> texts;
        for (const DrawCall& c : platform.Paint(DisplayHandle())) {
            if (c.kind == DrawCall::Text) texts.push_back(c);
        }
        std::vector<std::string> lines;
        // Labels and values alternate, the bottom line first.
        for (size_t i = 0; i + 1 < texts.size(); i += 2) {
            EXPECT_EQ(texts[i].rect.top, texts[i + 1].rect.top) << "label and value share a line";
            lines.push_back(texts[i].text + " " + texts[i + 1].text);
            if (i >= 2) {
                EXPECT_LT(texts[i].rect.top, texts[i - 2].rect.top) << "each line higher";
            }
        }
        if (texts.size() == 1) lines.push_back(texts[0].text);
        return lines;
    }
};

TEST_F(RpnLevelsTest, LevelsAboveXAfterKeySequences) {
    struct Case {
        const char* keys;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {"0."}},
        {"5", {"5"}},
        {"1=", {"X 1.", "Y 1."}},
        {"1=2", {"X 2", "Y 1."}},
        {"1=2=3", {"X 3", "Y 2.", "Z 1."}},
        {"1=2=3+", {"X 5.", "Y 5.", "Z 1."}},
        {"1=2=3=4=5=6", {"X 6", "Y 5.", "Z 4.", "T 3.", "5 2.", "6 1."}},
        {"1=2=3++", {"X 6.", "Y 6."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Key(kCmdAllClear);
        Keys(c.keys);
        EXPECT_EQ(Levels(), c.lines);
    }
}

TEST_F(RpnLevelsTest, AsManyAsFitAndXAloneWhenOnlyOneLineFits) {
    Keys("1=2=3=4=5=6=7=8=9");
    const size_t tall = Levels().size();
    EXPECT_EQ(tall, 9u);
    // A shorter window shows fewer levels, the nearest ones.
    mainWindow->Move(50, 50, 234, 380, false);
    const std::vector<std::string> shorter = Levels();
    ASSERT_GE(shorter.size(), 2u);
    EXPECT_LT(shorter.size(), tall);
    EXPECT_EQ(shorter[0], "X 9");
    EXPECT_EQ(shorter[1], "Y 8.");
    // At its smallest the display keeps one line: X alone, as always.
    mainWindow->Move(50, 50, 234, 100, false);
    const std::vector<std::string> smallest = Levels();
    EXPECT_EQ(smallest, std::vector<std::string>{"9"});
}

TEST_F(RpnLevelsTest, ArraysAndOtherPrecedencesShowXAlone) {
    Keys("1=2=3");
    EXPECT_EQ(calc->Display().StackAboveCount(), 2);
    calc->GetEngine().SetPrecedence(kAlgebraic);
    calc->GetEngine().SetNumberMode(kDecimal, 10);
    EXPECT_EQ(calc->Display().StackAboveCount(), 0);
    Key(kCmdAllClear);
    Keys("(1+2");
    // X, and above it no levels but the calculation typed so far.
    EXPECT_EQ(PaintedTexts(), (std::vector<std::string>{"2", "(1 +"}));

    calc->GetEngine().SetPrecedence(kRpn);
    calc->GetEngine().SetNumberMode(kDecimal, 10);
    const int dims[2] = {2, 2};
    ASSERT_TRUE(calc->GetEngine().SetDimensions(dims, 2));
    calc->Display().SetArrayDimensions(calc->GetEngine().Stack().Dimensions(), kDimensionCount);
    calc->GetEngine().ShowTop();
    Keys("1=2=");
    EXPECT_EQ(calc->Display().StackAboveCount(), 0);
    for (const DrawCall& c : platform.Paint(DisplayHandle())) {
        if (c.kind == DrawCall::Text) {
            EXPECT_NE(c.text, "Y");
        }
    }
}

TEST_F(RpnLevelsTest, AnErrorShowsItsMessageAlone) {
    Keys("1=2=");
    Key(kCmdModeStatistics);
    Key(kCmdMean);  // no data
    const std::vector<std::string> lines = Levels();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "No Data");
}

}  // namespace
}  // namespace nbx
