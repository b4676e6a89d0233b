// numbrix-cli as a user runs it: the built program, its output, messages and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/session.h"
#include "cli/stored_mode.h"
#include "engine/expression.h"
#include "numtext/code_page.h"
#include "keys/accelerators.h"
#include "properties/factory_database.h"
#include "properties/properties_file.h"
#include "properties/property_database.h"
#include "unit/platform/temp_folder.h"
#include "unit/support/key_sequences.h"

namespace nbx::cli {
namespace {

struct CliResult {
    std::string out;
    std::string err;
    int status = -1;
};

class CliRun : public ::testing::Test {
protected:
    // Runs the program with the arguments, standard input from input (none: an empty one), in
    // an environment of its own: a fresh settings folder and no display.
    CliResult Cli(const std::vector<std::string>& arguments, const std::string& input = "") {
        std::ofstream(folder.Path() + "/in") << input;
        std::string command =
            "cd " + testing::ShellQuoted(folder.Path()) + " && env -u DISPLAY -u WAYLAND_DISPLAY" +
            " XDG_CONFIG_HOME=" + testing::ShellQuoted(folder.Path() + "/config") +
            " XDG_DATA_HOME=" + testing::ShellQuoted(DataHome()) +
            " HOME=" + testing::ShellQuoted(folder.Path()) + " " + testing::ShellQuoted(NBX_CLI);
        for (const std::string& a : arguments) command += " " + testing::ShellQuoted(a);
        command += " <in >out 2>err";
        CliResult run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = testing::ReadText(folder.Path() + "/out");
        run.err = testing::ReadText(folder.Path() + "/err");
        return run;
    }
    std::string DataHome() const { return dataHome.empty() ? folder.Path() + "/data" : dataHome; }
    std::string TapeFolder() const { return DataHome() + "/Ondrel/Numbrix"; }
    std::string TapeFile() const { return TapeFolder() + "/tape.txt"; }
    testing::TempFolder folder;
    // Empty: a folder of the test's own.
    std::string dataHome;
};

// The engine's key-sequence rows, typed as keyboard keys: each named key is written as the
// accelerator table names it.
std::string KeyTextOf(const std::string& keys) {
    std::istringstream words(keys);
    std::string word, text;
    while (words >> word) {
        const auto named = testing::KeyNames().find(word);
        if (named == testing::KeyNames().end()) {
            text += word;
            continue;
        }
        const std::string name = ShortcutText(named->second);
        if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
            text += static_cast<char>(name[0] - 'A' + 'a');  // the key alone
        } else if (name.size() == 1) {
            text += name;
        } else {
            text += "{" + name + "}";
        }
    }
    return text;
}

const char* PrecedenceOption(PrecedenceMode mode) {
    return mode == kRpn ? "--rpn" : mode == kAsEntered ? "--as-entered" : "--algebraic";
}

TEST_F(CliRun, TheEnginesKeySequencesPrintTheSameTexts) {
    for (const testing::KeySequence& row : testing::kKeySequences) {
        const std::string text = KeyTextOf(row.keys);
        SCOPED_TRACE(std::string(row.keys) + "  as  " + text);
        const CliResult run = Cli({"--keys", PrecedenceOption(row.precedence), text});
        const bool asksAMemory = std::string(row.keys).find("MSn") != std::string::npos;
        const std::string shown = PrintedText(row.completed ? row.completed : row.shown);
        if (asksAMemory) {
            // The memory keys open a window: refused, naming the key, and nothing computed.
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find("needs the memory window"), std::string::npos) << run.err;
        } else if (shown == "No Data") {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "numbrix-cli: No Data\n");
        } else {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, shown + "\n");
            EXPECT_EQ(run.err, "");
        }
    }
}

