// The "Display" settings record: its layout byte for byte, the round trip through the
// settings store, and damaged or foreign records that must never hurt the display.
#include <cstring>
#include <random>
#include <vector>

#include "unit/display/display_fixture.h"

namespace nbx::testing {
namespace {

// Checks the binary settings record of the display by building or altering byte vectors, handing
// them to a display, and comparing what its getters or its own written record then say. Records
// reach a display in two ways: straight through ApplyRecord, or through the settings store, which
// Make reads when it creates a display. A test that goes through the store must therefore write
// the record before calling Make, and destroy one display before making the next. Put32 and Get32
// address fields by byte offset, so the tests pin the layout without sharing a struct with the
// code under test.
class DisplayRecordTest : public DisplayTest {
protected:
    // Stores the low byte first: 0x808040 at offset 28 becomes the bytes 40 80 80 00. Nothing
    // checks the bounds, so at + 3 must lie inside the vector. A negative number passed in wraps
    // to its two's complement pattern, -1 to FF FF FF FF.
    static void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    static uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
        uint32_t v = 0;
        // The byte is widened to uint32_t before the shift; as a plain int, a top byte of 0x80 or
        // more shifted by 24 would run into the sign bit.
        for (int i = 0; i < 4; ++i) v |= uint32_t{b[at + i]} << (8 * i);
        return v;
    }
    std::vector<uint8_t> Written() const {
        // The 0xEE fill makes a byte that WriteRecord leaves untouched stand out; with a zero fill
        // it would pass for a field that was written as 0.
        std::vector<uint8_t> bytes(kDisplayRecordSize, 0xEE);
        display->WriteRecord(bytes.data());
        return bytes;
    }
    std::vector<uint8_t> Stored() const {
        std::vector<uint8_t> bytes(kDisplayRecordSize);
        // A failed read gives an empty vector, so a caller must know that a record is stored, or
        // check the size, before it indexes the result.
        if (!ReadSettings(kDisplayValueName, bytes.data(), kDisplayRecordSize)) bytes.clear();
        return bytes;
    }
    void ExpectDefaults(const DisplayWindow& d) {
        // The reference display is only constructed and gets no record, so it supplies the default
        // colours and fonts. Sizes, digits and margins are compared with literal numbers instead,
        // which also catches a change of the defaults themselves.
        const DisplayWindow fresh(engine.GetReadout());
        EXPECT_EQ(d.BackgroundColour(), fresh.BackgroundColour());
        EXPECT_EQ(d.CellColour(), fresh.CellColour());
        EXPECT_EQ(d.CellTextColour(), fresh.CellTextColour());
        EXPECT_EQ(d.GridColour(), fresh.GridColour());
        EXPECT_EQ(d.AxisTextColour(), fresh.AxisTextColour());
        EXPECT_EQ(d.AxisLogFont(), fresh.AxisLogFont());
        EXPECT_EQ(d.DisplayLogFont(), fresh.DisplayLogFont());
        EXPECT_EQ(d.CellWidth(), 200);
        EXPECT_EQ(d.CellHeight(), 30);
        EXPECT_EQ(d.Format().digits, 10);
        EXPECT_EQ(d.TopMargin(), 15);
        EXPECT_EQ(d.BottomMargin(), 14);
        EXPECT_EQ(EntryText(), "0");
    }
};

TEST_F(DisplayRecordTest, DefaultRecordByteForByte) {
    Make();
    // Starting from zeros makes each offset not set below an expectation too: number mode, decimal
    // format and entry state at 0 to 11 must be 0, for example.
    std::vector<uint8_t> expected(kDisplayRecordSize, 0);
    Put32(expected, 12, 10);        // digits
    // Red is the lowest byte of a colour, so the hex digits read blue, green, red: 64 is 0x40 and
    // 128 is 0x80, which gives 0x808040.
    Put32(expected, 28, 0x808040);  // background RGB(64, 128, 128)
    Put32(expected, 32, 0);         // axis text
    Put32(expected, 36, 0x800000);  // cells RGB(0, 0, 128)
    Put32(expected, 40, 0xFFFF00);  // cell text RGB(0, 255, 255)
    Put32(expected, 44, 0xFF8000);  // grid RGB(0, 128, 255)
    // A serialized font takes 60 bytes: the axis font fills 48 to 107, the display font 108 to
    // 167, and the cell width follows at 168.
    LogFont::Make(-12, 0, "Arial").Serialize(&expected[48]);
    LogFont::Make(-19, 0, "Arial").Serialize(&expected[108]);
    Put32(expected, 168, 200);
    Put32(expected, 172, 30);
    // From here: cell width, cell height, then the bottom, right, top and left margins. Only the
    // bottom margin differs, 14 against 15.
    Put32(expected, 176, 14);
    Put32(expected, 180, 15);
    Put32(expected, 184, 15);
    Put32(expected, 188, 15);
    Put32(expected, 200, 1);
    Put32(expected, 204, 1);
    // The index vector has ten entries of 4 bytes, 216 to 255, so it ends just where the entry
    // text begins.
    for (int i = 0; i < 10; ++i) Put32(expected, 216 + 4 * i, 1);
    expected[256] = '0';
    EXPECT_EQ(Written(), expected);
}

TEST_F(DisplayRecordTest, EachFieldAtItsOffset) {
    DisplayWindow& d = Make();
    // The margins and label steps have no setter: a record brings them.
    std::vector<uint8_t> seed = Written();
    // Six different numbers for the margins and label steps, so that two swapped offsets cannot
    // cancel out.
    Put32(seed, 176, 16);
    Put32(seed, 180, 17);
    Put32(seed, 184, 18);
    Put32(seed, 188, 19);
    Put32(seed, 200, 3);
    Put32(seed, 204, 4);
    // Must come before the setters: the seed carries default values for the other fields and would
    // overwrite what they set.
    d.ApplyRecord(seed.data());
    UseMode(kHexadecimal, 16);
    d.SetNumberFormat({kEngineering, 7, 1, 1});
    d.SetJustify(2);
    d.SetBackgroundColour(Rgb(1, 2, 3));
    d.SetAxisTextColour(Rgb(4, 5, 6));
    d.SetCellColour(Rgb(7, 8, 9));
    d.SetCellTextColour(Rgb(10, 11, 12));
    d.SetGridColour(Rgb(13, 14, 15));
    d.SetAxisFont(LogFont::Make(-14, 700, "Arial Narrow"));
    d.SetDisplayFont(LogFont::Make(-25, 400, "Courier"));
    d.SetCellSize(120, 40);
    // Typing moves the entry state at offset 8 to 1 and puts the text at offset 256.
    AddEntryChar('A');
    AddEntryChar('B');
    const auto b = Written();
    const struct {
        size_t offset;
        uint32_t value;
    } fields[] = {
        {0, kHexadecimal},
        {4, kEngineering},
        {8, 1},
        {12, 7},
        {16, 2},
        {20, 1},
        {24, 1},
        {28, Rgb(1, 2, 3)},
        {32, Rgb(4, 5, 6)},
        {36, Rgb(7, 8, 9)},
        {40, Rgb(10, 11, 12)},
        {44, Rgb(13, 14, 15)},
        {168, 120},
        {172, 40},
        {176, 16},
        {180, 17},
        {184, 18},
        {188, 19},
        {192, 0},
        {196, 0},
        {200, 3},
        {204, 4},
    };
    for (const auto& f : fields) EXPECT_EQ(Get32(b, f.offset), f.value) << f.offset;
    uint8_t font[60];
    LogFont::Make(-14, 700, "Arial Narrow").Serialize(font);
    EXPECT_EQ(std::memcmp(&b[48], font, 60), 0);
    LogFont::Make(-25, 400, "Courier").Serialize(font);
    EXPECT_EQ(std::memcmp(&b[108], font, 60), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[256])), "AB");
    // "AB" and its NUL take 256 to 258. The rest must be zero, so neither the 0xEE fill nor stale
    // text gets into the record.
    for (size_t i = 259; i < 372; ++i) EXPECT_EQ(b[i], 0) << i;
}

