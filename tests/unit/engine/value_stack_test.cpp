#include "engine/value_stack.h"

#include "display/display_window.h"
#include "math/cell_memory.h"
#include "unit/engine/stack_grid.h"
#include "unit/support/calculator_fixture.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The refusal test needs the allocator to report failure as the plain one does, by a null.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}
#endif

namespace nbx {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

double Plus(double a, double b) {
    return a + b;
}
double Times(double a, double b) {
    return a * b;
}
double Twice(double a) {
    return 2 * a;
}
double RightOnly(double, double b) {
    return b;
}

int drawCount = 0;
double NextDraw(double) {
    return ++drawCount;
}

// Records its operands, so a test can see which arrays the stack handed over.
const double* seenDest = nullptr;
const double* seenSrc = nullptr;
const int* seenDims = nullptr;
void ArraySum(double* dest, const double* src, const int* dims) {
    seenDest = dest;
    seenSrc = src;
    seenDims = dims;
    for (int c = 0; c < dims[0] * dims[1]; ++c) dest[c] += src[c];
}
void ArrayNegate(double* cells, const int* dims) {
    for (int c = 0; c < dims[0] * dims[1]; ++c) cells[c] = -cells[c];
}

TEST(ValueStack, StartsAsOneZeroCellWithNothingPending) {
    ValueStack s;
    EXPECT_EQ(s.CellCount(), 1);
    EXPECT_EQ(s.Depth(), 0);
    for (int d : s.Dimensions()) EXPECT_EQ(d, 1);
    EXPECT_EQ(s.Selection()[0], 1);
    EXPECT_EQ(s.Selection()[1], 1);
    EXPECT_EQ(s.Selection()[2], -1);
    EXPECT_EQ(s.Selection()[3], -1);
    EXPECT_FALSE(s.SelectionActive());
    for (int k = 0; k < kStackLevels; ++k) ASSERT_NE(s.Level(k), nullptr) << k;
    EXPECT_EQ(s.Level(0)[0], 0.0);
    for (int k = 0; k < kStackLevels; ++k) {
        EXPECT_EQ(s.PendingScalarOp(k), nullptr);
        EXPECT_EQ(s.PendingArrayOp(k), nullptr);
    }
    EXPECT_TRUE(s.FileName().empty());
}

TEST(ValueStack, PushCopiesTheTopUntilDepthFifteen) {
    ValueStack s;
    s.SetCell(0, 0, 7);
    for (int expected = 1; expected <= kMaxStackDepth; ++expected) {
        EXPECT_EQ(s.Push(), expected);
        EXPECT_EQ(s.Level(expected)[0], 7);
    }
    s.SetCell(15, 0, 9);
    EXPECT_EQ(s.Push(), 0);
    EXPECT_EQ(s.Depth(), 15);
    EXPECT_EQ(s.Level(15)[0], 9);
    EXPECT_EQ(s.PushOp(Plus), 0);
    EXPECT_EQ(s.PushArrayOp(ArraySum), 0);
    EXPECT_EQ(s.Depth(), 15);
}

TEST(ValueStack, PushOpAndPushArrayOpSetExactlyOneOperator) {
    ValueStack s;
    EXPECT_EQ(s.PushOp(Plus), 1);
    EXPECT_EQ(s.PendingScalarOp(1), &Plus);
    EXPECT_EQ(s.PendingArrayOp(1), nullptr);
    EXPECT_EQ(s.PushArrayOp(ArraySum), 2);
    EXPECT_EQ(s.PendingScalarOp(2), nullptr);
    EXPECT_EQ(s.PendingArrayOp(2), &ArraySum);
    EXPECT_EQ(s.PushOp(nullptr), 3);
    EXPECT_EQ(s.PendingScalarOp(3), nullptr);
    EXPECT_EQ(s.PendingArrayOp(3), nullptr);
}

TEST(ValueStack, ReduceAtDepthZeroRecordsButEvaluatesNothing) {
    ValueStack s;
    s.SetCell(0, 0, 3);
    EXPECT_EQ(s.Reduce(Plus), 0);
    EXPECT_EQ(s.PendingScalarOp(0), &Plus);
    EXPECT_EQ(s.Level(0)[0], 3);
    EXPECT_EQ(s.ReduceArray(ArraySum), 0);
    EXPECT_EQ(s.PendingScalarOp(0), nullptr);
    EXPECT_EQ(s.PendingArrayOp(0), &ArraySum);
    EXPECT_EQ(s.Level(0)[0], 3);
    s.Clear();
    EXPECT_EQ(s.PendingScalarOp(0), nullptr);
    EXPECT_EQ(s.PendingArrayOp(0), nullptr);
}

TEST(ValueStack, ReduceCombinesLeftAndRightAndDropsTheTop) {
    ValueStack s;
    s.SetCell(0, 0, 2);
    s.PushOp(Times);
    s.SetCell(1, 0, 5);
    EXPECT_EQ(s.Reduce(), 0);
    EXPECT_EQ(s.Level(0)[0], 10);
    EXPECT_EQ(s.PendingScalarOp(1), nullptr);
    // A new operator given to Reduce replaces the pending one.
    s.PushOp(Times);
    s.SetCell(1, 0, 1);
    EXPECT_EQ(s.Reduce(Plus), 0);
    EXPECT_EQ(s.Level(0)[0], 11);
    // Without an operator the top is copied down.
    s.PushOp(nullptr);
    s.SetCell(1, 0, 4);
    EXPECT_EQ(s.Reduce(), 0);
    EXPECT_EQ(s.Level(0)[0], 4);
}

TEST(ValueStack, ReduceEvaluatesWhicheverOperatorIsWaiting) {
    ValueStack s;
    s.SetCell(0, 0, 2);
    s.PushArrayOp(ArraySum);
    s.SetCell(1, 0, 3);
    EXPECT_EQ(s.Reduce(), 0);
    EXPECT_EQ(s.Level(0)[0], 5);
    EXPECT_EQ(s.PendingArrayOp(1), nullptr);
    // An operator given to the reduction replaces the other kind.
    s.PushOp(Times);
    s.SetCell(1, 0, 5);
    EXPECT_EQ(s.ReduceArray(ArraySum), 0);
    EXPECT_EQ(s.Level(0)[0], 10);
    s.PushArrayOp(ArraySum);
    s.SetCell(1, 0, 4);
    EXPECT_EQ(s.Reduce(Times), 0);
    EXPECT_EQ(s.Level(0)[0], 40);
    s.PushOp(Plus);
    s.SetCell(1, 0, 1);
    EXPECT_EQ(s.ReduceArray(), 0);
    EXPECT_EQ(s.Level(0)[0], 41);
}

TEST(ValueStack, OnlyTheLeftOperandIsCheckedForAnError) {
    ValueStack s;
    SetGrid(s, 3, 1);
    s.SetCell(0, 0, kInf);
    s.SetCell(0, 1, -kInf);
    s.SetCell(0, 2, 1);
    s.PushOp(RightOnly);
    s.SetCell(1, 0, 5);
    s.SetCell(1, 1, 6);
    s.SetCell(1, 2, std::nan(""));
    s.Reduce();
    EXPECT_EQ(s.Level(0)[0], kInf);
    EXPECT_EQ(s.Level(0)[1], -kInf);
    EXPECT_TRUE(std::isnan(s.Level(0)[2]));
}

TEST(ValueStack, ErrorCellsAreInfinitiesAndNaN) {
    const struct {
        double value;
        bool error;
    } cases[] = {{0.0, false},   {-1e308, false}, {1.7976931348623157e308, false},
                 {kInf, true},   {-kInf, true},   {std::nan(""), true},
                 {5e-324, false}};
    for (const auto& c : cases) EXPECT_EQ(IsErrorCell(c.value), c.error) << c.value;
}

TEST(ValueStack, ScalarOperationsStayInsideTheSelection) {
    ValueStack s;
    SetGrid(s, 3, 2);
    s.Fill(1);
    // Column 1..2, row 1 only: cells (1,1) and (2,1), at indices 4 and 5.
    const int32_t columnsOneToTwoOfRowOne[4] = {1, 1, 2, 1};
    s.SetSelection(columnsOneToTwoOfRowOne);
    s.ApplyUnary(Twice);
    EXPECT_EQ(Level(s, 0), (std::vector<double>{1, 1, 1, 1, 2, 2}));
    s.PushOp(Plus);
    s.Fill(10);
    s.Reduce();
    EXPECT_EQ(Level(s, 0), (std::vector<double>{1, 1, 1, 1, 12, 12}));
    // Fill and array operators ignore it.
    s.PushOp(nullptr);
    s.Fill(100);
    s.Reduce();
    EXPECT_EQ(Level(s, 0), std::vector<double>(6, 100));
    s.PushArrayOp(ArraySum);
    s.Fill(1);
    const double* left = s.Level(0);
    const double* right = s.Level(1);
    s.ReduceArray();
    EXPECT_EQ(Level(s, 0), std::vector<double>(6, 101));
    EXPECT_EQ(seenDest, left);
    EXPECT_EQ(seenSrc, right);
    EXPECT_EQ(seenDims, s.Dimensions());
}

TEST(ValueStack, CellsAreVisitedColumnByColumn) {
    ValueStack s;
    SetGrid(s, 3, 2);
    drawCount = 0;
    s.ApplyUnary(NextDraw);
    // Index j * I + i: (0,0) (0,1) (1,0) (1,1) (2,0) (2,1) are drawn 1..6.
    EXPECT_EQ(Level(s, 0), (std::vector<double>{1, 3, 5, 2, 4, 6}));
}

TEST(ValueStack, FunctionsLeaveErrorCellsAndDoNothingAtDepthFifteen) {
    ValueStack s;
    SetGrid(s, 2, 1);
    s.SetCell(0, 0, kInf);
    s.SetCell(0, 1, 3);
    s.ApplyUnary(Twice);
    EXPECT_EQ(s.Level(0)[0], kInf);
    EXPECT_EQ(s.Level(0)[1], 6);
    s.ApplyArrayUnary(ArrayNegate);
    EXPECT_EQ(s.Level(0)[0], -kInf);
    EXPECT_EQ(s.Level(0)[1], -6);
    while (s.Push() != 0) {
    }
    ASSERT_EQ(s.Depth(), 15);
    s.ApplyUnary(Twice);
    s.ApplyArrayUnary(ArrayNegate);
    EXPECT_EQ(s.Level(15)[1], -6);
}

TEST(ValueStack, ClearEmptiesLevelZeroAndFillIgnoresTheSelection) {
    ValueStack s;
    SetGrid(s, 2, 2);
    const int32_t firstCell[4] = {0, 0, 0, 0};
    s.SetSelection(firstCell);
    s.Fill(4);
    EXPECT_EQ(Level(s, 0), std::vector<double>(4, 4));
    s.PushOp(Plus);
    s.Clear();
    EXPECT_EQ(s.Depth(), 0);
    EXPECT_EQ(Level(s, 0), std::vector<double>(4, 0));
}

TEST(ValueStack, SetDimensionsRaisesSmallValuesAndIgnoresBadCounts) {
    ValueStack s;
    const int values[10] = {3, -5, 0, 1, 1, 1, 1, 1, 1, 2};
    EXPECT_FALSE(s.SetDimensions(values, 0));
    EXPECT_FALSE(s.SetDimensions(values, 11));
    EXPECT_FALSE(s.SetDimensions(nullptr, 2));
    EXPECT_EQ(s.CellCount(), 1);
    EXPECT_TRUE(s.SetDimensions(values, 10));
    const int expected[10] = {3, 1, 1, 1, 1, 1, 1, 1, 1, 2};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(s.Dimensions()[k], expected[k]) << k;
    EXPECT_EQ(s.CellCount(), 6);
    // Count 2 leaves the other eight alone.
    const int two[2] = {2, 2};
    EXPECT_TRUE(s.SetDimensions(two, 2));
    EXPECT_EQ(s.Dimensions()[9], 2);
    EXPECT_EQ(s.CellCount(), 8);
}

TEST(ValueStack, SameCellCountKeepsEveryLevelOtherCountClearsThem) {
    ValueStack s;
    SetGrid(s, 2, 3);
    s.Fill(5);
    s.PushOp(Plus);
    s.Fill(6);
    SetGrid(s, 3, 2);
    EXPECT_EQ(s.Depth(), 1);
    EXPECT_EQ(Level(s, 0), std::vector<double>(6, 5));
    EXPECT_EQ(Level(s, 1), std::vector<double>(6, 6));
    SetGrid(s, 4, 2);
    EXPECT_EQ(s.Depth(), 0);
    EXPECT_EQ(s.CellCount(), 8);
    EXPECT_EQ(Level(s, 0), std::vector<double>(8, 0));
}

// Whatever is refused, the stack must be exactly as it was.
class RefusedResize : public ::testing::Test {
public:
    void SetUp() override {
        SetGrid(s, 3, 2);
        for (int c = 0; c < 6; ++c) s.SetCell(0, c, c + 1);
        s.PushOp(Times);
        s.Fill(9);
        for (int k = 0; k < kStackLevels; ++k) before[k] = s.Level(k);
    }
    void TearDown() override { ValueStack::SetLevelMemoryBudgetForTesting(0); }
    void ExpectUnchanged() {
        EXPECT_EQ(s.CellCount(), 6);
        EXPECT_EQ(s.Depth(), 1);
        EXPECT_EQ(s.Dimensions()[0], 3);
        EXPECT_EQ(s.Dimensions()[1], 2);
        for (int k = 2; k < 10; ++k) EXPECT_EQ(s.Dimensions()[k], 1);
        for (int k = 0; k < kStackLevels; ++k) EXPECT_EQ(s.Level(k), before[k]);
        EXPECT_EQ(Level(s, 0), (std::vector<double>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(Level(s, 1), std::vector<double>(6, 9));
        EXPECT_EQ(s.PendingScalarOp(1), &Times);
    }
    ValueStack s;
    const double* before[kStackLevels] = {};
};

TEST_F(RefusedResize, DimensionsWhoseProductOverflows) {
    const struct {
        int values[10];
        int count;
    } cases[] = {
        {{65536, 65536}, 2},
        {{2048, 1024, 1024, 1, 1, 1, 1, 1, 1, 1}, 10},
        {{46341, 46341}, 2},  // just above 2^31 - 1
        {{2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647,
          2147483647, 2147483647, 2147483647},
         10},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(s.SetDimensions(c.values, c.count)) << c.values[0];
        ExpectUnchanged();
    }
}

TEST_F(RefusedResize, MoreThanTheMachineHolds) {
    // 46340 x 46340 fits 32 bits, but one level of it is 17 GB: more than half of a 16 GB
    // machine, whose budget this is (a larger machine would hold it).
    ValueStack::SetLevelMemoryBudgetForTesting(size_t{8} << 30);
    const int huge[2] = {46340, 46340};
    EXPECT_FALSE(s.SetDimensions(huge, 2));
    ExpectUnchanged();
    EXPECT_FALSE(s.Resize(2147483647));
    ExpectUnchanged();
}

TEST_F(RefusedResize, MoreThanTheBudget) {
    // The budget is for the levels made so far: level 0 alone must fit.
    ValueStack::SetLevelMemoryBudgetForTesting(16 * 8 * 100);
    const int over[2] = {1601, 1};
    EXPECT_FALSE(s.SetDimensions(over, 2));
    ExpectUnchanged();
    const int fits[2] = {1600, 1};
    EXPECT_TRUE(s.SetDimensions(fits, 2));
    EXPECT_EQ(s.CellCount(), 1600);
    EXPECT_EQ(s.Push(), 0);  // a second level would be over
    EXPECT_EQ(s.Depth(), 0);
}

TEST_F(RefusedResize, AllocationRefusedPartWayThroughTheLevels) {
    // Small levels are all made at once; the sixth is refused.
    FailCellAllocationsForTesting(5);
    const int small[2] = {4, 4};
    EXPECT_FALSE(s.SetDimensions(small, 2));
    FailCellAllocationsForTesting(-1);
    ExpectUnchanged();
}

TEST_F(RefusedResize, CountsBelowOne) {
    EXPECT_FALSE(s.Resize(0));
    ExpectUnchanged();
    EXPECT_FALSE(s.Resize(-4));
    ExpectUnchanged();
}

// Runs in a child whose address space is capped, so that the system itself refuses; the
// budget is lifted so only the allocator can refuse.
void ResizeUnderAddressSpaceCap(RefusedResize& fixture) {
    ValueStack::SetLevelMemoryBudgetForTesting(size_t{1} << 62);
    // 1 GB more than the process has mapped now (under AddressSanitizer that is already a
    // great deal of reserved shadow).
    size_t pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%zu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    struct rlimit limit = {};
    limit.rlim_cur = limit.rlim_max =
        pages * static_cast<size_t>(sysconf(_SC_PAGE_SIZE)) + (size_t{1} << 30);
    setrlimit(RLIMIT_AS, &limit);
    // One level of 1.6 GB cannot be had under the cap.
    const bool refused = !fixture.s.Resize(200000000);
    fixture.ExpectUnchanged();
    // Levels of 100 MB: the first few fit, and the push that finds no room changes nothing.
    ValueStack& s = fixture.s;
    const bool resized = s.Resize(12500000);
    s.Fill(4);
    int pushes = 0;
    while (s.Push() != 0) ++pushes;
    const int depth = s.Depth();
    EXPECT_GT(pushes, 1);
    EXPECT_LT(depth, kMaxStackDepth);
    EXPECT_EQ(s.Level(depth + 1), nullptr);
    EXPECT_EQ(s.Level(depth)[12499999], 4);
    EXPECT_EQ(s.Reduce(), depth - 1);
    _exit(refused && resized && !::testing::Test::HasFailure() ? 0 : 1);
}

TEST_F(RefusedResize, AllocationThatFailsPartWay) {
    EXPECT_EXIT(ResizeUnderAddressSpaceCap(*this), ::testing::ExitedWithCode(0), "");
}

// Levels of a stack over 16 MB: made when the stack first reaches them, kept while the depth falls,
// dropped when the dimensions change.
TEST(LevelsOnFirstUse, LargeLevelsFollowTheDepthInUse) {
    ValueStack s;
    SetGrid(s, 1024, 256);
    ASSERT_NE(s.Level(0), nullptr);
    for (int k = 1; k < kStackLevels; ++k) EXPECT_EQ(s.Level(k), nullptr) << k;
    s.Fill(3);
    ASSERT_EQ(s.PushOp(Plus), 1);
    ASSERT_NE(s.Level(1), nullptr);
    EXPECT_EQ(s.Level(2), nullptr);
    EXPECT_EQ(Level(s, 1), std::vector<double>(s.CellCount(), 3));
    s.Fill(4);
    EXPECT_EQ(s.Reduce(), 0);
    EXPECT_EQ(Level(s, 0), std::vector<double>(s.CellCount(), 7));
    const double* reached = s.Level(1);
    EXPECT_EQ(s.Push(), 1);
    EXPECT_EQ(s.Level(1), reached);  // a level once reached is kept
    EXPECT_TRUE(s.ReachLevel(5));
    for (int k = 1; k <= 5; ++k) EXPECT_NE(s.Level(k), nullptr) << k;
    EXPECT_FALSE(s.ReachLevel(kStackLevels));
    EXPECT_FALSE(s.ReachLevel(-1));
    SetGrid(s, 256, 1024);  // the same count keeps everything
    EXPECT_EQ(s.Level(1), reached);
    SetGrid(s, 1025, 256);
    EXPECT_EQ(s.Depth(), 0);
    for (int k = 1; k < kStackLevels; ++k) EXPECT_EQ(s.Level(k), nullptr) << k;
    EXPECT_EQ(Level(s, 0), std::vector<double>(s.CellCount(), 0));
}

TEST(LevelsOnFirstUse, ALevelThatCannotBeHadLeavesTheStackAsItWas) {
    ValueStack s;
    SetGrid(s, 1024, 256);
    s.Fill(2);
    ASSERT_EQ(s.PushOp(Times), 1);
    s.Fill(5);
    const std::vector<double> level0 = Level(s, 0);
    FailCellAllocationsForTesting(0);
    EXPECT_EQ(s.PushOp(Plus), 0);
    FailCellAllocationsForTesting(-1);
    EXPECT_EQ(s.Depth(), 1);
    EXPECT_EQ(s.Level(2), nullptr);
    EXPECT_EQ(s.PendingScalarOp(1), &Times);
    EXPECT_EQ(Level(s, 0), level0);
    EXPECT_EQ(Level(s, 1), std::vector<double>(s.CellCount(), 5));

    // The budget counts the levels made so far: three levels' worth gives depth 2 and no more.
    ValueStack::SetLevelMemoryBudgetForTesting(3 * sizeof(double) * s.CellCount());
    EXPECT_EQ(s.Push(), 2);
    EXPECT_EQ(s.Push(), 0);
    ValueStack::SetLevelMemoryBudgetForTesting(0);
    EXPECT_EQ(s.Depth(), 2);
    EXPECT_EQ(s.Push(), 3);
}

}  // namespace
}  // namespace nbx

namespace nbx {
namespace {

class ResizeFollowsDisplay : public nbx::testing::CalculatorFixture {};

// A resize frees the level the display shows; the display must be pointed at the new top
// before anything paints or reads a cell again.
TEST_F(ResizeFollowsDisplay, DisplayTakesTheNewLevelsAfterAResize) {
    Keys("7=");
    const int32_t dims[2] = {3, 2};
    ASSERT_TRUE(calc->GetEngine().SetDimensions(dims, 2));
    EXPECT_EQ(calc->GetEngine().GetReadout().Cells(),
              calc->GetEngine().Stack().Level(calc->GetEngine().Stack().Depth()));
    EXPECT_EQ(calc->Display().Dims()[0], 3);
    EXPECT_EQ(calc->Display().Dims()[1], 2);
    EXPECT_FALSE(PaintedTexts().empty());

    // Shrinking: the display must not keep the larger shape over the smaller levels.
    const int32_t smaller[2] = {2, 2};
    ASSERT_TRUE(calc->GetEngine().SetDimensions(smaller, 2));
    EXPECT_EQ(calc->GetEngine().GetReadout().Cells(),
              calc->GetEngine().Stack().Level(calc->GetEngine().Stack().Depth()));
    EXPECT_EQ(calc->Display().Dims()[0] * calc->Display().Dims()[1], 4);
    EXPECT_FALSE(PaintedTexts().empty());
}

}  // namespace
}  // namespace nbx
