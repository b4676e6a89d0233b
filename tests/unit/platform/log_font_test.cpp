/*
 * Pins down the 60 byte stored form of LogFont and how it treats bad data. Fonts are serialized
 * and compared with bytes written out by hand, then read back and compared field by field. The
 * rest covers face names that are too long or lack a NUL, and Sanitize, which replaces values out
 * of range and reports whether it changed anything.
 */
#include "files/log_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace nbx {
namespace {

using Bytes = std::vector<uint8_t>;

// Nearly all values are distinct, so two swapped fields would change the bytes. Negative numbers
// and bytes above 0x7F test the sign handling.
LogFont EveryFieldDifferent() {
    LogFont f;
    f.height = -19;
    f.width = 7;
    f.escapement = 900;
    f.orientation = -900;
    f.weight = 700;
    f.italic = 1;
    f.underline = 2;
    f.strikeOut = 3;
    f.charSet = 0xEE;
    f.outPrecision = 4;
    f.clipPrecision = 5;
    f.quality = 6;
    f.pitchAndFamily = 0x22;
    f.SetFaceName("Arial");
    return f;
}

TEST(LogFont, SerializesToTheSixtyByteLayout) {
    // One byte longer than the layout; the 0xCC at the end must survive.
    Bytes out(LogFont::kSerializedSize + 1, 0xCC);
    EveryFieldDifferent().Serialize(out.data());
    // Five 32-bit numbers, lowest byte first, then eight single bytes and the 32 byte face. For
    // example, 900 is 0x384 and is stored as 84 03 00 00.
    Bytes expected = {
        0xED, 0xFF, 0xFF, 0xFF,  // height -19
        0x07, 0x00, 0x00, 0x00,  // width
        0x84, 0x03, 0x00, 0x00,  // escapement 900
        0x7C, 0xFC, 0xFF, 0xFF,  // orientation -900
        0xBC, 0x02, 0x00, 0x00,  // weight 700
        1,    2,    3,    0xEE, 4, 5, 6, 0x22, 'A', 'r', 'i', 'a', 'l',
    };
    // The list above has 33 bytes; the 27 zeros added here are the unused rest of the face.
    expected.resize(LogFont::kSerializedSize, 0);
    expected.push_back(0xCC);  // nothing past the 60 bytes
    EXPECT_EQ(out, expected);
}

TEST(LogFont, RoundTripsEveryField) {
    const LogFont original = EveryFieldDifferent();
    uint8_t bytes[LogFont::kSerializedSize];
    original.Serialize(bytes);
    LogFont back;
    back.Deserialize(bytes);
    EXPECT_EQ(back, original);
    // Checking fields one by one keeps the test from resting on operator== alone.
    EXPECT_EQ(back.height, -19);
    EXPECT_EQ(back.orientation, -900);
    EXPECT_EQ(back.charSet, 0xEE);
    EXPECT_EQ(back.pitchAndFamily, 0x22);
    EXPECT_EQ(back.FaceName(), "Arial");
    uint8_t again[LogFont::kSerializedSize];
    back.Serialize(again);
    EXPECT_EQ(Bytes(bytes, bytes + 60), Bytes(again, again + 60));
}

TEST(LogFont, FaceNameWithoutNulStaysInsideTheField) {
    // 32 face bytes with no NUL, followed by more non-zero bytes in the same buffer.
    Bytes stored(LogFont::kSerializedSize + 8, 'B');
    // 28 zero bytes fill the numeric fields, 32 'A's the face, and the 8 'B's left behind would
    // appear in the name if reading ran past the field.
    std::fill(stored.begin(), stored.begin() + 28, 0);
    std::fill(stored.begin() + 28, stored.begin() + 60, 'A');
    LogFont f;
    f.Deserialize(stored.data());
    EXPECT_EQ(f.FaceName(), std::string(31, 'A'));
    EXPECT_EQ(f.faceName[31], '\0');

    // Even a face filled in by hand without a NUL is read within bounds.
    LogFont raw;
    std::fill(std::begin(raw.faceName), std::end(raw.faceName), 'C');
    // All 32 characters count when no NUL is found. Sanitize then turns the last into a NUL,
    // leaving 31.
    EXPECT_EQ(raw.FaceName(), std::string(32, 'C'));
    EXPECT_TRUE(raw.Sanitize());
    EXPECT_EQ(raw.FaceName(), std::string(31, 'C'));
}

TEST(LogFont, SetFaceNameKeepsAtMostThirtyOneCharactersAndClearsTheRest) {
    LogFont f;
    f.SetFaceName(std::string(40, 'x'));
    EXPECT_EQ(f.FaceName(), std::string(31, 'x'));
    f.SetFaceName("Arial");
    EXPECT_EQ(f.FaceName(), "Arial");
    // The name before filled 31 places, so leftover 'x's would show here and also end up in the
    // stored bytes.
    for (size_t i = 5; i < LogFont::kFaceSize; ++i) EXPECT_EQ(f.faceName[i], '\0') << i;
    f.SetFaceName("");
    EXPECT_EQ(f.FaceName(), "");
}

TEST(LogFont, MakeSetsHeightWeightAndFaceOnly) {
    const LogFont f = LogFont::Make(-12, 400, "Arial");
    LogFont expected;
    expected.height = -12;
    expected.weight = 400;
    expected.SetFaceName("Arial");
    EXPECT_EQ(f, expected);
    EXPECT_EQ(f.italic, 0);
    EXPECT_EQ(f.pitchAndFamily, 0);
}

TEST(LogFont, SanitizeRepairsOnlyAbsurdFields) {
    struct Case {
        int32_t height, width, weight;
        bool changed;
        int32_t height2, width2, weight2;
    };
    // Heights and widths from -500 to 500 and weights from 0 to 1000 stay. Beyond that, height
    // becomes -12 and the others 0: 500 is kept, 501 is not. INT32_MIN matters because it has no
    // positive counterpart in 32 bits.
    const Case cases[] = {
        {-19, 0, 0, false, -19, 0, 0},       {500, -500, 1000, false, 500, -500, 1000},
        {-500, 0, 400, false, -500, 0, 400}, {0, 0, 0, false, 0, 0, 0},
        {501, 0, 0, true, -12, 0, 0},        {-501, 0, 0, true, -12, 0, 0},
        {INT32_MIN, 0, 0, true, -12, 0, 0},  {INT32_MAX, 0, 0, true, -12, 0, 0},
        {-19, 100000, 0, true, -19, 0, 0},   {-19, INT32_MIN, 0, true, -19, 0, 0},
        {-19, 0, -1, true, -19, 0, 0},       {-19, 0, 1001, true, -19, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.width << " " << c.weight);
        LogFont f = LogFont::Make(c.height, c.weight, "Arial");
        f.width = c.width;
        EXPECT_EQ(f.Sanitize(), c.changed);
        EXPECT_EQ(f.height, c.height2);
        EXPECT_EQ(f.width, c.width2);
        EXPECT_EQ(f.weight, c.weight2);
        EXPECT_EQ(f.FaceName(), "Arial");
    }
    LogFont huge = LogFont::Make(1 << 30, 0, "Arial");
    // The argument is the height to fall back on, in place of -12.
    EXPECT_TRUE(huge.Sanitize(-19));
    EXPECT_EQ(huge.height, -19);
}

}  // namespace
}  // namespace nbx