TEST_F(DisplayRecordTest, SettingsSurviveARestartButDimensionsSelectionAndScrollDoNot) {
    {
        DisplayWindow& d = Make(400, 200);
        std::vector<uint8_t> seed = Written();
        Put32(seed, 188, 22);  // the left margin, which only a record sets
        d.ApplyRecord(seed.data());
        d.SetCellColour(Rgb(9, 9, 9));
        d.SetCellSize(77, 21);
        d.SetNumberFormat({kFixed, 3, 1, 0});
        d.SetJustify(1);
        // The array, the scroll and the selection are set up only so that the checks after the
        // restart can show them gone.
        SetArray(5, 5);
        d.LayoutChildren();
        d.OnHScroll(kSbPageDown, 0, nullptr);
        d.Select({2, 2, 2, 2});
        // The calculator's closing save; the display's going writes nothing.
        ASSERT_TRUE(d.SaveRecord());
        // The block ends together with the display, so the reference d cannot be used once its
        // display is gone.
        DestroyDisplay();
    }
    ASSERT_EQ(Stored().size(), static_cast<size_t>(kDisplayRecordSize));
    DisplayWindow& d = Make(400, 200);
    EXPECT_EQ(d.CellColour(), Rgb(9, 9, 9));
    EXPECT_EQ(d.CellWidth(), 77);
    EXPECT_EQ(d.CellHeight(), 21);
    EXPECT_EQ(d.Format().decimalFormat, kFixed);
    EXPECT_EQ(d.Format().digits, 3);
    EXPECT_EQ(d.Format().commas, 1);
    EXPECT_EQ(d.Justify(), 1);
    EXPECT_EQ(d.LeftMargin(), 22);
    // No dimensions still means one cell, the single value, which is why the next count is 1 and
    // not 0.
    EXPECT_EQ(d.DimCount(), 0);
    EXPECT_EQ(d.CellCount(), 1);
    EXPECT_EQ(d.Selection()[2], -1);
    EXPECT_EQ(d.ScrollX(), 0);
}

