/*
 * Checks the bounds-checked writer and reader that place values in a raw byte buffer. Most tests
 * write through a RecordWriter into a buffer of filler bytes, compare the raw bytes, then read the
 * same offset through a RecordReader, so a mistake shared by both sides still shows. Both work
 * directly on the caller's memory, which must outlive them. A refused access is reported through
 * Ok(), leaves the buffer alone and makes a read return zero or empty.
 */
#include "files/record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "files/log_font.h"

namespace nbx {
namespace {

using Bytes = std::vector<uint8_t>;

// Large enough for the highest cases to end exactly at the last byte: a four-byte value at 44 and
// a double at 40 both stop at 48.
constexpr size_t kRecordSize = 48;
// The filler occurs in none of the expected byte lists, so a stray write or a skipped byte cannot
// pass for the other.
constexpr uint8_t kUntouched = 0xCC;

struct FieldCase {
    const char* name;
    size_t offset;
    // The offset is passed in instead of being fixed in the lambda, so that the loop uses the same
    // one for writing, comparing and reading.
    std::function<void(RecordWriter&, size_t)> put;
    std::function<bool(const RecordReader&, size_t)> readsBack;
    Bytes expected;
};

const std::vector<FieldCase>& FieldCases() {
    static const std::vector<FieldCase> cases = {
        {"int32 -2",
         0,
         [](RecordWriter& w, size_t o) { w.PutInt32(o, -2); },
         [](const RecordReader& r, size_t o) { return r.GetInt32(o) == -2; },
         {0xFE, 0xFF, 0xFF, 0xFF}},
        {"int32 min",
         4,
         [](RecordWriter& w, size_t o) { w.PutInt32(o, INT32_MIN); },
         [](const RecordReader& r, size_t o) { return r.GetInt32(o) == INT32_MIN; },
         {0x00, 0x00, 0x00, 0x80}},
        {"int32 1176",
         9,
         [](RecordWriter& w, size_t o) { w.PutInt32(o, 1176); },
         [](const RecordReader& r, size_t o) { return r.GetInt32(o) == 1176; },
         {0x98, 0x04, 0x00, 0x00}},
        {"uint32 colour",
         13,
         [](RecordWriter& w, size_t o) { w.PutUInt32(o, 0x00C0FFEEu); },
         [](const RecordReader& r, size_t o) { return r.GetUInt32(o) == 0x00C0FFEEu; },
         {0xEE, 0xFF, 0xC0, 0x00}},
        {"uint32 max",
         44,
         [](RecordWriter& w, size_t o) { w.PutUInt32(o, 0xFFFFFFFFu); },
         [](const RecordReader& r, size_t o) { return r.GetUInt32(o) == 0xFFFFFFFFu; },
         {0xFF, 0xFF, 0xFF, 0xFF}},
        {"double 1",
         8,
         [](RecordWriter& w, size_t o) { w.PutDouble(o, 1.0); },
         [](const RecordReader& r, size_t o) { return r.GetDouble(o) == 1.0; },
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}},
        {"double 10 rate",
         17,
         [](RecordWriter& w, size_t o) { w.PutDouble(o, 10.0); },
         [](const RecordReader& r, size_t o) { return r.GetDouble(o) == 10.0; },
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40}},
        {"double -0",
         24,
         [](RecordWriter& w, size_t o) { w.PutDouble(o, -0.0); },
         [](const RecordReader& r, size_t o) { return std::signbit(r.GetDouble(o)); },
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}},
        {"double +inf",
         32,
         [](RecordWriter& w, size_t o) { w.PutDouble(o, std::numeric_limits<double>::infinity()); },
         [](const RecordReader& r, size_t o) { return std::isinf(r.GetDouble(o)); },
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x7F}},
        {"double 0.1",
         40,
         [](RecordWriter& w, size_t o) { w.PutDouble(o, 0.1); },
         [](const RecordReader& r, size_t o) { return r.GetDouble(o) == 0.1; },
         {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}},
        {"bytes",
         3,
         [](RecordWriter& w, size_t o) {
             const uint8_t b[3] = {1, 2, 3};
             w.PutBytes(o, b, 3);
         },
         [](const RecordReader& r, size_t o) {
             uint8_t b[3];
             r.GetBytes(o, b, 3);
             return b[0] == 1 && b[1] == 2 && b[2] == 3;
         },
         {0x01, 0x02, 0x03}},
    };
    return cases;
}

