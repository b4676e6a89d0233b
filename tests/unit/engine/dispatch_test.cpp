// ExecuteCommand on a whole headless calculator: the table, the error gate and the keypad
// bookkeeping after every handled command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/value_stack.h"
#include "keypad/keypad_window.h"
#include "keys/accelerators.h"
#include "numtext/number_format.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

// The fixture supplies calc, platform, app and mainWindow. Tests reach commands two ways: straight
// through ExecuteCommand (Key and Commands), or through Press, which starts from a keystroke and
// so covers the key translation as well.
class Dispatch : public testing::CalculatorFixture {
protected:
    // The cast is unchecked: it holds only while the calculator's function keys really are a
    // FunctionKeypad.
    FunctionKeypad& Function() { return static_cast<FunctionKeypad&>(calc->FunctionKeys()); }
    // The label of the function-keypad key that shows command, or "(none)".
    std::string LabelOf(int command) {
        // The search goes by command, not by position, because a key's command changes with the
        // keypad's state: the "sinh" label is found under kCmdHypSine only while hyperbolic is on.
        // The first match wins.
        for (const KeyDef& k : Function().Keys()) {
            if (k.command == command) return k.label;
        }
        return "(none)";
    }
    // Translates the keystroke and runs the command it gives. The result is false both when the
    // stroke has no command and when the calculator does not handle the command.
    bool Press(unsigned virtualKey, unsigned character, bool shift, bool control, bool alt) {
        KeyStroke s;
        s.virtualKey = virtualKey;
        s.character = character;
        s.shift = shift;
        s.control = control;
        s.alt = alt;
        const int command = TranslateKey(s);
        // TranslateKey gives 0 for a stroke without a command; the test for it comes first, so
        // ExecuteCommand is not called with 0.
        return command != 0 && calc->ExecuteCommand(command, 0);
    }
    // Enters the error state the only way the calculator has: a statistic without data.
    void EnterErrorState() {
        // The statistics are emptied first, or Mean would find data left by an earlier step and
        // give a number instead of an error. A failed ASSERT here leaves this helper only; the
        // calling test goes on.
        Key(kCmdStatisticsClear);
        Key(kCmdMean);
        ASSERT_EQ(calc->GetEngine().Entry().State(), EntryState::Error);
        ASSERT_EQ(Shown(), "No Data");
        // Tests count beeps from zero after this call, so a beep made on the way into the error
        // state must not be included.
        platform.beeps.clear();
    }
};

// One key sequence with the value it must leave on top of the stack. A negative depth means the
// stack depth is not checked for that case.
struct SequenceCase {
    const char* name;
    int32_t precedence;
    std::vector<int> commands;
    double top;
    int depth;
};

constexpr int k2 = kCmdDigit2, k3 = kCmdDigit3, k4 = kCmdDigit4, k5 = kCmdDigit5;

