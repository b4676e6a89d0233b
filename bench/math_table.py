#!/usr/bin/env python3
"""Turns bench_math's JSON output (--benchmark_out=FILE) into the tables of bench/README.md.

    bench/math_table.py run.json [title]

One table for each thread setting in the file: per size the four functions as
"ours / OpenBLAS GFLOP/s (time ratio ours / theirs)", every figure a median over the calls,
and the product's share of the limit measured beside it. Sizes run once are marked.
"""
import json
import sys

FUNCTIONS = [("BM_MatrixProduct", "product"), ("BM_Invert", "inverse"),
             ("BM_Solve", "solve"), ("BM_Determinant", "determinant")]


def main():
    with open(sys.argv[1]) as f:
        run = json.load(f)
    ctx = run.get("context", {})
    print(f"{ctx.get('date', '')}, {ctx.get('host_name', '')}, load average "
          f"{', '.join(f'{x:.1f}' for x in ctx.get('load_avg', []))}")
    rows = {}
    limits = []
    for b in run["benchmarks"]:
        name = b["name"]
        if name.startswith("BM_Limit"):
            parts = dict(p.split(":") for p in name.split("/")[1:] if ":" in p)
            where = "one core" if parts["threads"] == "1" else "all cores"
            limits.append(f"{where}, {parts['bits']}-bit: {b['GFLOPs']:.0f} GFLOP/s")
            continue
        parts = dict(p.split(":") for p in name.split("/")[1:] if ":" in p)
        function = name.split("/")[0]
        key = (int(parts["threads"]), int(parts["n"]))
        rows.setdefault(key, {})[function] = b
    if limits:
        print("Limit (BM_Limit): " + "; ".join(limits))
    for threads in sorted({k[0] for k in rows}, reverse=True):
        sample = next(iter(rows[next(k for k in rows if k[0] == threads)].values()))
        workers = int(sample.get("threads", 0))
        print()
        print("One core:" if threads == 1 else f"All cores ({workers} threads):")
        print()
        print("| n | " + " | ".join(label for _, label in FUNCTIONS) + " | product of limit |")
        print("|---" * (len(FUNCTIONS) + 2) + "|")
        for (t, n) in sorted(k for k in rows if k[0] == threads):
            cells = []
            once = False
            for function, _ in FUNCTIONS:
                b = rows[(t, n)].get(function)
                if b is None:
                    cells.append("—")
                    continue
                once = once or b.get("label") == "once"
                cells.append(f"{b['ours_GFLOPs']:.1f} / {b['blas_GFLOPs']:.1f} "
                             f"({b['ratio']:.2f} ×)")
            product = rows[(t, n)].get("BM_MatrixProduct")
            share = (f"{product['of_limit'] * 100:.0f} % of {product['limit_GFLOPs']:.0f}"
                     if product and "of_limit" in product else "—")
            label = f"{n} (once)" if once else str(n)
            print(f"| {label} | " + " | ".join(cells) + f" | {share} |")


if __name__ == "__main__":
    main()
