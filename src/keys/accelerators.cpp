// Accelerator table 2 as data, and the translation of one key press against it.
#include "keys/accelerators.h"

#include <array>

#include "engine/commands.h"

namespace nbx {
namespace {

// clang-format off
constexpr std::array<Accelerator, kAcceleratorCount> kTable{{
    {Accelerator::VirtualKey, 0, kVkF1, kCmdHelp},
    {Accelerator::VirtualKey, 0, kVkBack, kCmdBackspace},
    {Accelerator::Character, kAccAlt, '~', kCmdXnor},
    {Accelerator::VirtualKey, 0, 'T', kCmdTangent},
    {Accelerator::VirtualKey, 0, 'C', kCmdCosine},
    {Accelerator::VirtualKey, 0, 'S', kCmdSine},
    {Accelerator::VirtualKey, 0, 'D', kCmdDegreesHours},
    {Accelerator::VirtualKey, 0, 'H', kCmdDegreesHours},
    {Accelerator::VirtualKey, kAccShift, '6', kCmdPower},
    {Accelerator::VirtualKey, 0, 'L', kCmdNaturalLog},
    {Accelerator::VirtualKey, 0, 'O', kCmdLog10},
    {Accelerator::VirtualKey, 0, 'Q', kCmdSquare},
    {Accelerator::VirtualKey, kAccAlt, 'Q', kCmdSquareRoot},
    {Accelerator::Character, 0, '_', kCmdReciprocal},
    {Accelerator::VirtualKey, kAccControl | kAccShift, 'N', kCmdNetPresentValue},
    {Accelerator::VirtualKey, kAccControl | kAccShift, 'M', kCmdMortgagePayment},
    {Accelerator::VirtualKey, kAccControl | kAccShift, 'I', kCmdInvestmentValue},
    {Accelerator::VirtualKey, kAccControl | kAccShift, 'Y', kCmdSumOfYearsDigits},
    {Accelerator::VirtualKey, kAccControl | kAccShift, 'L', kCmdStraightLine},
    {Accelerator::VirtualKey, kAccControl | kAccShift, 'B', kCmdDoubleDecliningBalance},
    {Accelerator::VirtualKey, kAccControl | kAccShift, 'T', kCmdTerm},
    {Accelerator::VirtualKey, kAccControl | kAccShift, 'A', kCmdAnnuityValue},
    {Accelerator::VirtualKey, kAccControl | kAccShift, 'F', kCmdCashFlow},
    {Accelerator::VirtualKey, kAccControl, 'N', kCmdDataCount},
    {Accelerator::Character, 0, '%', kCmdPercent},
    {Accelerator::VirtualKey, kAccControl | kAccShift, 'C', kCmdCopy},
    {Accelerator::VirtualKey, kAccControl | kAccShift, 'V', kCmdPaste},
    {Accelerator::Character, 0, '*', kCmdMultiply},
    {Accelerator::VirtualKey, 0, kVkMultiply, kCmdMultiply},
    {Accelerator::Character, 0, '+', kCmdPlus},
    {Accelerator::VirtualKey, 0, kVkAdd, kCmdPlus},
    {Accelerator::Character, 0, '-', kCmdMinus},
    {Accelerator::VirtualKey, 0, kVkSubtract, kCmdMinus},
    {Accelerator::Character, 0, '.', kCmdDecimalPoint},
    {Accelerator::VirtualKey, 0, kVkDecimal, kCmdDecimalPoint},
    {Accelerator::Character, 0, '/', kCmdDivide},
    {Accelerator::VirtualKey, 0, kVkDivide, kCmdDivide},
    {Accelerator::Character, 0, '0', kCmdDigit0},
    {Accelerator::VirtualKey, 0, '1', kCmdDigit1},
    {Accelerator::VirtualKey, 0, '2', kCmdDigit2},
    {Accelerator::VirtualKey, 0, '3', kCmdDigit3},
    {Accelerator::VirtualKey, 0, '4', kCmdDigit4},
    {Accelerator::VirtualKey, 0, '5', kCmdDigit5},
    {Accelerator::VirtualKey, 0, '6', kCmdDigit6},
    {Accelerator::VirtualKey, 0, '7', kCmdDigit7},
    {Accelerator::VirtualKey, 0, '8', kCmdDigit8},
    {Accelerator::VirtualKey, 0, '9', kCmdDigit9},
    {Accelerator::VirtualKey, 0, kVkNumpad0, kCmdDigit0},
    {Accelerator::VirtualKey, 0, kVkNumpad0 + 1, kCmdDigit1},
    {Accelerator::VirtualKey, 0, kVkNumpad0 + 2, kCmdDigit2},
    {Accelerator::VirtualKey, 0, kVkNumpad0 + 3, kCmdDigit3},
    {Accelerator::VirtualKey, 0, kVkNumpad0 + 4, kCmdDigit4},
    {Accelerator::VirtualKey, 0, kVkNumpad0 + 5, kCmdDigit5},
    {Accelerator::VirtualKey, 0, kVkNumpad0 + 6, kCmdDigit6},
    {Accelerator::VirtualKey, 0, kVkNumpad0 + 7, kCmdDigit7},
    {Accelerator::VirtualKey, 0, kVkNumpad0 + 8, kCmdDigit8},
    {Accelerator::VirtualKey, 0, kVkNumpad0 + 9, kCmdDigit9},
    {Accelerator::Character, 0, '=', kCmdEquals},
    {Accelerator::VirtualKey, 0, kVkReturn, kCmdEquals},
    {Accelerator::VirtualKey, 0, kVkDelete, kCmdClearEntry},
    {Accelerator::VirtualKey, kAccShift, kVkBack, kCmdClearEntry},
    {Accelerator::Character, 0, '|', kCmdOr},
    {Accelerator::Character, 0, '&', kCmdAnd},
    {Accelerator::Character, kAccAlt, '|', kCmdXor},
    {Accelerator::Character, kAccAlt, '-', kCmdChangeSign},
    {Accelerator::VirtualKey, kAccAlt, kVkSubtract, kCmdChangeSign},
    {Accelerator::Character, kAccAlt, '^', kCmdRoot},
    {Accelerator::VirtualKey, kAccShift | kAccAlt, 'C', kCmdCombinations},
    {Accelerator::VirtualKey, 0, 'P', kCmdMemoryAdd},
    {Accelerator::VirtualKey, 0, 'E', kCmdExponent},
    {Accelerator::VirtualKey, kAccShift, 'E', kCmdHexE},
    {Accelerator::VirtualKey, kAccShift, kVkDelete, kCmdAllClear},
    {Accelerator::VirtualKey, 0, kVkCapital, kCmdShift},
    {Accelerator::VirtualKey, 0, 'R', kCmdRandom},
    {Accelerator::VirtualKey, kAccShift | kAccAlt, 'M', kCmdOptions},
    {Accelerator::VirtualKey, 0, 'K', kCmdConstants},
    {Accelerator::VirtualKey, kAccAlt, 'K', kCmdConstants},
    {Accelerator::VirtualKey, kAccShift | kAccAlt, 'P', kCmdPermutations},
    {Accelerator::Character, kAccAlt, '!', kCmdNot},
    {Accelerator::VirtualKey, kAccControl, 'D', kCmdEnterData},
    {Accelerator::VirtualKey, 0, 'M', kCmdMemoryRecall},
    {Accelerator::VirtualKey, kAccAlt, 'I', kCmdMemoryNInput},
    {Accelerator::VirtualKey, 0, 'I', kCmdMemoryInput},
    {Accelerator::Character, 0, ')', kCmdRightParen},
    {Accelerator::Character, 0, '(', kCmdLeftParen},
    {Accelerator::VirtualKey, kAccAlt, 'M', kCmdMemoryNRecall},
    {Accelerator::VirtualKey, kAccAlt, 'P', kCmdMemoryNAdd},
    {Accelerator::VirtualKey, kAccControl, 'S', kCmdHypSine},
    {Accelerator::VirtualKey, kAccControl, 'C', kCmdHypCosine, KeyCondition::kCtrlCHyperbolic},
    {Accelerator::VirtualKey, kAccControl, 'T', kCmdHypTangent},
    {Accelerator::VirtualKey, kAccAlt, 'S', kCmdArcSine},
    {Accelerator::VirtualKey, kAccAlt, 'C', kCmdArcCosine},
    {Accelerator::VirtualKey, kAccAlt, 'T', kCmdArcTangent},
    {Accelerator::VirtualKey, kAccControl | kAccAlt, 'S', kCmdArcHypSine},
    {Accelerator::VirtualKey, kAccControl | kAccAlt, 'C', kCmdArcHypCosine},
    {Accelerator::VirtualKey, kAccControl | kAccAlt, 'T', kCmdArcHypTangent},
    {Accelerator::VirtualKey, kAccControl | kAccShift, kVkDelete, kCmdStatisticsClear},
    {Accelerator::VirtualKey, kAccShift, 'A', kCmdHexA},
    {Accelerator::VirtualKey, kAccShift, 'B', kCmdHexB},
    {Accelerator::VirtualKey, kAccShift, 'C', kCmdHexC},
    {Accelerator::VirtualKey, kAccShift, 'D', kCmdHexD},
    {Accelerator::VirtualKey, kAccShift, 'F', kCmdHexF},
    {Accelerator::VirtualKey, kAccAlt, 'L', kCmdExp},
    {Accelerator::VirtualKey, kAccAlt, 'O', kCmdPow10},
    {Accelerator::VirtualKey, kAccControl, 'P', kCmdPi},
    {Accelerator::VirtualKey, kAccControl, 'M', kCmdMean},
    {Accelerator::VirtualKey, kAccControl | kAccShift, 'S', kCmdPopulationStdDev},
    {Accelerator::VirtualKey, kAccControl | kAccShift | kAccAlt, 'S', kCmdSampleStdDev},
    {Accelerator::VirtualKey, kAccControl | kAccShift, 'E', kCmdSumX},
    {Accelerator::VirtualKey, kAccControl | kAccShift, 'Q', kCmdSumX2},
    {Accelerator::Character, 0, '>', kCmdMaximum},
    {Accelerator::Character, 0, '<', kCmdMinimum},
    {Accelerator::Character, 0, '!', kCmdFactorial},
    {Accelerator::VirtualKey, kAccAlt, 'R', kCmdRates},
    {Accelerator::Character, 0, '~', kCmdNegate},
    {Accelerator::VirtualKey, 0, 'U', kCmdUnits},
    {Accelerator::VirtualKey, kAccAlt, 'U', kCmdUnits},
    {Accelerator::Character, kAccAlt, '.', kCmdScalarProduct},
    {Accelerator::VirtualKey, kAccAlt, kVkDecimal, kCmdScalarProduct},
    {Accelerator::VirtualKey, kAccAlt, 'X', kCmdVectorProduct},
    {Accelerator::VirtualKey, kAccControl | kAccShift | kAccAlt, 'T', kCmdTranspose},
    {Accelerator::Character, kAccAlt, '*', kCmdMatrixProduct},
    {Accelerator::VirtualKey, kAccAlt, kVkMultiply, kCmdMatrixProduct},
    {Accelerator::VirtualKey, kAccControl | kAccShift | kAccAlt, 'D', kCmdDeterminant},
    {Accelerator::Character, kAccAlt, '_', kCmdInvert},
    {Accelerator::Character, kAccAlt, '=', kCmdSolve},
    {Accelerator::VirtualKey, kAccShift, 'G', kCmdDigitG},
    {Accelerator::VirtualKey, kAccShift, 'H', kCmdDigitG + 1},
    {Accelerator::VirtualKey, kAccShift, 'I', kCmdDigitG + 2},
    {Accelerator::VirtualKey, kAccShift, 'J', kCmdDigitG + 3},
    {Accelerator::VirtualKey, kAccShift, 'K', kCmdDigitG + 4},
    {Accelerator::VirtualKey, kAccShift, 'L', kCmdDigitG + 5},
    {Accelerator::VirtualKey, kAccShift, 'M', kCmdDigitG + 6},
    {Accelerator::VirtualKey, kAccShift, 'N', kCmdDigitG + 7},
    {Accelerator::VirtualKey, kAccShift, 'O', kCmdDigitG + 8},
    {Accelerator::VirtualKey, kAccShift, 'P', kCmdDigitG + 9},
    {Accelerator::VirtualKey, kAccShift, 'Q', kCmdDigitG + 10},
    {Accelerator::VirtualKey, kAccShift, 'R', kCmdDigitG + 11},
    {Accelerator::VirtualKey, kAccShift, 'S', kCmdDigitG + 12},
    {Accelerator::VirtualKey, kAccShift, 'T', kCmdDigitG + 13},
    {Accelerator::VirtualKey, kAccShift, 'U', kCmdDigitG + 14},
    {Accelerator::VirtualKey, kAccShift, 'V', kCmdDigitG + 15},
    {Accelerator::VirtualKey, kAccShift, 'W', kCmdDigitG + 16},
    {Accelerator::VirtualKey, kAccShift, 'X', kCmdDigitG + 17},
    {Accelerator::VirtualKey, kAccShift, 'Y', kCmdDigitG + 18},
    {Accelerator::VirtualKey, kAccShift, 'Z', kCmdDigitZ},
    {Accelerator::VirtualKey, kAccShift | kAccAlt, 'B', kCmdModeBinary},
    {Accelerator::VirtualKey, kAccShift | kAccAlt, 'O', kCmdModeOctal},
    {Accelerator::VirtualKey, kAccShift | kAccAlt, 'D', kCmdModeDecimal},
    {Accelerator::VirtualKey, kAccShift | kAccAlt, 'H', kCmdModeHexadecimal},
    {Accelerator::VirtualKey, kAccShift | kAccAlt, 'N', kCmdModeBaseN},
    {Accelerator::VirtualKey, kAccShift | kAccAlt, 'F', kCmdModeFinancial},
    {Accelerator::VirtualKey, kAccShift | kAccAlt, 'S', kCmdModeStatistics},
    {Accelerator::VirtualKey, kAccShift | kAccAlt, 'A', kCmdModeAngle},
    {Accelerator::VirtualKey, kAccShift | kAccAlt, 'T', kCmdModeTime},
    {Accelerator::VirtualKey, 0, kVkEscape, kCmdEscape},
    {Accelerator::VirtualKey, kAccControl | kAccShift, 'R', kCmdUnbound261},
    {Accelerator::VirtualKey, kAccControl, kVkReturn, kCmdUnbound274},
    {Accelerator::VirtualKey, kAccControl | kAccShift, 'X', kCmdUnbound303},
    {Accelerator::VirtualKey, kAccControl, kVkInsert, kCmdCopy},
    {Accelerator::VirtualKey, kAccShift, kVkInsert, kCmdPaste},
    {Accelerator::VirtualKey, kAccControl, 'V', kCmdPaste},
    {Accelerator::VirtualKey, kAccControl, 'C', kCmdCopy, KeyCondition::kCtrlCCopies},
    {Accelerator::VirtualKey, kAccControl | kAccShift | kAccAlt, 'C', kCmdHypCosine},
    {Accelerator::VirtualKey, kAccControl, 'H', kCmdHistoryTape},
    {Accelerator::VirtualKey, kAccControl, 'L', kCmdExpressionLine},
    {Accelerator::VirtualKey, 0, kVkLeft, kCmdCellLeft, KeyCondition::kInArray},
    {Accelerator::VirtualKey, 0, kVkRight, kCmdCellRight, KeyCondition::kInArray},
    {Accelerator::VirtualKey, 0, kVkUp, kCmdCellUp, KeyCondition::kInArray},
    {Accelerator::VirtualKey, 0, kVkDown, kCmdCellDown, KeyCondition::kInArray},
    {Accelerator::VirtualKey, 0, kVkHome, kCmdCellRowStart, KeyCondition::kInArray},
    {Accelerator::VirtualKey, 0, kVkEnd, kCmdCellRowEnd, KeyCondition::kInArray},
    {Accelerator::VirtualKey, 0, kVkTab, kCmdCellNext, KeyCondition::kInArray},
    {Accelerator::VirtualKey, kAccShift, kVkTab, kCmdCellPrevious, KeyCondition::kInArray},
    {Accelerator::VirtualKey, kAccShift, kVkLeft, kCmdExtendLeft, KeyCondition::kInArray},
    {Accelerator::VirtualKey, kAccShift, kVkRight, kCmdExtendRight, KeyCondition::kInArray},
    {Accelerator::VirtualKey, kAccShift, kVkUp, kCmdExtendUp, KeyCondition::kInArray},
    {Accelerator::VirtualKey, kAccShift, kVkDown, kCmdExtendDown, KeyCondition::kInArray},
    {Accelerator::VirtualKey, kAccShift, kVkHome, kCmdExtendRowStart, KeyCondition::kInArray},
    {Accelerator::VirtualKey, kAccShift, kVkEnd, kCmdExtendRowEnd, KeyCondition::kInArray},
    {Accelerator::Character, 0, ',', kCmdDecimalPoint, KeyCondition::kDecimalComma},
    {Accelerator::VirtualKey, kAccControl, 'Z', kCmdUndo},
    {Accelerator::VirtualKey, kAccControl | kAccShift, 'Z', kCmdRedo},
    {Accelerator::VirtualKey, kAccControl, 'Y', kCmdRedo},
}};
// clang-format on

// Every virtual key the table names has a name here; the static_assert below holds it to that.
constexpr const char* VirtualKeyName(unsigned key) {
    // Only keys whose text can't be derived from their code need a case; digits, letters and the
    // numeric pad's digits are left to IsNamedKey and KeyName. A table entry with any other
    // virtual key needs its case here. It is constexpr because EveryKeyHasAName calls it at
    // compile time.
    switch (key) {
        case kVkBack:
            return "Backspace";
        case kVkTab:
            return "Tab";
        case kVkLeft:
            return "Left";
        case kVkRight:
            return "Right";
        case kVkUp:
            return "Up";
        case kVkDown:
            return "Down";
        case kVkHome:
            return "Home";
        case kVkEnd:
            return "End";
        case kVkReturn:
            return "Enter";
        case kVkCapital:
            return "Caps Lock";
        case kVkEscape:
            return "Esc";
        case kVkInsert:
            return "Insert";
        case kVkDelete:
            return "Delete";
        case kVkMultiply:
            return "Num *";
        case kVkAdd:
            return "Num +";
        case kVkSubtract:
            return "Num -";
        case kVkDecimal:
            return "Num .";
        case kVkDivide:
            return "Num /";
        case kVkF1:
            return "F1";
        default:
            // Null means "no name of its own" and is no error: KeyName then prints the code as a
            // character, which is the path 'T' takes.
            return nullptr;
    }
}

// Accepts the keys KeyName can spell, by the same cases: the code as its own character, a pad
// digit by its distance from kVkNumpad0, or a name from VirtualKeyName. The two have to change
// together, or the check would pass a key that KeyName prints as a wrong character.
constexpr bool IsNamedKey(unsigned key) {
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
           (key >= kVkNumpad0 && key <= kVkNumpad0 + 9) || VirtualKeyName(key) != nullptr;
}

constexpr bool EveryKeyHasAName() {
    for (const Accelerator& a : kTable) {
        if (a.kind == Accelerator::VirtualKey && !IsNamedKey(a.key)) return false;
        // Printable ASCII without the space, which would leave nothing to see after the modifiers.
        // Both ends are in use: '!' is 0x21 and '~' is 0x7E. Within this range KeyName's cast to
        // char keeps the value.
        if (a.kind == Accelerator::Character && (a.key < 0x21 || a.key > 0x7E)) return false;
    }
    return true;
}
// An entry with an unnamed key stops the build here; otherwise KeyName's last branch would turn
// its code into some unrelated character.
static_assert(EveryKeyHasAName(), "a key of the table has no name for tooltips and menus");

// Whether, in some context a key can be translated in, both entries apply.
constexpr bool SomeContextHolds(const Accelerator& a, const Accelerator& b) {
    // Tries all eight combinations of the values listed here. If a condition comes to depend on a
    // new KeyContext field or a further CtrlCKey value, it has to be added to these loops, or
    // NoKeyTwice would not look at those contexts.
    for (const CtrlCKey ctrlC : {CtrlCKey::kHyperbolicCosine, CtrlCKey::kCopy}) {
        for (const bool inArray : {false, true}) {
            for (const bool decimalComma : {false, true}) {
                const KeyContext context{ctrlC, inArray, decimalComma};
                // Both have to apply in one and the same context. The two Ctrl+C entries,
                // kCmdHypCosine and kCmdCopy, share key and modifiers and pass NoKeyTwice because
                // no context here lets both through.
                if (a.AppliesIn(context) && b.AppliesIn(context)) return true;
            }
        }
    }
    return false;
}

// In every context, no two entries that apply name the same key and modifiers. The keys are
// compared first, so that the contexts are looked at only for the few entries that share one
// (compilers cap the steps of a constant evaluation).
constexpr bool NoKeyTwice() {
    for (size_t i = 0; i < kTable.size(); ++i) {
        for (size_t j = i + 1; j < kTable.size(); ++j) {
            const Accelerator& a = kTable[i];
            const Accelerator& b = kTable[j];
            // The kind counts as well, since a character code and a virtual-key code can be the
            // same number and still mean different keys. Other modifiers make another key: 'T'
            // stands in the table with all eight combinations of Shift, Ctrl and Alt, from
            // kCmdTangent with none to kCmdTranspose with all three.
            if (a.key == b.key && a.kind == b.kind && a.modifiers == b.modifiers &&
                SomeContextHolds(a, b)) {
                return false;
            }
        }
    }
    return true;
}
// TranslateKey relies on this: it takes the first entry that matches, and as no second one can
// match in the same walk, an entry's place in the table does not decide what a key does. The order
// still counts for ShortcutText.
static_assert(NoKeyTwice(), "a key of the table gives two commands");

// Builds the same kind of bit mask the table's entries carry, so that TranslateKey can compare the
// whole set at once. Ctrl+Shift gives kAccControl | kAccShift, which on 'T' matches kCmdTerm but
// not kCmdHypTangent, whose entry has kAccControl alone.
unsigned ModifiersOf(const KeyStroke& key) {
    unsigned modifiers = 0;
    if (key.shift) modifiers |= kAccShift;
    if (key.control) modifiers |= kAccControl;
    if (key.alt) modifiers |= kAccAlt;
    return modifiers;
}

}  // namespace

// The span is a view of kTable, which lives as long as the program, so nothing is copied and
// callers may keep it. Conditional entries are included: Ctrl+C is in it twice, and AppliesIn
// tells which one counts in a given context.
std::span<const Accelerator> AcceleratorTable() {
    return kTable;
}

// Puts the modifiers first, in the fixed order Ctrl, Shift, Alt: the entry for kCmdSampleStdDev
// gives "Ctrl+Shift+Alt+S". The entry's condition is not looked at here; ShortcutText picks one
// that applies before it calls this.
std::string KeyName(const Accelerator& entry) {
    std::string text;
    if (entry.modifiers & kAccControl) text += "Ctrl+";
    // A character entry's Shift is whatever typed the character; only the character counts.
    if (entry.kind == Accelerator::VirtualKey && (entry.modifiers & kAccShift)) text += "Shift+";
    if (entry.modifiers & kAccAlt) text += "Alt+";
    if (entry.kind == Accelerator::Character) {
        text += static_cast<char>(entry.key);
    } else if (entry.key >= kVkNumpad0 && entry.key <= kVkNumpad0 + 9) {
        text += "Num ";
        // The range test keeps the difference within 0 to 9, so the sum is a digit character:
        // kVkNumpad0 + 7 gives "Num 7", distinct from the plain "7" of the upper row.
        text += static_cast<char>('0' + (entry.key - kVkNumpad0));
    } else if (const char* name = VirtualKeyName(entry.key)) {
        text += name;
    } else {
        // The table's remaining keys are digits and capital letters, whose virtual-key code is the
        // character itself. EveryKeyHasAName holds only kTable to that, not an entry built
        // elsewhere.
        text += static_cast<char>(entry.key);
    }
    return text;
}

// Finds the key to show beside a command in up to two walks over the table. For kCmdCopy the
// second walk alone would stop at Ctrl+Shift+C, which stands earlier in the table; the first walk
// lets Ctrl+C win whenever its kCtrlCCopies entry applies.
std::string ShortcutText(int command, const KeyContext& context) {
    // The Ctrl+C choice's key comes first: Ctrl+C is the key a user who chose it looks for.
    for (const Accelerator& a : kTable) {
        const bool ctrlCChoice =
            a.when == KeyCondition::kCtrlCCopies || a.when == KeyCondition::kCtrlCHyperbolic;
        if (a.command == command && ctrlCChoice && a.AppliesIn(context)) return KeyName(a);
    }
    for (const Accelerator& a : kTable) {
        // Table order is the preference among several keys: kCmdEquals shows "=" rather than
        // "Enter", and kCmdRedo "Ctrl+Shift+Z" rather than "Ctrl+Y". Moving an entry can therefore
        // change tooltips, though not what the keys do.
        if (a.command == command && a.AppliesIn(context)) return KeyName(a);
    }
    // No key gives the command in this context. KeypadWindow::SetButtonFace takes the empty string
    // as the sign to add no brackets after the tooltip.
    return {};
}

// Looks the stroke up by virtual key first and by character second, so a virtual-key entry wins
// when both would match. Shift+6 is found in the first walk as kCmdPower. For Shift+8 on a US
// keyboard the first walk finds nothing, and the character '*' gives kCmdMultiply in the second. A
// part of the stroke that is 0 has its walk skipped.
int TranslateKey(const KeyStroke& key, const KeyContext& context) {
    const unsigned modifiers = ModifiersOf(key);
    if (key.virtualKey != 0) {
        for (const Accelerator& a : kTable) {
            // The modifiers have to be equal, not merely include the entry's: otherwise
            // Ctrl+Shift+Z would stop at the earlier entry for Ctrl+Z and undo instead of redo.
            if (a.kind == Accelerator::VirtualKey && a.key == key.virtualKey &&
                a.modifiers == modifiers && a.AppliesIn(context)) {
                return a.command;
            }
        }
    }
    if (key.character != 0) {
        // With Alt held the character arrives as a system character: only Alt entries see it.
        const unsigned alt = key.alt ? unsigned{kAccAlt} : 0u;
        for (const Accelerator& a : kTable) {
            // Shift and Ctrl are left out, because one keyboard layout needs Shift to type a
            // character and another does not. Alt has to agree both ways: '-' is kCmdMinus, and
            // with Alt it is kCmdChangeSign. Character entries should carry no modifier but Alt:
            // NoKeyTwice compares all the bits, so two that differ only in Shift would pass it and
            // yet match the same stroke here.
            if (a.kind == Accelerator::Character && a.key == key.character &&
                (a.modifiers & unsigned{kAccAlt}) == alt && a.AppliesIn(context)) {
                return a.command;
            }
        }
    }
    // No entry took the stroke in this context. As 0 is the mark for that, it can't serve as the
    // command of a table entry.
    return 0;
}

}  // namespace nbx
