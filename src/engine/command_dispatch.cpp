// ExecuteCommand: the command table as data (id -> kind of operation + its function), the
// error gate in front of it and the keypad bookkeeping after it.
#include <array>
#include <cstdint>
#include <optional>

#include "app/calculator.h"
#include "display/display_window.h"
#include "display/tape.h"
#include "engine/commands.h"
#include "engine/dialog_hooks.h"
#include "engine/registers.h"
#include "engine/value_stack.h"
#include "keypad/keypad_window.h"
#include "math/financial_functions.h"
#include "math/matrix_functions.h"
#include "math/scalar_functions.h"
#include "numtext/number_format.h"

namespace nbx {
namespace {

constexpr const char* kErrorConditionText = "Need to do an All Clear because of Error condition";
constexpr const char* kWarningCaption = "Warning";
// Refused keys that only beep before the sixth brings up the box.
constexpr int kRefusalsBeforeBox = 5;

enum class RowKind : uint8_t {
    Operation,    // op(calculator)
    Unary,        // DoUnary(unary)
    Binary,       // DoBinary(binary)
    ArrayUnary,   // DoArrayUnary(arrayUnary)
    ArrayBinary,  // DoArrayBinary(arrayBinary)
    EntryChar,    // the display's entry editor takes the character argument
    Mode,         // CommitEntry, then SetNumberMode(argument, current base)
};

struct CommandRow {
    uint16_t id = 0;
    RowKind kind = RowKind::Operation;
    // Rows that skip the bookkeeping: they set the one-shot keypad states themselves.
    bool atOnce = false;
    int32_t argument = 0;
    void (*op)(Calculator&) = nullptr;
    ScalarUnaryFn unary = nullptr;
    ScalarBinaryFn binary = nullptr;
    ArrayUnaryFn arrayUnary = nullptr;
    ArrayBinaryFn arrayBinary = nullptr;
};

constexpr CommandRow Row(int id, RowKind kind) {
    CommandRow r;
    r.id = static_cast<uint16_t>(id);
    r.kind = kind;
    return r;
}
constexpr CommandRow Op(int id, void (*f)(Calculator&)) {
    CommandRow r = Row(id, RowKind::Operation);
    r.op = f;
    return r;
}
constexpr CommandRow AtOnce(int id, void (*f)(Calculator&)) {
    CommandRow r = Op(id, f);
    r.atOnce = true;
    return r;
}
constexpr CommandRow Unary(int id, ScalarUnaryFn f) {
    CommandRow r = Row(id, RowKind::Unary);
    r.unary = f;
    return r;
}
constexpr CommandRow Binary(int id, ScalarBinaryFn f) {
    CommandRow r = Row(id, RowKind::Binary);
    r.binary = f;
    return r;
}
constexpr CommandRow ArrayUnary(int id, ArrayUnaryFn g) {
    CommandRow r = Row(id, RowKind::ArrayUnary);
    r.arrayUnary = g;
    return r;
}
constexpr CommandRow ArrayBinary(int id, ArrayBinaryFn g) {
    CommandRow r = Row(id, RowKind::ArrayBinary);
    r.arrayBinary = g;
    return r;
}
constexpr CommandRow Entry(int id, char c) {
    CommandRow r = Row(id, RowKind::EntryChar);
    r.argument = static_cast<unsigned char>(c);
    return r;
}
constexpr CommandRow Mode(int id, int32_t mode) {
    CommandRow r = Row(id, RowKind::Mode);
    r.argument = mode;
    return r;
}

// The calculator builds its function keypad as a FunctionKeypad.
FunctionKeypad* FunctionPad(Calculator& c) {
    return static_cast<FunctionKeypad*>(c.functionKeypad.get());
}

void CommitEntry(Calculator& c) {
    c.display->CommitEntry();
}

// --- operations of the rows that are more than one call ---

void About(Calculator& c) {
    DialogOpenScope scope(c);
    ShowAboutDialog(c.mainWindow);
}

void Help(Calculator& c) {
    ShowHelpContents(c);
}

void Backspace(Calculator& c) {
    c.display->EntryBackspace();
}

void ToggleHyperbolic(Calculator& c) {
    if (FunctionKeypad* pad = FunctionPad(c)) pad->SetHyperbolic(pad->hyperbolic ? 0 : 1);
}

void UnitMark(Calculator& c) {
    FunctionKeypad* pad = FunctionPad(c);
    const int step = c.display->AddUnitMark(c.numberMode, pad ? pad->unitStep : 0);
    if (pad) pad->SetUnitStep(step);
}

void Percent(Calculator& c) {
    c.Percent();
}
void Copy(Calculator& c) {
    c.display->CopyToClipboard();
}
void Paste(Calculator& c) {
    c.display->PasteFromClipboard();
}
void Equals(Calculator& c) {
    c.Equals();
}
void ClearEntry(Calculator& c) {
    c.ClearEntry();
}
void LoadProperties(Calculator& c) {
    LoadPropertiesFile(c.mainWindow);
}
void SaveProperties(Calculator& c) {
    SavePropertiesFile(c.mainWindow);
}
void ChangeSign(Calculator& c) {
    c.ChangeSign();
}
// Right after the exponent mark, before its digits, minus and plus give the exponent its sign.
void Plus(Calculator& c) {
    if (!c.display->TypeExponentSign(false)) c.DoBinary(&Add);
}
void Minus(Calculator& c) {
    if (!c.display->TypeExponentSign(true)) c.DoBinary(&Subtract);
}
void AllClear(Calculator& c) {
    c.AllClear();
}

void ToggleShift(Calculator& c) {
    const int32_t state = c.mainKeypad && c.mainKeypad->shiftState ? 0 : 1;
    if (c.mainKeypad) c.mainKeypad->SetShift(state);
    if (c.functionKeypad) c.functionKeypad->SetShift(state);
}

void Options(Calculator& c) {
    c.OpenOptions();
}

void Constants(Calculator& c) {
    DialogOpenScope scope(c);
    RunConstants(c);
}

void Units(Calculator& c) {
    DialogOpenScope scope(c);
    RunUnitsConvert(c);
}

void CloseParen(Calculator& c) {
    c.CloseParen();
}
void OpenParen(Calculator& c) {
    c.OpenParen();
}
void CloseWindow(Calculator& c) {
    ThePlatform().PostClose(c.mainWindow);
}

void LoadData(Calculator& c) {
    if (!ShowLoadDataDialog(c.mainWindow)) return;
    // The loaded file may bring other dimensions.
    c.display->SetArrayDimensions(c.stack->dims, kDimensionCount);
    if (FunctionPad(c)) FunctionPad(c)->SetMatrixKeys(c.stack->dims, kDimensionCount);
    c.ShowTop();
    c.display->Refresh();
}

void SaveData(Calculator& c) {
    CommitEntry(c);
    ShowSaveDataDialog(c.mainWindow);
}

void StopwatchStart(Calculator& c) {
    c.StopwatchStart();
}
void StopwatchStop(Calculator& c) {
    c.StopwatchStop();
}
void StopwatchLap(Calculator& c) {
    c.StopwatchLap();
}
void StopwatchReset(Calculator& c) {
    c.StopwatchReset();
}
void ShowClock(Calculator& c) {
    c.ShowClock();
}
void StopwatchCountdown(Calculator& c) {
    c.StopwatchCountdown();
}

// Every id that has an operation, in ascending order. Ids not listed are not handled.
constexpr CommandRow kCommandTable[] = {
    Op(kCmdAbout, About),
    Op(kCmdHelp, Help),
    Op(kCmdBackspace, Backspace),
    Binary(kCmdXnor, LogicalXnor),
    Unary(kCmdTangent, Tangent),
    Unary(kCmdCosine, Cosine),
    Unary(kCmdSine, Sine),
    AtOnce(kCmdHyperbolic, ToggleHyperbolic),
    Op(kCmdDegreesHours, UnitMark),
    Binary(kCmdPower, Power),
    Unary(kCmdNaturalLog, NaturalLog),
    Unary(kCmdLog10, Log10),
    Unary(kCmdSquare, Square),
    Unary(kCmdSquareRoot, SquareRoot),
    Unary(kCmdReciprocal, Reciprocal),
    Binary(kCmdNetPresentValue, NetPresentValue),
    Binary(kCmdMortgagePayment, MortgagePayment),
    Binary(kCmdInvestmentValue, InvestmentValue),
    Binary(kCmdSumOfYearsDigits, SumOfYearsDigits),
    Binary(kCmdStraightLine, StraightLine),
    Binary(kCmdDoubleDecliningBalance, DoubleDecliningBalance),
    Binary(kCmdTerm, Term),
    Binary(kCmdAnnuityValue, AnnuityValue),
    Op(kCmdCashFlow, CashFlowStep),
    Op(kCmdDataCount, StatisticsCount),
    Op(kCmdPercent, Percent),
    Op(kCmdCopy, Copy),
    Op(kCmdPaste, Paste),
    Binary(kCmdMultiply, Multiply),
    Op(kCmdPlus, Plus),
    Op(kCmdMinus, Minus),
    Entry(kCmdDecimalPoint, '.'),
    Binary(kCmdDivide, Divide),
    Entry(kCmdDigit0, '0'),
    Entry(kCmdDigit1, '1'),
    Entry(kCmdDigit2, '2'),
    Entry(kCmdDigit3, '3'),
    Entry(kCmdDigit4, '4'),
    Entry(kCmdDigit5, '5'),
    Entry(kCmdDigit6, '6'),
    Entry(kCmdDigit7, '7'),
    Entry(kCmdDigit8, '8'),
    Entry(kCmdDigit9, '9'),
    Op(kCmdEquals, Equals),
    Op(kCmdClearEntry, ClearEntry),
    Op(kCmdLoadProperties, LoadProperties),
    Op(kCmdSaveProperties, SaveProperties),
    Binary(kCmdOr, LogicalOr),
    Binary(kCmdAnd, LogicalAnd),
    Binary(kCmdXor, LogicalXor),
    Op(kCmdChangeSign, ChangeSign),
    Binary(kCmdRoot, Root),
    Binary(kCmdCombinations, Combinations),
    Op(kCmdMemoryAdd, MemoryAdd),
    Entry(kCmdExponent, 'E'),
    Op(kCmdAllClear, AllClear),
    AtOnce(kCmdShift, ToggleShift),
    Unary(kCmdRandom, Random),
    Op(kCmdOptions, Options),
    Op(kCmdConstants, Constants),
    Binary(kCmdPermutations, Permutations),
    Unary(kCmdNot, LogicalNot),
    Op(kCmdEnterData, StatisticsEnterData),
    Op(kCmdMemoryRecall, MemoryRecall),
    Op(kCmdMemoryNInput, MemoryNInput),
    Op(kCmdMemoryInput, MemoryInput),
    Op(kCmdRightParen, CloseParen),
    Op(kCmdLeftParen, OpenParen),
    Op(kCmdMemoryNRecall, MemoryNRecall),
    Op(kCmdMemoryNAdd, MemoryNAdd),
    Unary(kCmdHypSine, HypSine),
    Unary(kCmdHypCosine, HypCosine),
    Unary(kCmdHypTangent, HypTangent),
    Unary(kCmdArcSine, ArcSine),
    Unary(kCmdArcCosine, ArcCosine),
    Unary(kCmdArcTangent, ArcTangent),
    Unary(kCmdArcHypSine, ArcHypSine),
    Unary(kCmdArcHypCosine, ArcHypCosine),
    Unary(kCmdArcHypTangent, ArcHypTangent),
    Op(kCmdStatisticsClear, StatisticsClearAll),
    Entry(kCmdHexA, 'A'),
    Entry(kCmdHexB, 'B'),
    Entry(kCmdHexC, 'C'),
    Entry(kCmdHexD, 'D'),
    Entry(kCmdHexE, 'E'),
    Entry(kCmdHexF, 'F'),
    Unary(kCmdExp, Exp),
    Unary(kCmdPow10, Pow10),
    Unary(kCmdPi, Pi),
    Op(kCmdMean, StatisticsMean),
    Op(kCmdPopulationStdDev, StatisticsPopulationStdDev),
    Op(kCmdSampleStdDev, StatisticsSampleStdDev),
    Op(kCmdSumX, StatisticsSum),
    Op(kCmdSumX2, StatisticsSumOfSquares),
    Op(kCmdMaximum, StatisticsMaximum),
    Op(kCmdMinimum, StatisticsMinimum),
    Unary(kCmdFactorial, Factorial),
    Op(kCmdRates, SetRates),
    Unary(kCmdNegate, Negate),
    Op(kCmdUnits, Units),
    ArrayUnary(kCmdIndex, IndexCells),
    ArrayBinary(kCmdScalarProduct, ScalarProduct),
    ArrayBinary(kCmdVectorProduct, VectorProduct),
    ArrayUnary(kCmdTranspose, Transpose),
    ArrayBinary(kCmdMatrixProduct, MatrixProduct),
    ArrayUnary(kCmdDeterminant, Determinant),
    ArrayUnary(kCmdInvert, Invert),
    ArrayUnary(kCmdSolve, Solve),
    Entry(kCmdDigitG + 0, 'G'),
    Entry(kCmdDigitG + 1, 'H'),
    Entry(kCmdDigitG + 2, 'I'),
    Entry(kCmdDigitG + 3, 'J'),
    Entry(kCmdDigitG + 4, 'K'),
    Entry(kCmdDigitG + 5, 'L'),
    Entry(kCmdDigitG + 6, 'M'),
    Entry(kCmdDigitG + 7, 'N'),
    Entry(kCmdDigitG + 8, 'O'),
    Entry(kCmdDigitG + 9, 'P'),
    Entry(kCmdDigitG + 10, 'Q'),
    Entry(kCmdDigitG + 11, 'R'),
    Entry(kCmdDigitG + 12, 'S'),
    Entry(kCmdDigitG + 13, 'T'),
    Entry(kCmdDigitG + 14, 'U'),
    Entry(kCmdDigitG + 15, 'V'),
    Entry(kCmdDigitG + 16, 'W'),
    Entry(kCmdDigitG + 17, 'X'),
    Entry(kCmdDigitG + 18, 'Y'),
    Entry(kCmdDigitG + 19, 'Z'),
    Mode(kCmdModeBinary, kBinary),
    Mode(kCmdModeOctal, kOctal),
    Mode(kCmdModeDecimal, kDecimal),
    Mode(kCmdModeHexadecimal, kHexadecimal),
    Mode(kCmdModeBaseN, kBaseN),
    Mode(kCmdModeFinancial, kFinancial),
    Mode(kCmdModeStatistics, kStatistics),
    Mode(kCmdModeAngle, kAngle),
    Mode(kCmdModeTime, kTime),
    Op(kCmdAscii, AsciiCode),
    Op(kCmdClose, CloseWindow),
    Op(kCmdLoadData, LoadData),
    Op(kCmdSaveData, SaveData),
    Op(kCmdStopwatchStart, StopwatchStart),
    Op(kCmdStopwatchStop, StopwatchStop),
    Op(kCmdStopwatchLap, StopwatchLap),
    Op(kCmdStopwatchReset, StopwatchReset),
    Op(kCmdShowClock, ShowClock),
    Op(kCmdCountdown, StopwatchCountdown),
};

constexpr bool IdsAscendInRange() {
    int previous = 0;
    for (const CommandRow& r : kCommandTable) {
        if (r.id <= previous || r.id > kCmdLast) return false;
        previous = r.id;
    }
    return true;
}
static_assert(IdsAscendInRange(), "command table ids must ascend within 1..351");

// Row index + 1 for every id, 0 for ids without a row.
constexpr std::array<uint8_t, kCmdLast + 1> BuildIndex() {
    std::array<uint8_t, kCmdLast + 1> index{};
    for (size_t i = 0; i < std::size(kCommandTable); ++i) {
        index[kCommandTable[i].id] = static_cast<uint8_t>(i + 1);
    }
    return index;
}
static_assert(std::size(kCommandTable) < 255, "row numbers must fit the index");
constexpr std::array<uint8_t, kCmdLast + 1> kRowOfId = BuildIndex();

const CommandRow* FindRow(int command) {
    if (command < kCmdFirst || command > kCmdLast) return nullptr;
    const int row = kRowOfId[command];
    return row ? &kCommandTable[row - 1] : nullptr;
}

void Run(Calculator& c, const CommandRow& row) {
    switch (row.kind) {
        case RowKind::Operation:
            row.op(c);
            break;
        case RowKind::Unary:
            c.DoUnary(row.unary);
            break;
        case RowKind::Binary:
            c.DoBinary(row.binary);
            break;
        case RowKind::ArrayUnary:
            c.DoArrayUnary(row.arrayUnary);
            break;
        case RowKind::ArrayBinary:
            c.DoArrayBinary(row.arrayBinary);
            break;
        case RowKind::EntryChar:
            c.display->AddEntryChar(static_cast<char>(row.argument));
            break;
        case RowKind::Mode:
            CommitEntry(c);
            c.SetNumberMode(row.argument, c.baseN);
            break;
    }
}

// The one-shot keypad states end with every handled command, and the parenthesis keys show
// how many levels are open.
void Bookkeeping(Calculator& c) {
    if (c.mainKeypad) c.mainKeypad->SetShift(0);
    if (FunctionKeypad* pad = FunctionPad(c)) {
        pad->SetShift(0);
        pad->SetHyperbolic(0);
        const int n = c.stack->depth >= 1 ? c.stack->depth - 1 : 0;
        pad->SetParenthesisKeys(n, n);
    }
}

// The keys the history tape writes down.
std::optional<TapeKeyKind> TapeKindOf(const CommandRow& row) {
    switch (row.kind) {
        case RowKind::Binary:
        case RowKind::ArrayBinary:
            return TapeKeyKind::Binary;
        case RowKind::Unary:
        case RowKind::ArrayUnary:
            return TapeKeyKind::Unary;
        default:
            break;
    }
    switch (row.id) {
        case kCmdPlus:
        case kCmdMinus:
            return TapeKeyKind::Binary;
        case kCmdLeftParen:
            return TapeKeyKind::Open;
        case kCmdRightParen:
            return TapeKeyKind::Close;
        case kCmdPercent:
            return TapeKeyKind::Percent;
        case kCmdEquals:
            return TapeKeyKind::Equals;
        case kCmdAllClear:
            return TapeKeyKind::Clear;
        default:
            return std::nullopt;
    }
}

// In the error state every command but All Clear and Help is refused: a beep for the first
// five, then the box and an All Clear.
void Refuse(Calculator& c) {
    if (c.errorBeep) ThePlatform().Beep(kMbIconInformation);
    const int before = c.errorKeyCount++;
    if (before < kRefusalsBeforeBox) return;
    ThePlatform().MessageBox(c.mainWindow, kErrorConditionText, kWarningCaption, kMbOk);
    c.AllClear();
}

}  // namespace

bool Calculator::ExecuteCommand(int command, intptr_t /*lParam*/) {
    // Nothing reaches a calculator that has no window yet.
    if (!mainWindow || !display || !stack) return false;
    if (display->entryState == EntryState::Error && command >= kCmdFirst && command <= kCmdLast &&
        command != kCmdAllClear && command != kCmdHelp) {
        Refuse(*this);
        UpdateView();
        return true;
    }
    const CommandRow* row = FindRow(command);
    if (!row) return false;
    const std::optional<TapeKeyKind> tapeKind = TapeKindOf(*row);
    if (tapeKind) CaptureTapeOperands(command);
    Run(*this, *row);
    if (!row->atOnce) Bookkeeping(*this);
    if (tapeKind) RecordTapeKey(*tapeKind, command);
    UpdateView();
    return true;
}

}  // namespace nbx
