// The entry line: accepted characters per mode, typing rules, sign, backspace, unit marks,
// commit and the message state.
#include <cstring>
#include <string>

#include "unit/display/display_fixture.h"

namespace nbx::testing {
namespace {

// Types keys into the entry line and compares its text and state with tables of expected results.
// Characters go through the fixture, which first copies the readout's format into the entry line,
// because that format decides what a bare exponent mark becomes. Typing moves the state from Idle
// to Editing; a commit parses the text in the current mode, writes the number into the selected
// cells of the engine's top level and returns to Idle. A message is a third state, left by
// Refresh.
class EntryLineTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        Make();
    }
    // Types keys; '~' stands for the sign key, '<' for backspace, 'o' for the degree mark.
    void Type(const std::string& keys) {
        // Neither '~', '<' nor 'o' is accepted as a character in the modes tested here, so a
        // sequence can hold them without hiding a real key.
        for (char k : keys) {
            if (k == '~') {
                ChangeEntrySign();
            } else if (k == '<') {
                EntryBackspace();
            } else if (k == 'o') {
                AddEntryChar(static_cast<char>(0xBA));
            } else {
                AddEntryChar(k);
            }
        }
    }
    std::string Text() const { return EntryText(); }
};

TEST_F(EntryLineTest, EachModeAcceptsItsOwnCharacters) {
    // No set holds '+' or '-': signs have keys of their own. The base counts for kBaseN only, so
    // octal keeps its eight digits with base 10 given, while base 12 ends at B. The unknown modes
    // 9 and -1 take nothing.
    const std::string decimal = "0123456789.E";
    const struct {
        int32_t mode;
        int32_t base;
        std::string accepted;
    } cases[] = {
        {kDecimal, 10, decimal},
        {kStatistics, 10, decimal},
        {kFinancial, 10, decimal},
        {kBinary, 10, "01"},
        {kOctal, 10, "01234567"},
        {kHexadecimal, 10, "0123456789ABCDEF"},
        {kBaseN, 12, "0123456789AB"},
        {kBaseN, 3, "012"},
        {kBaseN, 36, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {kAngle, 10, decimal + "\xBA'\" "},
        {kTime, 10, decimal + "h'\" "},
        {9, 10, ""},
        {-1, 10, ""},
    };
    for (const auto& c : cases) {
        for (int b = 0; b < 256; ++b) {
            const char ch = static_cast<char>(b);
            const bool expected = b != 0 && c.accepted.find(ch) != std::string::npos;
            EXPECT_EQ(EntryLine::Accepts(c.mode, c.base, ch), expected)
                << "mode " << c.mode << " base " << c.base << " char " << b;
        }
    }
}

// A lone zero gives way to what follows, so "007" ends as "7". A second point is dropped and
// typing goes on: "12.5.7" gives "12.57". Refused keys do not start an entry, so "89" in octal
// stays Idle at "0". Removing the last character restores "0" and Idle: "5~<" leaves "-", still
// Editing, and one more backspace ends it.
TEST_F(EntryLineTest, TypingSequences) {
    const struct {
        int32_t mode;
        int32_t format;
        int32_t base;
        std::string keys;
        std::string text;
        EntryState state;
    } cases[] = {
        {kDecimal, kNormal, 10, "007", "7", EntryState::Editing},
        {kDecimal, kNormal, 10, ".", ".", EntryState::Editing},
        {kDecimal, kNormal, 10, "0.", ".", EntryState::Editing},
        {kDecimal, kNormal, 10, "12.5.7", "12.57", EntryState::Editing},
        {kDecimal, kNormal, 10, "E", "0.0E", EntryState::Editing},
        {kDecimal, kNormal, 10, "0E", "E", EntryState::Editing},
        {kDecimal, kFixed, 10, "E", "E", EntryState::Editing},
        {kDecimal, kScientific, 10, "E", "E", EntryState::Editing},
        {kStatistics, kNormal, 10, "E", "0.0E", EntryState::Editing},
        {kStatistics, kEngineering, 10, "E", "E", EntryState::Editing},
        {kFinancial, kFixed, 10, "E", "0.0E", EntryState::Editing},
        {kAngle, kFixed, 10, "E", "0.0E", EntryState::Editing},
        {kTime, kFixed, 10, "E", "0.0E", EntryState::Editing},
        {kDecimal, kNormal, 10, "1E5E3", "1E53", EntryState::Editing},
        {kOctal, kNormal, 10, "89", "0", EntryState::Idle},
        {kOctal, kNormal, 10, "781", "71", EntryState::Editing},
        {kHexadecimal, kNormal, 10, "E", "E", EntryState::Editing},
        {kHexadecimal, kNormal, 10, "1EE.", "1EE", EntryState::Editing},
        {kBaseN, kNormal, 12, "ABC", "AB", EntryState::Editing},
        {kBinary, kNormal, 10, "0012", "1", EntryState::Editing},
        {kDecimal, kNormal, 10, "5~0", "-50", EntryState::Editing},
        {kDecimal, kNormal, 10, "0~7", "-7", EntryState::Editing},
        {kDecimal, kNormal, 10, "1E~", "1E-", EntryState::Editing},
        {kDecimal, kNormal, 10, "1E~~", "1E", EntryState::Editing},
        {kDecimal, kNormal, 10, "12~", "-12", EntryState::Editing},
        {kDecimal, kNormal, 10, "12~~", "12", EntryState::Editing},
        {kDecimal, kNormal, 10, "5~<", "-", EntryState::Editing},
        {kDecimal, kNormal, 10, "5~<<", "0", EntryState::Idle},
        {kDecimal, kNormal, 10, "0~<", "0", EntryState::Idle},
        {kDecimal, kNormal, 10, "123<", "12", EntryState::Editing},
        {kDecimal, kNormal, 10, "<", "0", EntryState::Idle},
        {kAngle, kNormal, 10, "12o 30' 15\" ", "12\xBA 30' 15\" ", EntryState::Editing},
        {kTime, kNormal, 10, "1h 2", "1h 2", EntryState::Editing},
    };
    for (const auto& c : cases) {
        // The rows share one entry line, and each has to start Idle at "0", free of the row
        // before.
        Refresh();
        SetEntryText("0");
        UseMode(c.mode, c.base);
        // The format has to stand before the keys: in decimal mode a first "E" becomes "0.0E" with
        // kNormal but stays "E" with kFixed, while financial, angle and time modes put "0.0" in
        // front with kFixed too.
        display->SetDecimalFormat(c.format, 10);
        Type(c.keys);
        EXPECT_EQ(Text(), c.text) << "mode " << c.mode << " keys " << c.keys;
        EXPECT_EQ(State(), c.state) << "mode " << c.mode << " keys " << c.keys;
    }
}

TEST_F(EntryLineTest, TypingStopsAtSixtyFourCharacters) {
    Type(std::string(65, '1'));
    EXPECT_EQ(Text(), std::string(64, '1'));
    Type(".");
    EXPECT_EQ(Text(), std::string(64, '1'));
    // The signs may still go on: one in front.
    ChangeEntrySign();
    EXPECT_EQ(Text(), "-" + std::string(64, '1'));
}

// Unlike the sign key, which toggles, this call sets the sign: asking for a minus on "1E-" leaves
// it and still returns true. Without a mark at the very end, it returns false and changes nothing.
TEST_F(EntryLineTest, ExponentSignOnlyRightAfterTheMark) {
    const struct {
        int32_t mode;
        const char* keys;  // typed first; nullptr: nothing typed (Idle)
        bool negative;
        bool taken;
        const char* text;
    } cases[] = {
        {kDecimal, "1E", true, true, "1E-"},     {kDecimal, "1E", false, true, "1E"},
        {kDecimal, "1E~", true, true, "1E-"},  // already negative
        {kDecimal, "1E~", false, true, "1E"},    {kDecimal, "E", true, true, "0.0E-"},
        {kDecimal, "1E3", true, false, "1E3"},  // a digit of the exponent came first
        {kDecimal, "12", true, false, "12"},     {kDecimal, "1E~3", false, false, "1E-3"},
        {kStatistics, "2E", true, true, "2E-"},  {kFinancial, "2E", true, true, "2E-"},
        {kAngle, "2E", true, true, "2E-"},       {kTime, "2E", true, true, "2E-"},
        {kHexadecimal, "1E", true, false, "1E"},  // E is a digit there
        {kBaseN, "1E", true, false, "1E"},       {kDecimal, nullptr, true, false, "0"},
    };
    for (const auto& c : cases) {
        Refresh();
        SetEntryText("0");
        // Base 16 makes E a digit in kBaseN, as it is in hexadecimal, so neither mode has an
        // exponent to sign.
        UseMode(c.mode, 16);
        if (c.keys) Type(c.keys);
        const std::string trace = std::to_string(c.mode) + " " + (c.keys ? c.keys : "(idle)");
        EXPECT_EQ(TypeExponentSign(c.negative), c.taken) << trace;
        EXPECT_EQ(Text(), c.text) << trace;
    }
}

TEST_F(EntryLineTest, ChangeSignWhenNotEditingReturnsZeroAndLeavesTheText) {
    SetEntryText("stale");
    EXPECT_EQ(ChangeEntrySign(), 0);
    EXPECT_EQ(Text(), "stale");
    Type("3");
    EXPECT_EQ(ChangeEntrySign(), 1);
}

TEST_F(EntryLineTest, UnitMarksInAngleMode) {
    UseMode(kAngle);
    // The caller keeps the step: 0 asks for degrees, 1 for minutes, 2 for seconds. Each call
    // returns the next one, and 2 goes back to 0.
    int step = 0;
    Type("12");
    step = AddUnitMark(kAngle, step);
    EXPECT_EQ(step, 1);
    Type("30");
    step = AddUnitMark(kAngle, step);
    EXPECT_EQ(step, 2);
    Type("15");
    step = AddUnitMark(kAngle, step);
    EXPECT_EQ(step, 0);
    EXPECT_EQ(Text(), "12\xBA 30' 15\" ");
}

// The step advances whether or not a mark was put down. In time mode "5h 3" at step 0 already has
// its h and stays as it is; at step 1 it becomes "5h 3' ". A step past 2, such as 7, marks nothing
// and returns 0.
TEST_F(EntryLineTest, UnitMarkRules) {
    const struct {
        int32_t mode;
        const char* text;  // nullptr: Idle with stale "0"
        int step;
        std::string expected;
        int next;
    } cases[] = {
        {kAngle, "0", 0, "0", 1},      // nothing on a lone zero, but the step advances
        {kAngle, nullptr, 0, "0", 1},  // nothing when idle
        {kAngle, "5'", 0, "5'", 1},    // already marked
        {kTime, "5", 0, "5h ", 1},       {kTime, "5h 3", 0, "5h 3", 1},
        {kDecimal, "5", 0, "5", 1},  // no mark in other modes
        {kTime, "5h 3", 1, "5h 3' ", 2}, {kAngle, "0", 1, "0", 2},
        {kAngle, nullptr, 1, "0", 2},    {kTime, "5h 3' 2", 2, "5h 3' 2\" ", 0},
        {kDecimal, "5", 2, "5", 0},      {kAngle, "5", 7, "5", 0},
    };
    for (const auto& c : cases) {
        Refresh();
        SetEntryText("0");
        UseMode(c.mode);
        if (c.text) {
            // Typing a digit first brings the line to Editing; the text set afterwards replaces
            // that digit but not the state.
            Type("1");
            SetEntryText(c.text);
        }
        EXPECT_EQ(AddUnitMark(c.mode, c.step), c.next) << c.mode << " " << c.step;
        EXPECT_EQ(Text(), c.expected) << c.mode << " " << c.step;
    }
}

// The third step differs from the first two, which do nothing when Idle: it drops the old "12" and
// opens an entry with just the mark.
TEST_F(EntryLineTest, SecondsMarkOnAStaleTextStartsANewEntry) {
    UseMode(kAngle);
    SetEntryText("12");
    ASSERT_EQ(State(), EntryState::Idle);
    EXPECT_EQ(AddUnitMark(kAngle, 2), 0);
    EXPECT_EQ(Text(), "\" ");
    EXPECT_EQ(State(), EntryState::Editing);
}

TEST_F(EntryLineTest, CommitGoesIntoTheSelectedCellsOnly) {
    SetArray(3, 3);
    // The numbers are first column, first row, last column, last row, counted from 0: column 2 of
    // row 1 is cell 1 * 3 + 2 = 5. The array comes first, since a new shape drops the selection.
    display->Select({2, 1, 2, 1});
    Type("5");
    CommitEntry();
    EXPECT_EQ(State(), EntryState::Idle);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(cells[i], i == 5 ? 5.0 : i + 1.0) << i;

    display->OnCommand(kDisplaySelectAll, 0);
    Type("8");
    CommitEntry();
    for (double v : cells) EXPECT_EQ(v, 8);
}

TEST_F(EntryLineTest, CommitClipsASelectionPastTheEdge) {
    SetArray(3, 3);
    // Only columns 1 and 2 of row 2 lie inside, cells 7 and 8. The 4 expected at index 3 is that
    // cell's own starting value.
    display->Select({1, 2, 9, 9});
    Type("4");
    CommitEntry();
    const double expected[9] = {1, 2, 3, 4, 5, 6, 7, 4, 4};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(cells[i], expected[i]) << i;
}

TEST_F(EntryLineTest, CommitParsesInTheDisplaysModeAndBase) {
    const double& value = SetValue(0);
    const struct {
        int32_t mode;
        int32_t base;
        const char* keys;
        double expected;
    } cases[] = {
        {kDecimal, 10, "12.5", 12.5}, {kHexadecimal, 10, "FF", 255}, {kBinary, 10, "101", 5},
        {kOctal, 10, "17", 15},       {kBaseN, 12, "B", 11},
    };
    // No reset is needed between rows, because each commit leaves the line Idle and the next key
    // starts a new text.
    for (const auto& c : cases) {
        UseMode(c.mode, c.base);
        Type(c.keys);
        CommitEntry();
        EXPECT_EQ(value, c.expected) << c.keys;
    }
}

TEST_F(EntryLineTest, CommitOnlyWhileEditingAndWithoutDataStoresNothing) {
    const double& value = SetValue(3);
    CommitEntry();
    EXPECT_EQ(value, 3);
    // Takes the data away from the readout but passes the same shape; the commit must still end
    // the editing.
    engine.GetReadout().ShowLevel(nullptr, engine.Stack().Dimensions());
    Type("9");
    CommitEntry();
    EXPECT_EQ(State(), EntryState::Idle);
}

TEST_F(EntryLineTest, ClearEntryCommitsZero) {
    const double& value = SetValue(3);
    ClearEntry();
    EXPECT_EQ(value, 0);
    EXPECT_EQ(State(), EntryState::Idle);
    EXPECT_EQ(Text(), "0");
}

TEST_F(EntryLineTest, MessageStateLastsUntilRefresh) {
    // Static because the entry line hands back the very pointer it was given, which the comparison
    // below checks by address.
    static const char kText[] = "Underflow Error";
    ShowMessage(kText);
    EXPECT_EQ(State(), EntryState::Error);
    EXPECT_EQ(engine.Entry().Message(), kText);
    Refresh();
    EXPECT_EQ(State(), EntryState::Idle);
    EXPECT_EQ(engine.Entry().Message(), nullptr);
}

}  // namespace
}  // namespace nbx::testing
