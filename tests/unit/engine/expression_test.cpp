// Typed expressions on the engine alone: every result is the one the keys give when typed by
// hand, bit for bit; a text that is no expression says what and where and changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/expression.h"
#include "keys/key_faces.h"
#include "numtext/number_format.h"
#include "properties/factory_database.h"
#include "properties/property_database.h"
#include "unit/support/idle_engine_shell.h"

namespace nbx {
namespace {

// Runs typed expressions on an engine and holds each result against the same calculation pressed
// key by key. Start puts the engine into a given mode, Press turns a line of words into commands,
// and Top reads the result to compare with what Evaluate returns. Evaluate previews, while Enter
// also shows the result and writes the tape. Now takes a snapshot before a refused or previewed
// expression, and a second one must equal it. The view counts beeps, keeps message boxes and
// supplies the clipboard, so that side effects can be checked too.
class CountingView : public testing::IdleEngineView {
public:
    // Beeps add up over a whole test, so a test that loops over rows compares with the count it
    // took before.
    void Beep() override { ++beeps; }
    // Kept so that a test can demand that no box came up; the title and the flag are dropped.
    void MessageBox(const char* text, const char*, bool) override { boxes.push_back(text); }
    // What the paste key gets to read; with nothing set there is no text at all, which differs
    // from an empty one.
    std::optional<std::string> ClipboardText() override { return clipboard; }
    int beeps = 0;
    std::vector<std::string> boxes;
    std::optional<std::string> clipboard;
};

// The keys a user presses, by name; any other word is its characters, each the key that types
// it ("12.5", "+", "=").
const std::map<std::string, int>& HandKeys() {
    // Built on the first call and shared after that. Two words may stand for one key, as "!" and
    // "fact" do. "E" is the exponent key here, so a lone hex digit E cannot be written as a word
    // of its own.
    static const std::map<std::string, int> keys = {
        {"(", kCmdLeftParen},
        {")", kCmdRightParen},
        {"+/-", kCmdChangeSign},
        {"^", kCmdPower},
        {"!", kCmdFactorial},
        {"E", kCmdExponent},
        {"deg", kCmdDegreesHours},
        {"sin", kCmdSine},
        {"cos", kCmdCosine},
        {"tan", kCmdTangent},
        {"asin", kCmdArcSine},
        {"acos", kCmdArcCosine},
        {"atan", kCmdArcTangent},
        {"sinh", kCmdHypSine},
        {"cosh", kCmdHypCosine},
        {"tanh", kCmdHypTangent},
        {"asinh", kCmdArcHypSine},
        {"acosh", kCmdArcHypCosine},
        {"atanh", kCmdArcHypTangent},
        {"ln", kCmdNaturalLog},
        {"log", kCmdLog10},
        {"exp", kCmdExp},
        {"alog", kCmdPow10},
        {"sqrt", kCmdSquareRoot},
        {"sqr", kCmdSquare},
        {"inv", kCmdReciprocal},
        {"fact", kCmdFactorial},
        {"pi", kCmdPi},
        {"root", kCmdRoot},
        {"nCr", kCmdCombinations},
        {"nPr", kCmdPermutations},
        {"mrtg", kCmdMortgagePayment},
        {"invest", kCmdInvestmentValue},
        {"term", kCmdTerm},
        {"ann", kCmdAnnuityValue},
        {"npv", kCmdNetPresentValue},
        {"sld", kCmdStraightLine},
        {"ddb", kCmdDoubleDecliningBalance},
        {"syd", kCmdSumOfYearsDigits},
        {"and", kCmdAnd},
        {"or", kCmdOr},
        {"xor", kCmdXor},
        {"xnor", kCmdXnor},
        {"not", kCmdNot},
        {"neg", kCmdNegate},
        {"Data", kCmdEnterData},
        {"Mean", kCmdMean},
        {"AC", kCmdAllClear},
    };
    return keys;
}

// Capital letters are digits above 9 and need a command of their own; other characters are their
// own command code.
int CharacterKey(char c) {
    if (c >= 'A' && c <= 'F') return kCmdHexA + (c - 'A');
    // Letters after F are counted from G as 0, so Z passes 19.
    if (c >= 'G' && c <= 'Z') return DigitCommand(c - 'G');
    // Through unsigned char, so that a character above 0x7F does not turn into a negative command
    // where char is signed.
    return static_cast<unsigned char>(c);
}

// Comparing bits is stricter than == on doubles: 0.0 and -0.0 differ, and a NaN equals a NaN of
// the same bits, so failed calculations can be compared too.
uint64_t Bits(double v) {
    uint64_t bits;
    // Copying the bytes is the defined way to read a double's bits; a pointer cast would break the
    // aliasing rules.
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// GoogleTest makes a new fixture for each test, so tape, memories and counters start afresh
// between tests, but not between the rows of a loop inside one test.
class Expressions : public ::testing::Test {
protected:
    void SetUp() override {
        // The angle units.
        BuildFactoryDatabase();
        // The engine gets pointers to the fixture's own members, so what it beeps or shows can be
        // read from view afterwards.
        engine.Attach(&view, &dialogs, &clock);
        engine.SetTapeFaceNames(TapeFaceOf);
        // Must come after the database is built, because Start looks the angle unit up by name.
        Start(kDecimal, 10, "radians");
    }
    // The database is reached through Database() and not owned by the fixture, so it is emptied
    // here; otherwise a constant that one test adds would still be there in the next.
    void TearDown() override { Database().Clear(); }
    // Gives the state that the hand keys in the tables are written for. Precedence goes back to
    // Algebraic each time, because several tests leave the engine in RPN or As Entered.
    void Start(int32_t mode, int32_t base, const char* angle) {
        engine.SetNumberMode(mode, base);
        // A name that is not found leaves the angle unit as it was, without any failure, so a
        // misspelt unit in a table would show up only in the results.
        if (Unit* unit = engine.FindAngleUnit(angle)) engine.SetAngleUnit(unit);
        engine.SetPrecedence(kAlgebraic);
        engine.AllClear();
    }
    // Words are separated by white space and looked up whole before they are split: "sin" is one
    // key, while "12.5" is the four keys 1, 2, . and 5.
    void Press(const std::string& keys) {
        std::istringstream words(keys);
        std::string word;
        while (words >> word) {
            const auto named = HandKeys().find(word);
            if (named != HandKeys().end()) {
                engine.Execute(named->second);
                continue;
            }
            // No name matched, so the word is typed out: "ADD" becomes three hex digit keys.
            for (char c : word) engine.Execute(CharacterKey(c));
        }
    }
    // Levels run from 0 to Depth() inclusive, so the level numbered Depth() is the current one;
    // the first cell holds its number.
    double Top() const { return engine.Stack().Level(engine.Stack().Depth())[0]; }

    // What the user has, to see that a refused or failed expression left it all.
    struct State {
        int depth;
        // Bits and not doubles, so that a NaN on the stack does not make two equal states look
        // different.
        std::vector<uint64_t> cells;
        EntryState entryState;
        // A copy of the text, so the snapshot does not change when the entry does.
        std::string entryText;
        std::vector<uint64_t> memories;
        int tapeLines;
        std::string pending;
        int32_t precedence;
        // The defaulted comparison covers all the members, so a field added above takes part
        // without further code, provided Now fills it.
        bool operator==(const State&) const = default;
    };
    State Now() {
        // The initialisers follow the order of the members; the empty braces are cells, memories
        // and pending, filled in below.
        State s{engine.Stack().Depth(),       {}, engine.Entry().State(), engine.Entry().Text(), {},
                engine.HistoryTape().Count(), {}, engine.Precedence()};
        // Up to and including Depth(), since the last level is the one Top reads. The first cell
        // of a level stands for the level.
        for (int k = 0; k <= engine.Stack().Depth(); ++k)
            s.cells.push_back(Bits(engine.Stack().Level(k)[0]));
        for (double m : engine.Registers().memories) s.memories.push_back(Bits(m));
        s.pending = engine.GetReadout().ShownText();
        return s;
    }

    Engine engine;
    CountingView view;
    testing::CancelledEngineDialogs dialogs;
    testing::StillEngineClock clock;
};

// Mode, base and angle are the arguments of Start. The texts are plain pointers, so whoever builds
// a row at run time has to keep its strings alive.
struct Row {
    int32_t mode;
    int32_t base;
    const char* angle;
    const char* expression;
    const char* keys;  // as typed by hand, in Algebraic
};

// The keys spell out the reading demanded of the expression. "-2^2" squares first and then changes
// the sign; "2^-3^2" is 2 ^ ( 3 ^ 2 ) +/-, two to the power of minus 9. An "=" in the middle
// finishes a part, as parentheses would. Commas inside "1,234.5" group digits and vanish, while
// the one in "nCr(10,3)" separates operands.
constexpr Row kRows[] = {
    {kDecimal, 10, "radians", "2+3*4", "2 + 3 * 4 ="},
    {kDecimal, 10, "radians", "(2+3*4)*5", "( 2 + 3 * 4 ) * 5 ="},
    {kDecimal, 10, "radians", "2+3*4=", "2 + 3 * 4 ="},
    {kDecimal, 10, "radians", "-2^2", "2 ^ 2 = +/-"},
    {kDecimal, 10, "radians", "2^3^2", "2 ^ 3 ^ 2 ="},
    {kDecimal, 10, "radians", "(2^3)^2", "2 ^ 3 = ^ 2 ="},
    {kDecimal, 10, "radians", "2^-3", "2 ^ 3 +/- ="},
    {kDecimal, 10, "radians", "2^-3^2", "2 ^ ( 3 ^ 2 ) +/- ="},
    {kDecimal, 10, "deg", "sin(30)+2^10", "30 sin + 2 ^ 10 ="},
    {kDecimal, 10, "deg", "sin 30", "30 sin"},
    {kDecimal, 10, "deg", "sin -30", "30 +/- sin"},
    {kDecimal, 10, "deg", "sin(30)^2", "30 sin ^ 2 ="},
    {kDecimal, 10, "deg", "cos(60)*tan(45)", "60 cos * 45 tan ="},
    {kDecimal, 10, "deg", "asin(0.5)+acos(0.5)", "0.5 asin + 0.5 acos ="},
    {kDecimal, 10, "gr", "cos(100)", "100 cos"},
    {kDecimal, 10, "radians", "atan(1)*4", "1 atan * 4 ="},
    {kDecimal, 10, "radians", "200*15%", "200 * 15 %"},
    {kDecimal, 10, "radians", "50/200%", "50 / 200 %"},
    {kDecimal, 10, "radians", "10+5%", "10 + 5 %"},
    {kDecimal, 10, "radians", "2+200*15%", "2 + 200 * 15 %"},
    {kDecimal, 10, "radians", "5!", "5 !"},
    {kDecimal, 10, "radians", "3!!", "3 ! !"},
    {kDecimal, 10, "radians", "2^3!", "2 ^ 3 ! ="},
    {kDecimal, 10, "radians", "fact(4)+x!5", "4 ! + 5 ! ="},
    {kDecimal, 10, "radians", "nCr(10,3)", "10 nCr 3 ="},
    {kDecimal, 10, "radians", "10 nCr 3", "10 nCr 3 ="},
    {kDecimal, 10, "radians", "nCr(2+3,1+1)", "( 2 + 3 ) nCr ( 1 + 1 ) ="},
    {kDecimal, 10, "radians", "2*nCr(5,2)", "5 nCr 2 = * 2 ="},
    {kDecimal, 10, "radians", "nPr(5,2)-1", "5 nPr 2 - 1 ="},
    {kDecimal, 10, "radians", "root(27,3)", "27 root 3 ="},
    {kDecimal, 10, "radians", "27 root 3", "27 root 3 ="},
    {kDecimal, 10, "radians", "1.5e-3*2", "1.5 E - 3 * 2 ="},
    {kDecimal, 10, "radians", "1.5E3+2", "1.5 E 3 + 2 ="},
    {kDecimal, 10, "radians", "2.5e+2", "2.5 E 2 ="},
    {kDecimal, 10, "radians", "1,234.5+1", "1234.5 + 1 ="},
    {kDecimal, 10, "radians", "1,234,567*2", "1234567 * 2 ="},
    {kDecimal, 10, "radians", "0.1+0.2", "0.1 + 0.2 ="},
    {kDecimal, 10, "radians", ".5*4", ".5 * 4 ="},
    {kDecimal, 10, "radians", "sqrt(16)+sqr(3)", "16 sqrt + 3 sqr ="},
    {kDecimal, 10, "radians", "sqrt 2", "2 sqrt"},
    {kDecimal, 10, "radians", "x\xB2 5", "5 sqr"},
    {kDecimal, 10, "radians", "1/x 4", "4 inv"},
    {kDecimal, 10, "radians", "10\xAA 2", "2 alog"},
    {kDecimal, 10, "radians", "e\xAA 1", "1 exp"},
    {kDecimal, 10, "radians", "2 x\xAA 10", "2 ^ 10 ="},
    {kDecimal, 10, "radians", "6 \xD7 7 \xF7 2", "6 * 7 / 2 ="},
    {kDecimal, 10, "radians", "ln(exp(2))", "2 exp ln"},
    {kDecimal, 10, "radians", "log(1000)/log(10)", "1000 log / 10 log ="},
    {kDecimal, 10, "radians", "alog(0.5)", "0.5 alog"},
    {kDecimal, 10, "radians", "inv(3)*3", "3 inv * 3 ="},
    {kDecimal, 10, "radians", "1/3*3", "1 / 3 * 3 ="},
    {kDecimal, 10, "radians", "2*(3+4)*(5-1)", "2 * ( 3 + 4 ) * ( 5 - 1 ) ="},
    {kDecimal, 10, "radians", "((((1+2))))", "1 + 2 ="},
    {kDecimal, 10, "radians", "1-2-3", "1 - 2 - 3 ="},
    {kDecimal, 10, "radians", "8/4/2", "8 / 4 / 2 ="},
    {kDecimal, 10, "radians", "2*-3", "2 * 3 +/- ="},
    {kDecimal, 10, "radians", "-(2+3)", "2 + 3 = +/-"},
    {kDecimal, 10, "radians", "--5", "5 +/- +/- ="},
    {kDecimal, 10, "radians", "+5-+3", "5 - 3 ="},
    {kDecimal, 10, "radians", "-sin(1)", "1 sin +/-"},
    {kDecimal, 10, "radians", "5--3", "5 - 3 +/- ="},
    {kDecimal, 10, "radians", "pi*2", "pi * 2 ="},
    {kDecimal, 10, "radians", "2*pi", "2 * pi ="},
    {kDecimal, 10, "radians", "sin(pi/6)", "pi / 6 = sin"},
    {kDecimal, 10, "radians", "1/0", "1 / 0 ="},
    {kDecimal, 10, "radians", "ln(0)+1", "0 ln + 1 ="},
    {kDecimal, 10, "radians", "2^0.5", "2 ^ 0.5 ="},
    {kDecimal, 10, "radians", "1+2*3^2", "1 + 2 * 3 ^ 2 ="},
    {kDecimal, 10, "radians", "1+2*3^2-4/2", "1 + 2 * 3 ^ 2 - 4 / 2 ="},
    {kDecimal, 10, "radians", "(1+2)*(3+4)/(5+6)", "( 1 + 2 ) * ( 3 + 4 ) / ( 5 + 6 ) ="},
    {kDecimal, 10, "radians", "sinh(1)+cosh(1)-tanh(1)", "1 sinh + 1 cosh - 1 tanh ="},
    {kDecimal, 10, "radians", "asinh(2)*acosh(2)*atanh(0.5)", "2 asinh * 2 acosh * 0.5 atanh ="},
    {kDecimal, 10, "radians", "sqrt(sqrt(sqrt(256)))", "256 sqrt sqrt sqrt"},
    {kDecimal, 10, "radians", "sin(cos(tan(1)))", "1 tan cos sin"},
    {kDecimal, 10, "radians", "2*(3*(4*(5+1)))", "2 * ( 3 * ( 4 * ( 5 + 1 ) ) ) ="},
    {kDecimal, 10, "radians", "100 mrtg 360", "100 mrtg 360 ="},
    {kDecimal, 10, "radians", "mrtg(100000,360)", "100000 mrtg 360 ="},
    {kDecimal, 10, "radians", "invest(1000,10)", "1000 invest 10 ="},
    {kDecimal, 10, "radians", "ann(100,12)", "100 ann 12 ="},
    {kDecimal, 10, "radians", "term(1000,100)", "1000 term 100 ="},
    {kDecimal, 10, "radians", "npv(1000,5)", "1000 npv 5 ="},
    {kDecimal, 10, "radians", "sld(1000,5)", "1000 sld 5 ="},
    {kDecimal, 10, "radians", "ddb(1000,5)", "1000 ddb 5 ="},
    {kDecimal, 10, "radians", "syd(1000,5)", "1000 syd 5 ="},
    {kFinancial, 10, "radians", "100 Mrtg 12", "100 mrtg 12 ="},
    {kStatistics, 10, "radians", "2+2", "2 + 2 ="},
    {kHexadecimal, 16, "radians", "FF and 0F", "FF and 0F ="},
    {kHexadecimal, 16, "radians", "FF AND 0F", "FF and 0F ="},
    {kHexadecimal, 16, "radians", "ff+1", "FF + 1 ="},
    {kHexadecimal, 16, "radians", "A*2", "A * 2 ="},
    {kHexadecimal, 16, "radians", "FF xor 0F or 100", "FF xor 0F or 100 ="},
    {kHexadecimal, 16, "radians", "C xnor A", "C xnor A ="},
    {kHexadecimal, 16, "radians", "not(0)", "0 not"},
    {kHexadecimal, 16, "radians", "neg(1)+2", "1 neg + 2 ="},
    {kHexadecimal, 16, "radians", "0ADD+1", "ADD + 1 ="},
    {kHexadecimal, 16, "radians", "-1", "1 +/- ="},
    {kHexadecimal, 16, "radians", "10/3", "10 / 3 ="},
    {kBinary, 2, "radians", "101+1", "101 + 1 ="},
    {kBinary, 2, "radians", "1100 and 1010", "1100 and 1010 ="},
    {kOctal, 8, "radians", "7+1", "7 + 1 ="},
    {kOctal, 8, "radians", "not 5", "5 not"},
    {kBaseN, 36, "radians", "Z+1", "Z + 1 ="},
    {kBaseN, 36, "radians", "zz*2", "ZZ * 2 ="},
    {kBaseN, 12, "radians", "B+1", "B + 1 ="},
    {kAngle, 10, "deg",
     "12\xBA"
     "30'15\"+1",
     "12 deg 30 deg 15 deg + 1 ="},
    {kAngle, 10, "deg",
     "12\xB0"
     "30'15\"",
     "12 deg 30 deg 15 deg ="},
    {kAngle, 10, "deg", "30\xBA 30' 0.\"", "30 deg 30 deg 0. deg ="},
    {kAngle, 10, "deg", "30\xBA 5", "30 deg 5 ="},
    {kAngle, 10, "deg", "12\xBA 15\"", "12 deg 0 deg 15 deg ="},
    {kAngle, 10, "deg", "45'", "0 deg 45 deg ="},
    {kAngle, 10, "deg", "1.5*2", "1.5 * 2 ="},
    {kTime, 10, "radians", "1h 30m*2", "1 deg 30 deg * 2 ="},
    {kTime, 10, "radians", "2h 15' 0.\"-1", "2 deg 15 deg 0. deg - 1 ="},
};

// The keys a function's row presses, and its text.
struct FunctionRow {
    // The name goes into the expression and the key is a word for HandKeys. They are the same in
    // the rows below, but they are looked up in different tables.
    const char* name;
    const char* key;
};
constexpr FunctionRow kFunctions[] = {
    {"sin", "sin"},     {"cos", "cos"},     {"tan", "tan"},   {"asin", "asin"}, {"acos", "acos"},
    {"atan", "atan"},   {"sinh", "sinh"},   {"cosh", "cosh"}, {"tanh", "tanh"}, {"asinh", "asinh"},
    {"acosh", "acosh"}, {"atanh", "atanh"}, {"ln", "ln"},     {"log", "log"},   {"exp", "exp"},
    {"alog", "alog"},   {"sqrt", "sqrt"},   {"sqr", "sqr"},   {"inv", "inv"},   {"fact", "fact"},
};
// Some are out of a function's domain on purpose, such as asin(2) or ln(-0.25): there too the
// expression must end with the same bits as the keys.
constexpr const char* kArguments[] = {"0.5", "2", "30", "-0.25"};

// These serve both as text in the expression and as words for Press, so each must be known to
// both.
constexpr const char* kOperators[] = {"+",    "-",      "*",    "/",   "^",   "root", "nCr", "nPr",
                                      "mrtg", "invest", "term", "ann", "npv", "sld",  "ddb", "syd"};
constexpr const char* kOperands[][2] = {{"7", "3"}, {"2.5", "4"}, {"10", "0.5"}};

// Five operators in both places and three ways to bracket them give 5 * 5 * 3 = 75 rows.
constexpr const char* kMixed[] = {"+", "-", "*", "/", "^"};

// The hand keys of an operand ("-0.25" is 0.25 and the sign key).
std::string HandOperand(const std::string& text) {
    // The sign key follows the number, because a leading "-" would press the minus operator. An
    // empty text comes back unchanged.
    return text[0] == '-' ? text.substr(1) + " +/-" : text;
}

TEST_F(Expressions, GiveTheBitsTheKeysGiveByHand) {
    std::vector<Row> rows(std::begin(kRows), std::end(kRows));
    std::vector<std::string> texts;  // the generated rows' texts, kept while the rows are
    // Needed for correctness, not speed: the rows hold c_str() pointers into these strings, and a
    // growing vector would move them and leave the pointers dangling. The loops below add 203 rows
    // with two texts each, 406 in all; go past 1000 and this must grow too.
    texts.reserve(1000);
    const auto add = [&](const char* angle, std::string expression, std::string keys) {
        texts.push_back(std::move(expression));
        // Taken before the second push_back, and still valid after it because of the reserved
        // room.
        const char* e = texts.back().c_str();
        texts.push_back(std::move(keys));
        rows.push_back({kDecimal, 10, angle, e, texts.back().c_str()});
    };
    for (const FunctionRow& f : kFunctions) {
        for (const char* x : kArguments) {
            // In degrees, so the trigonometric functions also pass through the angle unit:
            // "sin(-0.25)" against "0.25 +/- sin".
            add("deg", std::string(f.name) + "(" + x + ")", HandOperand(x) + " " + f.key);
        }
    }
    for (const char* op : kOperators) {
        for (const auto& ab : kOperands) {
            add("radians", std::string(ab[0]) + " " + op + " " + ab[1],
                std::string(ab[0]) + " " + op + " " + ab[1] + " =");
        }
    }
    for (const char* a : kMixed) {
        for (const char* b : kMixed) {
            const std::string o1(a), o2(b);
            // Without parentheses the grouping is left to precedence: 2-3*4 must give -10, where
            // (2-3)*4 in the next row gives -4.
            add("radians", "2" + o1 + "3" + o2 + "4", "2 " + o1 + " 3 " + o2 + " 4 =");
            add("radians", "(2" + o1 + "3)" + o2 + "4", "( 2 " + o1 + " 3 ) " + o2 + " 4 =");
            add("radians", "2" + o1 + "(3" + o2 + "4)", "2 " + o1 + " ( 3 " + o2 + " 4 ) =");
        }
    }
    // The generated rows alone are 20 * 4 + 16 * 3 + 75 = 203, so this fails if a table or a loop
    // loses its contents.
    ASSERT_GE(rows.size(), 200u);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.expression) + "  as  " + row.keys);
        Start(row.mode, row.base, row.angle);
        Press(row.keys);
        // Read now, because the next Start clears it.
        const double typed = Top();
        // The expression starts from the same state as the keys did, not from their result.
        Start(row.mode, row.base, row.angle);
        const Engine::ExpressionResult result = engine.Evaluate(row.expression);
        // "1/0" and "ln(0)+1" must pass here as well: a calculation that fails in its arithmetic
        // still has a value, and ok is false for a text that is refused.
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(Bits(result.value), Bits(typed)) << result.value << " against " << typed;
        // Whatever the precedence the window is in.
        engine.SetPrecedence(kRpn);
        // No Start in between, so this also shows that the first Evaluate left nothing behind that
        // alters the second.
        const Engine::ExpressionResult rpn = engine.Evaluate(row.expression);
        EXPECT_EQ(Bits(rpn.value), Bits(typed));
        // The expression is read as Algebraic whatever is set, and the user's own setting has to
        // be in place again afterwards.
        EXPECT_EQ(engine.Precedence(), kRpn);
    }
}

