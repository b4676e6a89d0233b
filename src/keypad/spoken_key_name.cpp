/*
 * Copies a tooltip and walks it word by word in place, lowering a word's first capital only when
 * nothing but small letters follows it.
 */
#include "keypad/spoken_key_name.h"

namespace nbx {

namespace {

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

}  // namespace

void SpokenKeyName(const char* tooltip, std::string& spoken) {
    spoken.assign(tooltip ? tooltip : "");
    for (size_t word = 0; word < spoken.size();) {
        size_t end = word;
        while (end < spoken.size() && spoken[end] != ' ') ++end;
        // Needs two characters, so a lone capital such as a hex digit stays.
        bool plain = end - word >= 2 && IsUpper(spoken[word]);
        for (size_t i = word + 1; plain && i < end; ++i) plain = IsLower(spoken[i]);
        if (plain) spoken[word] = static_cast<char>(spoken[word] - 'A' + 'a');
        word = end + 1;
    }
}

}  // namespace nbx
