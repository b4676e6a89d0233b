// The cell-by-cell work of the stack on arrays large enough to be shared among threads: every
// kind comes out bit for bit as one plain loop computes it here, error cells are left alone,
// only the selected cells of the first two dimensions change, and the random key still draws
// its sequence column by column.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/value_stack.h"
#include "math/random.h"
#include "math/scalar_functions.h"
#include "math/worker_pool.h"
#include "properties/property_database.h"

namespace nbx {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Three dimensions: the scalar keys work on the first 700 x 400 cells (280 000, far above the
// point where the work is shared), the copies and fills on all 560 000.
constexpr int kDims[3] = {700, 400, 2};
constexpr size_t kPage = size_t{700} * 400;
constexpr size_t kCells = 2 * kPage;

struct Selection {
    const char* name;
    int32_t cells[4];  // first column, first row, last column, last row
};
const Selection kSelections[] = {
    {"none", {1, 1, -1, -1}},
    {"a block inside", {3, 17, 611, 380}},
    {"past the edges", {-4, 250, 5000, 9000}},
    {"the last column", {699, 0, 699, 399}},
};

// Ordinary values of both signs and zeros, with infinities and NaNs scattered among them.
std::vector<double> Values(uint32_t seed) {
    std::vector<double> v(kCells);
    uint32_t state = seed;
    for (double& x : v) {
        state = state * 1664525u + 1013904223u;
        const uint32_t r = state >> 8;
        switch (r % 41) {
            case 0:
                x = kInf;
                break;
            case 1:
                x = -kInf;
                break;
            case 2:
                x = kNaN;
                break;
            case 3:
                x = 0.0;
                break;
            default:
                x = (static_cast<double>(r % 200001) - 100000.0) / 977.0;
        }
    }
    return v;
}

bool Selected(const Selection& s, size_t column, size_t row) {
    if (s.cells[2] < 0 || s.cells[3] < 0) return true;
    const auto c = static_cast<int64_t>(column);
    const auto r = static_cast<int64_t>(row);
    return c >= s.cells[0] && c <= s.cells[2] && r >= s.cells[1] && r <= s.cells[3];
}

// Calls cell(index) on every selected cell of the first two dimensions, column by column.
template <class Cell>
void ForSelected(const Selection& s, Cell cell) {
    for (size_t c = 0; c < static_cast<size_t>(kDims[0]); ++c) {
        for (size_t r = 0; r < static_cast<size_t>(kDims[1]); ++r) {
            if (Selected(s, c, r)) cell(r * kDims[0] + c);
        }
    }
}

bool SameBits(const double* got, const std::vector<double>& want) {
    return std::memcmp(got, want.data(), sizeof(double) * want.size()) == 0;
}

// The first cell whose bits differ, for the failure message.
size_t FirstDifference(const double* got, const std::vector<double>& want) {
    for (size_t i = 0; i < want.size(); ++i) {
        if (std::memcmp(&got[i], &want[i], sizeof(double)) != 0) return i;
    }
    return want.size();
}

class SharedCells : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        SetWorkerCount(GetParam());
        ASSERT_TRUE(stack.SetDimensions(kDims, 3));
        ASSERT_EQ(static_cast<size_t>(stack.CellCount()), kCells);
    }
    void TearDown() override { SetWorkerCount(0); }

    void Start(const Selection& s, const std::vector<double>& values) {
        while (stack.Depth() > 0) stack.Reduce();
        stack.SetCells(0, 0, values.data(), kCells);
        stack.SetSelection(s.cells);
    }

    ValueStack stack;
};

// The sine key as it works a cell: in the angle unit the database has now.
double SineKey(double x) {
    return Sine(x, CurrentAngleScale());
}

TEST_P(SharedCells, UnaryKeysMatchOnePlainLoop) {
    const ScalarUnaryFn functions[] = {SquareRoot, SineKey, Reciprocal, LogicalNot, Negate};
    const std::vector<double> values = Values(7);
    for (const Selection& s : kSelections) {
        for (size_t k = 0; k < std::size(functions); ++k) {
            const ScalarUnaryFn f = functions[k];
            std::vector<double> want = values;
            ForSelected(s, [&](size_t i) {
                if (std::isfinite(want[i])) want[i] = f(want[i]);
            });
            Start(s, values);
            stack.ApplyUnary(f);
            EXPECT_TRUE(SameBits(stack.Level(0), want)) << s.name << ", function " << k << ", cell "
                                                        << FirstDifference(stack.Level(0), want);
        }
    }
}

TEST_P(SharedCells, ScalarEvaluationMatchesOnePlainLoop) {
    const ScalarBinaryFn functions[] = {Add, Divide, Power, LogicalXor};
    const std::vector<double> left = Values(11);
    const std::vector<double> right = Values(12);
    for (const Selection& s : kSelections) {
        for (size_t k = 0; k < std::size(functions); ++k) {
            const ScalarBinaryFn f = functions[k];
            std::vector<double> want = left;
            // Only the left operand is tested: a fault on the right reaches the function.
            ForSelected(s, [&](size_t i) {
                if (std::isfinite(want[i])) want[i] = f(want[i], right[i]);
            });
            Start(s, left);
            ASSERT_EQ(stack.PushOp(f), 1);
            ASSERT_TRUE(SameBits(stack.Level(1), left)) << "the push copies every cell";
            stack.SetCells(1, 0, right.data(), kCells);
            EXPECT_EQ(stack.Reduce(), 0);
            EXPECT_TRUE(SameBits(stack.Level(0), want)) << s.name << ", function " << k << ", cell "
                                                        << FirstDifference(stack.Level(0), want);
        }
    }
}

