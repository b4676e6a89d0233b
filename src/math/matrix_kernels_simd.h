// The kernels the AVX and AVX-512 forms share, written once over the vector width. Included
// only by those two files, after their target pragma and inside nothing else; V is a traits
// type of the including file (a register of Lanes doubles, with whole and partial loads and
// stores). Every result takes the same roundings in the same order as the portable form.
#pragma once

namespace nbx {
namespace {

// y[j] = y[j] − alpha × x[j] for j < count.
template <class V>
void SubtractScaledAs(double* y, const double* x, double alpha, int count) {
    const typename V::Reg a = V::Set1(alpha);
    int j = 0;
    for (; j + 2 * V::kLanes <= count; j += 2 * V::kLanes) {
        const typename V::Reg p0 = V::Mul(a, V::Load(x + j));
        const typename V::Reg p1 = V::Mul(a, V::Load(x + j + V::kLanes));
        V::Store(y + j, V::Sub(V::Load(y + j), p0));
        V::Store(y + j + V::kLanes, V::Sub(V::Load(y + j + V::kLanes), p1));
    }
    for (; j < count; j += V::kLanes) {
        const int left = count - j < V::kLanes ? count - j : V::kLanes;
        const typename V::Reg p = V::Mul(a, V::LoadPart(x + j, left));
        V::StorePart(y + j, V::Sub(V::LoadPart(y + j, left), p), left);
    }
}

// Four registers of y at a time held while the k columns pass by, each sum in order.
template <class V>
void SubtractColumnsAs(double* y, const double* x, long stride, const double* alpha, int k,
                       int count) {
    using Reg = typename V::Reg;
    constexpr int L = V::kLanes;
    int r = 0;
    for (; r + 4 * L <= count; r += 4 * L) {
        Reg acc[4];
        for (int i = 0; i < 4; ++i) acc[i] = V::Load(y + r + i * L);
        for (int j = 0; j < k; ++j) {
            const double* xj = x + j * stride + r;
            const Reg a = V::Set1(alpha[j]);
#pragma GCC unroll 4
            for (int i = 0; i < 4; ++i) acc[i] = V::Sub(acc[i], V::Mul(V::Load(xj + i * L), a));
        }
        for (int i = 0; i < 4; ++i) V::Store(y + r + i * L, acc[i]);
    }
    for (; r < count; r += L) {
        const int left = count - r < L ? count - r : L;
        Reg acc = V::LoadPart(y + r, left);
        for (int j = 0; j < k; ++j)
            acc = V::Sub(acc, V::Mul(V::LoadPart(x + j * stride + r, left), V::Set1(alpha[j])));
        V::StorePart(y + r, acc, left);
    }
}

// The largest of the lanes of v, none of them NaN, from 0.
template <class V>
double LargestLane(typename V::Reg v) {
    double lanes[V::kLanes];
    V::Store(lanes, v);
    double largest = 0.0;
    for (double lane : lanes) {
        if (lane > largest) largest = lane;
    }
    return largest;
}

// max(v, best) keeps best where v is NaN; lanes past the end are 0, which cannot win.
template <class V>
double LargestMagnitudeAs(const double* x, int count) {
    typename V::Reg best = V::Set1(0.0);
    for (int j = 0; j < count; j += V::kLanes) {
        const int left = count - j < V::kLanes ? count - j : V::kLanes;
        best = V::Max(V::Abs(V::LoadPart(x + j, left)), best);
    }
    return LargestLane<V>(best);
}

template <class V>
void DivideAs(double* y, double d, int count) {
    const typename V::Reg dv = V::Set1(d);
    for (int j = 0; j < count; j += V::kLanes) {
        const int left = count - j < V::kLanes ? count - j : V::kLanes;
        V::StorePart(y + j, V::Div(V::LoadPart(y + j, left), dv), left);
    }
}

// The last j with scale[j] × |x[j]| largest, NaN never counting: the largest value first,
// then the last place it occurs; −1 when every value is NaN.
template <class V>
int FindPivotAs(const double* scale, const double* x, int count) {
    const auto value = [&](int j, int left) {
        return V::Mul(V::LoadPart(scale + j, left), V::Abs(V::LoadPart(x + j, left)));
    };
    typename V::Reg best = V::Set1(0.0);
    for (int j = 0; j < count; j += V::kLanes)
        best = V::Max(value(j, count - j < V::kLanes ? count - j : V::kLanes), best);
    const typename V::Reg target = V::Set1(LargestLane<V>(best));
    for (int j = (count - 1) / V::kLanes * V::kLanes; j >= 0; j -= V::kLanes) {
        const int left = count - j < V::kLanes ? count - j : V::kLanes;
        const unsigned equal = V::Equal(value(j, left), target) & ((1u << left) - 1);
        if (equal != 0) return j + 31 - __builtin_clz(equal);
    }
    return -1;
}

// The right-hand sides' first rows of the forward sweep, as doubles for lane-wise compares.
struct SweepStarts {
    int least;
    int most;
    double asDouble[kSweepWidth];
};

inline SweepStarts StartsOf(const int* first, int n) {
    SweepStarts s{n, 0, {}};
    for (int c = 0; c < kSweepWidth; ++c) {
        if (first[c] < s.least) s.least = first[c];
        if (first[c] > s.most) s.most = first[c];
        s.asDouble[c] = first[c];
    }
    return s;
}

// One row p of the forward sweep, whole: for each right-hand side c, k = first[c] … p − 1.
template <class V>
void ForwardRowAs(const double* lu, long ld, double* t, const SweepStarts& starts, int p) {
    constexpr int kGroups = kSweepWidth / V::kLanes;
    const double* l = lu + p * ld;
    double* row = t + static_cast<long>(p) * kSweepWidth;
    typename V::Reg acc[kGroups];
    for (int g = 0; g < kGroups; ++g) acc[g] = V::Load(row + V::kLanes * g);
    // Where some right-hand sides have not yet begun, their lanes keep their value.
    const int maskedEnd = p < starts.most ? p : starts.most;
    for (int k = starts.least; k < maskedEnd; ++k) {
        const typename V::Reg av = V::Set1(l[k]);
        const typename V::Reg kv = V::Set1(k);
        const double* tk = t + static_cast<long>(k) * kSweepWidth;
        for (int g = 0; g < kGroups; ++g) {
            const auto started = V::NotBefore(kv, starts.asDouble + V::kLanes * g);
            const typename V::Reg next = V::Sub(acc[g], V::Mul(av, V::Load(tk + V::kLanes * g)));
            acc[g] = V::Select(started, next, acc[g]);
        }
    }
    for (int k = starts.most; k < p; ++k) {
        const typename V::Reg av = V::Set1(l[k]);
        const double* tk = t + static_cast<long>(k) * kSweepWidth;
#pragma GCC unroll 8
        for (int g = 0; g < kGroups; ++g)
            acc[g] = V::Sub(acc[g], V::Mul(av, V::Load(tk + V::kLanes * g)));
    }
    for (int g = 0; g < kGroups; ++g) V::Store(row + V::kLanes * g, acc[g]);
}

// The backward sweep of one tile of kSweepWidth right-hand sides: for p = n − 1 down to 0,
// t(p, c) = (t(p, c) − Σ(k = p + 1 … n − 1, ascending) lu(p, k) × t(k, c)) ÷ lu(p, p).
template <class V>
void BackwardSweepAs(const double* lu, long ld, int n, double* t) {
    constexpr int kGroups = kSweepWidth / V::kLanes;
    for (int p = n - 1; p >= 0; --p) {
        const double* u = lu + p * ld;
        double* row = t + static_cast<long>(p) * kSweepWidth;
        typename V::Reg acc[kGroups];
        for (int g = 0; g < kGroups; ++g) acc[g] = V::Load(row + V::kLanes * g);
        for (int k = p + 1; k < n; ++k) {
            const typename V::Reg av = V::Set1(u[k]);
            const double* tk = t + static_cast<long>(k) * kSweepWidth;
#pragma GCC unroll 8
            for (int g = 0; g < kGroups; ++g)
                acc[g] = V::Sub(acc[g], V::Mul(av, V::Load(tk + V::kLanes * g)));
        }
        const typename V::Reg pivot = V::Set1(u[p]);
        for (int g = 0; g < kGroups; ++g) V::Store(row + V::kLanes * g, V::Div(acc[g], pivot));
    }
}

}  // namespace
}  // namespace nbx
