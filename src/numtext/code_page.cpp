/*
 * Converts text between code page 1252 and UTF-8, and compares byte strings without regard to
 * case. Towards UTF-8, each byte becomes a code point, through the table for 0x80 to 0x9F, and is
 * then written as one to three bytes. The way back decodes one sequence at a time and searches the
 * same table in reverse, putting a replacement wherever a sequence is malformed or has no byte in
 * the code page.
 */
#include "numtext/code_page.h"

#include <algorithm>
#include <cctype>

namespace nbx {

namespace {

// 0x80 ... 0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

// Writes no terminator and checks no space: out needs room for up to three bytes. U+20AC becomes
// E2 82 AC.
size_t PutUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    // Every code point of the table is in the basic plane.
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
}

// Decodes one well-formed sequence at text[i]; returns its length, or 0 when it is malformed.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& c) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    size_t length;
    // The smallest code point that needs this length; anything below is an overlong form, as E0 80
    // 80, which decodes to 0.
    char32_t minimum;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        c = lead & 0x07;
    } else {
        // Continuation bytes cannot lead, C0 and C1 could only begin overlong forms, and F5 up
        // would exceed U+10FFFF.
        return 0;
    }
    if (text.size() - i < length) return 0;
    for (size_t k = 1; k < length; ++k) {
        const uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // The lead byte alone does not rule these out: F4 90 80 80 gives 0x110000, and ED A0 80 gives
    // the surrogate 0xD800.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

char32_t Cp1252ToCodePoint(uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

int CodePointToCp1252(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<int>(codePoint);
    }
    // U+0080 to U+009F are searched too: U+0081 is in the table and returns 0x81, while U+0080 is
    // not and returns -1.
    for (int k = 0; k < 32; ++k) {
        if (kHighControls[k] == codePoint) return 0x80 + k;
    }
    return -1;
}

std::string Cp1252ToUtf8(std::string_view text) {
    // Sized for the worst case, since the inner call writes unchecked, then cut to the length
    // written.
    std::string out(text.size() * kMaxUtf8PerCp1252, '\0');
    out.resize(Cp1252ToUtf8(text, out.data()));
    return out;
}

size_t Cp1252ToUtf8(std::string_view text, char* out) {
    size_t n = 0;
    for (char ch : text) n += PutUtf8(Cp1252ToCodePoint(static_cast<uint8_t>(ch)), out + n);
    return n;
}

std::string Utf8ToCp1252(std::string_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        const size_t length = DecodeUtf8(text, i, c);
        if (length == 0) {
            out += replacement;
            // Only one byte is skipped, so decoding picks up at the next valid lead: E2 82 41
            // gives two replacements and then 'A'.
            ++i;
            continue;
        }
        const int byte = CodePointToCp1252(c);
        out += byte < 0 ? replacement : static_cast<char>(byte);
        i += length;
    }
    return out;
}

int CompareNoCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // tolower is undefined for negative values other than EOF, hence the cast to unsigned
        // char.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // With an equal common part the shorter string sorts first: "ab" against "ABC" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The size test keeps a shorter text from matching; an empty prefix matches any text.
    return prefix.size() <= text.size() &&
           CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace nbx
