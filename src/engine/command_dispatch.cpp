// ExecuteCommand: the command table as data (id -> kind of operation + its function), the
// error gate in front of it and the keypad bookkeeping after it.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/registers.h"
#include "engine/value_stack.h"
#include "math/financial_functions.h"
#include "math/matrix_functions.h"
#include "math/scalar_functions.h"
#include "numtext/number_format.h"
#include "properties/property_database.h"

namespace nbx {
namespace {

constexpr const char* kErrorConditionText = "Need to do an All Clear because of Error condition";
constexpr const char* kWarningCaption = "Warning";
// Refused keys that only beep before the sixth brings up the box.
constexpr int kRefusalsBeforeBox = 5;

// Each kind names the one function field or argument of CommandRow that Run reads for it. A new
// kind needs a case in Run, and one in KeyKindOf if it is to reach the history tape, because kinds
// not named there fall through to the switch on ids and end as no entry.
enum class RowKind : uint8_t {
    Operation,    // op(calculator)
    Unary,        // DoUnary(unary)
    Angle,        // DoUnary of angle in the angle unit in force
    Binary,       // DoBinary(binary)
    Rated,        // DoBinary(rated): a financial operator
    ArrayUnary,   // DoArrayUnary(arrayUnary)
    ArrayBinary,  // DoArrayBinary(arrayBinary)
    EntryChar,    // the display's entry editor takes the character argument
    Mode,         // CommitEntry, then SetNumberMode(argument, current base)
};

// One key as data. Only the field that belongs to kind is filled and the other function pointers
// stay null, so kind and pointer must agree: Run calls through the pointer without testing it. The
// builders below set both together, which is why the table is written with them and not with bare
// initialisers.
struct CommandRow {
    uint16_t id = 0;
    RowKind kind = RowKind::Operation;
    // Rows that skip the bookkeeping: they set the one-shot keypad states themselves.
    bool atOnce = false;
    // The character of an EntryChar row or the number mode of a Mode row; the other kinds leave it
    // 0 and never read it.
    int32_t argument = 0;
    void (*op)(Engine&) = nullptr;
    ScalarUnaryFn unary = nullptr;
    AngleFn angle = nullptr;
    ScalarBinaryFn binary = nullptr;
    RatedBinaryFn rated = nullptr;
    ArrayUnaryFn arrayUnary = nullptr;
    ArrayBinaryFn arrayBinary = nullptr;
};

// Common start of the builders. It is constexpr, like all of them, so the table exists at compile
// time and the static_asserts further down can check it.
constexpr CommandRow Row(int id, RowKind kind) {
    CommandRow r;
    r.id = static_cast<uint16_t>(id);
    r.kind = kind;
    return r;
}
// The table holds plain functions taking an Engine&, so an engine method gets a small free
// function below to stand for it.
constexpr CommandRow Op(int id, void (*f)(Engine&)) {
    CommandRow r = Row(id, RowKind::Operation);
    r.op = f;
    return r;
}
// For keys whose effect is a one-shot state itself. ToggleShift turns shift_ from 0 to 1; with an
// ordinary row ExecuteRow would call EndOneShotKeys straight afterwards and set it back to 0, so
// the key would seem dead.
constexpr CommandRow AtOnce(int id, void (*f)(Engine&)) {
    CommandRow r = Op(id, f);
    r.atOnce = true;
    return r;
}
constexpr CommandRow Unary(int id, ScalarUnaryFn f) {
    CommandRow r = Row(id, RowKind::Unary);
    r.unary = f;
    return r;
}
constexpr CommandRow Angle(int id, AngleFn f) {
    CommandRow r = Row(id, RowKind::Angle);
    r.angle = f;
    return r;
}
constexpr CommandRow Binary(int id, ScalarBinaryFn f) {
    CommandRow r = Row(id, RowKind::Binary);
    r.binary = f;
    return r;
}
constexpr CommandRow Rated(int id, RatedBinaryFn f) {
    CommandRow r = Row(id, RowKind::Rated);
    r.rated = f;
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
// The cast through unsigned char keeps the stored value in 0 to 255 whether or not char is signed;
// Run casts it back. The exponent key and the hexadecimal E key both send 'E', so from here on
// nothing tells them apart and the meaning is up to the entry editor.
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

// --- operations of the rows that are more than one call ---

void Backspace(Engine& c) {
    c.Backspace();
}

void ToggleHyperbolic(Engine& c) {
    c.ToggleHyperbolic();
}

void UnitMark(Engine& c) {
    c.UnitMark();
}

void Percent(Engine& c) {
    c.Percent();
}
void Copy(Engine& c) {
    c.View()->CopyShown();
}
// The clipboard may hold no text at all: Engine::Paste takes an optional, and then beeps if the
// error beep is on and changes nothing. Its result is dropped, so a refused paste still counts as
// a handled key.
void Paste(Engine& c) {
    c.Paste(c.View()->ClipboardText());
}
void Equals(Engine& c) {
    c.Equals();
}
void ClearEntry(Engine& c) {
    c.ClearEntry();
}
void ChangeSign(Engine& c) {
    c.ChangeSign();
}
// Right after the exponent mark, before its digits, minus and plus give the exponent its sign.
void Plus(Engine& c) {
    if (!c.TypeExponentSign(false)) c.DoBinary(&Add);
}
void Minus(Engine& c) {
    // True stands for a negative exponent. When the sign is taken as part of the number, no
    // subtraction is started; otherwise the key is the ordinary binary operator.
    if (!c.TypeExponentSign(true)) c.DoBinary(&Subtract);
}
void AllClear(Engine& c) {
    c.AllClear();
}

void ToggleShift(Engine& c) {
    c.ToggleShift();
}

void CloseParen(Engine& c) {
    c.CloseParen();
}
void OpenParen(Engine& c) {
    c.OpenParen();
}

void LoadData(Engine& c) {
    // A cancelled or failed load ends here, with no redraw and no change notice.
    if (!c.Dialogs()->LoadData()) return;
    // The loaded file may bring other dimensions.
    c.View()->Changed(kShapeChanged);
    // ValueStack::LoadData sets the dimensions first and reads the cells afterwards, so the top is
    // shown again only now, when the new values are in place.
    c.ShowTop();
    c.Refresh();
}

void SaveData(Engine& c) {
    // The data file is written from level 0 of the stack, not from the text being typed, so a
    // number still in the entry has to be committed before the dialog saves.
    c.CommitEntry();
    c.Dialogs()->SaveData();
}

void StopwatchStart(Engine& c) {
    c.StopwatchStart();
}
void StopwatchStop(Engine& c) {
    c.StopwatchStop();
}
void StopwatchLap(Engine& c) {
    c.StopwatchLap();
}
void StopwatchReset(Engine& c) {
    c.StopwatchReset();
}
void ShowClock(Engine& c) {
    c.ShowClock();
}
void StopwatchCountdown(Engine& c) {
    c.StopwatchCountdown();
}

// Every id that has an operation, in ascending order. Ids not listed are not handled.
constexpr CommandRow kCommandTable[] = {
    Op(kCmdBackspace, Backspace),
    Binary(kCmdXnor, LogicalXnor),
    Angle(kCmdTangent, Tangent),
    Angle(kCmdCosine, Cosine),
    Angle(kCmdSine, Sine),
    AtOnce(kCmdHyperbolic, ToggleHyperbolic),
    Op(kCmdDegreesHours, UnitMark),
    Binary(kCmdPower, Power),
    Unary(kCmdNaturalLog, NaturalLog),
    Unary(kCmdLog10, Log10),
    Unary(kCmdSquare, Square),
    Unary(kCmdSquareRoot, SquareRoot),
    Unary(kCmdReciprocal, Reciprocal),
    Rated(kCmdNetPresentValue, NetPresentValue),
    Rated(kCmdMortgagePayment, MortgagePayment),
    Rated(kCmdInvestmentValue, InvestmentValue),
    Binary(kCmdSumOfYearsDigits, SumOfYearsDigits),
    Binary(kCmdStraightLine, StraightLine),
    Binary(kCmdDoubleDecliningBalance, DoubleDecliningBalance),
    Rated(kCmdTerm, Term),
    Rated(kCmdAnnuityValue, AnnuityValue),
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
    Angle(kCmdArcSine, ArcSine),
    Angle(kCmdArcCosine, ArcCosine),
    Angle(kCmdArcTangent, ArcTangent),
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
    Op(kCmdLoadData, LoadData),
    Op(kCmdSaveData, SaveData),
    Op(kCmdStopwatchStart, StopwatchStart),
    Op(kCmdStopwatchStop, StopwatchStop),
    Op(kCmdStopwatchLap, StopwatchLap),
    Op(kCmdStopwatchReset, StopwatchReset),
    Op(kCmdShowClock, ShowClock),
    Op(kCmdCountdown, StopwatchCountdown),
};

// Starting from 0 rules out id 0, and the <= also catches duplicates: ids 7, 7 fail at the second
// row. BuildIndex relies on both checks, as an id above kCmdLast would fall outside its array and
// a repeated id would silently replace the earlier row.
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
        // The + 1 keeps the first row apart from the zeros the array starts with. The row at i = 2
        // is stored as 3, and FindRow takes the 1 off again to reach kCommandTable[2].
        index[kCommandTable[i].id] = static_cast<uint8_t>(i + 1);
    }
    return index;
}
// An index entry is one byte. With at most 254 rows the largest number stored is 254, so the cast
// in BuildIndex loses nothing; a larger table needs a wider element type in BuildIndex and
// kRowOfId.
static_assert(std::size(kCommandTable) < 255, "row numbers must fit the index");
constexpr std::array<uint8_t, kCmdLast + 1> kRowOfId = BuildIndex();

const CommandRow* FindRow(int command) {
    // The range test must come before the lookup, since command is whatever number the caller
    // passed and kRowOfId has entries only for 0 to kCmdLast. Null means the same for an id out of
    // range and for one without a row: not handled.
    if (command < kCmdFirst || command > kCmdLast) return nullptr;
    const int row = kRowOfId[command];
    return row ? &kCommandTable[row - 1] : nullptr;
}

void Run(Engine& c, const CommandRow& row) {
    switch (row.kind) {
        case RowKind::Operation:
            row.op(c);
            break;
        case RowKind::Unary:
            c.DoUnary(row.unary);
            break;
        case RowKind::Angle: {
            // The unit is read once per key press and captured by value, so every cell the
            // function is applied to is computed in the same unit and the lambda refers to nothing
            // that could change under it.
            const AngleScale unit = c.AngleUnitScale();
            const AngleFn f = row.angle;
            c.DoUnaryWith([f, unit](double x) { return f(x, unit); });
            break;
        }
        case RowKind::Binary:
            c.DoBinary(row.binary);
            break;
        case RowKind::Rated:
            c.DoBinary(row.rated);
            break;
        case RowKind::ArrayUnary:
            c.DoArrayUnary(row.arrayUnary);
            break;
        case RowKind::ArrayBinary:
            c.DoArrayBinary(row.arrayBinary);
            break;
        case RowKind::EntryChar:
            c.TypeChar(static_cast<char>(row.argument));
            break;
        case RowKind::Mode:
            // The typed number is committed while the mode it was typed in is still in force;
            // SetNumberMode then switches and shows the top again. The current base is passed
            // along so that a mode key leaves it alone, apart from SetNumberMode putting 10 for a
            // base outside 3 to 36.
            c.CommitEntry();
            c.SetNumberMode(row.argument, c.Base());
            break;
    }
}

// What an operation key does, for the history tape.
std::optional<TapeKeyKind> KeyKindOf(const CommandRow& row) {
    // Functions of no operand give a value of their own.
    if (row.id == kCmdPi || row.id == kCmdRandom) return TapeKeyKind::Value;
    switch (row.kind) {
        case RowKind::Binary:
        case RowKind::Rated:
        case RowKind::ArrayBinary:
            return TapeKeyKind::Binary;
        case RowKind::Unary:
        case RowKind::Angle:
        case RowKind::ArrayUnary:
            return TapeKeyKind::Unary;
        // Operation, EntryChar and Mode rows go on to the switch on ids. Digits and mode keys
        // match nothing there and give nullopt, so ExecuteRow makes no tape calls for them.
        default:
            break;
    }
    // Plus and minus are Operation rows because of the exponent sign, so they have to be named
    // here to count as binary like multiply and divide.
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
}  // namespace

// Callers must have checked view_, which is used here without a test; Execute and Recall both do
// so on entry.
void Engine::Refuse() {
    if (modes_.errorBeep) view_->Beep();
    // before is the count without this key: 0 to 4 for the first five refusals, which return
    // below, and 5 for the sixth, which goes on to the box.
    const int before = errorKeyCount_++;
    if (before < kRefusalsBeforeBox) return;
    view_->MessageBox(kErrorConditionText, kWarningCaption, false);
    // Called directly and not as a command, so the error gate cannot refuse it.
    AllClear();
}

void Engine::EndOneShotKeys() {
    // Remembered before the reset, because the notice below mentions shift only if it was on.
    const bool shiftWasOn = shift_ != 0;
    shift_ = 0;
    hyperbolic_ = 0;
    // The keys show shift only as the engine set it: off stays off.
    view_->Changed((shiftWasOn ? kShiftChanged : 0u) | kHyperbolicChanged | kParenthesesChanged);
}

// Delivers a value that does not come from a table row, so it repeats the gate of Admit for
// itself. A refused recall opens no step; an accepted one commits the typed number first, inside
// the step, before value takes over the display.
void Engine::Recall(double value) {
    if (!view_ || !dialogs_) return;
    if (entry_.State() == EntryState::Error) {
        Refuse();
        view_->Changed(kStateChanged);
        return;
    }
    BeginStep();
    CommitEntry();
    ShowValue(value);
    EndStep();
}

// True lets the command through. Ids outside kCmdFirst to kCmdLast pass even in the error state,
// without counting as a refused key, and are then turned down by FindRow.
bool Engine::Admit(int command) {
    if (entry_.State() == EntryState::Error && command >= kCmdFirst && command <= kCmdLast &&
        command != kCmdAllClear && command != kCmdHelp) {
        Refuse();
        view_->Changed(kStateChanged);
        return false;
    }
    return true;
}

// Returns whether the command was handled, not whether it had an effect: a key refused in the
// error state gives true, an id without a row gives false.
bool Engine::Execute(int command) {
    // Nothing reaches an engine that shows nothing yet.
    if (!view_ || !dialogs_) return false;
    // Undo and redo move through the steps, so they are taken before BeginStep and do not become
    // steps themselves. They also bypass Admit, and so are not refused in the error state.
    if (command == kCmdUndo || command == kCmdRedo) {
        MoveInHistory(command == kCmdUndo);
        return true;
    }
    BeginStep();
    const bool handled = ExecuteRow(command);
    EndStep();
    // Told after the step, so that what the shell shows of the history is the key's.
    if (handled) view_->Changed(kStateChanged);
    return handled;
}

bool Engine::ExecuteRow(int command) {
    // A refused key is finished business, hence true. Help passes the gate but has no row in the
    // table, so it leaves through the false below.
    if (!Admit(command)) return true;
    const CommandRow* row = FindRow(command);
    if (!row) return false;
    // Decided once, before the operation runs, so that TapeBefore and TapeAfter are called as a
    // pair even if the operation changes taping_.
    const std::optional<TapeKeyKind> kind = taping_ ? KeyKindOf(*row) : std::nullopt;
    if (kind) TapeBefore(command);
    Run(*this, *row);
    // Comes after Run, so shift and hyperbolic still stand while the operation works, and before
    // TapeAfter.
    if (!row->atOnce) EndOneShotKeys();
    if (kind) TapeAfter(*kind, command);
    return true;
}

}  // namespace nbx
