// The keyboard: (key, modifiers, typed text) -> command rows taken from accelerator table 2.
#include "keys/accelerators.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/commands.h"
#include "resources/menu.h"

namespace nbx {
namespace {

struct KeyCase {
    const char* name;
    unsigned virtualKey;
    unsigned character;
    bool shift, control, alt;
    int command;
};

// Every context a key can be translated in.
constexpr KeyContext kContexts[] = {{CtrlCKey::kHyperbolicCosine, false, false},
                                    {CtrlCKey::kHyperbolicCosine, true, false},
                                    {CtrlCKey::kCopy, false, false},
                                    {CtrlCKey::kCopy, true, false},
                                    {CtrlCKey::kHyperbolicCosine, false, true},
                                    {CtrlCKey::kHyperbolicCosine, true, true},
                                    {CtrlCKey::kCopy, false, true},
                                    {CtrlCKey::kCopy, true, true}};

// A context in which the entry applies.
KeyContext ContextFor(const Accelerator& a) {
    for (const KeyContext& c : kContexts)
        if (a.AppliesIn(c)) return c;
    return {};
}

KeyStroke StrokeOf(const KeyCase& k) {
    KeyStroke s;
    s.virtualKey = k.virtualKey;
    s.character = k.character;
    s.shift = k.shift;
    s.control = k.control;
    s.alt = k.alt;
    return s;
}

// What a US keyboard sends for each press: the key, its modifiers and the character it types
// (0 where none, as for Ctrl and Alt letter chords).
const KeyCase kKeyCases[] = {
    // Every modifier combination of S is a different command.
    {"S", 'S', 's', false, false, false, kCmdSine},
    {"Alt+S", 'S', 's', false, false, true, kCmdArcSine},
    {"Ctrl+S", 'S', 0x13, false, true, false, kCmdHypSine},
    {"Ctrl+Alt+S", 'S', 0, false, true, true, kCmdArcHypSine},
    {"Shift+S", 'S', 'S', true, false, false, DigitCommand('S' - 'G')},
    {"Ctrl+Shift+S", 'S', 0x13, true, true, false, kCmdPopulationStdDev},
    {"Shift+Alt+S", 'S', 'S', true, false, true, kCmdModeStatistics},
    {"Ctrl+Shift+Alt+S", 'S', 0, true, true, true, kCmdSampleStdDev},
    // Ctrl+C is the hyperbolic cosine; copying is Ctrl+Shift+C.
    {"C", 'C', 'c', false, false, false, kCmdCosine},
    {"Ctrl+C", 'C', 0x03, false, true, false, kCmdHypCosine},
    {"Ctrl+Shift+C", 'C', 0x03, true, true, false, kCmdCopy},
    {"Ctrl+Shift+V", 'V', 0x16, true, true, false, kCmdPaste},
    // The desktop's own copy and paste keys do the same.
    {"Ctrl+Insert", kVkInsert, 0, false, true, false, kCmdCopy},
    {"Shift+Insert", kVkInsert, 0, true, false, false, kCmdPaste},
    {"Insert", kVkInsert, 0, false, false, false, 0},
    {"Ctrl+Shift+Insert", kVkInsert, 0, true, true, false, 0},
    {"Shift+Alt+C", 'C', 'C', true, false, true, kCmdCombinations},
    {"Shift+C", 'C', 'C', true, false, false, kCmdHexC},
    {"Alt+C", 'C', 'c', false, false, true, kCmdArcCosine},
    {"Ctrl+Alt+C", 'C', 0, false, true, true, kCmdArcHypCosine},
    // Letters.
    {"T", 'T', 't', false, false, false, kCmdTangent},
    {"Ctrl+Shift+Alt+T", 'T', 0, true, true, true, kCmdTranspose},
    {"Shift+Alt+T", 'T', 'T', true, false, true, kCmdModeTime},
    {"D", 'D', 'd', false, false, false, kCmdDegreesHours},
    {"H", 'H', 'h', false, false, false, kCmdDegreesHours},
    // Alt+H is the command bar's Help menu, not a key of the table.
    {"Alt+H", 'H', 'h', false, false, true, 0},
    {"Shift+H", 'H', 'H', true, false, false, DigitCommand('H' - 'G')},
    {"Shift+Alt+H", 'H', 'H', true, false, true, kCmdModeHexadecimal},
    {"E", 'E', 'e', false, false, false, kCmdExponent},
    {"Shift+E", 'E', 'E', true, false, false, kCmdHexE},
    {"Ctrl+Shift+E", 'E', 0x05, true, true, false, kCmdSumX},
    {"Q", 'Q', 'q', false, false, false, kCmdSquare},
    {"Alt+Q", 'Q', 'q', false, false, true, kCmdSquareRoot},
    {"Ctrl+Shift+Q", 'Q', 0x11, true, true, false, kCmdSumX2},
    {"P", 'P', 'p', false, false, false, kCmdMemoryAdd},
    {"Alt+P", 'P', 'p', false, false, true, kCmdMemoryNAdd},
    {"Ctrl+P", 'P', 0x10, false, true, false, kCmdPi},
    {"Shift+Alt+P", 'P', 'P', true, false, true, kCmdPermutations},
    {"M", 'M', 'm', false, false, false, kCmdMemoryRecall},
    {"Alt+M", 'M', 'm', false, false, true, kCmdMemoryNRecall},
    {"Ctrl+M", 'M', 0x0D, false, true, false, kCmdMean},
    {"Ctrl+Shift+M", 'M', 0x0D, true, true, false, kCmdMortgagePayment},
    {"Shift+Alt+M", 'M', 'M', true, false, true, kCmdOptions},
    {"I", 'I', 'i', false, false, false, kCmdMemoryInput},
    {"Alt+I", 'I', 'i', false, false, true, kCmdMemoryNInput},
    {"Ctrl+Shift+I", 'I', 0x09, true, true, false, kCmdInvestmentValue},
    {"K", 'K', 'k', false, false, false, kCmdConstants},
    {"Alt+K", 'K', 'k', false, false, true, kCmdConstants},
    {"U", 'U', 'u', false, false, false, kCmdUnits},
    {"Alt+U", 'U', 'u', false, false, true, kCmdUnits},
    {"R", 'R', 'r', false, false, false, kCmdRandom},
    {"Alt+R", 'R', 'r', false, false, true, kCmdRates},
    {"L", 'L', 'l', false, false, false, kCmdNaturalLog},
    {"Alt+L", 'L', 'l', false, false, true, kCmdExp},
    {"Ctrl+Shift+L", 'L', 0x0C, true, true, false, kCmdStraightLine},
    {"O", 'O', 'o', false, false, false, kCmdLog10},
    {"Alt+O", 'O', 'o', false, false, true, kCmdPow10},
    {"Shift+Alt+O", 'O', 'O', true, false, true, kCmdModeOctal},
    {"Ctrl+N", 'N', 0x0E, false, true, false, kCmdDataCount},
    {"Ctrl+Shift+N", 'N', 0x0E, true, true, false, kCmdNetPresentValue},
    {"Shift+Alt+N", 'N', 'N', true, false, true, kCmdModeBaseN},
    {"Ctrl+D", 'D', 0x04, false, true, false, kCmdEnterData},
    {"Ctrl+Shift+Alt+D", 'D', 0, true, true, true, kCmdDeterminant},
    {"Shift+Alt+D", 'D', 'D', true, false, true, kCmdModeDecimal},
    {"Ctrl+Shift+F", 'F', 0x06, true, true, false, kCmdCashFlow},
    {"Shift+F", 'F', 'F', true, false, false, kCmdHexF},
    {"Shift+Alt+F", 'F', 'F', true, false, true, kCmdModeFinancial},
    {"Shift+A", 'A', 'A', true, false, false, kCmdHexA},
    {"Ctrl+Shift+A", 'A', 0x01, true, true, false, kCmdAnnuityValue},
    {"Shift+Alt+A", 'A', 'A', true, false, true, kCmdModeAngle},
    {"Shift+Alt+B", 'B', 'B', true, false, true, kCmdModeBinary},
    {"Ctrl+Shift+B", 'B', 0x02, true, true, false, kCmdDoubleDecliningBalance},
    {"Ctrl+Shift+Y", 'Y', 0x19, true, true, false, kCmdSumOfYearsDigits},
    {"Ctrl+Shift+T", 'T', 0x14, true, true, false, kCmdTerm},
    {"Alt+X", 'X', 'x', false, false, true, kCmdVectorProduct},
    {"Shift+Z", 'Z', 'Z', true, false, false, kCmdDigitZ},
    {"Shift+G", 'G', 'G', true, false, false, kCmdDigitG},
    // Digits: 1 ... 9 are keys, 0 is its character, Shift+6 is the power.
    {"1", '1', '1', false, false, false, kCmdDigit1},
    {"9", '9', '9', false, false, false, kCmdDigit9},
    {"0", '0', '0', false, false, false, kCmdDigit0},
    {"Shift+6", '6', '^', true, false, false, kCmdPower},
    {"Shift+1 types !", '1', '!', true, false, false, kCmdFactorial},
    {"Shift+0 types )", '0', ')', true, false, false, kCmdRightParen},
    {"Shift+9 types (", '9', '(', true, false, false, kCmdLeftParen},
    {"Shift+5 types %", '5', '%', true, false, false, kCmdPercent},
    {"Shift+8 types *", '8', '*', true, false, false, kCmdMultiply},
    {"Shift+7 types &", '7', '&', true, false, false, kCmdAnd},
    // The numeric pad.
    {"Num 0", kVkNumpad0, '0', false, false, false, kCmdDigit0},
    {"Num 7", kVkNumpad0 + 7, '7', false, false, false, kCmdDigit7},
    {"Num *", kVkMultiply, '*', false, false, false, kCmdMultiply},
    {"Num +", kVkAdd, '+', false, false, false, kCmdPlus},
    {"Num -", kVkSubtract, '-', false, false, false, kCmdMinus},
    {"Num .", kVkDecimal, '.', false, false, false, kCmdDecimalPoint},
    {"Num /", kVkDivide, '/', false, false, false, kCmdDivide},
    {"Alt+Num -", kVkSubtract, '-', false, false, true, kCmdChangeSign},
    {"Alt+Num .", kVkDecimal, '.', false, false, true, kCmdScalarProduct},
    {"Alt+Num *", kVkMultiply, '*', false, false, true, kCmdMatrixProduct},
    // Characters, whatever key typed them.
    {"=", 0xBB, '=', false, false, false, kCmdEquals},
    {"+ (Shift+=)", 0xBB, '+', true, false, false, kCmdPlus},
    {"-", 0xBD, '-', false, false, false, kCmdMinus},
    {"_ (Shift+-)", 0xBD, '_', true, false, false, kCmdReciprocal},
    {". ", 0xBE, '.', false, false, false, kCmdDecimalPoint},
    {"> (Shift+.)", 0xBE, '>', true, false, false, kCmdMaximum},
    {"< (Shift+,)", 0xBC, '<', true, false, false, kCmdMinimum},
    {"/", 0xBF, '/', false, false, false, kCmdDivide},
    {"|", 0xDC, '|', true, false, false, kCmdOr},
    {"~", 0xC0, '~', true, false, false, kCmdNegate},
    // Alt+character entries.
    {"Alt+~", 0xC0, '~', true, false, true, kCmdXnor},
    {"Alt+|", 0xDC, '|', true, false, true, kCmdXor},
    {"Alt+-", 0xBD, '-', false, false, true, kCmdChangeSign},
    {"Alt+^", '6', '^', true, false, true, kCmdRoot},
    {"Alt+!", '1', '!', true, false, true, kCmdNot},
    {"Alt+.", 0xBE, '.', false, false, true, kCmdScalarProduct},
    {"Alt+*", '8', '*', true, false, true, kCmdMatrixProduct},
    {"Alt+_", 0xBD, '_', true, false, true, kCmdInvert},
    {"Alt+=", 0xBB, '=', false, false, true, kCmdSolve},
    // Named keys.
    {"F1", kVkF1, 0, false, false, false, kCmdHelp},
    {"Backspace", kVkBack, 0x08, false, false, false, kCmdBackspace},
    {"Shift+Backspace", kVkBack, 0x08, true, false, false, kCmdClearEntry},
    {"Delete", kVkDelete, 0, false, false, false, kCmdClearEntry},
    {"Shift+Delete", kVkDelete, 0, true, false, false, kCmdAllClear},
    {"Ctrl+Shift+Delete", kVkDelete, 0, true, true, false, kCmdStatisticsClear},
    {"Enter", kVkReturn, 0x0D, false, false, false, kCmdEquals},
    {"Caps Lock", kVkCapital, 0, false, false, false, kCmdShift},
    // Undo and redo, beside the financial operator on Ctrl+Shift+Y.
    {"Ctrl+Z", 'Z', 0x1A, false, true, false, kCmdUndo},
    {"Ctrl+Shift+Z", 'Z', 0x1A, true, true, false, kCmdRedo},
    {"Ctrl+Y", 'Y', 0x19, false, true, false, kCmdRedo},
    {"Ctrl+Shift+Y", 'Y', 0x19, true, true, false, kCmdSumOfYearsDigits},
    {"Ctrl+Alt+Z", 'Z', 0, false, true, true, 0},
    // Swallowed: ids without an operation.
    {"Esc", kVkEscape, 0x1B, false, false, false, kCmdEscape},
    {"Ctrl+Shift+R", 'R', 0x12, true, true, false, kCmdUnbound261},
    {"Ctrl+Enter", kVkReturn, 0x0A, false, true, false, kCmdUnbound274},
    {"Ctrl+Shift+X", 'X', 0x18, true, true, false, kCmdUnbound303},
    // Not in the table: the key goes on to the window.
    {"Ctrl+Q", 'Q', 0x11, false, true, false, 0},
    {"Shift+F1", kVkF1, 0, true, false, false, 0},
    {"Alt+Enter", kVkReturn, 0, false, false, true, 0},
    {"Ctrl+Alt+Delete", kVkDelete, 0, false, true, true, 0},
    {"Shift+Caps Lock", kVkCapital, 0, true, false, false, 0},
    {"Alt+0 (a plain character entry)", '0', '0', false, false, true, 0},
    {"Alt+%", '5', '%', true, false, true, 0},
    {"Alt+Shift+1 is the Alt entry", '1', '!', true, false, true, kCmdNot},
    {"Ctrl+1 types nothing", '1', 0, false, true, false, 0},
    {"Shift+Alt+Z", 'Z', 'Z', true, false, true, 0},
    {"a letter with no entry", 'W', 'w', false, false, false, 0},
};

TEST(TranslateKey, MapsEachKeyWithItsExactModifiers) {
    for (const KeyCase& k : kKeyCases) {
        EXPECT_EQ(TranslateKey(StrokeOf(k)), k.command) << k.name;
    }
}

TEST(TranslateKey, CharacterEntriesIgnoreTheKeyThatTypedThem) {
    // A layout whose key for '%' is not Shift+5 still gets the percentage.
    KeyStroke s;
    s.virtualKey = 0xDE;
    s.character = '%';
    EXPECT_EQ(TranslateKey(s), kCmdPercent);
    s.control = true;
    s.shift = true;
    EXPECT_EQ(TranslateKey(s), kCmdPercent);
    // A character alone, with no key code, is still matched.
    KeyStroke c;
    c.character = '(';
    EXPECT_EQ(TranslateKey(c), kCmdLeftParen);
}

TEST(AcceleratorTable, HasAllEntriesOnceEach) {
    const auto table = AcceleratorTable();
    // The resource's 160 entries less Alt+H, the two Insert keys, Ctrl+V, Ctrl+C for copy,
    // Ctrl+Shift+Alt+C for the hyperbolic cosine, Ctrl+H for the tape, Ctrl+L for the
    // expression line, the fourteen keys that move among an array's cells, the comma for the
    // point in a comma locale, and Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y for undo and redo.
    ASSERT_EQ(table.size(), 184u);
    // In every context, every key and modifier state gives one command.
    for (const KeyContext& context : kContexts) {
        std::set<std::tuple<int, int, int>> seen;
        for (const Accelerator& a : table) {
            if (!a.AppliesIn(context)) continue;
            EXPECT_TRUE(seen.insert({a.kind, a.modifiers, a.key}).second)
                << "duplicate entry for key " << a.key << " modifiers " << int{a.modifiers};
        }
    }
    int characterEntries = 0;
    for (const Accelerator& a : table) {
        // The engine's commands, its undo and redo, and the shell's tape, expression line and
        // cell moves.
        if (a.command != kCmdHistoryTape && a.command != kCmdExpressionLine &&
            a.command != kCmdUndo && a.command != kCmdRedo &&
            !(a.command >= kCmdCellLeft && a.command <= kCmdExtendRowEnd)) {
            EXPECT_GE(a.command, kCmdFirst);
            EXPECT_LE(a.command, kCmdLast);
        }
        if (a.kind == Accelerator::Character) {
            ++characterEntries;
            EXPECT_EQ(a.modifiers & ~unsigned{kAccAlt}, 0u) << "character " << a.key;
        }
    }
    EXPECT_EQ(characterEntries, 27);
}

TEST(AcceleratorTable, EveryEntryTranslatesToItsOwnCommand) {
    // No entry is shadowed by an earlier one: pressing exactly what an entry names gives its
    // command.
    for (const Accelerator& a : AcceleratorTable()) {
        KeyStroke s;
        if (a.kind == Accelerator::VirtualKey) {
            s.virtualKey = a.key;
            s.shift = a.modifiers & kAccShift;
            s.control = a.modifiers & kAccControl;
        } else {
            s.character = a.key;
        }
        s.alt = a.modifiers & kAccAlt;
        EXPECT_EQ(TranslateKey(s, ContextFor(a)), a.command) << "key " << a.key;
    }
}

TEST(TranslateKey, CtrlCIsTheHyperbolicCosineUnlessChosenToCopy) {
    KeyStroke ctrlC;
    ctrlC.virtualKey = 'C';
    ctrlC.character = 0x03;
    ctrlC.control = true;
    KeyStroke ctrlShiftAltC = ctrlC;
    ctrlShiftAltC.character = 0;
    ctrlShiftAltC.shift = ctrlShiftAltC.alt = true;
    KeyStroke ctrlV{'V', 0x16, false, true, false};
    KeyStroke ctrlH{'H', 0x08, false, true, false};
    const struct {
        CtrlCKey ctrlC;
        KeyStroke key;
        int command;
    } cases[] = {
        {CtrlCKey::kHyperbolicCosine, ctrlC, kCmdHypCosine},
        {CtrlCKey::kCopy, ctrlC, kCmdCopy},
        {CtrlCKey::kHyperbolicCosine, ctrlShiftAltC, kCmdHypCosine},
        {CtrlCKey::kCopy, ctrlShiftAltC, kCmdHypCosine},
        {CtrlCKey::kHyperbolicCosine, ctrlV, kCmdPaste},
        {CtrlCKey::kCopy, ctrlV, kCmdPaste},
        {CtrlCKey::kHyperbolicCosine, ctrlH, kCmdHistoryTape},
        {CtrlCKey::kCopy, ctrlH, kCmdHistoryTape},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TranslateKey(c.key, {c.ctrlC, false}), c.command)
            << c.key.virtualKey << (c.ctrlC == CtrlCKey::kCopy ? " copying" : "");
    }
    // The tips name the key that gives the command with the chosen meaning.
    EXPECT_EQ(ShortcutText(kCmdHypCosine, {CtrlCKey::kHyperbolicCosine, false}), "Ctrl+C");
    EXPECT_EQ(ShortcutText(kCmdHypCosine, {CtrlCKey::kCopy, false}), "Ctrl+Shift+Alt+C");
    // Copy is named by Ctrl+C once Ctrl+C copies, else by the key that copies then.
    EXPECT_EQ(ShortcutText(kCmdCopy, {CtrlCKey::kCopy, false}), "Ctrl+C");
    EXPECT_EQ(ShortcutText(kCmdCopy, {CtrlCKey::kHyperbolicCosine, false}), "Ctrl+Shift+C");
}

// In an array the arrows, Home, End and Tab move among the cells (with Shift, extending the
// selection); with a single value they are left to the window, as they always were.
TEST(TranslateKey, CellKeysOnlyInAnArray) {
    const struct {
        unsigned key;
        bool shift;
        int command;
    } cases[] = {
        {kVkLeft, false, kCmdCellLeft},      {kVkRight, false, kCmdCellRight},
        {kVkUp, false, kCmdCellUp},          {kVkDown, false, kCmdCellDown},
        {kVkHome, false, kCmdCellRowStart},  {kVkEnd, false, kCmdCellRowEnd},
        {kVkTab, false, kCmdCellNext},       {kVkTab, true, kCmdCellPrevious},
        {kVkLeft, true, kCmdExtendLeft},     {kVkRight, true, kCmdExtendRight},
        {kVkUp, true, kCmdExtendUp},         {kVkDown, true, kCmdExtendDown},
        {kVkHome, true, kCmdExtendRowStart}, {kVkEnd, true, kCmdExtendRowEnd},
    };
    for (const auto& c : cases) {
        KeyStroke s;
        s.virtualKey = c.key;
        s.shift = c.shift;
        if (c.key == kVkTab && !c.shift) s.character = '\t';
        EXPECT_EQ(TranslateKey(s, {CtrlCKey::kHyperbolicCosine, true}), c.command) << c.key;
        EXPECT_EQ(TranslateKey(s, {CtrlCKey::kCopy, true}), c.command) << c.key;
        EXPECT_EQ(TranslateKey(s, {}), 0) << c.key;
        // Ctrl with them is no cell key.
        s.control = true;
        EXPECT_EQ(TranslateKey(s, {CtrlCKey::kHyperbolicCosine, true}), 0) << c.key;
    }
    EXPECT_EQ(ShortcutText(kCmdHistoryTape), "Ctrl+H");
}

// Where the locale writes 1,5 the comma types the decimal point, whatever key typed it; elsewhere
// it types nothing, as before. The numeric pad's separator key is the point everywhere.
TEST(TranslateKey, TheCommaIsThePointOnlyWhereTheLocaleSaysSo) {
    const KeyContext comma{CtrlCKey::kHyperbolicCosine, false, true};
    const KeyContext classic{};
    const struct {
        KeyStroke key;
        int inComma;
        int inClassic;
    } cases[] = {
        // The main-row comma (its key code and the character), the character alone.
        {{0xBC, ',', false, false, false}, kCmdDecimalPoint, 0},
        {{0, ',', false, false, false}, kCmdDecimalPoint, 0},
        // With Alt the comma is no key of the table.
        {{0xBC, ',', false, false, true}, 0, 0},
        // The numeric pad's separator key, and the point.
        {{kVkDecimal, ',', false, false, false}, kCmdDecimalPoint, kCmdDecimalPoint},
        {{0xBE, '.', false, false, false}, kCmdDecimalPoint, kCmdDecimalPoint},
        {{kVkDecimal, '.', false, false, true}, kCmdScalarProduct, kCmdScalarProduct},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TranslateKey(c.key, comma), c.inComma)
            << c.key.virtualKey << " " << c.key.character;
        EXPECT_EQ(TranslateKey(c.key, classic), c.inClassic)
            << c.key.virtualKey << " " << c.key.character;
    }
    EXPECT_EQ(ShortcutText(kCmdDecimalPoint, comma), ".");
}

