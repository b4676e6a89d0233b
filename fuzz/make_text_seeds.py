#!/usr/bin/env python3
"""Writes the seeds made from known inputs: the parser's examples in every mode, formatter
settings over notable doubles, key sequences for the command fuzzer and the factory
properties file. Each target reads its input through FuzzedDataProvider, which takes
numbers from the end of the input (most significant byte first) and text from the front;
Seed mirrors that so each seed means what its name says. Usage: make_text_seeds.py CORPUS"""
import os
import shutil
import struct
import sys


class Seed:
    def __init__(self):
        self.tail = []  # bytes in the order they are consumed
        self.head = b""

    def integral(self, value, low, high):
        span, offset, taken = high - low, 0, []
        value -= low
        while offset < 64 and (span >> offset) > 0:
            taken.append(None)
            offset += 8
        for i in range(len(taken)):
            taken[i] = (value >> (8 * (len(taken) - 1 - i))) & 0xFF
        self.tail += taken
        return self

    def u64(self, value):
        self.tail += [(value >> (8 * (7 - i))) & 0xFF for i in range(8)]
        return self

    def bool(self, value):
        self.tail.append(1 if value else 0)
        return self

    def text(self, data):
        self.head = data
        return self

    def bytes(self):
        return self.head + bytes(reversed(self.tail))


def put(corpus, target, name, data):
    folder = os.path.join(corpus, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


PARSE = [
    (0, 10, ""), (0, 10, "5."), (0, 10, "-2.5e-3"), (0, 10, "1.e0"), (0, 10, "1.2.3"),
    (0, 10, "+7"), (0, 10, "1e400"), (0, 10, " 5"), (0, 10, "1,234"), (0, 10, "1.5E3"),
    (0, 10, "12abc"), (0, 10, "5-"), (0, 10, "1:30"), (3, 16, "ff"), (3, 16, "FFFFFFFF"),
    (3, 16, "1G"), (1, 2, "102"), (2, 8, "-7"), (4, 36, "z"), (7, 10, "30\xba 30' 0.\""),
    (7, 10, "-0\xba 30' 0.\""), (7, 10, "1h:30m:15s"), (7, 10, "30h30'15\""),
    (7, 10, "-1\xba 30' 0.\""), (7, 10, "45'"), (7, 10, "36\""), (8, 10, "2h 15' 0.\""),
    (7, 10, "90"), (5, 10, "1234567890123456789e-300"), (6, 10, "1,234,567.89"),
]

DOUBLES = [0.0, -0.0, 1.0, -1.0, 0.1, 123456789.0, 1e300, -1e-300, 5e-324, 1.7976931348623157e308,
           float("inf"), float("-inf"), float("nan"), 4294967295.0, -2147483648.0, 30.5041666,
           2.25, 0.5, 1e22, 999999999.5]

# Indices into kCommonKeys of tests/unit/engine/engine_driver.h.
KEYS = {c: i for i, c in enumerate("0123456789.+-*/=%")}
KEYS.update({"(": 17, ")": 18, "C": 21, "A": 22, "~": 23, "M": 30, "R": 31, "I": 41})
SEQUENCES = ["12+34*5=", "(2+3)*4=", "((((1+2)*3-4)/5)%", "7~*(3-1)M=R+2=", "1+2*3-4/5=A9*9=",
             "(((((((((((((((1", "5I=", "3.5*2/0=A1+1="]


def main(corpus):
    for mode, base, text in PARSE:
        seed = Seed().integral(mode, -1, 9).bool(True).integral(base, 2, 36)
        put(corpus, "parse_number", "m%d-b%d-%s" % (mode, base, text.encode("latin-1").hex()[:24]),
            seed.text(text.encode("latin-1")).bytes())
    for i, value in enumerate(DOUBLES):
        for mode in range(9):
            for fmt in range(4):
                seed = Seed().u64(struct.unpack("<Q", struct.pack("<d", value))[0])
                for setting, low, high in ((mode, 0, 8), (10, 0, 20), (fmt & 1, 0, 1), (fmt, 0, 3),
                                           (16 if mode == 4 else 10, 2, 36), (fmt >> 1, 0, 1)):
                    seed.integral(1, 0, 7).integral(setting, low, high)
                put(corpus, "format_number", "v%d-m%d-f%d" % (i, mode, fmt), seed.bytes())
    for n, keys in enumerate(SEQUENCES):
        for mode in range(9):
            for precedence in range(3):
                seed = Seed().integral(mode, 0, 8).integral(16, 3, 36).integral(precedence, 0, 2)
                seed.bool(n % 2 == 1)
                if n % 2 == 1:
                    seed.integral(3, 1, 20).integral(2, 1, 20)
                    for _ in range(6):
                        seed.integral(0, 0, 3).integral(n + 1, -1000, 1000)
                for key in keys:
                    seed.integral(0, 0, 99).integral(KEYS[key], 0, 47)
                put(corpus, "commands", "s%d-m%d-p%d" % (n, mode, precedence), seed.bytes())
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    os.makedirs(os.path.join(corpus, "load_properties"), exist_ok=True)
    shutil.copy(os.path.join(root, "tests", "fixtures", "factory.prp"),
                os.path.join(corpus, "load_properties", "factory.prp"))
    put(corpus, "load_properties", "marker-only", b"o:10\n")
    put(corpus, "load_data", "scalar-header-only", struct.pack("<10i", *([1] * 10)))
    put(corpus, "load_data", "hostile-dims", struct.pack("<10i", -5, 2147483647, 3, 1, 1, 1, 1, 1, 1, 1))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
