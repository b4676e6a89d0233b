#include "math/random.h"

namespace nbx {

namespace {

// One state for the whole process, as the C library's rand() keeps it.
std::uint32_t state = 1;

}  // namespace

int RandomDraw() {
    state = state * 214013u + 2531011u;  // unsigned: wraps modulo 2^32
    return static_cast<int>((state >> 16) & 0x7fffu);
}

std::uint32_t RandomState() {
    return state;
}

}  // namespace nbx
