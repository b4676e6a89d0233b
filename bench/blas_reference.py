# Single-threaded OpenBLAS (through numpy) at n = 1000: the reference for bench_math's product,
# inverse, solve and determinant. Run with the system python: /usr/bin/python3 bench/blas_reference.py
# (slogdet is the same LU factorisation as det, without overflowing on a random matrix.)
import os
os.environ["OPENBLAS_NUM_THREADS"] = "1"
import time, numpy as np
rng = np.random.default_rng(1)
n = 1000
a = rng.uniform(-1, 1, (n, n)); b = rng.uniform(-1, 1, (n, n)); v = rng.uniform(-1, 1, n)
def best(f, reps=7):
    t = []
    for _ in range(reps):
        s = time.perf_counter(); f(); t.append(time.perf_counter() - s)
    t.sort(); return t[len(t) // 2]
for name, f in [("product", lambda: a @ b), ("inverse", lambda: np.linalg.inv(a)),
                ("solve", lambda: np.linalg.solve(a, v)), ("determinant", lambda: np.linalg.slogdet(a))]:
    print(f"{name:12s} {best(f) * 1e3:8.1f} ms")
