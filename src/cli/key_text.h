// Key text: what a user types on the calculator's keyboard, as the commands the accelerator
// table gives it. A character is the key that types it on a US keyboard (a lowercase letter is
// the key alone, a capital Shift and the key, "^" Shift and 6); "{Name}" is a key that is no
// plain character, named as the keyboard table names it ("{Alt+S}", "{Enter}", "{Num 7}").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "keys/accelerators.h"

namespace nbx::cli {

struct TypedKey {
    int command = 0;
    // The key as the input wrote it ("s", "{Alt+S}"), for messages that name it.
    std::string text;
    size_t column = 0;  // 1-based, in the input
};

struct KeyText {
    std::vector<TypedKey> keys;
    // Empty when every key was understood; otherwise what was not, and where (1-based).
    std::string error;
    size_t errorColumn = 0;
};

// Spaces and tabs between keys are ignored. A key that gives no command is an error.
KeyText ParseKeyText(std::string_view text, const KeyContext& context = {});

// The key press a plain character types on a US keyboard; virtualKey 0 when no key types it.
KeyStroke StrokeOfCharacter(char c);

}  // namespace nbx::cli
