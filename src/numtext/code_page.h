// Windows-1252, the single-byte text the calculator holds, to and from UTF-8 for the window
// system and the clipboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nbx {

// The Unicode code point of one Windows-1252 byte. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, so every
// byte survives a round trip.
char32_t Cp1252ToCodePoint(uint8_t byte);
// The byte for a code point, or -1 when the code page has none.
int CodePointToCp1252(char32_t codePoint);

std::string Cp1252ToUtf8(std::string_view text);
// UTF-8 takes at most this many bytes for one Windows-1252 character.
inline constexpr size_t kMaxUtf8PerCp1252 = 3;
// The same into out, which has room for kMaxUtf8PerCp1252 bytes a character: for a caller that
// builds its line in a buffer of its own. Returns how many bytes it wrote.
size_t Cp1252ToUtf8(std::string_view text, char* out);
// Characters without a Windows-1252 byte, and each byte of malformed UTF-8 (stray
// continuation bytes, truncated or overlong sequences, surrogates, values past U+10FFFF),
// become the replacement.
std::string Utf8ToCp1252(std::string_view text, char replacement = '?');

// The order the list and combo controls of both back-ends keep: byte by byte, letters
// compared without their case; a text that begins another comes first. <0, 0 or >0.
int CompareNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

}  // namespace nbx
