/*
 * Checks how a ValueStack is written to a binary data file and read back: ten 32-bit dimensions,
 * then one 64-bit double for each cell of level 0, low byte first. The helpers build these bytes
 * by hand, so the layout itself is tested and not just that saving and loading agree. Tests work
 * in a TempFolder and compare either the file's bytes or the stack's dimensions, depth and cells.
 * A refused load must leave the stack as it was, whereas a file that merely ends early is loaded
 * as far as its whole cells go. The write faults and the memory budget are set outside any one
 * stack, so the tests that change them set them back.
 */
#include "engine/data_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/value_stack.h"
#include "files/atomic_file.h"
#include "unit/engine/stack_grid.h"
#include "unit/platform/temp_folder.h"

namespace nbx {
namespace {

using testing::TempFolder;

// A missing file reads as an empty string, so a comparison with expected bytes fails instead of
// stopping the test.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is closed on return, so the bytes are there for the
// load that follows.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Low byte first on any machine: 3 becomes 03 00 00 00. The unsigned cast makes the shifts plain
// bit moves for negative values, so -5 becomes FB FF FF FF.
void PutInt(std::string& out, int32_t v) {
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * k)));
}

// Copies the bit pattern, not the value, so that the sign of -0.0 and the bits of a NaN are kept.
void PutDouble(std::string& out, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int k = 0; k < 8; ++k) out.push_back(static_cast<char>(bits >> (8 * k)));
}

// Dimensions not given are written as 1, so up to ten values give 40 bytes: Header({3, 2})
// describes 3 * 2 = 6 cells and Header({}) a single one.
std::string Header(std::initializer_list<int32_t> first) {
    std::string out;
    int n = 0;
    for (int32_t v : first) {
        PutInt(out, v);
        ++n;
    }
    for (; n < 10; ++n) PutInt(out, 1);
    return out;
}

TEST(DataFile, ThreeByTwoIsEightyEightBytesInCellOrder) {
    TempFolder folder;
    ValueStack s;
    SetGrid(s, 3, 2);
    // Cell (i, j) holds 10 i + j.
    for (int j = 0; j < 2; ++j) {
        // The first dimension runs fastest: cell (2, 1) has index 1 * 3 + 2 = 5 and holds 21, the
        // last double in the file.
        for (int i = 0; i < 3; ++i) s.SetCell(0, j * 3 + i, 10 * i + j);
    }
    ASSERT_TRUE(s.SaveData((folder / "a.dat").c_str()));
    std::string expected = Header({3, 2});
    for (double v : {0.0, 10.0, 20.0, 1.0, 11.0, 21.0}) PutDouble(expected, v);
    ASSERT_EQ(expected.size(), 88u);
    EXPECT_EQ(Bytes(folder / "a.dat"), expected);
}

// A fresh stack has one cell and ten dimensions of 1: 40 bytes of header and 8 of value.
TEST(DataFile, SingleValueIsFortyEightBytes) {
    TempFolder folder;
    ValueStack s;
    s.SetCell(0, 0, -2.5);
    ASSERT_TRUE(s.SaveData((folder / "one.dat").c_str()));
    std::string expected = Header({});
    PutDouble(expected, -2.5);
    EXPECT_EQ(Bytes(folder / "one.dat"), expected);
}

TEST(DataFile, SavesLevelZeroNotWhatIsPending) {
    TempFolder folder;
    ValueStack s;
    s.SetCell(0, 0, 2);
    // The push makes level 1 the top, so the 3 is the pending operand and the file must hold the 2
    // below it.
    s.PushOp(nullptr);
    s.SetCell(1, 0, 3);
    ASSERT_TRUE(s.SaveData((folder / "p.dat").c_str()));
    ValueStack t;
    ASSERT_TRUE(t.LoadData((folder / "p.dat").c_str()));
    EXPECT_EQ(t.Level(0)[0], 2);
}

