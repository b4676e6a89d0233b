// What a screen reader calls a key: what it does, as its tooltip says, in one case style.
#pragma once

#include <string>

namespace nbx {

// The tooltip in lower case but for the capitals that stand for themselves: a word of a capital
// and small letters ("Equals", "Enter Data") loses its capital, while "NOT", "hex A" and
// "a'th root of x" stay as they are. Writes into spoken, reusing its room.
void SpokenKeyName(const char* tooltip, std::string& spoken);

}  // namespace nbx