// Operator keys are written as plain characters because their command ids are the character codes.
// The same keys 2+3x4= give 2+12=14 in algebraic mode but (2+3)x4=20 as entered. In RPN '=' acts
// as Enter, so x makes 3x4=12 and + adds the waiting 2. Xnor of 0 and 0 sets every bit, which
// reads as -1.
const SequenceCase kSequences[] = {
    {"2+3x4= algebraic", kAlgebraic, {k2, '+', k3, '*', k4, '='}, 14, 0},
    {"2+3x4= as entered", kAsEntered, {k2, '+', k3, '*', k4, '='}, 20, 0},
    {"rpn 2 Enter 3 Enter 4 x +", kRpn, {k2, '=', k3, '=', k4, '*', '+'}, 14, -1},
    {"2x(3+4)=", kAlgebraic, {k2, '*', kCmdLeftParen, k3, '+', k4, kCmdRightParen, '='}, 14, 0},
    {"200x15%", kAlgebraic, {k2, kCmdDigit0, kCmdDigit0, '*', kCmdDigit1, k5, '%'}, 30, 0},
    {"change sign of a typed number", kAlgebraic, {k5, kCmdChangeSign, '='}, -5, 0},
    {"change sign of a result", kAlgebraic, {k2, '+', k3, '=', kCmdChangeSign}, -5, 0},
    {"exponent key", kAlgebraic, {k2, kCmdExponent, k3, '='}, 2000, 0},
    {"backspace", kAlgebraic, {k2, k3, kCmdBackspace, '='}, 2, 0},
    {"clear entry keeps the operator", kAlgebraic, {k2, '+', k3, kCmdClearEntry, k4, '='}, 6, 0},
    {"square root", kAlgebraic, {kCmdDigit9, kCmdSquareRoot}, 3, 0},
    {"xnor of 0 and 0", kAlgebraic, {kCmdDigit0, kCmdXnor, kCmdDigit0, '='}, -1, 0},
    {"power", kAlgebraic, {k2, kCmdPower, k3, '='}, 8, 0},
    {"factorial", kAlgebraic, {k4, kCmdFactorial}, 24, 0},
    {"pi ignores the value", kAlgebraic, {k4, kCmdPi}, 3.141592653589793, 0},
    {"decimal point", kAlgebraic, {k2, '.', k5, '+', kCmdDigit1, '='}, 3.5, 0},
    {"all clear", kAlgebraic, {k2, '+', k3, kCmdAllClear}, 0, 0},
};

TEST_F(Dispatch, KeySequencesGiveTheirResults) {
    for (const SequenceCase& c : kSequences) {
        // All cases run on one calculator, so each starts by dropping the operands and pending
        // operators of the one before.
        Key(kCmdAllClear);
        calc->GetEngine().SetPrecedence(static_cast<PrecedenceMode>(c.precedence));
        for (int command : c.commands) {
            EXPECT_TRUE(calc->ExecuteCommand(command, 0)) << c.name << ": command " << command;
        }
        EXPECT_DOUBLE_EQ(Top(), c.top) << c.name;
        if (c.depth >= 0) {
            EXPECT_EQ(calc->GetEngine().Stack().Depth(), c.depth) << c.name;
        }
    }
}

TEST_F(Dispatch, ShiftIsOneShot) {
    // A second press of shift takes it back. Both keypads must follow, since each keeps a shift
    // state of its own.
    Key(kCmdShift);
    EXPECT_EQ(calc->MainKeys().ShiftState(), 1);
    EXPECT_EQ(calc->FunctionKeys().ShiftState(), 1);
    Key(kCmdShift);
    EXPECT_EQ(calc->MainKeys().ShiftState(), 0);
    EXPECT_EQ(calc->FunctionKeys().ShiftState(), 0);

    // The digit uses up the shift and is still typed as a plain 7.
    Key(kCmdShift);
    Key(kCmdDigit7);
    EXPECT_EQ(calc->MainKeys().ShiftState(), 0);
    EXPECT_EQ(calc->FunctionKeys().ShiftState(), 0);
    EXPECT_EQ(Shown(), "7");
}

TEST_F(Dispatch, HyperbolicIsOneShot) {
    Key(kCmdHyperbolic);
    EXPECT_EQ(Function().Hyperbolic(), 1);
    EXPECT_EQ(LabelOf(kCmdHypSine), "sinh");
    Key(kCmdHyperbolic);
    EXPECT_EQ(Function().Hyperbolic(), 0);

    // Any other handled key ends hyperbolic mode too. The key then carries kCmdSine again, so the
    // label is looked up under that command.
    Key(kCmdHyperbolic);
    Key(kCmdDigit1);
    EXPECT_EQ(Function().Hyperbolic(), 0);
    EXPECT_EQ(LabelOf(kCmdSine), "sin");
}