TEST(DataFile, RoundTripKeepsDimensionsAndEveryBit) {
    TempFolder folder;
    ValueStack s;
    // The last dimension is 2 as well, so a reader or writer that stopped after the first few
    // would be caught: 2 * 2 * 2 = 8 cells.
    const int d[10] = {2, 2, 1, 1, 1, 1, 1, 1, 1, 2};
    ASSERT_TRUE(s.SetDimensions(d, 10));
    const double values[8] = {1.5,
                              -0.0,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::nan(""),
                              5e-324,
                              1.7976931348623157e308,
                              3};
    s.SetCells(0, 0, values, std::size(values));
    const std::string path = folder / "r.dat";
    ASSERT_TRUE(s.SaveData(path.c_str()));
    EXPECT_EQ(Bytes(path).size(), 40u + 8 * 8);

    ValueStack t;
    ASSERT_TRUE(t.LoadData(path.c_str()));
    for (int k = 0; k < 10; ++k) EXPECT_EQ(t.Dimensions()[k], d[k]);
    EXPECT_EQ(t.CellCount(), 8);
    // Compared as bytes because == would not do: a NaN differs from itself, and -0.0 equals 0.0.
    EXPECT_EQ(std::memcmp(t.Level(0), values, sizeof values), 0);
}

TEST(DataFile, LoadingOtherDimensionsClearsEveryLevel) {
    TempFolder folder;
    const std::string path = folder / "x.dat";
    // Two cells against the stack's one, so the levels have to change size. The 2 pending on level
    // 1 must be gone afterwards, not just out of reach below a depth of 0.
    std::string file = Header({2, 1});
    PutDouble(file, 7);
    PutDouble(file, 8);
    WriteBytes(path, file);

    ValueStack s;
    s.SetCell(0, 0, 1);
    s.PushOp(nullptr);
    s.SetCell(1, 0, 2);
    ASSERT_TRUE(s.LoadData(path.c_str()));
    EXPECT_EQ(s.Depth(), 0);
    EXPECT_EQ(Level(s, 0), (std::vector<double>{7, 8}));
    EXPECT_EQ(Level(s, 1), (std::vector<double>{0, 0}));
}

TEST(DataFile, LoadingTheSameCellCountKeepsTheOtherLevels) {
    TempFolder folder;
    const std::string path = folder / "x.dat";
    // 2 x 1 becomes 1 x 2: the shape changes but the count stays two. Level 1 therefore keeps its
    // cells, although the depth still returns to 0.
    std::string file = Header({1, 2});
    PutDouble(file, 7);
    PutDouble(file, 8);
    WriteBytes(path, file);

    ValueStack s;
    SetGrid(s, 2, 1);
    s.Fill(1);
    s.PushOp(nullptr);
    s.Fill(2);
    ASSERT_TRUE(s.LoadData(path.c_str()));
    EXPECT_EQ(s.Depth(), 0);
    EXPECT_EQ(s.Dimensions()[0], 1);
    EXPECT_EQ(s.Dimensions()[1], 2);
    EXPECT_EQ(Level(s, 0), (std::vector<double>{7, 8}));
    EXPECT_EQ(Level(s, 1), (std::vector<double>{2, 2}));
}

TEST(DataFile, DimensionsBelowOneAreOne) {
    TempFolder folder;
    const std::string path = folder / "z.dat";
    // Each dimension is raised to 1 before the product is taken, which leaves one cell to read.
    // The smallest int is written as a subtraction because 2147483648 does not fit an int.
    std::string file = Header({0, -5, 0, -2147483647 - 1, 0, 0, 0, 0, 0, 0});
    PutDouble(file, 4);
    WriteBytes(path, file);
    ValueStack s;
    ASSERT_TRUE(s.LoadData(path.c_str()));
    for (int k = 0; k < 10; ++k) EXPECT_EQ(s.Dimensions()[k], 1);
    EXPECT_EQ(s.CellCount(), 1);
    EXPECT_EQ(s.Level(0)[0], 4);
}