// The answers are written out here because the comparison with the keys would not notice a mistake
// that both ways share. Percent is the least obvious: 10+5% is 15 and not 10.5, and 50/200% is 25,
// the percentage that 50 is of 200.
TEST_F(Expressions, ShowWhatTheLanguageMeans) {
    const struct {
        const char* angle;
        const char* expression;
        double value;
    } cases[] = {
        {"radians", "(2+3*4)*5", 70}, {"deg", "sin(30)+2^10", 1024.5}, {"radians", "-2^2", -4},
        {"radians", "2^3^2", 512},    {"radians", "nCr(10,3)", 120},   {"radians", "200*15%", 30},
        {"radians", "50/200%", 25},   {"radians", "10+5%", 15},        {"radians", "5!", 120},
        {"radians", "2^-1", 0.5},     {"radians", "1,234+1", 1235},    {"radians", "root(27,3)", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        Start(kDecimal, 10, c.angle);
        const Engine::ExpressionResult result = engine.Evaluate(c.expression);
        ASSERT_TRUE(result.ok) << result.error;
        // A few units in the last place are allowed, since the exact bits are the business of the
        // test above.
        EXPECT_DOUBLE_EQ(result.value, c.value);
    }
}

TEST_F(Expressions, ConstantsOfTheDatabaseInBraces) {
    EXPECT_EQ(engine.Evaluate("{e}").value, 2.718281828459045);
    EXPECT_EQ(engine.Evaluate("2*{Avogadro Constant}").value, 2 * 6.02214076e+23);
    // A name two properties give a constant is no one constant.
    Database().FindProperty("time")->AddConstant("Golden Ratio", 1);
    // Positions count from 1, and a constant's error points at its opening brace.
    EXPECT_EQ(engine.Evaluate("{Golden Ratio}").error,
              "Constant \"Golden Ratio\" is a constant of more than one property at 1");
}

TEST_F(Expressions, RecallTheMemoriesTheAnswerAndTheStatistics) {
    engine.SetMemory(3, 2.5);
    Press("7 =");
    // M3 * ans + M0 is 2.5 * 7 + 0, M0 being untouched in a new engine.
    EXPECT_EQ(engine.Evaluate("M3*ans+M0").value, 17.5);
    Press("2 Data 4 Data");
    // With the data 2 and 4, avg is 3, n is 2, sum is 6, max is 4 and min is 2, which makes 14.
    EXPECT_EQ(engine.Evaluate("avg*n+sum+max-min").value, 3 * 2 + 6 + 4 - 2);
}

struct ErrorRow {
    int32_t mode;
    const char* expression;
    const char* error;
};

// The texts are compared whole, position included. Something missing at the end is reported one
// past the last character: "2+" at 3, "(2+3*4" at 7. Otherwise the position is that of the
// character or word that cannot stand there, as the second "=" of "2==" at 3.
constexpr ErrorRow kErrors[] = {
    {kDecimal, "sine(1)", "Unknown name \"sine\" at 1"},
    {kDecimal, "(2+3*4", "Missing \")\" at 7"},
    {kDecimal, "2*(3+4*(1+1)", "Missing \")\" at 13"},
    {kDecimal, "2+", "Missing number at 3"},
    {kDecimal, "", "Missing number at 1"},
    {kDecimal, "2 3", "Missing operator at 3"},
    {kDecimal, "2pi", "Missing operator at 2"},
    {kDecimal, ")", "Missing number at 1"},
    {kDecimal, "2)", "Unexpected \")\" at 2"},
    {kDecimal, "2==", "Unexpected \"=\" at 3"},
    {kDecimal, "nCr(10 3)", "Missing \",\" at 8"},
    {kDecimal, "nCr 10", "Missing \"(\" after \"nCr\" at 5"},
    {kDecimal, "2%+1", "\"%\" only ends an expression at 2"},
    {kDecimal, "(2%)", "\"%\" only ends an expression at 3"},
    {kDecimal, "2#", "\"#\" is not part of an expression at 2"},
    {kDecimal, "5 and 3", "\"and\" works only in the binary, octal, hex and base-N modes at 3"},
    {kHexadecimal, "sin(1)",
     "\"sin\" does not work in the binary, octal, hex and base-N modes at 1"},
    {kBinary, "102", "\"2\" is no digit of this mode at 3"},
    {kDecimal, "[3 \xD7 3] det", "An array cannot be typed at 1"},
    {kDecimal, "((((((((((((((((1))))))))))))))))", "Expression nested too deeply at 15"},
    {kDecimal, "1.2.3", "Missing operator at 4"},
    {kDecimal, "1234567890123456789012345678901234567890123456789012345678901234567890",
     "Number too long at 1"},
    {kDecimal, "avg", "No Data at 1"},
    {kDecimal, "sin", "Missing number at 4"},
    {kAngle, "12'30\xBA", "The marks go degrees (hours), minutes, seconds at 6"},
    {kDecimal, "2*{nothing}", "Constant \"nothing\" is not in the database at 3"},
    {kDecimal, "{pi", "Missing \"}\" at 4"},
    {kDecimal, "1+{ }", "Missing the constant's name at 4"},
};

TEST_F(Expressions, ErrorsSayWhatAndWhereAndChangeNothing) {
    for (const ErrorRow& row : kErrors) {
        SCOPED_TRACE(row.expression);
        Start(row.mode, 10, "radians");
        // A memory that is not zero, so that wiping it would show in the snapshot.
        engine.SetMemory(2, 4);
        // A calculation under way, a number being typed and a line on the tape.
        Press(row.mode == kDecimal || row.mode == kAngle ? "1 + 2 = 7 * 12" : "1 + 1 = 1 * 1");
        // Neither the Algebraic that Start sets nor RPN, so a precedence put back to the wrong one
        // is noticed.
        engine.SetPrecedence(kAsEntered);
        const State before = Now();
        const int beeps = view.beeps;
        // Enter and not Evaluate, because it is the call that would write to the tape and the
        // display if the text were good.
        const Engine::ExpressionResult result = engine.Enter(row.expression);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, row.error);
        EXPECT_TRUE(Now() == before);
        // The number being typed is still open, so the next digit would go on with it.
        EXPECT_EQ(engine.Entry().State(), EntryState::Editing);
        // An expression with an error is told through result.error alone, with neither beep nor
        // box.
        EXPECT_EQ(view.beeps, beeps);
        EXPECT_TRUE(view.boxes.empty());
    }
}

