// The calculator's random numbers, shared by the rand key and the "Random Number" constant:
// the classic linear congruential generator, started at 1 and never reseeded, so every run
// of the program draws the same sequence.
#pragma once

#include <cstdint>

namespace nbx {

// The constant of the database whose every recall is a new draw.
constexpr const char* kRandomNumberConstant = "Random Number";

// Steps the generator once and returns the new draw, 0 … 32767.
int RandomDraw();

// The generator's current state, for checking the sequence; reading it changes nothing.
std::uint32_t RandomState();

}  // namespace nbx
