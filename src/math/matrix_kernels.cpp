/*
 * Holds the scalar form of each kernel, the packing of multiplyAdd's right operand, and the choice
 * of the table in force. Callers fetch a table through ActiveKernels and call through its function
 * pointers; for a product they size a buffer with PackedSize and fill it with PackTiles, whose
 * layout MultiplyAdd walks tile by tile. The one changing state is the atomic pointer to the
 * chosen table, filled on first use and replaced by SelectKernels.
 */
#include "math/matrix_kernels.h"

#include <atomic>
#include <cmath>

namespace nbx {

namespace {

void SubtractScaled(double* y, const double* x, double alpha, int count) {
    for (int j = 0; j < count; ++j) y[j] = y[j] - alpha * x[j];
}

void SubtractColumns(double* y, const double* x, long stride, const double* alpha, int k,
                     int count) {
    for (int r = 0; r < count; ++r) {
        double sum = y[r];
        for (int j = 0; j < k; ++j) sum = sum - x[j * stride + r] * alpha[j];
        y[r] = sum;
    }
}

double LargestMagnitude(const double* x, int count) {
    double big = 0.0;
    for (int j = 0; j < count; ++j) {
        const double v = std::fabs(x[j]);
        if (v > big) big = v;
    }
    return big;
}

void Divide(double* y, double d, int count) {
    // Multiplying by 1 ÷ d instead would round twice and could change the last bit.
    for (int j = 0; j < count; ++j) y[j] = y[j] / d;
}

int FindPivot(const double* scale, const double* x, int count) {
    double big = 0.0;
    int best = -1;
    for (int j = 0; j < count; ++j) {
        const double v = scale[j] * std::fabs(x[j]);
        // With ≥ a tie goes to the later index and a zero can still be chosen: scaled values 2, 4,
        // 4 give index 2, all zeros give count − 1. A comparison with NaN is false and leaves best
        // alone.
        if (v >= big) {
            big = v;
            best = j;
        }
    }
    return best;
}

void MultiplyAdd(double* c, long ldc, const double* a, long lda, const double* packed, int rows,
                 int cols, int depth, Into into) {
    const bool subtract = into == Into::Subtract;
    for (int j0 = 0; j0 < cols; j0 += kPackWidth) {
        // Each earlier tile takes depth × kPackWidth doubles: with depth 10, column 16 starts at 2
        // × 10 × 8 = 160.
        const double* tile = packed + static_cast<long>(j0 / kPackWidth) * depth * kPackWidth;
        const int width = cols - j0 < kPackWidth ? cols - j0 : kPackWidth;
        for (int i = 0; i < rows; ++i) {
            double* ci = c + i * ldc + j0;
            const double* ai = a + i * lda;
            if (into == Into::Zero) {
                for (int j = 0; j < width; ++j) ci[j] = 0.0;
            }
            for (int k = 0; k < depth; ++k) {
                const double aik = ai[k];
                const double* bk = tile + k * kPackWidth;
                if (subtract) {
                    for (int j = 0; j < width; ++j) ci[j] = ci[j] - aik * bk[j];
                } else {
                    for (int j = 0; j < width; ++j) ci[j] = ci[j] + aik * bk[j];
                }
            }
        }
    }
}

void ForwardSweep(const double* lu, long ld, int n, double* t, const int* first) {
    for (int p = 1; p < n; ++p) {
        const double* l = lu + p * ld;
        double* row = t + static_cast<long>(p) * kSweepWidth;
        for (int c = 0; c < kSweepWidth; ++c) {
            double sum = row[c];
            // Rows k < p are already final, so p must rise. A column whose first[c] is p or more
            // has no terms here and keeps its value.
            for (int k = first[c]; k < p; ++k) sum = sum - l[k] * t[k * kSweepWidth + c];
            row[c] = sum;
        }
    }
}

void BackwardSweep(const double* lu, long ld, int n, double* t) {
    for (int p = n - 1; p >= 0; --p) {
        const double* u = lu + p * ld;
        double* row = t + static_cast<long>(p) * kSweepWidth;
        for (int c = 0; c < kSweepWidth; ++c) {
            double sum = row[c];
            for (int k = p + 1; k < n; ++k) sum = sum - u[k] * t[k * kSweepWidth + c];
            row[c] = sum / u[p];
        }
    }
}

const MatrixKernels portable = {SubtractScaled, SubtractColumns, LargestMagnitude,
                                Divide,         FindPivot,       MultiplyAdd,
                                ForwardSweep,   BackwardSweep,   "portable"};

std::atomic<const MatrixKernels*> chosen{nullptr};

}  // namespace

long PackedSize(int rows, int cols) {
    // Columns are rounded up to whole tiles: 3 rows of 10 columns need 2 × 8 × 3 = 48 doubles.
    return static_cast<long>((cols + kPackWidth - 1) / kPackWidth) * kPackWidth * rows;
}

void PackTiles(const double* b, long ldb, int rows, int cols, double* out) {
    for (int j0 = 0; j0 < cols; j0 += kPackWidth) {
        const int width = cols - j0 < kPackWidth ? cols - j0 : kPackWidth;
        for (int k = 0; k < rows; ++k) {
            const double* src = b + k * ldb + j0;
            int j = 0;
            for (; j < width; ++j) out[j] = src[j];
            // The padding lets a kernel load full registers from the last tile too.
            for (; j < kPackWidth; ++j) out[j] = 0.0;
            out += kPackWidth;
        }
    }
}

const MatrixKernels& PortableKernels() {
    return portable;
}

const MatrixKernels& ActiveKernels() {
    const MatrixKernels* kernels = chosen.load();
    // Null means no choice is in force, at the start or after SelectKernels(nullptr). The widest
    // form is asked for first, and the portable table ends the search, so the result is never
    // null.
    if (!kernels) {
        kernels = Avx512Kernels();
        if (!kernels) kernels = AvxKernels();
        if (!kernels) kernels = &portable;
        chosen.store(kernels);
    }
    return *kernels;
}

void SelectKernels(const MatrixKernels* kernels) {
    chosen.store(kernels);
}

const char* ActiveKernelsName() {
    return ActiveKernels().name;
}

}  // namespace nbx