TEST_F(Expressions, AResultIsShownAsARecalledValueAndTheTapeTakesTheLineAsTyped) {
    Start(kDecimal, 10, "deg");
    // Left pending, so that the result has a calculation to join.
    Press("2 +");
    const Engine::ExpressionResult result = engine.Enter("sin(30)+2^10 =");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_STREQ(engine.GetReadout().ShownText(), "1024.5");
    const Tape& tape = engine.HistoryTape();
    // One line, though "2 +" came first: that calculation is unfinished and has no line yet.
    ASSERT_EQ(tape.Count(), 1);
    // The "=" typed at the end is not written twice.
    EXPECT_EQ(tape.Line(0), "sin(30)+2^10 = 1024.5");
    double value = 0;
    ASSERT_TRUE(tape.Value(0, value));
    EXPECT_EQ(value, 1024.5);
    // The calculation under way goes on with it, as with a recalled value.
    Press("=");
    // 2 + 1024.5: the result took the place of the second operand.
    EXPECT_EQ(Top(), 1026.5);
    ASSERT_EQ(tape.Count(), 2);
    // The pending line records the number, not the expression it came from.
    EXPECT_EQ(tape.Line(1), "2 + 1024.5 = 1026.5");
}

TEST_F(Expressions, InTheErrorStateAnExpressionIsRefusedAsAKeyIs) {
    // The mean of no data is an error, which puts the entry into the Error state.
    Press("Mean");
    ASSERT_EQ(engine.Entry().State(), EntryState::Error);
    const Engine::ExpressionResult result = engine.Enter("1+1");
    EXPECT_FALSE(result.ok);
    // Unlike an expression with a mistake in it, one refused because of the state beeps, as a key
    // would.
    EXPECT_EQ(view.beeps, 1);
    EXPECT_EQ(engine.HistoryTape().Count(), 0);
}