TEST(Record, FieldsAreLittleEndianAtTheirOffsetsAndTouchNothingElse) {
    for (const FieldCase& c : FieldCases()) {
        SCOPED_TRACE(c.name);
        Bytes buffer(kRecordSize, kUntouched);
        RecordWriter w(buffer.data(), buffer.size());
        c.put(w, c.offset);
        EXPECT_TRUE(w.Ok());
        // The whole buffer is compared, not just the field, so a write that spills to either side
        // fails as well.
        Bytes expected(kRecordSize, kUntouched);
        std::copy(c.expected.begin(), c.expected.end(), expected.begin() + c.offset);
        EXPECT_EQ(buffer, expected);
        RecordReader r(buffer.data(), buffer.size());
        EXPECT_TRUE(c.readsBack(r, c.offset));
        EXPECT_TRUE(r.Ok());
    }
}

TEST(Record, NanKeepsItsBitPattern) {
    // A quiet NaN with 0x1234 in its low bits; a store that merely kept it a NaN would lose them.
    const uint64_t quietWithPayload = 0x7FF8000000001234ull;
    double nan;
    std::memcpy(&nan, &quietWithPayload, 8);
    uint8_t buffer[8];
    RecordWriter(buffer, 8).PutDouble(0, nan);
    const double back = RecordReader(buffer, 8).GetDouble(0);
    uint64_t bits;
    // The bits are compared as an integer because a NaN is unequal even to itself.
    std::memcpy(&bits, &back, 8);
    EXPECT_EQ(bits, quietWithPayload);
}

struct FixedCase {
    size_t length;
    // The field fills buffer bytes 4-35 and the slice taken is 32-37, so the first four entries
    // are the field's last bytes and the final two are guards.
    Bytes expectedTail;  // bytes 28 ... 35 of the field and what follows
};

TEST(Record, FixedStringsFillTheFieldWithoutOverflowing) {
    // A 32-byte field at offset 4 with guard bytes around it.
    const std::vector<FixedCase> cases = {
        {31, {'a', 'a', 'a', 0x00, kUntouched, kUntouched}},
        {32, {'a', 'a', 'a', 'a', kUntouched, kUntouched}},
        {33, {'a', 'a', 'a', 'a', kUntouched, kUntouched}},
        {0, {0, 0, 0, 0, kUntouched, kUntouched}},
    };
    for (const FixedCase& c : cases) {
        SCOPED_TRACE(c.length);
        Bytes buffer(40, kUntouched);
        RecordWriter w(buffer.data(), buffer.size());
        // With 31 letters the last field byte is the NUL; 32 letters fill the field and leave
        // none; the 33rd letter is dropped. Cutting is not a failure, so Ok() stays true in each
        // case.
        w.PutFixedString(4, std::string(c.length, 'a'), 32);
        EXPECT_TRUE(w.Ok());
        EXPECT_EQ(Bytes(buffer.begin() + 32, buffer.begin() + 38), c.expectedTail);
        EXPECT_EQ(buffer[3], kUntouched);
        RecordReader r(buffer.data(), buffer.size());
        // The reader must cope with the full field that has no NUL, hence the limit of 32 letters
        // in the expected text.
        EXPECT_EQ(r.GetFixedString(4, 32), std::string(std::min<size_t>(c.length, 32), 'a'));
    }
}

TEST(Record, FixedStringZeroesWhatWasThereAndStopsAtNul) {
    Bytes buffer(16, 'x');
    RecordWriter(buffer.data(), buffer.size()).PutFixedString(0, "Pa", 8);
    // Two letters in an eight-byte field give six zeros over the old x bytes; the ninth byte lies
    // outside the field and keeps its x.
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 9), (Bytes{'P', 'a', 0, 0, 0, 0, 0, 0, 'x'}));
    // A field without its NUL is read up to the field's end, not into the next field.
    Bytes unterminated = {'d', 'e', 'g', 'r', 'e', 'e', 's', '!', 'y', 'y'};
    RecordReader r(unterminated.data(), unterminated.size());
    EXPECT_EQ(r.GetFixedString(0, 8), "degrees!");
    // The width passed in sets the limit even when more text follows in the buffer.
    EXPECT_EQ(r.GetFixedString(0, 3), "deg");
    const char withNul[] = {'r', 'a', 'd', 0, 'z', 'z'};
    // The field is six bytes wide but the text ends at the NUL in position 3, so the z bytes after
    // it are ignored.
    EXPECT_EQ(RecordReader(withNul, sizeof withNul).GetFixedString(0, 6), "rad");
    // Windows-1252 bytes pass through untouched.
    RecordWriter(buffer.data(), buffer.size()).PutFixedString(0, "\xBA\xD7", 4);
    EXPECT_EQ(RecordReader(buffer.data(), buffer.size()).GetFixedString(0, 4), "\xBA\xD7");
}

