// The two questions the command line may ask before any window opens: --help and --version.
// Everything else on it is left to the window system's toolkit (such as -platform).
#pragma once

#include <optional>
#include <string>

namespace nbx {

// The text to print on standard output, after which the program ends with 0; nothing when the
// calculator is to start. Needs no display.
std::optional<std::string> CommandLineAnswer(int argc, const char* const* argv);

}  // namespace nbx