TEST_F(Expressions, APasteThatIsNoNumberButAnExpressionIsComputed) {
    view.clipboard = "2+3";
    engine.Execute(kCmdPaste);
    // The readout shows a whole number with its point; the tape line below has it without.
    EXPECT_STREQ(engine.GetReadout().ShownText(), "5.");
    ASSERT_EQ(engine.HistoryTape().Count(), 1);
    EXPECT_EQ(engine.HistoryTape().Line(0), "2+3 = 5");
    EXPECT_EQ(view.beeps, 0);
    // A number is still taken as typed, and neither is refused with the beep.
    view.clipboard = "42";
    engine.Execute(kCmdPaste);
    // Digits pasted as a number land in the entry, still open for typing, and are not computed.
    EXPECT_STREQ(engine.Entry().Text(), "42");
    const State before = Now();
    view.clipboard = "2+";
    engine.Execute(kCmdPaste);
    // Here a text that is neither number nor expression does beep, since a paste has no result
    // through which to return an error.
    EXPECT_EQ(view.beeps, 1);
    EXPECT_TRUE(Now() == before);
}

TEST_F(Expressions, APreviewLeavesTheUndoHistoryAsItWas) {
    Press("7 + 1 =");
    // One step back, so that there is a Redo waiting which a preview could spoil.
    engine.Undo();
    const int steps = engine.HistoryForTesting().UndoSteps();
    ASSERT_TRUE(engine.CanRedo());
    const State before = Now();
    // Two that compute, one whose arithmetic fails and one that is refused: the history must stay
    // the same on each of these paths.
    for (const char* text : {"2+3*4", "sin(1)+(2*(3-1))", "1/0", "sine(1)"}) {
        SCOPED_TRACE(text);
        engine.Evaluate(text);
        EXPECT_EQ(engine.HistoryForTesting().UndoSteps(), steps);
        EXPECT_TRUE(engine.CanRedo());
        EXPECT_TRUE(Now() == before);
    }
    // Undo and Redo still move over the keys typed, not over the preview's.
    engine.Redo();
    // The result of 7 + 1, so Redo brought back the user's key and not one from a preview.
    EXPECT_EQ(Top(), 8);
    engine.Undo();
    EXPECT_TRUE(Now() == before);
    // Enter is one step, whatever keys the expression takes.
    engine.Enter("(1+2)*(3+4)");
    // The expression runs many keys, yet a single Undo has to take it back whole.
    EXPECT_EQ(engine.HistoryForTesting().UndoSteps(), steps + 1);
    engine.Undo();
    EXPECT_EQ(engine.Entry().State(), before.entryState);
    EXPECT_EQ(engine.Entry().Text(), before.entryText);
}