TEST_F(DisplayRecordTest, RecordsOfAnyOtherSizeLeaveTheDefaults) {
    // A fixed seed gives the same bytes on every run, so a failing size can be repeated.
    std::mt19937 random(7);
    for (int size = 0; size <= 2 * kDisplayRecordSize; ++size) {
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        // At size 0 the vector may hand over a null pointer, and the write must still succeed.
        ASSERT_TRUE(WriteSettings(kDisplayValueName, bytes.data(), size));
        DisplayWindow& d = Make(300, 120);
        Paint();
        if (size != kDisplayRecordSize) {
            ExpectDefaults(d);
        } else {
            // At exactly the right size the random bytes are accepted as a record, so only the
            // range of the width can be checked, not its value.
            EXPECT_GE(d.CellWidth(), 1);
        }
        DestroyDisplay();
    }
}

TEST_F(DisplayRecordTest, RandomRecordsOfTheRightSizeNeverHurt) {
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes(kDisplayRecordSize);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        ASSERT_TRUE(WriteSettings(kDisplayValueName, bytes.data(), kDisplayRecordSize));
        DisplayWindow& d = Make(300, 120);
        EXPECT_GE(d.CellWidth(), 1);
        EXPECT_LE(d.CellWidth(), DisplayWindow::kMaxCellSize);
        EXPECT_GE(d.CellHeight(), 1);
        EXPECT_GE(d.Format().digits, 0);
        EXPECT_LE(d.Format().digits, 16);
        EXPECT_GE(d.Format().decimalFormat, 0);
        EXPECT_LE(d.Format().decimalFormat, 3);
        EXPECT_GE(d.RecordedNumberMode(), 0);
        EXPECT_LE(d.RecordedNumberMode(), 8);
        EXPECT_LE(EntryText().size(), static_cast<size_t>(kEntryTextMax));
        // strlen relies on a NUL inside the face name, so this also needs loading to have ended a
        // name whose random bytes hold none.
        EXPECT_LE(std::strlen(d.DisplayLogFont().faceName), 31u);
        EXPECT_LE(std::abs(d.DisplayLogFont().height), LogFont::kMaxAbsHeight);
        EXPECT_EQ(d.CellColour() & 0xFF000000u, 0u);
        // Use it: an array, scrolling, clicks, typing, copying and painting.
        SetArray(4, 3);
        // The random settings decide what these calls do, so their results are not compared; the
        // display just has to get through them.
        d.LayoutChildren();
        d.OnHScroll(kSbPageDown, 0, nullptr);
        d.OnLButtonDown(kMkLeft, 60, 60);
        d.OnLButtonUp(0, 200, 100);
        AddEntryChar('1');
        ChangeEntrySign();
        d.CopyToClipboard();
        CommitEntry();
        Paint();
        Refresh();
        // Takes the array away after scrolling and dragging on it, so the last paint runs on a
        // single value with whatever state those left.
        d.SetArrayDimensions(nullptr, 0);
        Paint();
        DestroyDisplay();
    }
}

