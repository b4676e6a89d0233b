// The AVX forms of the matrix kernels. Only the kernels are compiled for AVX (and not for
// FMA, which would fuse and so change roundings); they are reached only after the processor
// said it can run AVX.
#include "math/matrix_kernels.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define NBX_HAVE_AVX_KERNELS 1
#include <immintrin.h>
#endif

#ifdef NBX_HAVE_AVX_KERNELS

#pragma GCC push_options
#pragma GCC target("avx")

#include "math/matrix_kernels_simd.h"

namespace nbx {

namespace {

// The register operations handed as a template argument to the shared kernels (SubtractScaledAs
// and the others in the table below). It stands inside the region compiled for AVX because GCC
// accepts these intrinsics only there.
struct Avx {
    using Reg = __m256d;
    static constexpr int kLanes = 4;
    static Reg Set1(double v) { return _mm256_set1_pd(v); }
    static Reg Load(const double* p) { return _mm256_loadu_pd(p); }
    static void Store(double* p, Reg v) { _mm256_storeu_pd(p, v); }
    // The first count lanes (count ≤ 4): a window into four all-ones words and four zeros.
    static __m256i Lanes(int count) {
        static const long long kWindow[8] = {-1, -1, -1, -1, 0, 0, 0, 0};
        // The window slides back by count: for 3 it starts at kWindow[1] and reads −1, −1, −1, 0.
        // A count outside 0 … 4 would read beyond the array.
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kWindow + 4 - count));
    }
    // Lanes past count come back as 0 and their memory is not touched, so p may point at the last
    // few values of an array.
    static Reg LoadPart(const double* p, int count) { return _mm256_maskload_pd(p, Lanes(count)); }
    static void StorePart(double* p, Reg v, int count) { _mm256_maskstore_pd(p, Lanes(count), v); }
    static Reg Mul(Reg a, Reg b) { return _mm256_mul_pd(a, b); }
    static Reg Sub(Reg a, Reg b) { return _mm256_sub_pd(a, b); }
    static Reg Div(Reg a, Reg b) { return _mm256_div_pd(a, b); }
    // The order of operands matters: when either is NaN the instruction returns b. A running
    // maximum passed as b therefore survives a NaN in a.
    static Reg Max(Reg a, Reg b) { return _mm256_max_pd(a, b); }
    // Lanes where k ≥ first, and a choice between two registers by them.
    static Reg NotBefore(Reg k, const double* first) {
        // Reads four starts, held as doubles so that they compare directly with k. With k = 3 and
        // starts 0, 2, 5, 3, lanes 0, 1 and 3 are set.
        return _mm256_cmp_pd(k, _mm256_loadu_pd(first), _CMP_GE_OQ);
    }
    // The intrinsic takes its second operand where the mask's sign bit is set, hence no before
    // yes.
    static Reg Select(Reg lanes, Reg yes, Reg no) { return _mm256_blendv_pd(no, yes, lanes); }
    // −0.0 has only the sign bit set, so and-not clears the sign and keeps the rest.
    static Reg Abs(Reg a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
    static unsigned Equal(Reg a, Reg b) {
        // Bit i stands for lane i: equality in lanes 0 and 2 gives 5. NaN equals nothing, itself
        // included.
        return static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(a, b, _CMP_EQ_OQ)));
    }
};

// R rows by kPackWidth columns of c held in registers for the whole depth.
template <int R, bool Subtract>
void Block(int depth, const double* a, long lda, const double* tile, double* c, long ldc, int width,
           bool zero) {
    // Two registers per row cover the 8 columns of a tile. With R = 4 that is 8 of the 16 AVX
    // registers, leaving room for b0, b1, av and the products.
    __m256d acc[R][2];
    if (zero) {
        for (int r = 0; r < R; ++r) acc[r][0] = acc[r][1] = _mm256_setzero_pd();
    } else if (width == kPackWidth) {
#pragma GCC unroll 4
        for (int r = 0; r < R; ++r) {
            acc[r][0] = _mm256_loadu_pd(c + r * ldc);
            acc[r][1] = _mm256_loadu_pd(c + r * ldc + 4);
        }
    } else {
        for (int r = 0; r < R; ++r) {
            // A narrow tile goes through a full-width copy, so c is not read past column width.
            // The spare lanes run along, and whatever they come to is dropped at the end.
            double part[kPackWidth] = {};
            for (int j = 0; j < width; ++j) part[j] = c[r * ldc + j];
            acc[r][0] = _mm256_loadu_pd(part);
            acc[r][1] = _mm256_loadu_pd(part + 4);
        }
    }
    // Each lane takes one product and one addition or subtraction per k, in ascending order, as
    // the portable loop does; that keeps the results bit for bit alike.
    for (int k = 0; k < depth; ++k) {
        const __m256d b0 = _mm256_loadu_pd(tile + k * kPackWidth);
        const __m256d b1 = _mm256_loadu_pd(tile + k * kPackWidth + 4);
#pragma GCC unroll 4
        for (int r = 0; r < R; ++r) {
            const __m256d av = _mm256_broadcast_sd(a + r * lda + k);
            if (Subtract) {
                acc[r][0] = _mm256_sub_pd(acc[r][0], _mm256_mul_pd(av, b0));
                acc[r][1] = _mm256_sub_pd(acc[r][1], _mm256_mul_pd(av, b1));
            } else {
                acc[r][0] = _mm256_add_pd(acc[r][0], _mm256_mul_pd(av, b0));
                acc[r][1] = _mm256_add_pd(acc[r][1], _mm256_mul_pd(av, b1));
            }
        }
    }
    if (width == kPackWidth) {
#pragma GCC unroll 4
        for (int r = 0; r < R; ++r) {
            _mm256_storeu_pd(c + r * ldc, acc[r][0]);
            _mm256_storeu_pd(c + r * ldc + 4, acc[r][1]);
        }
    } else {
        for (int r = 0; r < R; ++r) {
            double part[kPackWidth];
            _mm256_storeu_pd(part, acc[r][0]);
            _mm256_storeu_pd(part + 4, acc[r][1]);
            // Only width values go back, so cells of c to the right of the result keep their
            // contents.
            for (int j = 0; j < width; ++j) c[r * ldc + j] = part[j];
        }
    }
}

