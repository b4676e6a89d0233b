// Small helpers for the stack tests: give a stack a grid of cells and read one level back.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/value_stack.h"

namespace nbx {

inline std::vector<double> Level(const ValueStack& s, int k) {
    return std::vector<double>(s.Level(k), s.Level(k) + s.CellCount());
}

inline void SetGrid(ValueStack& s, int columns, int rows) {
    const int d[2] = {columns, rows};
    ASSERT_TRUE(s.SetDimensions(d, 2));
}

}  // namespace nbx
