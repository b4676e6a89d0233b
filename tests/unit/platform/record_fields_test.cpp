// Field tables: defaults, writing, reading and validation derived from one row per field.
#include "files/record_fields.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace nbx {
namespace {

// The int32_t base gives the enum the four bytes an Int32Field row stores, and lets a named value
// such as Mid serve as the row's default.
enum class Shade : int32_t { Light = 0, Mid = 1, Dark = 2 };

// The members need not match the record in size or layout, since the table ties them to offsets.
// name holds six bytes while its row stores eight, so reading a long text has to cut it to five
// characters and a NUL.
struct Sample {
    int32_t anything;
    int32_t clamped;
    int32_t picked;
    Shade shade;
    int32_t flag;
    uint32_t colour;
    double ratio;
    int32_t steps[3];
    char name[6];
    LogFont font;
};

using S = Sample;
// The size is added up from the stored fields, not taken from sizeof(Sample), which may include
// padding: six 4-byte values (0-23), the double (24-31), three steps (32-43), the text (44-51),
// two unused bytes (52-53) and the font (54-113) make 114.
constexpr size_t kSampleSize = 4 * 6 + 8 + 12 + 8 + 2 + 60;

// Each offset must equal the offset before it plus that row's width, or the assertion below stops
// the build. The text row at 44 is 8 wide, so the unused pair starts at 52 and the font at 54.
constexpr std::tuple kSampleFields{
    Int32Field{0, &S::anything, 7, AnyValue()},
    Int32Field{4, &S::clamped, 5, ClampedTo(1, 10)},
    Int32Field{8, &S::picked, 3, WithinElseDefault(2, 4)},
    Int32Field{12, &S::shade, Shade::Mid, WithinElseDefault(0, 2)},
    FlagField{16, &S::flag, 1},
    UInt32Field{20, &S::colour, 0x123456u, 0x00FFFFFFu},
    DoubleField{24, &S::ratio, 0.5},
    ArrayField{32, &S::steps, 9},
    TextField{44, &S::name, 8, "abc"},
    Unused{52, 2},
    FontField{54, &S::font, -17, 400, "Arial"},
};
static_assert(FieldsFillRecord(kSampleFields, kSampleSize));
static_assert(!FieldsFillRecord(kSampleFields, kSampleSize + 1), "a record longer than its rows");

// Layouts the check must refuse: a gap, an overlap, rows out of order, a start past 0.
constexpr std::tuple kGap{Int32Field{0, &S::anything, 0, AnyValue()},
                          Int32Field{8, &S::clamped, 0, AnyValue()}};
constexpr std::tuple kOverlap{Int32Field{0, &S::anything, 0, AnyValue()},
                              DoubleField{2, &S::ratio, 0.0}};
constexpr std::tuple kOutOfOrder{Int32Field{4, &S::anything, 0, AnyValue()},
                                 Int32Field{0, &S::clamped, 0, AnyValue()}};
constexpr std::tuple kLateStart{Unused{4, 4}};
// The second row ends at 12, the size given, so the hole at 4-7 is the only reason for refusal.
// The next three cases are built the same way: the end is right and one rule is broken.
static_assert(!FieldsFillRecord(kGap, 12));
// The double covers 2-9 and so shares bytes 2 and 3 with the row before it, though it ends at 10
// as asked.
static_assert(!FieldsFillRecord(kOverlap, 10));
// Together the rows cover 0-7 completely; only their order in the tuple is wrong.
static_assert(!FieldsFillRecord(kOutOfOrder, 8));
static_assert(!FieldsFillRecord(kLateStart, 8));

std::vector<uint8_t> Write(const Sample& s) {
    // The filler is non-zero so that a byte no row writes shows up as 0xEE where the expected
    // record has 0.
    std::vector<uint8_t> bytes(kSampleSize, 0xEE);
    RecordWriter w(bytes.data(), bytes.size());
    WriteFields(kSampleFields, s, w);
    EXPECT_TRUE(w.Ok());
    return bytes;
}

Sample Read(const std::vector<uint8_t>& bytes) {
    // Starting from zeros means a default seen after reading, such as picked = 3, was put there by
    // the read itself.
    Sample s{};
    ReadFields(kSampleFields, RecordReader(bytes.data(), bytes.size()), s);
    return s;
}

Sample Defaults() {
    Sample s{};
    ApplyFieldDefaults(kSampleFields, s);
    return s;
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    // The lowest byte goes first: 0x123456 at 20 becomes 56 34 12 00. The indexing is unchecked,
    // so at + 4 must not pass the end of b.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(RecordFieldsTest, DefaultsComeFromTheTable) {
    const Sample s = Defaults();
    EXPECT_EQ(s.anything, 7);
    EXPECT_EQ(s.clamped, 5);
    EXPECT_EQ(s.picked, 3);
    EXPECT_EQ(s.shade, Shade::Mid);
    EXPECT_EQ(s.flag, 1);
    EXPECT_EQ(s.colour, 0x123456u);
    EXPECT_EQ(s.ratio, 0.5);
    EXPECT_EQ(s.steps[0], 9);
    // The first and last elements are checked because the row gives a single default, 9, for the
    // whole array.
    EXPECT_EQ(s.steps[2], 9);
    EXPECT_STREQ(s.name, "abc");
    EXPECT_EQ(s.font, LogFont::Make(-17, 400, "Arial"));
}

TEST(RecordFieldsTest, WritesEveryByteAndReadsBackTheSame) {
    const std::vector<uint8_t> bytes = Write(Defaults());
    // Zero is what the unused pair, the rest of the text field and the low word of the double must
    // hold, so just the non-zero parts are filled in below. 0.5 is 0x3FE0000000000000, which
    // leaves bytes 24-27 zero.
    std::vector<uint8_t> expected(kSampleSize, 0);
    Put32(expected, 0, 7);
    Put32(expected, 4, 5);
    Put32(expected, 8, 3);
    Put32(expected, 12, 1);
    Put32(expected, 16, 1);
    Put32(expected, 20, 0x123456);
    Put32(expected, 28, 0x3FE00000);  // 0.5, high word
    for (size_t i = 0; i < 3; ++i) Put32(expected, 32 + 4 * i, 9);
    std::memcpy(&expected[44], "abc", 3);
    LogFont::Make(-17, 400, "Arial").Serialize(&expected[54]);
    EXPECT_EQ(bytes, expected);
    // Comparing the bytes of a second write covers the fields of Sample without needing an
    // equality operator for it.
    EXPECT_EQ(Write(Read(bytes)), bytes);
}

TEST(RecordFieldsTest, StoredValuesOutOfRangeFollowTheirRule) {
    struct Case {
        const char* what;
        size_t offset;
        uint32_t stored;
        // A pointer to member lets one loop check different fields; it fits only int32_t members,
        // so shade and colour are checked after the loop.
        int32_t Sample::*member;
        int32_t expected;
    };
    const Case cases[] = {
        {"any value is kept", 0, static_cast<uint32_t>(INT_MIN), &S::anything, INT_MIN},
        {"below the range: its low end", 4, static_cast<uint32_t>(-5), &S::clamped, 1},
        {"above the range: its high end", 4, 0x7FFFFFFF, &S::clamped, 10},
        {"inside the range: as stored", 4, 9, &S::clamped, 9},
        {"below the choices: the default", 8, 1, &S::picked, 3},
        {"above the choices: the default", 8, 5, &S::picked, 3},
        {"a choice: as stored", 8, 4, &S::picked, 4},
        {"any non-zero switch is on", 16, 0xFFFFFFF0, &S::flag, 1},
        {"a zero switch is off", 16, 0, &S::flag, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a valid default record, so the one patched value is all that can
        // change the outcome.
        std::vector<uint8_t> bytes = Write(Defaults());
        Put32(bytes, c.offset, c.stored);
        EXPECT_EQ(Read(bytes).*c.member, c.expected);
    }
    std::vector<uint8_t> bytes = Write(Defaults());
    // 77 lies outside 0-2, so the row's default Mid is expected. The colour is masked instead of
    // replaced: 0xFF0000FF & 0x00FFFFFF leaves 0xFF.
    Put32(bytes, 12, 77);
    Put32(bytes, 20, 0xFF0000FF);
    const Sample s = Read(bytes);
    EXPECT_EQ(s.shade, Shade::Mid);
    EXPECT_EQ(s.colour, 0xFFu);
}

TEST(RecordFieldsTest, TextsAndFontsWithoutTheirNulStayInsideTheirMembers) {
    std::vector<uint8_t> bytes = Write(Defaults());
    // All eight stored bytes are filled, so no NUL ends the text inside its field. Reading must
    // stop at five characters to leave room for the NUL in name[6].
    std::memset(&bytes[44], 'x', 8);
    std::memset(&bytes[54 + 28], 'F', 32);  // the face name
    Put32(bytes, 54, 0x7FFFFFFF);           // an absurd height
    const Sample s = Read(bytes);
    EXPECT_EQ(std::string(s.name), "xxxxx");
    EXPECT_EQ(s.font.FaceName(), std::string(31, 'F'));
    // The bad height alone falls back to the row's default; the face name read from the same font
    // is kept, cut to 31 characters.
    EXPECT_EQ(s.font.height, -17);
    // Written back, the text is what the member kept and zero after it.
    const std::vector<uint8_t> again = Write(s);
    // The length 8 is given on both sides because the trailing zeros are part of the check and
    // would otherwise end the strings early.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&again[44]), 8),
              std::string("xxxxx\0\0\0", 8));
}

TEST(RecordFieldsTest, AShortBufferIsRefusedNotOverrun) {
    // The vector still gets its full 114 bytes once the guard is added, so the guard can be
    // inspected. The font row needs bytes 54-113, one more than the writer is given.
    std::vector<uint8_t> bytes(kSampleSize - 1, 0xEE);
    bytes.push_back(0xAB);  // one byte past what the writer is told it may use
    RecordWriter w(bytes.data(), kSampleSize - 1);
    WriteFields(kSampleFields, Defaults(), w);
    EXPECT_FALSE(w.Ok());
    EXPECT_EQ(bytes.back(), 0xAB);
}

// A value kept outside the owner, and one made from two members.
double gOutside = 0;
struct Pair {
    int32_t low;
    int32_t high;
};
constexpr std::tuple kPairFields{
    CustomField<Pair>{0, 8,
                      [](RecordWriter& w, size_t at, const Pair&) { w.PutDouble(at, gOutside); },
                      [](const RecordReader& r, size_t at, Pair&) { gOutside = r.GetDouble(at); },
                      [](Pair&) { gOutside = 1.5; }},
    CustomField<Pair>{
        8, 4, [](RecordWriter& w, size_t at, const Pair& p) { w.PutInt32(at, p.high - p.low); },
        [](const RecordReader& r, size_t at, Pair& p) {
            // The record stores just the difference, so the original low cannot be recovered: {3,
            // 10} is written as 7 and comes back as {0, 7}.
            p.low = 0;
            p.high = r.GetInt32(at);
        },
        nullptr},
};
static_assert(FieldsFillRecord(kPairFields, 12));

TEST(RecordFieldsTest, CustomFieldsWriteReadAndDefaultThroughTheirOwnFunctions) {
    Pair p{3, 10};
    // Cleared so that the 1.5 expected next can only come from the row's default function.
    gOutside = 0;
    ApplyFieldDefaults(kPairFields, p);
    EXPECT_EQ(gOutside, 1.5);
    EXPECT_EQ(p.low, 3);  // no default of its own: untouched
    uint8_t bytes[12];
    RecordWriter w(bytes, sizeof bytes);
    WriteFields(kPairFields, p, w);
    // Cleared again after writing, so that 1.5 has to come back out of the bytes.
    gOutside = 0;
    Pair back{};
    ReadFields(kPairFields, RecordReader(bytes, sizeof bytes), back);
    EXPECT_EQ(gOutside, 1.5);
    EXPECT_EQ(back.low, 0);
    EXPECT_EQ(back.high, 7);
}

// A record shared by an owner and a part it holds: each has its table, the part's rows sit
// between the owner's, and the joined rows tile the record in any order.
struct Inner {
    int32_t mode;
    double rate;
};
struct Outer {
    int32_t head;
    Inner inner;
    int32_t tail;
};
// These offsets count from the start of the shared record, not from the part, so they fall into
// the holes the owner's table leaves at 4-7 and 12-19.
constexpr std::tuple kInnerFields{Int32Field{4, &Inner::mode, 2, WithinElseDefault(0, 3)},
                                  DoubleField{12, &Inner::rate, 0.25}};
constexpr std::tuple kOuterFields{Int32Field{0, &Outer::head, 1, AnyValue()}, Unused{8, 4},
                                  Int32Field{20, &Outer::tail, 3, AnyValue()}};
// The part's rows are appended after the owner's, giving the offsets 0, 8, 20, 4, 12. They cover
// all 24 bytes but not in ascending order, which is why tiling is asserted here and filling is
// refused.
constexpr auto kJoinedFields = std::tuple_cat(kOuterFields, JoinRows(&Outer::inner, kInnerFields));
static_assert(FieldsFitRecord(kInnerFields, 24));
static_assert(FieldsTileRecord(kJoinedFields, 24));
static_assert(!FieldsFillRecord(kJoinedFields, 24), "the joined rows are not in record order");
static_assert(!FieldsTileRecord(kOuterFields, 24), "the part's bytes are missing");
static_assert(!FieldsTileRecord(kJoinedFields, 28), "a record longer than its rows");
// The extra row covers 22-25 and so overlaps tail at 20-23. The size is raised to 26 to match its
// end, leaving the overlap as the cause of refusal.
static_assert(!FieldsTileRecord(std::tuple_cat(kJoinedFields, std::tuple{Unused{22, 4}}), 26),
              "two rows on the same bytes");
static_assert(!FieldsFitRecord(kInnerFields, 16), "a row past the record's end");
// Bytes 6-7 belong to mode at 4-7; a partial table may leave holes but its rows may not share
// bytes.
static_assert(!FieldsFitRecord(std::tuple_cat(kInnerFields, std::tuple{Unused{6, 2}}), 24),
              "two rows on the same bytes");

TEST(RecordFieldsTest, AJoinedPartsRowsActOnThePart) {
    Outer o{};
    ApplyFieldDefaults(kJoinedFields, o);
    EXPECT_EQ(o.head, 1);
    EXPECT_EQ(o.inner.mode, 2);
    EXPECT_EQ(o.inner.rate, 0.25);
    EXPECT_EQ(o.tail, 3);

    // The values differ from the table's defaults, so what is read back below must come from the
    // record.
    o = {7, {3, 1.5}, 9};
    std::vector<uint8_t> bytes(24, 0xEE);
    RecordWriter w(bytes.data(), bytes.size());
    WriteFields(kJoinedFields, o, w);
    EXPECT_TRUE(w.Ok());
    EXPECT_EQ(bytes[4], 3);
    EXPECT_EQ(bytes[8], 0);  // the owner's unused bytes
    Put32(bytes, 4, 5);      // out of the part's range: its default
    Outer back{};
    ReadFields(kJoinedFields, RecordReader(bytes.data(), bytes.size()), back);
    EXPECT_EQ(back.head, 7);
    // The stored 5 is outside 0-3 and becomes the part's default 2, while rate beside it keeps its
    // stored 1.5: a bad value costs only its own field.
    EXPECT_EQ(back.inner.mode, 2);
    EXPECT_EQ(back.inner.rate, 1.5);
    EXPECT_EQ(back.tail, 9);
}

}  // namespace
}  // namespace nbx