template <bool Subtract>
void MultiplyAddAs(double* c, long ldc, const double* a, long lda, const double* packed, int rows,
                   int cols, int depth, bool zero) {
    // Rows in groups that keep their part of a in the first-level cache while every tile of
    // the packed operand passes by.
    constexpr int kRowGroup = 64;
    const int tiles = (cols + kPackWidth - 1) / kPackWidth;
    for (int r0 = 0; r0 < rows; r0 += kRowGroup) {
        const int r1 = rows - r0 < kRowGroup ? rows : r0 + kRowGroup;
        // Each result gets its whole sum over k within a single Block call, so the order of row
        // groups and tiles cannot change a rounding.
        for (int t = 0; t < tiles; ++t) {
            const int j0 = t * kPackWidth;
            const int width = cols - j0 < kPackWidth ? cols - j0 : kPackWidth;
            const double* tile = packed + static_cast<long>(t) * depth * kPackWidth;
            int i = r0;
            for (; i + 4 <= r1; i += 4) {
                Block<4, Subtract>(depth, a + i * lda, lda, tile, c + i * ldc + j0, ldc, width,
                                   zero);
            }
            // R must be a compile-time constant, hence a case for each remainder. As 64 is a
            // multiple of 4, rows are left over only in the last group: 70 rows leave 6 there, one
            // block of 4 and then case 2.
            switch (r1 - i) {
                case 3:
                    Block<3, Subtract>(depth, a + i * lda, lda, tile, c + i * ldc + j0, ldc, width,
                                       zero);
                    break;
                case 2:
                    Block<2, Subtract>(depth, a + i * lda, lda, tile, c + i * ldc + j0, ldc, width,
                                       zero);
                    break;
                case 1:
                    Block<1, Subtract>(depth, a + i * lda, lda, tile, c + i * ldc + j0, ldc, width,
                                       zero);
                    break;
                default:
                    break;
            }
        }
    }
}

void MultiplyAdd(double* c, long ldc, const double* a, long lda, const double* packed, int rows,
                 int cols, int depth, Into into) {
    if (into == Into::Subtract) {
        MultiplyAddAs<true>(c, ldc, a, lda, packed, rows, cols, depth, false);
    } else {
        MultiplyAddAs<false>(c, ldc, a, lda, packed, rows, cols, depth, into == Into::Zero);
    }
}

void ForwardSweep(const double* lu, long ld, int n, double* t, const int* first) {
    const SweepStarts starts = StartsOf(first, n);
    // Row p has terms only in columns whose first[c] is below p: if the smallest start is 5, row 6
    // is the first to change. Rows must still go upward, since each uses the finished ones above
    // it.
    for (int p = starts.least + 1; p < n; ++p) ForwardRowAs<Avx>(lu, ld, t, starts, p);
}

}  // namespace

}  // namespace nbx

#pragma GCC pop_options

namespace nbx {

namespace {

// The entries are matched to the fields of MatrixKernels by position, so both must keep the same
// order.
const MatrixKernels avx = {SubtractScaledAs<Avx>, SubtractColumnsAs<Avx>, LargestMagnitudeAs<Avx>,
                           DivideAs<Avx>,         FindPivotAs<Avx>,       MultiplyAdd,
                           ForwardSweep,          BackwardSweepAs<Avx>,   "AVX"};

}  // namespace

// Defined after the AVX options are popped, since it has to run on processors without AVX.
const MatrixKernels* AvxKernels() {
    // Fills in the processor data that the next line reads, which matters if a static constructor
    // gets here early.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") ? &avx : nullptr;
}

}  // namespace nbx

#else

namespace nbx {

const MatrixKernels* AvxKernels() {
    // Null makes ActiveKernels fall through to the portable table.
    return nullptr;
}

}  // namespace nbx

#endif