TEST_F(Dispatch, ParenthesisKeysShowTheOpenLevels) {
    calc->GetEngine().SetPrecedence(kAlgebraic);
    // The label carries the number of open levels, and both parenthesis keys must agree on it.
    Commands({k2, '*', kCmdLeftParen});
    EXPECT_EQ(LabelOf(kCmdLeftParen), "(1");
    EXPECT_EQ(LabelOf(kCmdRightParen), "1)");
    // The sum inside the group waits on a level of its own.
    Commands({k3, '+'});
    EXPECT_EQ(LabelOf(kCmdLeftParen), "(2");
    EXPECT_EQ(LabelOf(kCmdRightParen), "2)");
    // One right parenthesis finishes the sum and the group together, so the count falls from 2
    // straight to none and the bare labels return.
    Commands({k4, kCmdRightParen});
    EXPECT_EQ(LabelOf(kCmdLeftParen), "(");
    EXPECT_EQ(LabelOf(kCmdRightParen), ")");
    Commands({'+', kCmdLeftParen});
    EXPECT_EQ(LabelOf(kCmdLeftParen), "(1");
    // All Clear drops the open group without a right parenthesis, and the labels must be redrawn
    // for that as well.
    Key(kCmdAllClear);
    EXPECT_EQ(LabelOf(kCmdLeftParen), "(");
    EXPECT_EQ(LabelOf(kCmdRightParen), ")");
}

TEST_F(Dispatch, TheKeyboardsMinusAfterTheExponentMarkIsItsSign) {
    const struct {
        unsigned virtualKey;
        unsigned character;
    } minusKeys[] = {{0xBD, '-'}, {kVkSubtract, '-'}};
    // Both minus keys must give the same result. The trace names the one that failed.
    for (const auto& k : minusKeys) {
        SCOPED_TRACE(k.virtualKey);
        Key(kCmdAllClear);
        Commands({kCmdDigit1, kCmdExponent});
        ASSERT_TRUE(Press(k.virtualKey, k.character, false, false, false));
        EXPECT_EQ(Shown(), "1E-");
        // 1E-3 x 1000 = 1 shows that the minus went into the exponent. Depth 0 shows that it left
        // no subtraction pending.
        Commands({k3, '*'});
        Commands({kCmdDigit1, kCmdDigit0, kCmdDigit0, kCmdDigit0, '='});
        EXPECT_DOUBLE_EQ(Top(), 1);
        EXPECT_EQ(calc->GetEngine().Stack().Depth(), 0);
    }
    // Num + after the mark takes the sign away again.
    Commands({k2, kCmdExponent, '-'});
    // The text stood at "2E-" before this key; the plus removes the sign and is not taken as an
    // addition, which would have finished the number.
    ASSERT_TRUE(Press(kVkAdd, '+', false, false, false));
    EXPECT_EQ(Shown(), "2E");
}

TEST_F(Dispatch, ControlCIsHyperbolicCosineAndControlShiftCCopies) {
    Key(kCmdDigit0);
    // Control+C and Control+Shift+C arrive with the same virtual key and the same control
    // character, 0x03, so only the shift flag can tell them apart. The empty clipboard after the
    // first press shows that it did not copy.
    ASSERT_TRUE(Press('C', 0x03, false, true, false));
    EXPECT_DOUBLE_EQ(Top(), 1.0);  // cosh 0
    EXPECT_FALSE(platform.clipboard.has_value());
    ASSERT_TRUE(Press('C', 0x03, true, true, false));
    ASSERT_TRUE(platform.clipboard.has_value());
    EXPECT_EQ(*platform.clipboard, Shown());
}

TEST_F(Dispatch, KeyPressesInTheMainWindowReachTheCommands) {
    KeyStroke five;
    five.virtualKey = '5';
    five.character = '5';
    // Unlike Press, this sends the stroke through the platform to the main window, so the window's
    // own key handling is covered. Q squares the 5 just typed.
    EXPECT_TRUE(platform.PressKey(five));
    KeyStroke square;
    square.virtualKey = 'Q';
    square.character = 'q';
    EXPECT_TRUE(platform.PressKey(square));
    EXPECT_DOUBLE_EQ(Top(), 25);
}