TEST_F(CliRun, OneCalculatorServesTheWholeRun) {
    // Standard input, a line each; the last result, memories and statistics carry over.
    CliResult run = Cli({"--keys"}, "2+3*4=\n*2\n\n7i 0 m+1=\n2{Ctrl+D}4{Ctrl+D}{Ctrl+M}\n");
    EXPECT_EQ(run.out, "14\n28\n8\n3\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // Arguments instead, in every precedence and mode.
    EXPECT_EQ(Cli({"--keys", "2+3*4="}).out, "14\n");
    EXPECT_EQ(Cli({"--keys", "--as-entered", "2+3*4"}).out, "20\n");
    EXPECT_EQ(Cli({"--keys", "--rpn", "2{Enter}3{Enter}4*+"}).out, "14\n");
    EXPECT_EQ(Cli({"--keys", "7/2"}).out, "3.5\n");
    EXPECT_EQ(Cli({"--keys", "--hex", "FF+1", "A*2"}).out, "100\n14\n");
    EXPECT_EQ(Cli({"--keys", "--bin", "101+1"}).out, "110\n");
    EXPECT_EQ(Cli({"--keys", "--oct", "7+1"}).out, "10\n");
    EXPECT_EQ(Cli({"--keys", "--base", "36", "Z+1"}).out, "10\n");
    EXPECT_EQ(Cli({"--keys", "--deg", "30s"}).out, "0.5\n");
    EXPECT_EQ(Cli({"--keys", "--grad", "100s"}).out, "1\n");
    EXPECT_EQ(Cli({"--keys", "--rad", "0c"}).out, "1\n");
}

TEST_F(CliRun, CtrlZUndoesAKeyAndCtrlYOrCtrlShiftZRedoesIt) {
    const struct {
        const char* keys;
        const char* out;
    } rows[] = {
        {"12+3={Shift+Delete}{Ctrl+Z}", "15\n"},
        {"2*3{Ctrl+Z}4=", "8\n"},
        {"2*3{Ctrl+Z}{Ctrl+Y}=", "6\n"},
        {"2*3{Ctrl+Z}{Ctrl+Shift+Z}=", "6\n"},
        {"5i7i{Ctrl+Z}m", "5\n"},
        {"{Ctrl+Z}7", "7\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keys);
        const CliResult run = Cli({"--keys", row.keys});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, row.out);
        EXPECT_EQ(run.err, "");
    }
    // One history serves the whole run: a line takes back the one before.
    EXPECT_EQ(Cli({"--keys"}, "2+3=\n{Ctrl+Z}{Ctrl+Z}{Ctrl+Z}*4=\n").out, "5\n8\n");
}

TEST_F(CliRun, MessagesAndRefusals) {
    // The calculator's message goes to standard error; the run goes on, and ends with 1.
    CliResult run = Cli({"--keys", "1/0", "2+2"});
    EXPECT_EQ(run.out, "4\n");
    EXPECT_EQ(run.err, "numbrix-cli: Overflow Error\n");
    EXPECT_EQ(run.status, 1);
    // A box the window would show is a message too.
    run = Cli({"--keys", "((((((((((((((((1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("numbrix-cli: You have reached the limit on the number of nested"),
              std::string::npos)
        << run.err;
    // Input not understood: what and where, nothing computed for it, and 2.
    run = Cli({"--keys"}, "5+5\n2+#\n*3\n");
    EXPECT_EQ(run.out, "10\n30\n");
    EXPECT_EQ(run.err, "numbrix-cli: line 2, column 3: \"#\" is no key of the calculator\n");
    EXPECT_EQ(run.status, 2);
    // A key that would open a window is refused by name.
    run = Cli({"--keys", "5{Alt+M}"});
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("column 2: {Alt+M} needs the memory window"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.status, 2);
    run = Cli({"--keys", "{F1}"});
    EXPECT_NE(run.err.find("{F1} needs the manual"), std::string::npos) << run.err;
    run = Cli({"--base", "99"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("--base"), std::string::npos);
}

TEST_F(CliRun, AnExpressionIsTheDefaultInput) {
    EXPECT_EQ(Cli({"(2+3*4)*5"}).out, "70\n");
    EXPECT_EQ(Cli({"--deg", "sin(30)+2^10"}).out, "1024.5\n");
    EXPECT_EQ(Cli({"--hex", "FF and 0F"}).out, "F\n");
    // The terminal's UTF-8; the places named are characters, not bytes.
    EXPECT_EQ(Cli({"6\xC3\x97" "7\xC3\xB7" "2"}).out, "21\n");
    CliResult run = Cli({"2\xC3\x97" "3+foo"});
    EXPECT_EQ(run.err, "numbrix-cli: argument 1: Unknown name \"foo\" at 5\n");
    // A word the language does not know: what and where, 2, nothing printed for it.
    run = Cli({"sine(1)"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "numbrix-cli: argument 1: Unknown name \"sine\" at 1\n");
    // The next line is still computed, from where the calculator was: the bad line changed
    // nothing, so ans is the 5 before it.
    run = Cli({}, "2+3\nsine(1)\nans*2\n(1+2\n1/0\n");
    EXPECT_EQ(run.out, "5\n10\n");
    EXPECT_EQ(run.err,
              "numbrix-cli: line 2: Unknown name \"sine\" at 1\n"
              "numbrix-cli: line 4: Missing \")\" at 5\n"
              "numbrix-cli: Overflow Error\n");
    EXPECT_EQ(run.status, 2);
    // Whatever the precedence the keys would have.
    EXPECT_EQ(Cli({"--rpn", "2+3*4"}).out, "14\n");
    EXPECT_EQ(Cli({"--as-entered", "2+3*4="}).out, "14\n");
}

TEST_F(CliRun, TheTapeTakesAnExpressionAsTyped) {
    ASSERT_EQ(Cli({"--tape", "--deg", "sin(30)+2^10", "sine(1)", "6\xC3\x97" "7"}).status, 2);
    EXPECT_EQ(testing::ReadText(TapeFile()),
              "sin(30)+2^10 = 1024.5\t0x1.002p+10\n6\xC3\x97" "7 = 42\t0x1.5p+5\n");
}

TEST_F(CliRun, HelpListsTheNamesOfTheExpressionTable) {
    const CliResult run = Cli({"--help"});
    for (const ExpressionName& e : ExpressionNames()) {
        if (!e.help) continue;
        SCOPED_TRACE(std::string(e.name));
        EXPECT_NE(run.out.find("\n  " + Cp1252ToUtf8(e.name)), std::string::npos);
        if (!e.face.empty()) {
            EXPECT_NE(run.out.find(Cp1252ToUtf8(e.name) + ", " + Cp1252ToUtf8(e.face) + " "),
                      std::string::npos);
        }
    }
}

TEST_F(CliRun, HelpAndVersion) {
    CliResult run = Cli({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, HelpText());
    run = Cli({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("numbrix-cli ", 0), 0u) << run.out;
}

// Little-endian writes into a record, as the window stores it.
void Put32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
void PutDouble(std::string& b, size_t at, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Put32(b, at, static_cast<uint32_t>(bits));
    Put32(b, at + 4, static_cast<uint32_t>(bits >> 32));
}

TEST_F(CliRun, SettingsAreReadAndNothingIsWritten) {
    const std::string configFolder = folder.Path() + "/config/Ondrel/Numbrix";
    std::filesystem::create_directories(configFolder);
    std::string record(kModeRecordSize, '\0');
    Put32(record, 12, 1);
    Put32(record, 24, kHexadecimal);
    Put32(record, 28, 10);
    Put32(record, 32, kAsEntered);
    PutDouble(record, 304 + 8 * 0, 255);  // memory 0, what Memory Recall gives
    PutDouble(record, 432, 1);
    std::memcpy(&record[988], "deg", 3);
    std::ofstream(configFolder + "/Mode", std::ios::binary) << record;
    const auto before = std::filesystem::last_write_time(configFolder + "/Mode");

    // The saved mode (hex, As Entered), the memory and the angle unit.
    EXPECT_EQ(Cli({"--keys", "--settings", "m+1"}).out, "100\n");
    EXPECT_EQ(Cli({"--keys", "--settings", "2+3*4"}).out, "14\n");
    // Options given as well win over the record.
    EXPECT_EQ(Cli({"--keys", "--settings", "--dec", "--algebraic", "2+3*4"}).out, "14\n");
    EXPECT_EQ(Cli({"--keys", "--settings", "--dec", "30s"}).out, "0.5\n");
    // Without --settings the record is not read.
    EXPECT_EQ(Cli({"--keys", "m+1"}).out, "1\n");

    EXPECT_EQ(testing::ReadText(configFolder + "/Mode"), record);
    EXPECT_EQ(std::filesystem::last_write_time(configFolder + "/Mode"), before);
    size_t files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder.Path() + "/config")) {
        files += e.is_regular_file();
    }
    EXPECT_EQ(files, 1u);
    // A record of another size means the window's defaults.
    std::ofstream(configFolder + "/Mode", std::ios::binary) << "short";
    EXPECT_EQ(Cli({"--keys", "--settings", "2+3*4"}).out, "14\n");
}

TEST_F(CliRun, SettingsMergeTheUnitsOfDefaultPrp) {
    // A unit of the user's file, in the folder the program starts in, named by the record.
    PropertyDatabase database;
    AddFactoryContents(database);
    database.FindProperty("angle")->AddUnit("quadrant", 1.5707963267948966, 0);
    ASSERT_TRUE(SaveProperties(database, (folder.Path() + "/default.prp").c_str()));
    const std::string before = testing::ReadText(folder.Path() + "/default.prp");
    const std::string configFolder = folder.Path() + "/config/Ondrel/Numbrix";
    std::filesystem::create_directories(configFolder);
    std::string record(kModeRecordSize, '\0');
    Put32(record, 28, 10);
    Put32(record, 32, kAlgebraic);
    std::memcpy(&record[988], "quadrant", 8);
    std::ofstream(configFolder + "/Mode", std::ios::binary) << record;
    EXPECT_EQ(Cli({"--keys", "--settings", "1s"}).out, "1\n");
    EXPECT_EQ(testing::ReadText(folder.Path() + "/default.prp"), before);
    // Without --settings neither is read: radians.
    EXPECT_EQ(Cli({"--keys", "1s"}).out, "0.8414709848\n");
}

TEST_F(CliRun, TheTapeGainsEachCalculationAsTheWindowWritesIt) {
    // A tape the window left, its line with the exact value after a tab.
    std::filesystem::create_directories(TapeFolder());
    const std::string older = "1 + 1 = 2\t0x1p+1\n";
    std::ofstream(TapeFile(), std::ios::binary) << older;

    CliResult run = Cli({"--keys", "--tape", "2+3*4="});
    EXPECT_EQ(run.out, "14\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    const std::string first = "2 + 3 \xC3\x97 4 = 14\t0x1.cp+3\n";
    EXPECT_EQ(testing::ReadText(TapeFile()), older + first);
    // A second run adds its lines after them, the functions named by their faces (the square
    // root, drawn as a picture, by its word).
    run = Cli({"--keys", "--tape", "--deg", "30s", "2{Alt+Q}"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        testing::ReadText(TapeFile()),
        older + first + "sin 30 = 0.5\t0x1p-1\nsqrt 2 = 1.4142135624\t0x1.6a09e667f3bcdp+0\n");

    // Without --tape the file is not touched, and none is made where there is none.
    const std::string before = testing::ReadText(TapeFile());
    const auto written = std::filesystem::last_write_time(TapeFile());
    EXPECT_EQ(Cli({"--keys", "5+5"}).out, "10\n");
    EXPECT_EQ(testing::ReadText(TapeFile()), before);
    EXPECT_EQ(std::filesystem::last_write_time(TapeFile()), written);
    std::filesystem::remove_all(DataHome());
    EXPECT_EQ(Cli({"--keys", "5+5"}).out, "10\n");
    EXPECT_FALSE(std::filesystem::exists(DataHome()));
    // With it, a tape is started.
    EXPECT_EQ(Cli({"--keys", "--tape", "7-2"}).status, 0);
    EXPECT_EQ(testing::ReadText(TapeFile()), "7 - 2 = 5\t0x1.4p+2\n");
}

TEST_F(CliRun, AFileThatIsNoTapeIsKeptAndSaidSo) {
    std::filesystem::create_directories(TapeFolder());
    const std::string foreign = "shopping\nmilk, eggs\n";
    std::ofstream(TapeFile(), std::ios::binary) << foreign;
    const CliResult run = Cli({"--tape", "1+1", "2*3"});
    EXPECT_EQ(run.out, "2\n6\n");
    EXPECT_EQ(run.status, 0);
    // Once, however many calculations the run has.
    EXPECT_EQ(run.err, "numbrix-cli: could not read the history tape \"tape.txt\" in " +
                           TapeFolder() +
                           ": it holds lines that are not history tape lines; it is left exactly "
                           "as it is: this run does not write to it\n");
    EXPECT_EQ(testing::ReadText(TapeFile()), foreign);
}

TEST_F(CliRun, ATapeThatCannotBeSavedEndsTheRunWithOne) {
    // A folder no one can make.
    dataHome = "/proc/numbrix-no-such-folder";
    const CliResult run = Cli({"--tape", "1+1"});
    EXPECT_EQ(run.out, "2\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("numbrix-cli: could not save the history tape \"tape.txt\" in "
                            "/proc/numbrix-no-such-folder/Ondrel/Numbrix: ",
                            0),
              0u)
        << run.err;
    // Without --tape there is nothing to save.
    EXPECT_EQ(Cli({"1+1"}).status, 0);
}

TEST_F(CliRun, LinksNoWindowSystem) {
    FILE* ldd = popen(("ldd " + testing::ShellQuoted(NBX_CLI) + " 2>&1").c_str(), "r");
    ASSERT_NE(ldd, nullptr);
    std::string libraries;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, ldd)) libraries += buffer;
    pclose(ldd);
    for (const char* forbidden : {"Qt", "libX", "xcb", "xkb", "GL"}) {
        EXPECT_EQ(libraries.find(forbidden), std::string::npos) << forbidden << "\n" << libraries;
    }
}

}  // namespace
}  // namespace nbx::cli