TEST(Record, FieldsOutsideTheBufferAreRefusedWithoutTouchingMemory) {
    Bytes buffer(12, kUntouched);
    const Bytes before = buffer;
    // The first three end one to four bytes past the 12-byte buffer, for instance 9 + 4 = 13.
    // SIZE_MAX - 1 plus 2 wraps round to 0, so a plain sum would look valid. A font needs 60
    // bytes. The Fill with zero arguments at 13 is refused because its offset alone is past the
    // end.
    const std::vector<std::function<void(RecordWriter&)>> writes = {
        [](RecordWriter& w) { w.PutInt32(9, 1); },
        [](RecordWriter& w) { w.PutUInt32(12, 1); },
        [](RecordWriter& w) { w.PutDouble(5, 1.0); },
        [](RecordWriter& w) { w.PutBytes(SIZE_MAX - 1, "ab", 2); },
        [](RecordWriter& w) { w.PutFixedString(4, "abc", 9); },
        [](RecordWriter& w) { w.PutLogFont(0, LogFont{}); },
        [](RecordWriter& w) { w.Fill(13, 0, 0); },
    };
    for (size_t i = 0; i < writes.size(); ++i) {
        SCOPED_TRACE(i);
        // A new writer for each attempt, so that Ok() speaks for this write and not for an earlier
        // one.
        RecordWriter w(buffer.data(), buffer.size());
        writes[i](w);
        EXPECT_FALSE(w.Ok());
        EXPECT_EQ(buffer, before);
    }
    RecordReader r(buffer.data(), buffer.size());
    EXPECT_EQ(r.GetInt32(9), 0);
    EXPECT_FALSE(r.Ok());
    RecordReader r2(buffer.data(), buffer.size());
    // Here offset plus eight wraps to 4, which would look like a position inside the buffer.
    EXPECT_EQ(r2.GetDouble(SIZE_MAX - 3), 0.0);
    EXPECT_EQ(r2.GetFixedString(8, 5), "");
    // Filled with nines to show that a refused read clears the destination. Bytes 10 and 11 do
    // exist, but nothing is copied in part: all four come back as 0.
    uint8_t out[4] = {9, 9, 9, 9};
    r2.GetBytes(10, out, 4);
    EXPECT_EQ(Bytes(out, out + 4), Bytes(4, 0));
    EXPECT_FALSE(r2.Ok());
    // The last bytes of the buffer are still reachable.
    RecordWriter edge(buffer.data(), buffer.size());
    // Offset 8 plus four bytes equals the size 12, so the limit itself is allowed.
    edge.PutInt32(8, 7);
    EXPECT_TRUE(edge.Ok());
    EXPECT_EQ(RecordReader(buffer.data(), buffer.size()).GetInt32(8), 7);
}

TEST(Record, LogFontSitsInsideARecord) {
    // The keypad record keeps its font at 24 ... 83.
    Bytes record(92, kUntouched);
    LogFont font = LogFont::Make(-13, 700, "Arial Narrow");
    RecordWriter w(record.data(), record.size());
    // The font takes 60 bytes, 24-83, so the integer at 84 follows it directly and would expose a
    // font write that ran too long.
    w.PutLogFont(24, font);
    w.PutInt32(84, 1);
    EXPECT_TRUE(w.Ok());
    EXPECT_EQ(record[23], kUntouched);
    // The height comes first in the font, lowest byte first: -13 is 0xFFFFFFF3. The face name
    // starts 28 bytes in, at 52, and its twelve letters are followed by a NUL at 64.
    EXPECT_EQ(record[24], 0xF3);  // -13
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[52]), 12), "Arial Narrow");
    EXPECT_EQ(record[52 + 12], 0);
    EXPECT_EQ(record[84], 1);
    RecordReader r(record.data(), record.size());
    EXPECT_EQ(r.GetLogFont(24), font);
    EXPECT_TRUE(r.Ok());
}

}  // namespace
}  // namespace nbx