TEST_F(DisplayRecordTest, DamagedFieldsAreBroughtIntoRange) {
    std::vector<uint8_t> bytes(kDisplayRecordSize, 0);
    Put32(bytes, 0, 77);               // number mode
    Put32(bytes, 4, 9);                // decimal format
    Put32(bytes, 8, 5);                // entry state
    Put32(bytes, 12, 99);              // digits
    Put32(bytes, 16, -1);              // justify
    Put32(bytes, 28, 0xFF123456);      // colour with a high byte
    // The fill covers the height as well: four bytes of 'A' read as 0x41414141, over a thousand
    // million.
    std::memset(&bytes[48], 'A', 60);  // font without NUL, absurd height
    Put32(bytes, 168, 0);              // cell width
    Put32(bytes, 172, static_cast<uint32_t>(-5));
    Put32(bytes, 176, 0x7FFFFFFF);  // margins
    Put32(bytes, 188, static_cast<uint32_t>(-40));
    Put32(bytes, 200, 0);  // label steps
    Put32(bytes, 204, 0x7FFFFFFF);
    Put32(bytes, 212, 1000);             // row axis
    std::memset(&bytes[256], '7', 114);  // entry text without NUL
    ASSERT_TRUE(WriteSettings(kDisplayValueName, bytes.data(), kDisplayRecordSize));
    DisplayWindow& d = Make();
    EXPECT_EQ(d.RecordedNumberMode(), 0);
    EXPECT_EQ(d.Format().decimalFormat, 0);
    EXPECT_EQ(State(), EntryState::Idle);
    // 99 falls back to the default 10 and is not cut to the upper limit of 16; sizes and margins,
    // by contrast, stop at their limit.
    EXPECT_EQ(d.Format().digits, 10);
    EXPECT_EQ(d.Justify(), 0);
    EXPECT_EQ(d.BackgroundColour(), 0x123456u);
    // The absurd height gives way to the default axis height, while the face name is kept and cut
    // to 31 characters, leaving room for a NUL.
    EXPECT_EQ(d.AxisLogFont().height, -12);
    EXPECT_EQ(d.AxisLogFont().FaceName().size(), 31u);
    EXPECT_EQ(d.CellWidth(), 1);
    EXPECT_EQ(d.CellHeight(), 1);
    EXPECT_EQ(d.BottomMargin(), DisplayWindow::kMaxMargin);
    EXPECT_EQ(d.LeftMargin(), 0);
    EXPECT_EQ(d.ColumnLabelStep(), 1);
    EXPECT_GE(d.RowLabelStep(), 1);
    EXPECT_EQ(d.RowAxis(), 0);
    // All 114 stored bytes were '7'; the last one gives way to the NUL, so 113 remain.
    EXPECT_EQ(EntryText(), std::string(113, '7'));
    // The repaired values must also work together: layout, a click and a paint with cells of 1 by
    // 1 and a bottom margin at its limit.
    SetArray(5, 5);
    d.LayoutChildren();
    d.OnLButtonDown(kMkLeft, 10, 10);
    Paint();
}