TEST_F(Dispatch, PasteGoesToTheEntryLine) {
    platform.clipboard = "42";
    // The pasted text is only in the entry line at this point; '=' then commits it as the value on
    // top.
    ASSERT_TRUE(Press('V', 0x16, true, true, false));
    Key('=');
    EXPECT_DOUBLE_EQ(Top(), 42);
}

TEST_F(Dispatch, APasteThatIsNoNumberChangesNothingAndBeepsWithErrorBeepOn) {
    for (const int32_t beep : {1, 0}) {
        SCOPED_TRACE(beep);
        calc->GetEngine().SetErrorBeep(beep);
        Key(kCmdAllClear);
        Commands({k2, '+', k3});
        // The platform keeps its beeps from one pass to the next, so they are cleared before
        // counting.
        platform.beeps.clear();
        // Neither a number nor an expression ("2+3" is one, and computed).
        for (const char* clip : {"2+", "abc", " 1,2 "}) {
            platform.clipboard = clip;
            Key(kCmdPaste);
            // The menu's Paste goes to the display itself; it is refused the same way.
            calc->Display().OnCommand(kCmdPaste, 0);
        }
        // Three clips, each pasted by two routes, make six beeps. With the error beep off the
        // refusals are silent.
        EXPECT_EQ(platform.beeps.size(), beep ? 6u : 0u);
        EXPECT_EQ(Shown(), "3");
        // The result 2+3=5 proves that the refused pastes left both the typed 3 and the pending
        // addition alone.
        Key('=');
        EXPECT_DOUBLE_EQ(Top(), 5);
    }
}

TEST_F(Dispatch, APastedNumberCountsAsTyped) {
    // In RPN a pasted operand is entered by the operator key exactly as a typed one.
    calc->GetEngine().SetPrecedence(kRpn);
    // Set up as 5 Enter, then a paste. The surrounding spaces and the thousands comma are dropped,
    // whereas " 1,2 " is refused in the test above. The + then enters 1000 by itself and adds it
    // to the 5.
    Key(kCmdAllClear);
    Commands({k5, '='});
    platform.clipboard = " 1,000 ";
    Key(kCmdPaste);
    EXPECT_EQ(Shown(), "1000");
    Key('+');
    EXPECT_DOUBLE_EQ(Top(), 1005);
    // Typing goes on from the pasted text.
    calc->GetEngine().SetPrecedence(kAlgebraic);
    Key(kCmdAllClear);
    platform.clipboard = "12";
    Key(kCmdPaste);
    // The 3 is appended to the pasted "12" and does not start a new number, hence 123.
    Commands({k3, '='});
    EXPECT_DOUBLE_EQ(Top(), 123);
}

TEST_F(Dispatch, TheUnitKeyOffersTheDegreesMarkForEveryNewNumber) {
    // The unit key's label names the mark it will type next: degrees first, then minutes. Each new
    // number must bring it back to degrees, however the last number ended.
    calc->GetEngine().SetNumberMode(kAngle, 10);
    const std::string degrees = "\xBA";
    Commands({k5, kCmdDegreesHours});
    EXPECT_EQ(LabelOf(kCmdDegreesHours), "'");
    Key('+');  // the number is finished
    EXPECT_EQ(LabelOf(kCmdDegreesHours), degrees);
    Commands({kCmdDigit1, kCmdDegreesHours});
    EXPECT_EQ(Shown(), "1" + degrees + " ");
    Key('=');
    EXPECT_EQ(Shown(), "6" + degrees + " 0' 0.\"");
    // A pasted number is a new one too.
    Commands({k2, kCmdDegreesHours});
    platform.clipboard = "3";
    calc->Display().OnCommand(kCmdPaste, 0);
    EXPECT_EQ(LabelOf(kCmdDegreesHours), degrees);
    Key(kCmdDegreesHours);
    EXPECT_EQ(Shown(), "3" + degrees + " ");
    // Minutes first stay possible: the key pressed before the number is typed.
    Key(kCmdAllClear);
    // Pressed before any digit, the key types nothing and moves its offer on to minutes, so the
    // second press puts the minutes mark after 30.
    Commands({kCmdDegreesHours, k3, kCmdDigit0, kCmdDegreesHours});
    EXPECT_EQ(Shown(), "30' ");
}