TEST(DataFile, ShortFileFillsFewerCells) {
    const struct {
        const char* name;
        int wholeCells;
        int extraBytes;
    } cases[] = {
        {"header only", 0, 0},
        {"three cells", 3, 0},
        {"three cells and a half", 3, 4},
        {"all six", 6, 0},
        {"six and trailing bytes", 6, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder / "s.dat";
        std::string file = Header({3, 2});
        for (int k = 0; k < c.wholeCells; ++k) PutDouble(file, k + 1);
        // The filler is not zero, so half a cell taken as a value would show. With three cells and
        // a half the file has 40 + 24 + 4 = 68 bytes; the last 4 are dropped and cell 3 stays 0.
        file.append(static_cast<size_t>(c.extraBytes), '\x7f');
        WriteBytes(path, file);
        ValueStack s;
        ASSERT_TRUE(s.LoadData(path.c_str()));
        EXPECT_EQ(s.CellCount(), 6);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(s.Level(0)[k], k < c.wholeCells ? k + 1 : 0) << k;
    }
}

// A file that cannot be loaded must leave the stack exactly as it was.
class UnloadableFile : public ::testing::Test {
protected:
    // Leaves different values on two levels and a depth of 1, so that a load which touches the
    // cells, the depth or the pending level can be told from one that does not.
    void SetUp() override {
        SetGrid(s, 3, 2);
        for (int c = 0; c < 6; ++c) s.SetCell(0, c, c + 1);
        s.PushOp(nullptr);
        s.Fill(9);
        levelZero = s.Level(0);
    }
    void ExpectUnchanged() {
        EXPECT_EQ(s.CellCount(), 6);
        EXPECT_EQ(s.Depth(), 1);
        EXPECT_EQ(s.Dimensions()[0], 3);
        EXPECT_EQ(s.Dimensions()[1], 2);
        for (int k = 2; k < 10; ++k) EXPECT_EQ(s.Dimensions()[k], 1);
        // Compares addresses, not cells: level 0 moved to other storage would fail here even with
        // equal values.
        EXPECT_EQ(s.Level(0), levelZero);
        EXPECT_EQ(Level(s, 0), (std::vector<double>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(Level(s, 1), std::vector<double>(6, 9));
    }
    TempFolder folder;
    ValueStack s;
    // Points into s and owns nothing. It is taken at the end of SetUp(), after the last change
    // made there.
    const double* levelZero = nullptr;
};

TEST_F(UnloadableFile, HostileContents) {
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits, so the product has to be checked before
    // it is used as a count.
    std::string overflowing = Header({65536, 65536});
    std::string allTen;
    for (int k = 0; k < 10; ++k) PutInt(allTen, 2147483647);
    // 46340 * 46340 = 2147395600 stays just below 2^31, but at 8 bytes a cell one level would take
    // about 17 GB.
    std::string tooBigForTheMachine = Header({46340, 46340});  // fits 32 bits, not memory
    PutDouble(tooBigForTheMachine, 1);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"three bytes", "\x03\x00\x00"},
        {"39 bytes", Header({3, 2}).substr(0, 39)},
        {"product above 2^31", overflowing},
        {"ten huge dimensions", allTen},
        {"more than memory", tooBigForTheMachine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "h.dat";
        WriteBytes(path, c.bytes);
        EXPECT_FALSE(s.LoadData(path.c_str()));
        ExpectUnchanged();
    }
}

TEST_F(UnloadableFile, NoFileOrNotAFile) {
    EXPECT_FALSE(s.LoadData(nullptr));
    EXPECT_FALSE(s.LoadData(""));
    EXPECT_FALSE(s.LoadData((folder / "missing.dat").c_str()));
    EXPECT_FALSE(s.LoadData(folder.Path().c_str()));
    // A FIFO with no writer would block an ordinary open for ever.
    const std::string fifo = folder / "pipe.dat";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(s.LoadData(fifo.c_str()));
    // One check after all five refusals is enough, as a change made by an earlier one would still
    // show.
    ExpectUnchanged();
}

TEST(DataFile, GigabyteOfZerosLoadsOneZeroCell) {
    TempFolder folder;
    const std::string path = folder / "zeros.dat";
    // Sparse: a gigabyte of zeros that takes no disk space.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // The ten zero dimensions count as 1, so only the double after the header has a cell to go to,
    // whatever the file's length.
    ASSERT_EQ(ftruncate(fd, off_t{1} << 30), 0);
    close(fd);
    ValueStack s;
    SetGrid(s, 2, 2);
    s.Fill(3);
    ASSERT_TRUE(s.LoadData(path.c_str()));
    EXPECT_EQ(s.CellCount(), 1);
    for (int d : s.Dimensions()) EXPECT_EQ(d, 1);
    EXPECT_EQ(s.Level(0)[0], 0.0);
}

TEST(DataFile, SaveFailuresAreReportedAndKeepTheOldFile) {
    TempFolder folder;
    ValueStack s;
    EXPECT_FALSE(s.SaveData(nullptr));
    EXPECT_FALSE(s.SaveData(""));
    EXPECT_FALSE(s.SaveData((folder / "no/such/folder.dat").c_str()));

    const std::string path = folder / "keep.dat";
    s.SetCell(0, 0, 1);
    ASSERT_TRUE(s.SaveData(path.c_str()));
    const std::string before = Bytes(path);
    s.SetCell(0, 0, 2);
    AtomicWriteFaults faults;
    // 20 bytes falls inside the header of the 48-byte file, so the failure comes with the new
    // contents only partly written.
    faults.failWriteAfterBytes = 20;
    SetAtomicWriteFaultsForTesting(faults);
    // The result is held so that the faults can be cleared right after the one save meant to meet
    // them.
    const bool saved = s.SaveData(path.c_str());
    SetAtomicWriteFaultsForTesting(AtomicWriteFaults{});
    EXPECT_FALSE(saved);
    EXPECT_EQ(Bytes(path), before);
    // The listing also shows that the failed save left no temporary file behind.
    EXPECT_EQ(TempFolder::List(folder.Path()), std::vector<std::string>{"keep.dat"});
}

TEST(DataFile, FileNameIsLoadedNowAndWrittenByTheClosingSave) {
    TempFolder folder;
    const std::string path = folder / kDefaultDataFileName;
    {
        // The inner scope destroys the stack before the bytes are compared, so a write by the
        // destructor would show up as 7 in place of 5.
        ValueStack s;
        // Missing at start-up: quietly nothing, the single zero cell stays.
        EXPECT_FALSE(s.SetFileName(path.c_str()));
        // The name is kept although the call returned false, which tells only that nothing was
        // loaded.
        EXPECT_EQ(s.FileName(), path);
        EXPECT_EQ(s.CellCount(), 1);
        SetGrid(s, 2, 1);
        s.SetCell(0, 0, 5);
        s.SetCell(0, 1, 6);
        // Other names do not change the one kept.
        ASSERT_TRUE(s.SaveData((folder / "other.dat").c_str()));
        EXPECT_EQ(s.FileName(), path);
        EXPECT_TRUE(s.SaveDataFile());
        // Whatever changes after the closing save stays unwritten: the destructor only frees.
        s.SetCell(0, 0, 7);
    }
    std::string expected = Header({2, 1});
    PutDouble(expected, 5);
    PutDouble(expected, 6);
    EXPECT_EQ(Bytes(path), expected);

    ValueStack t;
    EXPECT_TRUE(t.SetFileName(path.c_str()));
    EXPECT_EQ(Level(t, 0), (std::vector<double>{5, 6}));
}

TEST(DataFile, NoFileNameWritesNothing) {
    TempFolder folder;
    const std::string cwd = std::filesystem::current_path().string();
    // A file written under a relative default name would land in the current folder, so that is
    // made the empty one for the test. Having no name counts as success, not as a failed save.
    std::filesystem::current_path(folder.Path());
    {
        ValueStack s;
        EXPECT_TRUE(s.SaveDataFile());
    }
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(TempFolder::List(folder.Path()).empty());
}

}  // namespace
}  // namespace nbx

