// The AVX-512 forms of the matrix kernels: the AVX forms' roundings, in the same order for
// every result, eight results to a register. Compiled for AVX-512F only (never FMA) and
// reached only after the processor said it has it.
#include "math/matrix_kernels.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define NBX_HAVE_AVX512_KERNELS 1
#include <immintrin.h>
#endif

#ifdef NBX_HAVE_AVX512_KERNELS

#pragma GCC push_options
#pragma GCC target("avx512f")

#include "math/matrix_kernels_simd.h"

namespace nbx {

namespace {

static_assert(kPackWidth == 8, "a packed tile is one register wide");
static_assert(kSweepWidth == 32, "a sweep tile is four registers wide");

struct Avx512 {
    using Reg = __m512d;
    static constexpr int kLanes = 8;
    static Reg Set1(double v) { return _mm512_set1_pd(v); }
    static Reg Load(const double* p) { return _mm512_loadu_pd(p); }
    static void Store(double* p, Reg v) { _mm512_storeu_pd(p, v); }
    static __mmask8 Lanes(int count) { return static_cast<__mmask8>((1u << count) - 1); }
    static Reg LoadPart(const double* p, int count) {
        return _mm512_maskz_loadu_pd(Lanes(count), p);
    }
    static void StorePart(double* p, Reg v, int count) {
        _mm512_mask_storeu_pd(p, Lanes(count), v);
    }
    static Reg Mul(Reg a, Reg b) { return _mm512_mul_pd(a, b); }
    static Reg Sub(Reg a, Reg b) { return _mm512_sub_pd(a, b); }
    static Reg Div(Reg a, Reg b) { return _mm512_div_pd(a, b); }
    // The masked form: the plain one trips a false "uninitialized" warning in GCC 12.
    static Reg Max(Reg a, Reg b) { return _mm512_maskz_max_pd(0xff, a, b); }
    static Reg Abs(Reg a) { return _mm512_abs_pd(a); }
    // Lanes where k ≥ first, and a choice between two registers by them.
    static __mmask8 NotBefore(Reg k, const double* first) {
        return _mm512_cmp_pd_mask(k, _mm512_loadu_pd(first), _CMP_GE_OQ);
    }
    static Reg Select(__mmask8 lanes, Reg yes, Reg no) {
        return _mm512_mask_blend_pd(lanes, no, yes);
    }
    static unsigned Equal(Reg a, Reg b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
};

// Lines of the next two tiles that a block asks for while it runs, one of each every eight
// steps: the blocks of a row group share the next pair out between them, so that it is in
// the first-level cache when its turn comes instead of arriving from the shared cache then.
struct Ahead {
    const double* first;
    const double* second;
    int lines;
};

// R rows by T tiles (8 columns each) of c held in registers for the whole depth; mask covers
// the columns of the last tile. The rows of a come packed: a(r, k) at ap[k·R + r].

template <int R, int T, bool Subtract>
void Block(int depth, const double* ap, const double* tile, long tileStride, double* c, long ldc,
           __mmask8 lastMask, bool zero, Ahead ahead) {
    __m512d acc[R][T];
#pragma GCC unroll 8
    for (int r = 0; r < R; ++r) {
#pragma GCC unroll 2
        for (int t = 0; t < T; ++t) {
            const __mmask8 m = zero ? 0 : t == T - 1 ? lastMask : 0xff;
            acc[r][t] = _mm512_maskz_loadu_pd(m, c + r * ldc + 8 * t);
        }
    }
    // The rows of c the next block takes are asked for now, so they are in cache by then (a
    // prefetch past the end of the array is only a hint and never faults).
#pragma GCC unroll 8
    for (int r = 0; r < R; ++r) {
#pragma GCC unroll 2
        for (int t = 0; t < T; ++t)
            _mm_prefetch(reinterpret_cast<const char*>(c + (R + r) * ldc + 8 * t), _MM_HINT_T0);
    }
    for (int k = 0; k < depth; ++k) {
        if ((k & 7) == 0 && (k >> 3) < ahead.lines) {
            _mm_prefetch(reinterpret_cast<const char*>(ahead.first + k), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(ahead.second + k), _MM_HINT_T0);
        }
        __m512d b[T];
#pragma GCC unroll 2
        for (int t = 0; t < T; ++t) b[t] = _mm512_loadu_pd(tile + t * tileStride + k * kPackWidth);
#pragma GCC unroll 8
        for (int r = 0; r < R; ++r) {
            const __m512d av = _mm512_set1_pd(ap[k * R + r]);
#pragma GCC unroll 2
            for (int t = 0; t < T; ++t) {
                if (Subtract) {
                    acc[r][t] = _mm512_sub_pd(acc[r][t], _mm512_mul_pd(av, b[t]));
                } else {
                    acc[r][t] = _mm512_add_pd(acc[r][t], _mm512_mul_pd(av, b[t]));
                }
            }
        }
    }
#pragma GCC unroll 8
    for (int r = 0; r < R; ++r) {
#pragma GCC unroll 2
        for (int t = 0; t < T; ++t) {
            const __mmask8 m = t == T - 1 ? lastMask : 0xff;
            _mm512_mask_storeu_pd(c + r * ldc + 8 * t, m, acc[r][t]);
        }
    }
}

constexpr int kRows = 6;

// Rows of c in blocks of six (the last one shorter) against T tiles; ap holds the rows packed
// block by block as PackRows leaves them.
template <int T, bool Subtract>
void Rows(int rows, int depth, const double* ap, const double* tile, long tileStride, double* c,
          long ldc, __mmask8 lastMask, bool zero, const double* next0, const double* next1) {
    const int blocks = (rows + kRows - 1) / kRows;
    const int share = (depth + blocks - 1) / blocks;  // of each next tile's lines, per block
    const auto ahead = [&](int b) {
        const int first = b * share;
        const int lines = depth - first < share ? depth - first : share;
        return Ahead{next0 + first * kPackWidth, next1 + first * kPackWidth, lines > 0 ? lines : 0};
    };
    int i = 0;
    for (; i + kRows <= rows; i += kRows) {
        Block<kRows, T, Subtract>(depth, ap + static_cast<long>(i) * depth, tile, tileStride,
                                  c + i * ldc, ldc, lastMask, zero, ahead(i / kRows));
    }
    const double* ai = ap + static_cast<long>(i) * depth;
    double* ci = c + i * ldc;
    const Ahead last = ahead(i / kRows);
    switch (rows - i) {
        case 5:
            Block<5, T, Subtract>(depth, ai, tile, tileStride, ci, ldc, lastMask, zero, last);
            break;
        case 4:
            Block<4, T, Subtract>(depth, ai, tile, tileStride, ci, ldc, lastMask, zero, last);
            break;
        case 3:
            Block<3, T, Subtract>(depth, ai, tile, tileStride, ci, ldc, lastMask, zero, last);
            break;
        case 2:
            Block<2, T, Subtract>(depth, ai, tile, tileStride, ci, ldc, lastMask, zero, last);
            break;
        case 1:
            Block<1, T, Subtract>(depth, ai, tile, tileStride, ci, ldc, lastMask, zero, last);
            break;
        default:
            break;
    }
}

// Copies rows × depth of a into blocks of six rows (the last one shorter), each block k by k.
void PackRows(const double* a, long lda, int rows, int depth, double* out) {
    for (int i = 0; i < rows; i += kRows) {
        const int height = rows - i < kRows ? rows - i : kRows;
        for (int k = 0; k < depth; ++k) {
            for (int r = 0; r < height; ++r) out[r] = a[(i + r) * lda + k];
            out += height;
        }
    }
}

// Rows in groups whose packed part of a stays in the second-level cache while every pair of
// tiles of the packed operand, kept in the first-level cache, passes by; the depth in passes
// short enough for both. A pass stores its sums in c and the next takes them up again, which
// keeps each sum in order.
constexpr int kRowGroup = 192;
constexpr int kDepthPass = 256;

template <bool Subtract>
void MultiplyAddAs(double* c, long ldc, const double* a, long lda, const double* packed, int rows,
                   int cols, int depth, bool zero) {
    alignas(64) double ap[kRowGroup * kDepthPass];
    const int tiles = (cols + kPackWidth - 1) / kPackWidth;
    const long tileStride = static_cast<long>(depth) * kPackWidth;
    for (int d0 = 0; d0 < depth; d0 += kDepthPass) {
        const int pass = depth - d0 < kDepthPass ? depth - d0 : kDepthPass;
        const bool fresh = zero && d0 == 0;
        for (int r0 = 0; r0 < rows; r0 += kRowGroup) {
            const int height = rows - r0 < kRowGroup ? rows - r0 : kRowGroup;
            PackRows(a + r0 * lda + d0, lda, height, pass, ap);
            double* cr = c + r0 * ldc;
            for (int t = 0; t < tiles; t += 2) {
                const int j0 = t * kPackWidth;
                const int left = cols - j0;
                const double* tile = packed + t * tileStride + d0 * kPackWidth;
                // The pair after this one, or the first pair again for the next rows.
                const int after = t + 2 < tiles ? t + 2 : 0;
                const double* next0 = packed + after * tileStride + d0 * kPackWidth;
                const double* next1 = after + 1 < tiles ? next0 + tileStride : next0;
                if (left > kPackWidth) {
                    const int last = left - kPackWidth;
                    const __mmask8 m = last >= 8 ? static_cast<__mmask8>(0xff)
                                                 : static_cast<__mmask8>((1u << last) - 1);
                    Rows<2, Subtract>(height, pass, ap, tile, tileStride, cr + j0, ldc, m, fresh,
                                      next0, next1);
                } else {
                    const __mmask8 m = left >= 8 ? static_cast<__mmask8>(0xff)
                                                 : static_cast<__mmask8>((1u << left) - 1);
                    Rows<1, Subtract>(height, pass, ap, tile, tileStride, cr + j0, ldc, m, fresh,
                                      next0, next1);
                }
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

constexpr int kGroups = kSweepWidth / 8;

constexpr int kSweepRows = 6;

// Rows p0 … p0 + 5 together, p0 ≥ maxFirst. Each row's terms still come in ascending k: first
// those before maxFirst (where some lanes have not begun), then the rows before the block,
// taken by all six rows at once so that each row of t is loaded once for six, then the
// rows of the block itself.
void ForwardBlock(const double* lu, long ld, double* t, const SweepStarts& starts, int p0) {
    const int minFirst = starts.least;
    const int maxFirst = starts.most;
    // Before maxFirst: row by row, with the lanes that have not begun held.
    for (int r = 0; r < kSweepRows; ++r) {
        const double* l = lu + (p0 + r) * ld;
        double* row = t + static_cast<long>(p0 + r) * kSweepWidth;
        for (int k = minFirst; k < maxFirst; ++k) {
            const __m512d av = _mm512_set1_pd(l[k]);
            const double* tk = t + static_cast<long>(k) * kSweepWidth;
            const __m512d kv = _mm512_set1_pd(k);
            for (int g = 0; g < kGroups; ++g) {
                const __mmask8 started = Avx512::NotBefore(kv, starts.asDouble + 8 * g);
                const __m512d v = _mm512_loadu_pd(row + 8 * g);
                const __m512d next =
                    _mm512_sub_pd(v, _mm512_mul_pd(av, _mm512_loadu_pd(tk + 8 * g)));
                _mm512_storeu_pd(row + 8 * g, Avx512::Select(started, next, v));
            }
        }
    }
    // maxFirst … p0 − 1: the six rows at once, in registers.
    {
        __m512d acc[kSweepRows][kGroups];
        const double* l[kSweepRows];
#pragma GCC unroll 6
        for (int r = 0; r < kSweepRows; ++r) {
            l[r] = lu + (p0 + r) * ld;
#pragma GCC unroll 4
            for (int g = 0; g < kGroups; ++g)
                acc[r][g] = _mm512_loadu_pd(t + static_cast<long>(p0 + r) * kSweepWidth + 8 * g);
        }
        for (int k = maxFirst; k < p0; ++k) {
            const double* tk = t + static_cast<long>(k) * kSweepWidth;
            __m512d b[kGroups];
#pragma GCC unroll 4
            for (int g = 0; g < kGroups; ++g) b[g] = _mm512_loadu_pd(tk + 8 * g);
#pragma GCC unroll 6
            for (int r = 0; r < kSweepRows; ++r) {
                const __m512d av = _mm512_set1_pd(l[r][k]);
#pragma GCC unroll 4
                for (int g = 0; g < kGroups; ++g)
                    acc[r][g] = _mm512_sub_pd(acc[r][g], _mm512_mul_pd(av, b[g]));
            }
        }
#pragma GCC unroll 6
        for (int r = 0; r < kSweepRows; ++r) {
#pragma GCC unroll 4
            for (int g = 0; g < kGroups; ++g)
                _mm512_storeu_pd(t + static_cast<long>(p0 + r) * kSweepWidth + 8 * g, acc[r][g]);
        }
    }
    // Within the block, row after row.
    for (int r = 1; r < kSweepRows; ++r) {
        const double* l = lu + (p0 + r) * ld;
        double* row = t + static_cast<long>(p0 + r) * kSweepWidth;
        __m512d acc[kGroups];
        for (int g = 0; g < kGroups; ++g) acc[g] = _mm512_loadu_pd(row + 8 * g);
        for (int k = p0; k < p0 + r; ++k) {
            const __m512d av = _mm512_set1_pd(l[k]);
            const double* tk = t + static_cast<long>(k) * kSweepWidth;
            for (int g = 0; g < kGroups; ++g)
                acc[g] = _mm512_sub_pd(acc[g], _mm512_mul_pd(av, _mm512_loadu_pd(tk + 8 * g)));
        }
        for (int g = 0; g < kGroups; ++g) _mm512_storeu_pd(row + 8 * g, acc[g]);
    }
}

void ForwardSweep(const double* lu, long ld, int n, double* t, const int* first) {
    const SweepStarts starts = StartsOf(first, n);
    int p = starts.least + 1;
    while (p < n) {
        if (p >= starts.most && p + kSweepRows <= n) {
            ForwardBlock(lu, ld, t, starts, p);
            p += kSweepRows;
        } else {
            ForwardRowAs<Avx512>(lu, ld, t, starts, p);
            ++p;
        }
    }
}

}  // namespace

}  // namespace nbx

#pragma GCC pop_options

namespace nbx {

namespace {

const MatrixKernels avx512 = {SubtractScaledAs<Avx512>,
                              SubtractColumnsAs<Avx512>,
                              LargestMagnitudeAs<Avx512>,
                              DivideAs<Avx512>,
                              FindPivotAs<Avx512>,
                              MultiplyAdd,
                              ForwardSweep,
                              BackwardSweepAs<Avx512>,
                              "AVX-512"};

}  // namespace

const MatrixKernels* Avx512Kernels() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") ? &avx512 : nullptr;
}

}  // namespace nbx

#else

namespace nbx {

const MatrixKernels* Avx512Kernels() {
    return nullptr;
}

}  // namespace nbx

#endif
