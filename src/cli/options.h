// numbrix-cli's command line: the options and the calculations it names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "numtext/number_format.h"

namespace nbx::cli {

enum class AngleUnit { kDegrees, kRadians, kGrads };

struct RunOptions {
    // Unset: the saved settings' choice with --settings, else the window's default.
    std::optional<PrecedenceMode> precedence;
    std::optional<AngleUnit> angle;
    std::optional<NumberMode> mode;
    int32_t base = 10;  // with kBaseN
    bool settings = false;
    // Inputs are key text; otherwise they are expressions.
    bool keys = false;
    // Append each calculation to the window's history tape.
    bool tape = false;
    bool help = false;
    bool version = false;
    // The calculations on the command line; none means one a line from standard input.
    std::vector<std::string> inputs;
};

struct ParsedOptions {
    RunOptions options;
    std::string error;  // empty when the command line was understood
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

// What --help prints: every option, and the names of the expression language.
std::string HelpText();

}  // namespace nbx::cli
