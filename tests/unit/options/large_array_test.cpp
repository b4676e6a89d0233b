// An array at the scale of the machine, set on the Mode page as a user sets it: its levels are
// made as the keys reach them, a level that cannot be had refuses the key and changes nothing,
// and going back to one cell hands the memory back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/value_stack.h"
#include "math/cell_memory.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

class LargeArrayTest : public testing::CalculatorFixture {
protected:
    void SetDimensions(const std::string& columns, const std::string& rows) {
        dialogs.sheetScripts.push_back([&](HeadlessSheet& s) {
            s.Page(0)->Type(211, columns);
            s.Page(0)->Type(210, rows);
            s.Ok();
        });
        Key(116);
        ASSERT_TRUE(dialogs.sheetScripts.empty()) << "the sheet did not open";
    }
    double Cell(int level, long index) const {
        return calc->GetEngine().Stack().Level(level)[index];
    }
    int LevelsMade() const {
        int made = 0;
        for (int k = 0; k < kStackLevels; ++k)
            made += calc->GetEngine().Stack().Level(k) != nullptr;
        return made;
    }
    static long ResidentMegabytes() {
        long size = 0, resident = 0;
        FILE* f = std::fopen("/proc/self/statm", "r");
        if (f == nullptr) return -1;
        const int read = std::fscanf(f, "%ld %ld", &size, &resident);
        std::fclose(f);
        return read == 2 ? resident * (sysconf(_SC_PAGE_SIZE) / 1024) / 1024 : -1;
    }
};

TEST_F(LargeArrayTest, TenThousandSquareTakesPlusOneAndTimes) {
    constexpr long kCells = 10000L * 10000L;
    const long residentBefore = ResidentMegabytes();
    SetDimensions("10000", "10000");
    ASSERT_EQ(calc->GetEngine().Stack().CellCount(), kCells);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(LevelsMade(), 1);

    Keys("2+1=");
    EXPECT_EQ(LevelsMade(), 2);
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 0);
    for (long c : {0L, 1L, 12345678L, kCells - 1}) EXPECT_EQ(Cell(0, c), 3.0) << c;

    Keys("*4=");
    EXPECT_EQ(LevelsMade(), 2);  // the level reached before serves again
    for (long c : {0L, 9999L, 50000000L, kCells - 1}) EXPECT_EQ(Cell(0, c), 12.0) << c;
    EXPECT_EQ(calc->GetEngine().GetReadout().Cells(), calc->GetEngine().Stack().Level(0));
    EXPECT_TRUE(platform.boxes.empty());

    // Back to one cell: the 1.6 GB of levels leave the process.
    SetDimensions("1", "1");
    EXPECT_EQ(calc->GetEngine().Stack().CellCount(), 1);
    const long residentAfter = ResidentMegabytes();
    EXPECT_LT(residentAfter - residentBefore, 200) << residentBefore << " MB before";
}

TEST_F(LargeArrayTest, AKeyWhoseLevelCannotBeHadIsRefusedAndChangesNothing) {
    SetDimensions("2000", "1000");
    Keys("6");
    const int levels = LevelsMade();
    FailCellAllocationsForTesting(0);
    Keys("+");
    FailCellAllocationsForTesting(-1);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Sorry");
    EXPECT_EQ(platform.boxes[0].text,
              "Not enough memory for an array of 2000 x 1000 cells. The array keeps its "
              "dimensions and values.");
    EXPECT_EQ(LevelsMade(), levels);
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 0);
    EXPECT_EQ(calc->GetEngine().Stack().PendingScalarOp(1), nullptr);
    EXPECT_EQ(Shown(), "6");  // the entry is still being typed, not committed
    EXPECT_EQ(Cell(0, 0), 0.0);

    // Each key that may take a new level asks first: "(", and "=" in RPN.
    FailCellAllocationsForTesting(0);
    Keys("(");
    FailCellAllocationsForTesting(-1);
    EXPECT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 0);

    // With the memory there again the same keys go on from where they were.
    Keys("+1=");
    EXPECT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(Cell(0, 0), 7.0);
    EXPECT_EQ(Cell(0, 2000L * 1000 - 1), 7.0);
    SetDimensions("1", "1");
}

TEST_F(LargeArrayTest, AnRpnMemoryRecallWithoutALevelChangesNothing) {
    SetDimensions("2000", "1000");
    calc->GetEngine().SetPrecedence(kRpn);
    calc->GetEngine().SetMemory(2, 5);
    const auto recall = [&] {
        dialogs.dialogScripts.push_back([](HeadlessDialog& d) { d.Click(50); });
        Key(228);
        ASSERT_TRUE(dialogs.dialogScripts.empty()) << "the memory dialog did not open";
    };
    FailCellAllocationsForTesting(0);
    recall();
    FailCellAllocationsForTesting(-1);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Sorry");
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 0);
    EXPECT_EQ(Cell(0, 0), 0.0);  // not even shown: the recall did not happen
    recall();
    EXPECT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 1);
    EXPECT_EQ(Cell(0, 0), 5.0);
    EXPECT_EQ(Cell(1, 2000L * 1000 - 1), 5.0);
    SetDimensions("1", "1");
}

}  // namespace
}  // namespace nbx