TEST_F(Dispatch, EveryModifierOfSIsItsOwnCommand) {
    struct {
        bool shift, control, alt;
        unsigned character;
        double expected;
    } const cases[] = {
        {false, false, false, 's', 0.0},  // sine of 0
        {false, true, false, 0x13, 0.0},  // sinh 0
        {false, false, true, 's', 0.0},   // asin 0
        {false, true, true, 0, 0.0},      // asinh 0
        {true, true, false, 0x13, 0.0},   // population deviation of one point 0
    };
    for (const auto& c : cases) {
        // Clearing the statistics as well keeps the data at exactly one point, 0. Points left by
        // earlier cases would otherwise enter the deviation.
        Key(kCmdAllClear);
        Key(kCmdStatisticsClear);
        Key(kCmdDigit0);
        Key(kCmdEnterData);
        EXPECT_TRUE(Press('S', c.character, c.shift, c.control, c.alt));
        EXPECT_DOUBLE_EQ(Top(), c.expected);
    }
    // Shift+S types the base-N digit S; Shift+Alt+S switches to Statistics.
    Key(kCmdAllClear);
    calc->GetEngine().SetNumberMode(kBaseN, 36);
    ASSERT_TRUE(Press('S', 'S', true, false, false));
    EXPECT_EQ(Shown(), "S");
    ASSERT_TRUE(Press('S', 'S', true, false, true));
    EXPECT_EQ(calc->GetEngine().NumberMode(), kStatistics);
    // Letters continue the digits from A=10, so S is 10+18=28.
    EXPECT_DOUBLE_EQ(Top(), 28);  // the typed S was committed in base 36
}

TEST_F(Dispatch, ModeCommandsCommitAndSwitch) {
    const struct {
        int command;
        int32_t mode;
    } modes[] = {
        {kCmdModeBinary, kBinary},
        {kCmdModeOctal, kOctal},
        {kCmdModeDecimal, kDecimal},
        {kCmdModeHexadecimal, kHexadecimal},
        {kCmdModeBaseN, kBaseN},
        {kCmdModeFinancial, kFinancial},
        {kCmdModeStatistics, kStatistics},
        {kCmdModeAngle, kAngle},
        {kCmdModeTime, kTime},
    };
    for (const auto& m : modes) {
        // The 11 must be typed in decimal and committed before the mode changes. Read in the new
        // mode instead, it would become 3 in binary, 9 in octal or 17 in hexadecimal.
        Key(kCmdModeDecimal);
        Commands({kCmdDigit1, kCmdDigit1});
        Key(m.command);
        EXPECT_EQ(calc->GetEngine().NumberMode(), m.mode) << m.command;
        EXPECT_EQ(calc->GetEngine().GetReadout().NumberMode(), m.mode) << m.command;
        EXPECT_EQ(calc->GetEngine().Entry().State(), EntryState::Idle) << m.command;
        EXPECT_DOUBLE_EQ(Top(), 11) << m.command;
    }
}

// The base chosen for base-N mode outlives a visit to decimal; the mode command on its own must
// bring back 7, not a default.
TEST_F(Dispatch, BaseNKeepsItsBase) {
    calc->GetEngine().SetNumberMode(kBaseN, 7);
    Key(kCmdModeDecimal);
    Key(kCmdModeBaseN);
    EXPECT_EQ(calc->GetEngine().NumberMode(), kBaseN);
    EXPECT_EQ(calc->GetEngine().Base(), 7);
}