TEST_P(SharedCells, CopiesFillsAndClearsTakeEveryCell) {
    const std::vector<double> values = Values(3);
    const std::vector<double> other = Values(4);
    Start(kSelections[1], values);
    // With no operator waiting the top replaces the level below whole, selection or not.
    ASSERT_EQ(stack.PushOp(nullptr), 1);
    stack.SetCells(1, 0, other.data(), kCells);
    stack.Reduce();
    EXPECT_TRUE(SameBits(stack.Level(0), other)) << FirstDifference(stack.Level(0), other);

    ASSERT_EQ(stack.Push(), 1);
    stack.Fill(-2.5);
    EXPECT_TRUE(SameBits(stack.Level(1), std::vector<double>(kCells, -2.5)));
    EXPECT_TRUE(SameBits(stack.Level(0), other)) << "a fill writes the top alone";

    stack.Clear();
    EXPECT_EQ(stack.Depth(), 0);
    EXPECT_TRUE(SameBits(stack.Level(0), std::vector<double>(kCells, 0.0)));
}

TEST_P(SharedCells, TheRandomKeyDrawsColumnByColumn) {
    std::vector<double> values = Values(5);
    for (const Selection& s : {kSelections[0], kSelections[1]}) {
        std::vector<double> want = values;
        uint32_t state = RandomState();
        ForSelected(s, [&](size_t i) {
            if (!std::isfinite(want[i])) return;
            state = state * 214013u + 2531011u;
            want[i] = static_cast<double>((state >> 16) & 0x7fffu) * 3.051850947599719e-05;
        });
        Start(s, values);
        stack.ApplyUnary(Random);
        EXPECT_TRUE(SameBits(stack.Level(0), want))
            << s.name << ", cell " << FirstDifference(stack.Level(0), want);
        EXPECT_EQ(RandomState(), state);
    }
}

// The keys with more than the cell, the angle functions as their row runs them: the unit
// taken once, the cells shared among the threads like those of any other key.
TEST_P(SharedCells, KeysWithMoreThanTheCellMatchOnePlainLoopOnEveryThread) {
    const AngleScale unit = CurrentAngleScale();
    const AngleFn functions[] = {Sine, Cosine, Tangent, ArcSine, ArcTangent};
    const std::vector<double> values = Values(17);
    for (const Selection& s : kSelections) {
        for (size_t k = 0; k < std::size(functions); ++k) {
            const AngleFn f = functions[k];
            std::vector<double> want = values;
            ForSelected(s, [&](size_t i) {
                if (std::isfinite(want[i])) want[i] = f(want[i], unit);
            });
            Start(s, values);
            std::mutex m;
            std::condition_variable joined;
            std::set<std::thread::id> threads;
            const bool shared = WorkerCount() > 1 && &s == &kSelections[0];
            int calls = 0;
            bool waited = false;
            stack.ApplyUnaryWith([&](double x) {
                {
                    std::unique_lock<std::mutex> lock(m);
                    threads.insert(std::this_thread::get_id());
                    // Once the cells are shared (the first is taken alone), wait once for a
                    // second thread: on a loaded machine the workers may wake late, which is
                    // no sign that the cells were not shared.
                    if (shared && calls++ > 0 && !waited && threads.size() == 1) {
                        waited = true;
                        joined.wait_for(lock, std::chrono::seconds(10),
                                        [&] { return threads.size() > 1; });
                    }
                }
                joined.notify_all();
                return f(x, unit);
            });
            EXPECT_TRUE(SameBits(stack.Level(0), want)) << s.name << ", function " << k << ", cell "
                                                        << FirstDifference(stack.Level(0), want);
            // The whole page is far above the point where the cells are shared.
            if (shared) {
                EXPECT_GT(threads.size(), 1u) << "on one thread";
            }
        }
    }
}

TEST_P(SharedCells, AnEntryFillsTheRectangleAlone) {
    const std::vector<double> values = Values(21);
    for (const Selection& s : kSelections) {
        std::vector<double> want = values;
        ForSelected(s, [&](size_t i) { want[i] = 6.25; });
        Start(s, values);
        stack.FillRectangle(s.cells, 6.25);
        EXPECT_TRUE(SameBits(stack.Level(0), want))
            << s.name << ", cell " << FirstDifference(stack.Level(0), want);
    }
}

// The angle unit is looked up in the property index for every cell, and the first look-up in a
// long list builds that index: shared among threads, it must still be built once.
TEST_P(SharedCells, SinesInDegreesFromAFreshPropertyIndex) {
    Database().Clear();
    // Enough properties that rebuilding the index takes a while: threads that each began to
    // rebuild it would meet there.
    for (int k = 0; k < 20000; ++k) {
        Database().AddProperty(("property " + std::to_string(k)).c_str())->AddUnit("one", 1, 0);
    }
    Property* angle = Database().AddProperty("angle");
    angle->SetCurrentUnit(angle->AddUnit("deg", 0.017453292519943295, 0));
    // Deleting the property a name points to leaves the index to be rebuilt by the next look-up.
    Database().DeleteProperty(Database().FindProperty("property 0", true));
    const std::vector<double> values = Values(9);
    Start(kSelections[0], values);
    stack.ApplyUnary(SineKey);
    std::vector<double> want = values;
    ForSelected(kSelections[0], [&](size_t i) {
        if (std::isfinite(want[i])) want[i] = SineKey(want[i]);
    });
    EXPECT_EQ(SineKey(30.0), std::sin(30.0 * 0.017453292519943295));  // in degrees
    Database().Clear();
    EXPECT_TRUE(SameBits(stack.Level(0), want)) << FirstDifference(stack.Level(0), want);
}

// One thread, seven, and one per core.
INSTANTIATE_TEST_SUITE_P(Threads, SharedCells, ::testing::Values(1, 7, 0));

}  // namespace
}  // namespace nbx
