// The Select Memory dialog through the numbered-memory commands: what it shows, which memory
// each button picks, and what input, recall and add then do with it.
#include <gtest/gtest.h>

#include <string>

#include "app/calculator.h"
#include "dialogs/select_memory_dialog.h"
#include "engine/commands.h"
#include "engine/value_stack.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

// Sends one of the three numbered-memory commands and lets a queued script press a button in the
// dialog it opens. The buttons have the ids 48 to 57, the character codes of the digits on them,
// and the command works on memory id minus 48; the fields showing the contents have the ids 1029
// to 1038. Tests then read the engine's memories, the top of the stack and the display, to see
// what the command did with the memory picked.
class SelectMemoryTest : public testing::CalculatorFixture {
protected:
    // Runs command with script playing the user of the dialog it opens.
    void WithDialog(int command, DialogScript script) {
        dialogs.dialogScripts.push_back(std::move(script));
        Key(command);
        EXPECT_TRUE(dialogs.dialogScripts.empty()) << "no dialog opened for " << command;
    }
    // The id is captured by value because the script runs after this function has returned.
    static DialogScript Press(int id) {
        return [id](HeadlessDialog& d) { d.Click(id); };
    }
};

TEST_F(SelectMemoryTest, EachCommandTitlesTheDialogAndShowsTheTenMemoriesPlain) {
    const struct {
        int command;
        const char* title;
    } cases[] = {
        {kCmdMemoryNInput, "Memory Input"},
        {kCmdMemoryNRecall, "Memory Recall"},
        {kCmdMemoryNAdd, "Memory Add"},
    };
    // values[k] is shown as shown[k]. The pairs cover zero, signs, fractions, large and small
    // exponents, and a third, which is cut to ten digits.
    const double values[10] = {0, 1, -2.5, 42, 1e20, 0.125, 1.0 / 3.0, -7, 1e-12, 99};
    const char* shown[10] = {"0.",    "1.",           "-2.5", "42.",    "1.e20",
                             "0.125", "0.3333333333", "-7.",  "1.e-12", "99."};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        for (int k = 0; k < kMemoryCount; ++k) calc->GetEngine().SetMemory(k, values[k]);
        bool ran = false;
        WithDialog(c.command, [&](HeadlessDialog& d) {
            ran = true;
            EXPECT_EQ(d.dialog.id, 145);
            EXPECT_EQ(d.title, c.title);
            EXPECT_TRUE(calc->DialogOpen());
            for (int k = 0; k < 10; ++k) {
                // For k = 3 this is button 51 with the text "3", beside field 1032.
                const HeadlessControl* button = d.Find(48 + k);
                ASSERT_NE(button, nullptr) << k;
                EXPECT_EQ(button->tmpl.kind, ControlKind::PushButton);
                EXPECT_EQ(button->text, std::string(1, static_cast<char>('0' + k)));
                EXPECT_EQ((button->tmpl.style & kCsDefault) != 0, k == 0) << k;
                ASSERT_TRUE(d.HasItem(1029 + k)) << k;
                EXPECT_EQ(d.Find(1029 + k)->tmpl.kind, ControlKind::Edit);
                EXPECT_EQ(d.ItemText(1029 + k), shown[k]) << k;
            }
            ASSERT_TRUE(d.HasItem(2));
            EXPECT_EQ(d.ItemText(2), "Cancel");
            d.Click(2);
        });
        EXPECT_TRUE(ran);
        EXPECT_EQ(dialogs.opened.back().templateId, 145);
        EXPECT_EQ(dialogs.opened.back().title, c.title);
        EXPECT_FALSE(calc->DialogOpen());
        // The memories must keep their full precision: storing the displayed 0.3333333333 back
        // would no longer equal 1.0 / 3.0.
        for (int k = 0; k < 10; ++k) EXPECT_EQ(calc->GetEngine().Memory(k), values[k]) << k;
    }
}

TEST_F(SelectMemoryTest, InputStoresTheEnteredValueInTheChosenMemoryOnly) {
    Keys("42");
    WithDialog(kCmdMemoryNInput, Press(51));
    // Button 51 means memory 3; the others must still hold the zero they started with.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(calc->GetEngine().Memory(k), k == 3 ? 42.0 : 0.0) << k;
}

TEST_F(SelectMemoryTest, EveryButtonPicksItsMemory) {
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        Key(kCmdAllClear);  // a fresh entry for each value
        // The values 10 to 19 are all different and none is zero. They are checked after the last
        // store, so a button that wrote to another's memory would leave a wrong value behind.
        Keys(std::to_string(10 + k));
        WithDialog(kCmdMemoryNInput, Press(48 + k));
    }
    for (int k = 0; k < 10; ++k) EXPECT_EQ(calc->GetEngine().Memory(k), 10.0 + k) << k;
}