TEST_F(Dispatch, LetterKeysTypeDigitsOfTheBase) {
    Key(kCmdModeHexadecimal);
    Commands({kCmdHexA, kCmdHexB, kCmdHexE, kCmdHexF});
    EXPECT_EQ(Shown(), "ABEF");
    Key('=');
    EXPECT_DOUBLE_EQ(Top(), 0xABEF);
    Key(kCmdAllClear);
    // DigitCommand counts from G, so 0 is G, worth 16, which is past the highest hexadecimal
    // digit, 15. The refused key must not even start an entry. In base 36 the same command types
    // G, and 19 types Z, worth 35.
    Key(DigitCommand('G' - 'G'));  // not a hexadecimal digit
    EXPECT_EQ(calc->GetEngine().Entry().State(), EntryState::Idle);
    calc->GetEngine().SetNumberMode(kBaseN, 36);
    Commands({DigitCommand('Z' - 'G'), DigitCommand('G' - 'G')});
    EXPECT_EQ(Shown(), "ZG");
}

TEST_F(Dispatch, BlankAndUnknownIdsAreNotHandled) {
    // This leaves a pending addition, a number being typed and an active shift, so any side effect
    // of an unhandled id would show in one of the three.
    Commands({k2, '+', k3});
    Key(kCmdShift);
    const std::string shown = Shown();
    // A braced list needs a single element type, so the command constants are converted to int to
    // stand beside the plain numbers.
    for (int id : {0, int{kCmdBlank}, int{kCmdEscape}, int{kCmdUnbound261}, int{kCmdUnbound274},
                   int{kCmdUnbound303}, 3, 311, 341, 352, 1000, 0xF060}) {
        EXPECT_FALSE(calc->ExecuteCommand(id, 0)) << id;
    }
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 1);
    EXPECT_EQ(calc->MainKeys().ShiftState(), 1);  // no bookkeeping either
}

TEST_F(Dispatch, ErrorGateBeepsFiveTimesThenAsksForAllClear) {
    EnterErrorState();
    for (int i = 0; i < 5; ++i) {
        // A refused key still returns true: the gate has dealt with it, though the digit is not
        // typed.
        EXPECT_TRUE(calc->ExecuteCommand(kCmdDigit1, 0));
        EXPECT_EQ(calc->GetEngine().Entry().State(), EntryState::Error);
    }
    EXPECT_EQ(platform.beeps.size(), 5u);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(Shown(), "No Data");

    // The sixth refusal beeps like the others, then shows the box and does the All Clear itself.
    // The plus is not carried out, so the stack ends empty with a value of 0.
    EXPECT_TRUE(calc->ExecuteCommand(kCmdPlus, 0));
    EXPECT_EQ(platform.beeps.size(), 6u);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "Need to do an All Clear because of Error condition");
    EXPECT_EQ(platform.boxes[0].caption, "Warning");
    EXPECT_EQ(platform.boxes[0].style, kMbOk);
    EXPECT_EQ(calc->GetEngine().Entry().State(), EntryState::Idle);
    EXPECT_EQ(calc->GetEngine().RefusedKeys(), 0);
    EXPECT_DOUBLE_EQ(Top(), 0);
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 0);
}

TEST_F(Dispatch, ErrorGateWithoutBeepAndWithEarlyAllClear) {
    calc->GetEngine().SetErrorBeep(0);
    EnterErrorState();
    // Refusals are counted even when they make no sound.
    Commands({kCmdDigit1, kCmdDigit2, kCmdDigit3});
    EXPECT_TRUE(platform.beeps.empty());
    EXPECT_EQ(calc->GetEngine().RefusedKeys(), 3);
    Key(kCmdAllClear);  // never refused
    EXPECT_EQ(calc->GetEngine().Entry().State(), EntryState::Idle);
    EXPECT_EQ(calc->GetEngine().RefusedKeys(), 0);

    // The count starts again: five more refusals before the box.
    EnterErrorState();
    for (int i = 0; i < 5; ++i) Key(kCmdDigit1);
    EXPECT_TRUE(platform.boxes.empty());
    // Had the earlier three refusals still counted, the box would have come at the third key of
    // this round, not the sixth.
    Key(kCmdDigit1);
    EXPECT_EQ(platform.boxes.size(), 1u);
}