TEST_F(DisplayRecordTest, EachStoredValueOutsideItsRangeIsReplacedByItsOwnRule) {
    // Choices fall back to their default; sizes, margins and steps stop at their limits;
    // switches are on for anything but 0.
    struct Case {
        size_t offset;
        int32_t stored;
        // A lambda without captures converts to this pointer, so each row can name the getter that
        // belongs to its offset.
        int32_t (*read)(const DisplayWindow&);
        int32_t expected;
    };
    using D = DisplayWindow;
    // Several fields have a row on either side of a limit: number mode 8 is kept and 9 becomes 0,
    // digits 0 is kept and -1 becomes 10.
    const Case cases[] = {
        {0, 9, [](const D& d) { return d.RecordedNumberMode(); }, 0},
        {0, -1, [](const D& d) { return d.RecordedNumberMode(); }, 0},
        {0, 8, [](const D& d) { return d.RecordedNumberMode(); }, 8},
        {4, 4, [](const D& d) { return d.Format().decimalFormat; }, 0},
        {4, 3, [](const D& d) { return d.Format().decimalFormat; }, 3},
        {12, -1, [](const D& d) { return d.Format().digits; }, 10},
        {12, 17, [](const D& d) { return d.Format().digits; }, 10},
        {12, 0, [](const D& d) { return d.Format().digits; }, 0},
        {16, 3, [](const D& d) { return d.Justify(); }, 0},
        {16, 2, [](const D& d) { return d.Justify(); }, 2},
        {20, 5, [](const D& d) { return d.Format().commas; }, 1},
        {24, -1, [](const D& d) { return d.Format().signedBase; }, 1},
        {168, 0, [](const D& d) { return d.CellWidth(); }, 1},
        {168, D::kMaxCellSize + 1, [](const D& d) { return d.CellWidth(); }, D::kMaxCellSize},
        {172, -5, [](const D& d) { return d.CellHeight(); }, 1},
        {176, -1, [](const D& d) { return d.BottomMargin(); }, 0},
        {180, D::kMaxMargin + 1, [](const D& d) { return d.RightMargin(); }, D::kMaxMargin},
        {184, -1, [](const D& d) { return d.TopMargin(); }, 0},
        {188, D::kMaxMargin, [](const D& d) { return d.LeftMargin(); }, D::kMaxMargin},
        {200, 2000000, [](const D& d) { return d.ColumnLabelStep(); }, 1000000},
        {204, -3, [](const D& d) { return d.RowLabelStep(); }, 1},
        {208, kDisplayDimensions, [](const D& d) { return d.ColumnAxis(); }, 0},
        {208, kDisplayDimensions - 1, [](const D& d) { return d.ColumnAxis(); },
         kDisplayDimensions - 1},
        {212, -1, [](const D& d) { return d.RowAxis(); }, 0},
        {216, -7, [](const D& d) { return d.IndexVector()[0]; },
         -7},  // the index vector is taken as stored
    };
    std::vector<uint8_t> defaults(kDisplayRecordSize);
    {
        // Built by hand and not by Make, so nothing in the settings store can colour the baseline.
        // Each object is constructed from the one before it, which fixes their order.
        EntryLine entry;
        Readout readout(entry);
        const DisplayWindow fresh(readout);
        fresh.WriteRecord(defaults.data());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset << " stored " << c.stored);
        std::vector<uint8_t> bytes = defaults;
        Put32(bytes, c.offset, static_cast<uint32_t>(c.stored));
        // A new display for each case, so a value left by the previous row cannot pass for the
        // result of this one.
        EntryLine entry;
        Readout readout(entry);
        DisplayWindow d(readout);
        d.ApplyRecord(bytes.data());
        EXPECT_EQ(c.read(d), c.expected);
    }
    std::vector<uint8_t> bytes = defaults;
    // Checked apart from the table because its getter returns an EntryState, which does not fit
    // the int32_t readers.
    Put32(bytes, 8, 3);  // entry state
    EntryLine entry;
    Readout readout(entry);
    DisplayWindow d(readout);
    d.ApplyRecord(bytes.data());
    EXPECT_EQ(d.RecordedEntryState(), EntryState::Idle);
}

TEST_F(DisplayRecordTest, ADisplayWithoutAWindowLeavesTheStoredRecordAlone) {
    std::vector<uint8_t> bytes(kDisplayRecordSize, 0);
    // 123 differs from the default width of 200, so an overwrite by the display below would show.
    Put32(bytes, 168, 123);
    ASSERT_TRUE(WriteSettings(kDisplayValueName, bytes.data(), kDisplayRecordSize));
    {
        EntryLine entry;
        Readout readout(entry);
        DisplayWindow never(readout);
        // Saving without a window counts as success although nothing is written.
        EXPECT_TRUE(never.SaveRecord());
    }
    EXPECT_EQ(Get32(Stored(), 168), 123u);
}

TEST_F(DisplayRecordTest, GoingAwayWritesNothing) {
    std::vector<uint8_t> bytes(kDisplayRecordSize, 0);
    Put32(bytes, 168, 123);
    ASSERT_TRUE(WriteSettings(kDisplayValueName, bytes.data(), kDisplayRecordSize));
    // Three widths tell the outcomes apart: 123 is stored, 77 is only in memory and 200 would be
    // the default. Without SaveRecord the 77 must be lost.
    Make().SetCellSize(77, 21);
    DestroyDisplay();
    EXPECT_EQ(Get32(Stored(), 168), 123u);
}

}  // namespace
}  // namespace nbx::testing