namespace nbx {
namespace {

// Why a file was not loaded, for the start-up's message: each reason by its cause.
TEST(DataFile, LoadSaysWhyItRefused) {
    TempFolder folder;
    // One MiB, against 20000 * 300 cells * 8 bytes = 48000000 bytes for the file that must be too
    // large. The budget is not tied to one stack, hence the call with 0 at the end.
    ValueStack::SetLevelMemoryBudgetForTesting(size_t{1} << 20);
    std::string tooLarge = Header({20000, 300});
    PutDouble(tooLarge, 1);
    const struct {
        const char* name;
        std::string bytes;  // empty name: no file at all
        bool folderInstead;
        DataFileRead::Outcome outcome;
    } cases[] = {
        {"missing", "", false, DataFileRead::Missing},
        {"a folder", "", true, DataFileRead::NotData},
        {"39 bytes", Header({3, 2}).substr(0, 39), false, DataFileRead::NotData},
        {"beyond 32 bits", Header({65536, 65536}), false, DataFileRead::NotData},
        {"beyond the budget", tooLarge, false, DataFileRead::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        if (c.folderInstead) {
            ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        } else if (!c.bytes.empty()) {
            WriteBytes(path, c.bytes);
        }
        ValueStack s;
        DataFileRead why;
        EXPECT_FALSE(s.LoadData(path.c_str(), &why));
        EXPECT_EQ(why.outcome, c.outcome);
        EXPECT_EQ(s.CellCount(), 1);
        // Kept for the session unless there was nothing: the closing save writes none of them.
        EXPECT_FALSE(s.SetFileName(path.c_str()));
        // A file that is there but cannot be loaded is marked as kept, and SaveDataFile() then
        // returns true without writing. A missing one is not, so the same call creates it.
        EXPECT_EQ(s.DataFileKept(), c.outcome != DataFileRead::Missing);
        EXPECT_TRUE(s.SaveDataFile());
        if (c.outcome == DataFileRead::TooLarge) {
            EXPECT_EQ(why.columns, 20000);
            EXPECT_EQ(why.rows, 300);
        }
    }
    ValueStack::SetLevelMemoryBudgetForTesting(0);
    // Read after the closing saves of the loop, so these show that the refused files were not
    // overwritten with the stack's single cell.
    EXPECT_EQ(Bytes(folder / "39 bytes"), Header({3, 2}).substr(0, 39));
    EXPECT_EQ(Bytes(folder / "beyond the budget"), tooLarge);
    // Nothing was there to keep: the closing save made the stack's own file.
    EXPECT_EQ(Bytes(folder / "missing").size(), 48u);
}

// Save Data follows a link only to a data file or to none yet; and leaves a file that already
// holds the same bytes alone.
TEST(DataFile, SavesThroughLinksOnlyToDataFilesAndSkipsUnchangedBytes) {
    TempFolder folder;
    ValueStack s;
    SetGrid(s, 2, 1);
    s.SetCell(0, 0, 5);
    s.SetCell(0, 1, 6);
    WriteBytes(folder / "notes.txt", "a line of text that is no calculation data file at all\n");
    // The target is relative and resolves in the link's own folder.
    ASSERT_EQ(symlink("notes.txt", (folder / "to-notes.dat").c_str()), 0);
    int error = 0;
    EXPECT_FALSE(s.SaveData((folder / "to-notes.dat").c_str(), &error));
    EXPECT_EQ(error, kForeignFile);
    EXPECT_EQ(Bytes(folder / "notes.txt"),
              "a line of text that is no calculation data file at all\n");

    ASSERT_EQ(symlink("new.dat", (folder / "to-new.dat").c_str()), 0);
    // The link points to a file that does not exist yet. Saving creates the target: 40 + 2 * 8 =
    // 56 bytes.
    ASSERT_TRUE(s.SaveData((folder / "to-new.dat").c_str()));
    EXPECT_EQ(Bytes(folder / "new.dat").size(), 56u);
    // Changing a cell makes the bytes differ, so the next save has something to write and must go
    // through the link without replacing it.
    s.SetCell(0, 1, 7);
    ASSERT_TRUE(s.SaveData((folder / "to-new.dat").c_str()));  // now a data file: followed
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "to-new.dat"));