TEST_F(Dispatch, ErrorGateLetsHelpAndSystemCommandsThrough) {
    EnterErrorState();
    calc->ExecuteCommand(kCmdHelp, 0);
    EXPECT_EQ(calc->GetEngine().RefusedKeys(), 0);
    EXPECT_TRUE(platform.beeps.empty());
    // Ids outside the calculator's range are reported as not handled and are not counted, even in
    // the error state.
    EXPECT_FALSE(calc->ExecuteCommand(0xF060, 0));  // the window system's own Close
    EXPECT_FALSE(calc->ExecuteCommand(352, 0));
    EXPECT_EQ(calc->GetEngine().RefusedKeys(), 0);
    // A blank key inside the range is refused like any other id.
    EXPECT_TRUE(calc->ExecuteCommand(kCmdBlank, 0));
    // The gate acts before the command is looked up. That is why a blank key returns true here but
    // false in normal operation.
    EXPECT_EQ(calc->GetEngine().RefusedKeys(), 1);
}

// The window's commands run before the engine's table, and as keys: shift ends after them, and
// in the error state they are refused as the engine's keys are (Help aside).
TEST_F(Dispatch, WindowCommandsPassTheGateAndEndTheOneShotKeys) {
    Key(kCmdShift);
    ASSERT_EQ(calc->GetEngine().Shift(), 1);
    EXPECT_TRUE(calc->ExecuteCommand(kCmdAbout, 0));
    EXPECT_EQ(calc->GetEngine().Shift(), 0);
    EXPECT_EQ(calc->MainKeys().ShiftState(), 0);

    EnterErrorState();
    // Five ids are as many as fit here: a sixth refusal would bring up the box and set the count
    // back to 0.
    for (int id : {kCmdAbout, kCmdOptions, kCmdUnits, kCmdConstants, kCmdSaveProperties}) {
        EXPECT_TRUE(calc->ExecuteCommand(id, 0)) << id;
    }
    EXPECT_EQ(calc->GetEngine().RefusedKeys(), 5);
    EXPECT_EQ(platform.beeps.size(), 5u);
    EXPECT_FALSE(calc->DialogOpen());
}

TEST_F(Dispatch, RandomNumbersFollowTheClassicSequence) {
    // The order matters, as the draws are the start of one sequence; a random key pressed earlier
    // in the test would shift them all. The factor is 1/32767, so 41 gives about 0.00125 and 18467
    // about 0.564.
    for (int draw : {41, 18467, 6334, 26500}) {
        Key(kCmdRandom);
        EXPECT_DOUBLE_EQ(Top(), draw * 3.051850947599719e-05);
    }
}

TEST_F(Dispatch, DialogCommandsWithoutTheirDialogChangeNothing) {
    // The 5 is stored in memory and stays on top, so a command that changed either one would be
    // noticed at the end.
    Commands({k5, kCmdMemoryInput});
    const double memory = calc->GetEngine().Memory(0);
    for (int id : {kCmdMemoryNInput, kCmdMemoryNRecall, kCmdMemoryNAdd, kCmdRates, kCmdAscii,
                   kCmdAbout, kCmdUnits, kCmdConstants}) {
        // The commands count as handled although no dialog opens.
        EXPECT_TRUE(calc->ExecuteCommand(id, 0)) << id;
        EXPECT_FALSE(calc->DialogOpen()) << id;
    }
    EXPECT_DOUBLE_EQ(calc->GetEngine().Memory(0), memory);
    EXPECT_DOUBLE_EQ(Top(), 5);
}

TEST_F(Dispatch, CloseEndsTheProgramThroughTheWindow) {
    EXPECT_TRUE(calc->ExecuteCommand(kCmdClose, 0));
    // Closing is finished by the posted messages, after ExecuteCommand has returned; only then is
    // the calculator gone.
    platform.ProcessPosted();
    EXPECT_EQ(app->TheCalculator(), nullptr);
    mainWindow = nullptr;  // already gone
    // The calculator was destroyed with its window, so this pointer would dangle from here on.
    calc = nullptr;
}

}  // namespace
}  // namespace nbx
