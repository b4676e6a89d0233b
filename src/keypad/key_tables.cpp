// What every key shows in each mode: the small code that writes the key tables (keys/key_faces.h)
// onto the keypads.
#include <charconv>
#include <cstdio>
#include <span>

#include "engine/commands.h"
#include "engine/engine.h"
#include "keypad/keypad_window.h"
#include "keys/key_faces.h"
#include "numtext/number_format.h"

namespace nbx {
namespace {

using namespace key_faces;

void Write(KeypadWindow& keypad, int index, const Face& face, const Face& shifted) {
    keypad.SetKey(index, face.command, face.label, face.tooltip, shifted.command, shifted.label,
                  shifted.tooltip);
}

void WriteAll(KeypadWindow& keypad, std::span<const KeyFace> table) {
    // Entries are written in table order, so where two tables name the same key the one written
    // last wins.
    for (const KeyFace& k : table) Write(keypad, k.index, k.face, k.shifted);
}

// The key of each digit 0 ... 9.
constexpr int kDigitKey[10] = {15, 10, 11, 12, 5, 6, 7, 0, 1, 2};

// What a mode adds to the keys all modes share: its point keys, its extra keys and the digits it
// cannot use.
struct MainModeTable {
    std::span<const KeyFace> pointKeys;
    std::span<const KeyFace> extra;
    int firstBlankDigit;  // digits from this one up are blank; 10: none
};

// By NumberMode; BaseN's first blank digit is its base.
const MainModeTable kMainModes[] = {
    {kMainPoint, {}, 10},               // Decimal
    {kMainNoPoint, {}, 2},              // Binary
    {kMainNoPoint, {}, 8},              // Octal
    {kMainNoPoint, {}, 10},             // Hexadecimal
    {kMainNoPoint, {}, 10},             // BaseN
    {kMainPoint, kMainStatistics, 10},  // Statistics
    {kMainPoint, {}, 10},               // Financial
    {kMainPoint, {}, 10},               // Angle
    {kMainPoint, {}, 10},               // Time
};

// A mode outside the known ones (a damaged record) gets the Decimal keys.
int KnownMode(int32_t mode) {
    return mode >= kDecimal && mode <= kTime ? mode : kDecimal;
}

// Decimal and Statistics share the scientific column.
constexpr FunctionGroup kGroupOfMode[] = {kScientificGroup, kBinaryGroup, kOctalGroup,
                                          kHexGroup,        kBaseNGroup,  kScientificGroup,
                                          kFinancialGroup,  kAngleGroup,  kTimeGroup};

FunctionGroup GroupOf(int32_t mode) {
    // KnownMode keeps the index within the nine entries, so an unknown mode gets the scientific
    // column.
    return kGroupOfMode[KnownMode(mode)];
}

}  // namespace

// Builds the keypad in layers: the common keys, then Enter or equals, then the mode's own keys.
// Blanking the digits comes last, since an earlier blank could be overwritten by a table. In Octal
// the first blank digit is 8, so digits 8 and 9, on keys 1 and 2, go blank.
void MainKeypad::ShowMode() {
    const int32_t mode = Mode();
    const int32_t base = Base();
    WriteAll(*this, kMainCommon);
    WriteAll(*this, Precedence() == kRpn ? std::span<const KeyFace>(kMainEnter)
                                         : std::span<const KeyFace>(kMainEquals));
    const int known = KnownMode(mode);
    const MainModeTable& table = kMainModes[known];
    WriteAll(*this, table.pointKeys);
    WriteAll(*this, table.extra);
    int firstBlank = table.firstBlankDigit;
    // Base 5 blanks the digits 5 to 9. A base of 10 or more, or one below 2, keeps the table's 10
    // and blanks none.
    if (known == kBaseN && base >= 2 && base <= 9) firstBlank = base;
    for (int digit = firstBlank; digit < 10; ++digit) Write(*this, kDigitKey[digit], kBlank, kNone);
}

void FunctionKeypad::ShowMode() {
    const int32_t mode = Mode();
    const int32_t base = Base();
    WriteAll(*this, kFunctionCommon);
    WriteAll(*this, Precedence() == kRpn ? std::span<const KeyFace>(kFunctionRpn)
                                         : std::span<const KeyFace>(kFunctionAlgebraic));
    const FunctionGroup group = GroupOf(mode);
    for (int k = 0; k < kModeKeyCount; ++k) {
        const ModeFace& f = kFunctionModes[group][k];
        // This command only marks a key whose face depends on the hyperbolic state; SetHyperbolic
        // writes those keys.
        if (f.face.command == kByHyperbolic.command) continue;
        // The base must be strictly greater: with baseAbove 10 the key is blank in base 10 and
        // shown from base 11. A baseAbove of 0 shows it in any base.
        const bool shown = f.baseAbove == 0 || base > f.baseAbove;
        Write(*this, kModeKeys[k], shown ? f.face : kBlank, shown ? f.shifted : kNone);
    }
    // Comes after the tables, so that the revision check in SetHyperbolic notices if they wrote
    // over its keys. In the Financial group the hyperbolic state is left as it was.
    if (group != kFinancialGroup) SetHyperbolic(0);
    SetUnitStep(0);
}

void FunctionKeypad::SetHyperbolic(int32_t on) {
    // Reduced to 0 or 1 because it indexes kHyperbolicFaces. It is stored even when the current
    // group has no hyperbolic keys to write.
    hyperbolic_ = on != 0 ? 1 : 0;
    const FunctionGroup group = GroupOf(Mode());
    if (group != kScientificGroup && group != kAngleGroup && group != kTimeGroup) return;
    // Keys 15 ... 17.
    constexpr int kFirst = 15;
    constexpr int kCount = 3;
    // Nothing to do when the same faces were written last and the keys have not been changed
    // since. Comparing the state alone would miss a mode change that put other faces on them.
    if (hyperbolicWritten_ == hyperbolic_ && hyperbolicRevision_ == FaceRevision(kFirst, kCount)) {
        return;
    }
    WriteAll(*this, kHyperbolicFaces[hyperbolic_]);
    hyperbolicWritten_ = hyperbolic_;
    // Taken after the write; an earlier revision would make this function's own write look like a
    // foreign one next time.
    hyperbolicRevision_ = FaceRevision(kFirst, kCount);
}

void FunctionKeypad::SetUnitStep(int32_t step) {
    unitStep_ = step;
    const FunctionGroup group = GroupOf(Mode());
    // The range check protects the index into the step faces; outside it, or in another group, the
    // key keeps its face.
    if ((group != kAngleGroup && group != kTimeGroup) || step < 0 || step > 2) return;
    // Row 0 holds the Angle faces and row 1 the Time faces.
    Write(*this, kUnitKey, kUnitStepFaces[group == kAngleGroup ? 0 : 1][step], kNone);
}

void FunctionKeypad::SetParenthesisKeys(int open, int close) {
    if (Precedence() == kRpn) return;
    // Untouched since the last write here: the commands and tooltips are already in place.
    const bool untouched = parenthesisWritten_ && parenthesisRevision_ == FaceRevision(20, 2);
    // The label depends only on the counts, so equal counts on untouched keys need no write.
    if (untouched && parenthesisCounts_[0] == open && parenthesisCounts_[1] == close) return;
    // "(n" and "n)", or the bare parenthesis while none is open; an int always fits.
    char label[kLabelMax + 1];
    char* end = label;
    *end++ = '(';
    if (open > 0) end = std::to_chars(end, label + kLabelMax, open).ptr;
    *end = '\0';
    SetKey(20, kCmdLeftParen, label, untouched ? nullptr : "left parenthesis", 0, nullptr, nullptr);
    end = label;
    // The limit is one lower than for the opening label, which leaves room for the ")" that
    // follows the number and for the terminator.
    if (close > 0) end = std::to_chars(end, label + kLabelMax - 1, close).ptr;
    *end++ = ')';
    *end = '\0';
    SetKey(21, kCmdRightParen, label, untouched ? nullptr : "right parenthesis", 0, nullptr,
           nullptr);
    parenthesisWritten_ = true;
    parenthesisCounts_[0] = open;
    parenthesisCounts_[1] = close;
    // Read after both keys are written, so that it covers this call's own changes.
    parenthesisRevision_ = FaceRevision(20, 2);
}

// Puts the number into the label of key 14, so that 3 shows as "V:3"; snprintf cuts a label that
// would not fit. Modes other than Financial are left alone because the key has another use there.
void FunctionKeypad::SetCashFlowNumber(int n) {
    if (Mode() != kFinancial) return;
    char label[kLabelMax + 1];
    std::snprintf(label, sizeof label, "V:%d", n);
    SetKey(14, kCmdCashFlow, label, "net present value of cashflow", 0, nullptr, nullptr);
}

void FunctionKeypad::SetMatrixKeys(const int32_t* dims, int count) {
    bool isArray = false;
    // One dimension above 1 is enough: {1, 1} is no array, {1, 4} is. Null dims also count as no
    // array.
    for (int i = 0; dims && i < count; ++i) isArray = isArray || dims[i] > 1;
    // isArray is tested first because it can be true only if dims is not null, which makes reading
    // dims[0] valid. {3, 1} and {3, 2} both qualify, {2, 3} does not.
    const bool threeVectors = isArray && count > 0 && dims[0] == 3;
    for (const MatrixFace& m : kMatrixFaces) {
        const bool shown = isArray && (!m.threeVectorsOnly || threeVectors);
        // Keys that do not fit the value get a blank shifted face, so that one from an earlier
        // value does not linger.
        const Face& shifted = shown ? m.shifted : Face{kCmdBlank, nullptr, nullptr};
        SetKey(m.index, 0, nullptr, nullptr, shifted.command, shifted.label, shifted.tooltip);
    }
}

}  // namespace nbx
