// The calculation data file: ten little-endian 32-bit dimensions, then the cells of level 0
// as little-endian IEEE doubles, cell (i, j) at index j x I + i. No header, no version.
#pragma once

#include <cstddef>

namespace nbx {

// The file the calculator keeps its data in between runs, in the current directory.
constexpr const char* kDefaultDataFileName = "default.dat";
// The ten dimensions before the cells.
constexpr size_t kDataFileHeaderSize = 40;

}  // namespace nbx