TEST_F(Expressions, DeepNestingIsRefusedBeforeAnyKeyRuns) {
    std::string deep = "1";
    // Thirteen rounds give thirteen nested parentheses, each adding 1 to the starting 1, hence the
    // 14 below.
    for (int i = 0; i < 13; ++i) deep = "(" + deep + "+1)";
    const CompiledExpression fits = CompileExpression(deep, kDecimal, 10);
    ASSERT_TRUE(fits.ok()) << fits.error;
    // The compiler reports the depth it needs, so the limit can be tested before the engine
    // presses anything.
    EXPECT_LE(fits.depth, kExpressionDepthMax);
    EXPECT_EQ(engine.Evaluate(deep).value, 14);
    // Powers wait on each other: a long tower is deep without a parenthesis.
    std::string tower = "1";
    for (int i = 0; i < 20; ++i) tower += "^1";
    // The power signs stand at the even positions, so 30 is the fifteenth of them. Powers group
    // from the right, and each has to wait for the one after it.
    EXPECT_EQ(CompileExpression(tower, kDecimal, 10).error, "Expression nested too deeply at 30");
    EXPECT_TRUE(view.boxes.empty());
}

// A tape line must compute to the value stored with it when typed in again. Lines made in As
// Entered or RPN are read back as Algebraic, so the tape has to add parentheses where the readings
// differ: 1 + 2 * 3 in As Entered is 9, and without them it would read back as 7.
TEST_F(Expressions, TheTapesLinesReadBack) {
    const struct {
        int32_t mode;
        const char* angle;
        const char* keys;
    } cases[] = {
        {kDecimal, "radians", "2 + 3 * 4 ="},
        {kDecimal, "deg", "30 sin"},
        {kDecimal, "radians", "AsEntered 1 + 2 * 3 ="},
        {kDecimal, "radians", "AsEntered 2 + 3 ^ 2 * 2 ="},
        {kDecimal, "radians", "AsEntered 2 ^ 3 ^ 2 ="},
        {kDecimal, "radians", "AsEntered 1 + ( 2 + 3 * 4 ) * 2 ="},
        {kDecimal, "radians", "AsEntered 2 * 3 + 4 - 1 ="},
        // A negative operand of a power, typed or a result going on.
        {kDecimal, "radians", "2 +/- ^ 2 ="},
        {kDecimal, "radians", "3 * 2 +/- ^ 2 ="},
        {kDecimal, "radians", "0 - 8 = root 3 ="},
        {kDecimal, "radians", "2 ^ 2 +/- ="},
        {kDecimal, "radians", "RPN 2 +/- = 2 ^"},
        {kDecimal, "radians", "2 ^ 10 ="},
        {kDecimal, "radians", "9 sqrt"},
        {kDecimal, "radians", "4 inv"},
        {kDecimal, "radians", "5 !"},
        {kDecimal, "radians", "10 nCr 3 ="},
        {kDecimal, "radians", "27 root 3 ="},
        {kDecimal, "radians", "200 * 15 %"},
        {kDecimal, "radians", "1 + pi * 2 ="},
        {kDecimal, "radians", "1 + 2 * ( 3 + 4 ) ="},
        {kDecimal, "radians", "5 sqr"},
        {kDecimal, "radians", "2 alog"},
        {kDecimal, "radians", "1 + 2 exp ="},
        {kDecimal, "radians", "7 +/- * 2 ="},
        {kDecimal, "radians", "( 2 + 3 ) sin"},
        {kDecimal, "radians", "1 + 2 sin ^ 2 ="},
        {kDecimal, "radians", "1 / 3 ="},
        {kHexadecimal, "radians", "FF and 0F ="},
        {kHexadecimal, "radians", "5 not"},
        {kAngle, "deg", "30 deg 30 deg + 1 ="},
        {kTime, "radians", "2 deg 15 deg * 2 ="},
        {kFinancial, "radians", "100 mrtg 12 ="},
    };
    // (A function key or pi with nothing pending finishes a line of its own, and the next line
    // starts from its result as shown, rounded: so these come inside a calculation.)
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Start(c.mode, c.mode == kHexadecimal ? 16 : 10, c.angle);
        // Rows share one engine, so lines are counted from here and not from zero.
        const int before = engine.HistoryTape().Count();
        // Typed in As Entered, read back as any expression is.
        std::string keys = c.keys;
        // The prefix is an instruction to this loop and is cut off, 10 characters with its space,
        // before Press would type its letters as keys. It is applied after Start, which sets
        // Algebraic.
        if (keys.starts_with("AsEntered ")) {
            engine.SetPrecedence(kAsEntered);
            keys.erase(0, 10);
        } else if (keys.starts_with("RPN ")) {
            engine.SetPrecedence(kRpn);
            keys.erase(0, 4);
        }
        Press(keys);
        const int last = engine.HistoryTape().Count() - 1;
        // At least one new line must exist, or the last line would belong to an earlier row.
        ASSERT_GE(last, before);
        const std::string line(engine.HistoryTape().Line(last));
        double value = 0;
        // The stored value and not the printed one: 1 / 3 is rounded in the text, and its bits
        // could not match.
        ASSERT_TRUE(engine.HistoryTape().Value(last, value));
        // Drops the result, so "2 + 3 \xD7 4 = 14" leaves the calculation before the equals sign.
        const std::string expression(TapeLineCalculation(line));
        // Compiled by itself first, so that a line which cannot be read fails with its own message
        // and not as a wrong value.
        const CompiledExpression compiled = CompileExpression(expression, c.mode, 16);
        ASSERT_TRUE(compiled.ok()) << line << ": " << compiled.error;
        const Engine::ExpressionResult result = engine.Evaluate(expression);
        ASSERT_TRUE(result.ok) << line << ": " << result.error;
        EXPECT_EQ(Bits(result.value), Bits(value)) << line;
    }
    // A line that cannot be read back says so instead of guessing.
    const auto why = [](std::string_view line) {
        return CompileExpression(TapeLineCalculation(line), kDecimal, 10).error;
    };
    EXPECT_EQ(why("[3 \xD7 3] det = 18"), "An array cannot be typed at 1");
    // No error, because the calculation itself reads well; the overflow would come only when it is
    // computed.
    EXPECT_EQ(why("1 \xF7 0 = Overflow Error"), "");
    // A line that goes on from a failed result starts with words in place of a number, and the
    // first word is looked up as a name.
    EXPECT_EQ(why("Overflow Error + 1 = Overflow Error"), "Unknown name \"Overflow\" at 1");
    EXPECT_EQ(TapeLineCalculation("a line without its result"), "a line without its result");
}

TEST(ExpressionNames, EveryKeyHasOneNameAndHelp) {
    for (const ExpressionName& e : ExpressionNames()) {
        SCOPED_TRACE(std::string(e.name));
        // A memory name that has a command may go without help; the other names must have it.
        if (e.role != ExpressionRole::Memory || e.command == 0) {
            ASSERT_NE(e.help, nullptr);
        }
        // A key of the keypads, spelled on the tape as the table reads it back.
        if (e.role == ExpressionRole::Infix || e.role == ExpressionRole::Function ||
            e.role == ExpressionRole::Value) {
            // The tape writes a key by TapeFaceOf, while the compiler reads by this table. If the
            // two drift apart, the tape's own lines no longer read back. An empty face means that
            // the tape uses the name itself.
            EXPECT_EQ(TapeFaceOf(e.command), e.face.empty() ? e.name : e.face);
        }
    }
}

}  // namespace
}  // namespace nbx