// Tooltips and menus name a command's key from the table: the first key that gives it, written
// as the keyboard names it.
TEST(ShortcutText, NamesTheFirstKeyOfEachCommand) {
    const struct {
        int command;
        const char* text;
    } cases[] = {
        {kCmdSine, "S"},
        {kCmdHypCosine, "Ctrl+C"},
        {kCmdCopy, "Ctrl+Shift+C"},
        {kCmdPaste, "Ctrl+Shift+V"},
        {kCmdSampleStdDev, "Ctrl+Shift+Alt+S"},
        {kCmdPercent, "%"},
        {kCmdXnor, "Alt+~"},
        {kCmdEquals, "="},
        {kCmdDigit7, "7"},
        {kCmdDigit0, "0"},
        {kCmdHelp, "F1"},
        {kCmdBackspace, "Backspace"},
        {kCmdClearEntry, "Delete"},
        {kCmdShift, "Caps Lock"},
        {kCmdStatisticsClear, "Ctrl+Shift+Delete"},
        {kCmdHexA, "Shift+A"},
        {kCmdPower, "Shift+6"},
        {kCmdReciprocal, "_"},
        {kCmdOr, "|"},
        {kCmdUndo, "Ctrl+Z"},
        {kCmdRedo, "Ctrl+Shift+Z"},
        // No key: no text.
        {kCmdIndex, ""},
        {kCmdStopwatchStart, ""},
        {kCmdBlank, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortcutText(c.command), c.text) << c.command;
}

TEST(ShortcutText, EveryNameTranslatesBackToItsCommand) {
    // Pressing the key a tooltip names does what the key with the tooltip does.
    for (const Accelerator& a : AcceleratorTable()) {
        if (a.kind != Accelerator::VirtualKey) continue;
        const std::string name = KeyName(a);
        KeyStroke s;
        s.virtualKey = a.key;
        s.control = name.find("Ctrl+") != std::string::npos;
        s.shift = name.find("Shift+") != std::string::npos;
        s.alt = name.find("Alt+") != std::string::npos;
        EXPECT_EQ(TranslateKey(s, ContextFor(a)), a.command) << name;
    }
    EXPECT_EQ(KeyName({Accelerator::VirtualKey, kAccControl, kVkInsert, kCmdCopy}), "Ctrl+Insert");
    EXPECT_EQ(KeyName({Accelerator::VirtualKey, 0, kVkNumpad0 + 7, kCmdDigit7}), "Num 7");
    EXPECT_EQ(KeyName({Accelerator::VirtualKey, kAccAlt, kVkSubtract, kCmdChangeSign}),
              "Alt+Num -");
    EXPECT_EQ(KeyName({Accelerator::Character, kAccAlt, '|', kCmdXor}), "Alt+|");
}

}  // namespace
}  // namespace nbx