    struct stat before;
    ASSERT_EQ(stat((folder / "new.dat").c_str(), &before), 0);
    ASSERT_TRUE(s.SaveData((folder / "new.dat").c_str()));
    struct stat after;
    ASSERT_EQ(stat((folder / "new.dat").c_str(), &after), 0);
    // Replacing a file by renaming a new one over it would give it another inode, so an equal
    // number means that the file was left in place.
    EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten with the same bytes";
}

// Written from the cells and read into them: the same bytes as cell by cell, for a level
// larger than any block the reader or writer works in, and for a file cut inside a cell.
TEST(DataFile, LargeLevelsRoundTripBitForBit) {
    TempFolder folder;
    ValueStack s;
    SetGrid(s, 1000, 300);
    // Halves of this size are exact in a double, so each cell has its own value and a shifted or
    // repeated block would show in the comparison.
    for (int c = 0; c < s.CellCount(); ++c) s.SetCell(0, c, c * 0.5 - 7);
    const std::string path = folder / "big.dat";
    ASSERT_TRUE(s.SaveData(path.c_str()));
    std::string expected = Header({1000, 300});
    for (int c = 0; c < s.CellCount(); ++c) PutDouble(expected, c * 0.5 - 7);
    ASSERT_EQ(Bytes(path), expected);
    // Cut in the middle of cell 250000: the cells before it are read, it and the rest stay.
    WriteBytes(path, expected.substr(0, 40 + 8 * 250000 + 3));
    ValueStack t;
    // The grid is set to the file's shape first. With the cell count unchanged the level is not
    // cleared, so the 9s mark the cells the load did not reach; a stack of another size would show
    // 0 there.
    SetGrid(t, 1000, 300);
    t.Fill(9);
    ASSERT_TRUE(t.LoadData(path.c_str()));
    EXPECT_EQ(t.Level(0)[249999], 249999 * 0.5 - 7);
    EXPECT_EQ(t.Level(0)[250000], 9);
    EXPECT_EQ(t.Level(0)[299999], 9);
}

}  // namespace
}  // namespace nbx