TEST_F(SelectMemoryTest, TextTypedIntoAFieldIsIgnored) {
    Keys("6");
    WithDialog(kCmdMemoryNInput, [](HeadlessDialog& d) {
        // Field 1030 shows memory 1, the one picked next, so a dialog that took over typed text
        // would leave 99 there instead of 6.
        d.Type(1030, "99");
        d.Click(49);
    });
    EXPECT_EQ(calc->GetEngine().Memory(1), 6.0);
}

// 2+3 gives 5, and 1.5 + 5 = 6.5 goes into memory 5. The display shows the sum, not the new
// content of the memory.
TEST_F(SelectMemoryTest, AddAddsTheResultToTheChosenMemory) {
    calc->GetEngine().SetMemory(5, 1.5);
    Keys("2+3");
    WithDialog(kCmdMemoryNAdd, Press(53));
    EXPECT_EQ(calc->GetEngine().Memory(5), 6.5);  // the pending sum is evaluated first
    EXPECT_EQ(calc->GetEngine().Memory(0), 0.0);
    EXPECT_EQ(Shown(), "5.");
}

// The recalled 6.25 takes the place of the typed 3 and then serves as an operand: 6.25 + 1 = 7.25.
TEST_F(SelectMemoryTest, RecallShowsTheChosenMemory) {
    calc->GetEngine().SetMemory(7, 6.25);
    Keys("3");
    WithDialog(kCmdMemoryNRecall, Press(55));
    EXPECT_EQ(Top(), 6.25);
    EXPECT_EQ(Shown(), "6.25");
    Keys("+1=");
    EXPECT_EQ(Shown(), "7.25");
}

// Memory 0 holds 4 and the entry is 8, so a command that went on with memory 0 would be noticed:
// input would leave 8 there, add would leave 12, and recall would put 4 on top.
TEST_F(SelectMemoryTest, CancelAndCloseChangeNothing) {
    const DialogScript endings[] = {Press(2), [](HeadlessDialog& d) { d.Close(); }};
    for (const DialogScript& end : endings) {
        Key(kCmdAllClear);
        calc->GetEngine().SetMemory(0, 4);
        Keys("8");
        for (int command : {kCmdMemoryNInput, kCmdMemoryNAdd, kCmdMemoryNRecall}) {
            SCOPED_TRACE(command);
            WithDialog(command, end);
            EXPECT_EQ(calc->GetEngine().Memory(0), 4.0);
            EXPECT_EQ(Top(), 8.0);
        }
    }
}

// Enter presses the default button "0"; a back-end that sends it as OK means the same.
TEST_F(SelectMemoryTest, OkFromTheKeyboardPicksMemoryZero) {
    Keys("9");
    WithDialog(kCmdMemoryNInput, Press(kIdOk));
    EXPECT_EQ(calc->GetEngine().Memory(0), 9.0);
}

// In RPN the quick recall replaces the typed 7 and the depth stays zero, while recall through the
// dialog pushes its value above the entered one.
TEST_F(SelectMemoryTest, RecallInRpnLeavesTheValueEnteredUnlikeTheQuickRecall) {
    calc->GetEngine().SetPrecedence(kRpn);
    calc->GetEngine().SetMemory(0, 2);
    calc->GetEngine().SetMemory(4, 5);
    Keys("7");
    Key(kCmdMemoryRecall);
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 0);
    EXPECT_EQ(Top(), 2.0);

    Key(kCmdAllClear);
    Keys("7=");  // 7 entered: depth one
    // Measured rather than assumed, so the check below is about the one level that the recall
    // adds.
    const int before = calc->GetEngine().Stack().Depth();
    WithDialog(kCmdMemoryNRecall, Press(52));
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), before + 1);
    EXPECT_EQ(Top(), 5.0);
    // 7 and the recalled 5 are both on the stack: the sum takes them.
    Key('+');
    EXPECT_EQ(Top(), 12.0);
}

// 47 and 58 lie just outside the range of the buttons, 2 is the Cancel button and 1029 the first
// field; each gives -1, which cannot be mistaken for memory 0.
TEST(SelectMemoryResult, OnlyTheTenButtonsNameAMemory) {
    EXPECT_EQ(MemoryOfResult(48), 0);
    EXPECT_EQ(MemoryOfResult(57), 9);
    for (int result : {-1, 1, 2, 47, 58, 1029}) EXPECT_EQ(MemoryOfResult(result), -1) << result;
}

}  // namespace
}  // namespace nbx
