// The history tape itself: the last thousand lines kept, the file's round trip with exact
// values and Windows-1252 faces, and hostile files read as far as they make sense.
#include "engine/tape.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "unit/platform/temp_folder.h"

namespace nbx {
namespace {

class TapeTest : public ::testing::Test {
protected:
    std::string Path() const { return folder.Path() + "/Ondrel/Numbrix/tape.txt"; }
    void WriteRaw(const std::string& bytes) {
        ASSERT_EQ(mkdir((folder.Path() + "/Ondrel").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((folder.Path() + "/Ondrel/Numbrix").c_str(), 0755), 0);
        std::ofstream(Path(), std::ios::binary) << bytes;
    }
    // Every line is one line of single-byte text with a result: what the panel can list.
    static void ExpectSound(const Tape& tape) {
        ASSERT_LE(tape.Count(), kTapeLines);
        for (int i = 0; i < tape.Count(); ++i) {
            const std::string_view line = tape.Line(i);
            ASSERT_LE(line.size(), kTapeLineMax);
            for (char c : line) ASSERT_GE(static_cast<unsigned char>(c), 0x20u) << i;
            EXPECT_FALSE(tape.Result(i).empty()) << i;
        }
    }
    std::string Slurp() const {
        std::ifstream in(Path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    testing::TempFolder folder;
};

TEST_F(TapeTest, KeepsTheLastThousandLines) {
    Tape tape;
    for (int i = 0; i < kTapeLines + 250; ++i) {
        const double v = i;
        tape.Add(std::to_string(i) + " + 0 = " + std::to_string(i), &v);
    }
    ASSERT_EQ(tape.Count(), kTapeLines);
    EXPECT_EQ(tape.Line(0), "250 + 0 = 250");
    EXPECT_EQ(tape.Line(kTapeLines - 1), "1249 + 0 = 1249");
    EXPECT_EQ(tape.Result(kTapeLines - 1), "1249");
    double v = 0;
    ASSERT_TRUE(tape.Value(0, v));
    EXPECT_EQ(v, 250);
    EXPECT_EQ(tape.Line(kTapeLines), "");
    EXPECT_FALSE(tape.Value(-1, v));
    // A long line is cut to the line's room.
    tape.Add(std::string(1000, '7') + " = 1");
    EXPECT_EQ(tape.Line(kTapeLines - 1).size(), kTapeLineMax);
    tape.Clear();
    EXPECT_EQ(tape.Count(), 0);
}

TEST_F(TapeTest, FileRoundTripKeepsTextAndExactValues) {
    Tape tape;
    const double third = 1.0 / 3.0;
    tape.Add("1 \xF7 3 = 0.333333333", &third);
    tape.Add("2 + 3 \xD7 4 = 14");  // no exact value
    const double angle = 30.5;
    tape.Add("10 + 20.5 = 30\xBA 30' 0.\"", &angle);
    ASSERT_TRUE(tape.Save(Path()));
    // The file is UTF-8 text a person can read.
    std::ifstream in(Path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("1 \xC3\xB7 3 = 0.333333333\t0x1.5555555555555p-2\n"), std::string::npos);
    EXPECT_NE(bytes.find("2 + 3 \xC3\x97 4 = 14\n"), std::string::npos);

    Tape back;
    back.Load(Path());
    ASSERT_EQ(back.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back.Line(i), tape.Line(i));
    double v = 0;
    ASSERT_TRUE(back.Value(0, v));
    EXPECT_EQ(v, third);
    EXPECT_FALSE(back.Value(1, v));
    ASSERT_TRUE(back.Value(2, v));
    EXPECT_EQ(v, 30.5);
    // Saving again over the old file replaces it whole.
    back.Clear();
    ASSERT_TRUE(back.Save(Path()));
    Tape empty;
    empty.Load(Path());
    EXPECT_EQ(empty.Count(), 0);
}

TEST_F(TapeTest, HostileFilesAreReadAsFarAsTheyMakeSense) {
    struct Case {
        const char* what;
        std::string bytes;
        int expectedCount;  // -1: whatever survives, as long as it is sound
    };
    std::mt19937 random(19);
    std::string noise(200000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string manyLines;
    for (int i = 0; i < 100000; ++i) manyLines += std::to_string(i) + " + 1 = x\n";
    // A line is cut to its room: one whose result lies past the cut has none and is skipped.
    const std::string hugeLine = "1 + 1 = " + std::string(1 << 20, '9') + "\n" +
                                 std::string(1 << 20, '8') + " = 5\n1 + 1 = 2\n";
    const Case cases[] = {
        {"random bytes", noise, -1},
        {"100,000 lines: the last thousand kept", manyLines, kTapeLines},
        {"1 MB lines are cut, the next line read", hugeLine, 2},
        {"lines without a result are skipped", "hello\n = 3\n4 = \n2 = 2\n", 1},
        {"control bytes and bad UTF-8 made harmless", "1\x01+\xFF\xC3 = 2\r\n", 1},
        {"a broken value after the tab", "1 + 1 = 2\tnot-a-number\n", 1},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tape tape;
        tape.LoadText(c.bytes);
        ExpectSound(tape);
        if (c.expectedCount >= 0) {
            EXPECT_EQ(tape.Count(), c.expectedCount);
        }
    }
    Tape tape;
    tape.LoadText(manyLines);
    EXPECT_EQ(tape.Line(0), "99000 + 1 = x");
    tape.LoadText(hugeLine);
    EXPECT_EQ(tape.Line(0).size(), kTapeLineMax);
    EXPECT_EQ(tape.Line(1), "1 + 1 = 2");
    double v = 0;
    tape.LoadText("1 + 1 = 2\tnot-a-number\n");
    EXPECT_FALSE(tape.Value(0, v));
    EXPECT_EQ(tape.Line(0), "1 + 1 = 2");
}

TEST_F(TapeTest, MissingUnreadableOrOversizedFilesLeaveTheTapeEmpty) {
    Tape tape;
    tape.Add("1 + 1 = 2");
    tape.Load(Path());  // missing
    EXPECT_EQ(tape.Count(), 0);
    tape.Load(folder.Path());  // a folder
    EXPECT_EQ(tape.Count(), 0);
    tape.Load("");
    EXPECT_EQ(tape.Count(), 0);
    WriteRaw(std::string(17u << 20, 'x'));
    tape.Load(Path());
    EXPECT_EQ(tape.Count(), 0);
}

// A read tape appends each line to its file at once, on a line of its own even after a last
// line an editor left without its newline. A file that refuses appends (read-only) gets the
// waiting lines at the save, after its own; the session runs as another user, since root
// could write it anyway.
TEST_F(TapeTest, LinesAreAppendedAtOnceAndRefusedOnesWaitForTheSave) {
    WriteRaw("1 + 1 = 2");
    for (const std::string& p :
         {folder.Path(), folder.Path() + "/Ondrel", folder.Path() + "/Ondrel/Numbrix", Path()}) {
        ASSERT_TRUE(testing::GiveToUnprivileged(p)) << p;
    }
    const int result = testing::RunUnprivileged([&] {
        Tape tape;
        const double four = 4;
        const double six = 6;
        bool ok = tape.Load(Path()).outcome == Tape::ReadResult::Loaded;
        tape.Add("2 + 2 = 4", &four);
        ok = ok && Slurp() == "1 + 1 = 2\n2 + 2 = 4\t0x1p+2\n" && tape.Unwritten() == 0;
        ok = ok && chmod(Path().c_str(), 0444) == 0;
        tape.Add("3 + 3 = 6", &six);
        tape.Add("7 - 7 = 0");
        ok = ok && tape.Unwritten() == 2 && Slurp() == "1 + 1 = 2\n2 + 2 = 4\t0x1p+2\n";
        ok = ok && tape.Save(Path());
        ok = ok && tape.Unwritten() == 0 &&
             Slurp() == "1 + 1 = 2\n2 + 2 = 4\t0x1p+2\n3 + 3 = 6\t0x1.8p+2\n7 - 7 = 0\n";
        // Cleared while the file cannot be emptied: the lines after it wait as well, and the
        // save leaves only them.
        tape.Clear();
        tape.Add("8 + 1 = 9");
        ok = ok && tape.Unwritten() == 1 && Slurp().size() > 40;
        return ok && tape.Save(Path()) && Slurp() == "8 + 1 = 9\n";
    });
    ASSERT_NE(result, -1) << "the unprivileged session did not run";
    EXPECT_EQ(result, 1);
}

// A session of many thousand lines cuts the file back as it goes, so that it never grows
// past what the next start reads as a tape (16 MB); the newest lines are always there.
TEST_F(TapeTest, ALongSessionIsCutBackAsItGoes) {
    Tape tape;
    tape.Load(Path());
    const std::string padding(230, '1');
    const int lines = 70000;  // some 17 MB of them
    size_t largest = 0;
    for (int i = 0; i < lines; ++i) {
        tape.Add(padding + " + " + std::to_string(i) + " = " + std::to_string(i));
        if (i % 100 == 0) largest = std::max<size_t>(largest, std::filesystem::file_size(Path()));
    }
    EXPECT_LT(largest, size_t{16} << 20);
    const std::string bytes = Slurp();
    EXPECT_EQ(bytes.substr(bytes.size() - 9), " = 69999\n");
    Tape back;
    ASSERT_EQ(back.Load(Path()).outcome, Tape::ReadResult::Loaded);
    ASSERT_EQ(back.Count(), kTapeLines);
    EXPECT_EQ(back.Line(kTapeLines - 1), padding + " + 69999 = 69999");
}

}  // namespace
}  // namespace nbx
