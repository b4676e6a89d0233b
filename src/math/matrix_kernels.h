// The inner loops of the matrix functions, in a portable form, an AVX form and an AVX-512 form,
// the widest the processor runs chosen at run time. Every form performs exactly the same
// roundings in the same order for each result (a product, then one addition or subtraction,
// term by term in ascending k); speed comes only from doing independent results side by side
// and from memory order. No FMA is ever used (and the library is built with -ffp-contract=off):
// fusing would change the last bits. The kernels may be called from several threads at once.
#pragma once

namespace nbx {

// Columns per packed tile of multiplyAdd's right operand.
constexpr int kPackWidth = 8;
// Right-hand sides per tile of the forward and backward sweeps.
constexpr int kSweepWidth = 32;

// How multiplyAdd treats what c holds: adds to it, subtracts from it, or (Zero) starts every
// result at 0 and adds, without reading c: the same roundings as adding to cells set to 0.
enum class Into { Add, Subtract, Zero };

struct MatrixKernels {
    // y[j] = y[j] − alpha × x[j] for j < count.
    void (*subtractScaled)(double* y, const double* x, double alpha, int count);
    // y[r] = y[r] − Σ(j < k, ascending) x[j·stride + r] × alpha[j] for r < count: one column
    // minus a combination of k others, each sum in order.
    void (*subtractColumns)(double* y, const double* x, long stride, const double* alpha, int k,
                            int count);
    // The largest |x[j]| for j < count, from 0 (NaN never counts).
    double (*largestMagnitude)(const double* x, int count);
    // y[j] = y[j] ÷ d for j < count.
    void (*divide)(double* y, double d, int count);
    // The pivot search: the last j < count where scale[j] × |x[j]| is at least every value
    // before it, starting from 0 (so the last of the largest; NaN never counts), or −1 when
    // every value is NaN.
    int (*findPivot)(const double* scale, const double* x, int count);
    // For i < rows, j < cols and then k = 0 … depth − 1 in turn:
    //   c[i·ldc + j] = c[i·ldc + j] ± a[i·lda + k] × B(k, j)   (c taken as 0 with Into::Zero)
    // where B is packed by PackTiles: tiles of kPackWidth columns, each depth × kPackWidth.
    void (*multiplyAdd)(double* c, long ldc, const double* a, long lda, const double* packed,
                        int rows, int cols, int depth, Into into);
    // One tile of kSweepWidth right-hand sides, row p at t + p·kSweepWidth, against the unit
    // lower triangle of lu (row stride ld): for p = 0 … n − 1, for k = first[c] … p − 1:
    //   t(p, c) = t(p, c) − lu(p, k) × t(k, c).
    void (*forwardSweep)(const double* lu, long ld, int n, double* t, const int* first);
    // The same tile against the upper triangle: for p = n − 1 down to 0,
    //   t(p, c) = (t(p, c) − Σ(k = p + 1 … n − 1, ascending) lu(p, k) × t(k, c)) ÷ lu(p, p).
    void (*backwardSweep)(const double* lu, long ld, int n, double* t);
    const char* name;
};

// Packs rows × cols of b (row stride ldb) as multiplyAdd expects; the last tile is padded
// with zeros. out needs PackedSize(rows, cols) doubles.
void PackTiles(const double* b, long ldb, int rows, int cols, double* out);
long PackedSize(int rows, int cols);

const MatrixKernels& PortableKernels();
// Null when the processor (or the system) cannot run AVX, or AVX-512.
const MatrixKernels* AvxKernels();
const MatrixKernels* Avx512Kernels();
// The kernels the matrix functions use: the fastest available unless chosen otherwise.
const MatrixKernels& ActiveKernels();
// Chooses the kernels (tests compare the forms); null returns to the fastest available.
void SelectKernels(const MatrixKernels* kernels);
const char* ActiveKernelsName();

}  // namespace nbx
