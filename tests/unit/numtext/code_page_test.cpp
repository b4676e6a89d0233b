#include "numtext/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nbx {
namespace {

std::string AllBytes() {
    std::string s;
    for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
    return s;
}

TEST(CodePage, EveryByteRoundTrips) {
    const std::string all = AllBytes();
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
        EXPECT_EQ(CodePointToCp1252(Cp1252ToCodePoint(static_cast<uint8_t>(b))), b) << b;
    }
    // Not one byte fell back on a replacement, whatever the replacement is.
    EXPECT_EQ(Utf8ToCp1252(utf8, '\x01'), all);
}

// The tape writes its lines through the buffer form: the same bytes as the string form, and
// no more than the room it promises, the euro sign being one of the widest.
TEST(CodePage, BufferFormWritesTheStringFormsBytesWithinItsRoom) {
    for (const std::string& text : {AllBytes(), std::string(40, '\x80'), std::string()}) {
        SCOPED_TRACE(text.size());
        std::vector<char> room(text.size() * kMaxUtf8PerCp1252 + 1, '#');
        const size_t n = Cp1252ToUtf8(text, room.data());
        EXPECT_EQ(std::string(room.data(), n), Cp1252ToUtf8(text));
        EXPECT_EQ(room.back(), '#');
    }
    char euros[3 * kMaxUtf8PerCp1252];
    EXPECT_EQ(Cp1252ToUtf8("\x80\x80\x80", euros), sizeof euros);
}

TEST(CodePage, SpecialCharactersMapBothWays) {
    struct Case {
        unsigned char byte;
        const char* utf8;
    };
    // "a_b" before "aZ": letters are folded to lower case before the bytes are compared.
    const Case cases[] = {
        {0xD7, "\u00D7"},  // multiplication sign
        {0xF7, "\u00F7"},  // division sign
        {0xB2, "\u00B2"},  // superscript two
        {0xAF, "\u00AF"},  // macron, the bar of the root labels
        {0xAA, "\u00AA"},  // feminine ordinal, the power labels
        {0xBA, "\u00BA"},  // masculine ordinal, the Angle-mode degree mark
        {0xB0, "\u00B0"},  // the real degree sign, a different byte
        {0x80, "\u20AC"},  // euro sign
        {0x99, "\u2122"},   {0x9F, "\u0178"},   {0x85, "\u2026"},
        {0x81, "\xC2\x81"},  // undefined bytes become their C1 controls
        {0x8D, "\xC2\x8D"}, {0x8F, "\xC2\x8F"}, {0x90, "\xC2\x90"},
        {0x9D, "\xC2\x9D"}, {0xA0, "\u00A0"},   {0xFF, "\u00FF"},
        {'A', "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(Cp1252ToUtf8(byte), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), byte);
    }
    EXPECT_EQ(Cp1252ToUtf8("x\xB2 \xAA/\xAF 12\xBA "), "x\u00B2 \u00AA/\u00AF 12\u00BA ");
    EXPECT_EQ(Cp1252ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeTheReplacement) {
    struct Case {
        const char* utf8;
        const char* expected;
    };
    // "a_b" before "aZ": letters are folded to lower case before the bytes are compared.
    const Case cases[] = {
        {"\u03A9", "?"},       // Greek capital omega
        {"2\u03C0r", "2?r"},   // pi
        {"\U0001F600", "?"},   // one replacement for a four-byte character
        {"\xC2\x80", "?"},     // U+0080: 0x80 is the euro sign, not this control
        {"\xC2\x9F", "?"},     // U+009F likewise
        {"\u2212", "?"},       // minus sign
        {"\u00B5m", "\xB5m"},  // micro sign is in the code page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.expected);
    }
    EXPECT_EQ(Utf8ToCp1252("\u03A9", '_'), "_");
}

TEST(CodePage, MalformedUtf8IsReplacedByteByByte) {
    struct Case {
        std::string utf8;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"\x80", "?"},  // stray continuation byte
        {"\xBF\xBF", "??"},
        {"\xC3", "?"},  // truncated at the end
        {"a\xE2\x82", "a??"},
        {"a\xE2\x82"
         "b",
         "a??b"},                      // cut short by an ASCII byte
        {"\xC0\xAF", "??"},            // overlong slash
        {"\xE0\x80\xAF", "???"},       // overlong, three bytes
        {"\xED\xA0\x80", "???"},       // surrogate
        {"\xF4\x90\x80\x80", "????"},  // past U+10FFFF
        {"\xF5\x80\x80\x80", "????"},
        {"\xFE\xFF", "??"},
        {"\xC3\xD7", "??"},  // lead followed by a lead
        {"\xC3\x97\xC3", "\xD7?"},
        {std::string("\0\xC3", 2), std::string("\0?", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.expected);
    }
    EXPECT_EQ(Utf8ToCp1252(""), "");
    // Random bytes never crash and give at most one byte per input byte.
    std::string noise;
    unsigned state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        noise += static_cast<char>(state >> 16);
    }
    EXPECT_LE(Utf8ToCp1252(noise).size(), noise.size());
}

TEST(CodePage, ListOrderIgnoresCaseAndPutsPrefixesFirst) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // "a_b" before "aZ": letters are folded to lower case before the bytes are compared.
    const Case cases[] = {
        {"", "", 0},         {"abc", "ABC", 0},    {"m", "mm", -1},   {"mm", "M", 1},
        {"Bar", "apple", 1}, {"apple", "Bar", -1}, {"a_b", "aZ", -1}, {"", "a", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const int got = CompareNoCase(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.sign);
        const int back = CompareNoCase(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
    EXPECT_TRUE(StartsWithNoCase("Meter", "mE"));
    EXPECT_TRUE(StartsWithNoCase("m", ""));
    EXPECT_TRUE(StartsWithNoCase("mm", "MM"));
    EXPECT_FALSE(StartsWithNoCase("m", "mm"));
    EXPECT_FALSE(StartsWithNoCase("meter", "mi"));
}

}  // namespace
}  // namespace nbx
