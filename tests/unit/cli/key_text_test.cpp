// Key text against the accelerator table, and the command line's options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/key_text.h"
#include "cli/options.h"
#include "cli/session.h"
#include "engine/commands.h"
#include "properties/factory_database.h"
#include "properties/property_database.h"

namespace nbx::cli {
namespace {

// Reduces a parse to its command numbers, in typing order and with repeats kept, so a whole key
// text compares with a plain list in one check. Whatever else a TypedKey carries goes uncompared
// here.
std::vector<int> Commands(const KeyText& parsed) {
    std::vector<int> out;
    for (const TypedKey& k : parsed.keys) out.push_back(k.command);
    return out;
}

// Each row must parse without an error and give exactly the listed commands. The spaces in "5+3 =
// " yield no key, while the space inside {Num 7} belongs to the key's name.
TEST(KeyText, EachCharacterIsTheKeyThatTypesIt) {
    const struct {
        const char* text;
        std::vector<int> commands;
    } cases[] = {
        {"30s=", {kCmdDigit3, kCmdDigit0, kCmdSine, kCmdEquals}},
        // A capital is Shift and the key: hex digits; Shift+6 types "^", the power.
        {"FF", {kCmdHexF, kCmdHexF}},
        {"2^3", {kCmdDigit2, kCmdPower, kCmdDigit3}},
        {"5+3 = ", {kCmdDigit5, kCmdPlus, kCmdDigit3, kCmdEquals}},
        {"50*10%", {kCmdDigit5, kCmdDigit0, kCmdMultiply, kCmdDigit1, kCmdDigit0, kCmdPercent}},
        {"(2-1)/4",
         {kCmdLeftParen, kCmdDigit2, kCmdMinus, kCmdDigit1, kCmdRightParen, kCmdDivide,
          kCmdDigit4}},
        {"1.5e3", {kCmdDigit1, kCmdDecimalPoint, kCmdDigit5, kCmdExponent, kCmdDigit3}},
        {"q", {kCmdSquare}},
        // Named keys, their modifiers in any order and any case.
        {"{Alt+S}", {kCmdArcSine}},
        {"{Enter}{enter}", {kCmdEquals, kCmdEquals}},
        {"{Backspace}{Delete}{Shift+Backspace}", {kCmdBackspace, kCmdClearEntry, kCmdClearEntry}},
        {"{Ctrl+M}{ctrl+m}", {kCmdMean, kCmdMean}},
        {"{Shift+Ctrl+N}{Ctrl+Shift+N}", {kCmdNetPresentValue, kCmdNetPresentValue}},
        {"{Num 7}{Num *}", {kCmdDigit7, kCmdMultiply}},
        {"{Alt+~}", {kCmdXnor}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const KeyText parsed = ParseKeyText(c.text);
        EXPECT_EQ(parsed.error, "") << c.text;
        EXPECT_EQ(Commands(parsed), c.commands) << c.text;
    }
}

// Columns count from 1, spaces included, and a named key is reported at its opening brace: in "1
// {Hyper+S}" the digit is column 1, the space 2 and the brace 3. The byte \xe9 is described in
// words, not echoed into the message.
TEST(KeyText, WhatIsNoKeyIsNamedWithItsColumn) {
    const struct {
        const char* text;
        size_t column;
        const char* error;
    } cases[] = {
        {"2+#", 3, "\"#\" is no key of the calculator"},
        {"1 {Hyper+S}", 3, "{Hyper+S} is no key of the calculator"},
        {"{Ctrl+Ctrl+M}", 1, "{Ctrl+Ctrl+M} is no key of the calculator"},
        {"{Alt+}", 1, "{Alt+} is no key of the calculator"},
        {"9\xe9", 2, "a character that is no key of the calculator"},
    };
    for (const auto& c : cases) {
        const KeyText parsed = ParseKeyText(c.text);
        EXPECT_EQ(parsed.error, c.error) << c.text;
        EXPECT_EQ(parsed.errorColumn, c.column) << c.text;
        // One bad key empties the whole text: "2+#" yields no keys although "2" and "+" are good,
        // so a caller cannot run half a line.
        EXPECT_TRUE(parsed.keys.empty()) << c.text;
    }
}

TEST(KeyText, EveryCharacterOfTheTableCanBeTyped) {
    // The character entries without Alt are each one key of the text.
    for (const Accelerator& a : AcceleratorTable()) {
        // A bare character cannot carry Alt, and the text is parsed with no special key state, so
        // entries that need either are left out.
        if (a.kind != Accelerator::Character || (a.modifiers & kAccAlt) ||
            !a.AppliesIn(KeyContext{})) {
            continue;
        }
        const std::string text(1, static_cast<char>(a.key));
        const KeyText parsed = ParseKeyText(text);
        EXPECT_EQ(parsed.error, "") << text;
        EXPECT_EQ(parsed.keys.size(), 1u) << text;
    }
}

TEST(Options, ModesBasesAndInputs) {
    // Base 16 has a mode of its own and selects it. After "--" everything is input, so "--hex"
    // lands in the inputs and does not act as an option.
    ParsedOptions p = ParseOptions({"--rpn", "--deg", "--base", "16", "2+2", "--", "--hex"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.precedence, kRpn);
    EXPECT_EQ(p.options.angle, AngleUnit::kDegrees);
    EXPECT_EQ(p.options.mode, kHexadecimal);
    EXPECT_EQ(p.options.inputs, (std::vector<std::string>{"2+2", "--hex"}));
    // Base 7 has no mode of its own, so it becomes kBaseN with the number kept in base. A single
    // leading dash starts an expression, not an option.
    p = ParseOptions({"--base=7", "-5+2"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.mode, kBaseN);
    EXPECT_EQ(p.options.base, 7);
    EXPECT_EQ(p.options.inputs, (std::vector<std::string>{"-5+2"}));
    // In order: a base above 36, a missing value, trailing characters after the number, an unknown
    // option, and a value given to an option that takes none.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--base", "37"},
                                                {"--base"},
                                                {"--base=1x"},
                                                {"--frobnicate"},
                                                {"--hex=2"}}) {
        EXPECT_NE(ParseOptions(bad).error, "") << bad[0];
    }
}

TEST(Options, HelpNamesEveryOption) {
    const std::string help = HelpText();
    for (const char* option :
         {"--keys", "--as-entered", "--algebraic", "--rpn", "--deg", "--rad", "--grad", "--bin",
          "--oct", "--dec", "--hex", "--base N", "--settings", "--help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(Printed, ALoneTrailingPointGoes) {
    EXPECT_EQ(PrintedText("70."), "70");
    EXPECT_EQ(PrintedText("3.5"), "3.5");
    EXPECT_EQ(PrintedText("-7."), "-7");
    EXPECT_EQ(PrintedText("FF"), "FF");
    // A point with nothing before it stays, so the printed text does not become empty.
    EXPECT_EQ(PrintedText("."), ".");
}

TEST(Session, AnArrayPrintsARowALine) {
    AddFactoryContents(Database());
    RunOptions keys;
    keys.keys = true;
    Session session(keys);
    Engine& engine = session.MutableEngine();
    // Three columns by two rows, the other dimensions 1: six cells, printed as two lines of three
    // with tabs between.
    const int32_t dims[kDimensionCount] = {3, 2, 1, 1, 1, 1, 1, 1, 1, 1};
    ASSERT_TRUE(engine.SetDimensions(dims, kDimensionCount));
    engine.ShowTop();
    // Every cell takes the number, then the key acts cell by cell.
    Outcome out = session.Calculate("1.5*2", "argument 1");
    EXPECT_EQ(out.output, (std::vector<std::string>{"3\t3\t3", "3\t3\t3"}));
    EXPECT_EQ(out.status, 0);
    // A cell that cannot be shown is printed as the display writes it, and the run hears of it.
    out = session.Calculate("/0", "argument 2");
    EXPECT_EQ(out.output.size(), 2u);
    EXPECT_EQ(out.errors, (std::vector<std::string>{"Overflow Error"}));
    EXPECT_EQ(out.status, 1);
    // The database is not the session's own; emptying it keeps the factory contents from reaching
    // later tests in the same process.
    Database().Clear();
}

}  // namespace
}  // namespace nbx::cli
