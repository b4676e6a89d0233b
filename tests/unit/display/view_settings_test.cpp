// The "View" record: its bytes, the round trip through the settings store, and missing,
// wrong-size or out-of-range records giving the defaults.
#include "display/view_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/settings_store.h"
#include "unit/platform/temp_folder.h"

namespace nbx {
namespace {

// Checks how the view settings become a fixed byte record, go through the settings store and come
// back. Each test uses its own temporary folder as the store, so nothing is saved when it starts.
// The record is six 32-bit fields, low byte first, 24 bytes in all; shorter records of 16 and 20
// bytes are also read, and the fields they lack take defaults. A record of another size is refused
// whole, while a value out of range resets only its own field.
class ViewSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { SetSettingsFolderForTesting(folder.Path()); }
    // TearDown runs before the folder member is destroyed, so the store stops using the folder
    // while it still exists.
    void TearDown() override { SetSettingsFolderForTesting(""); }
    testing::TempFolder folder;
};

TEST_F(ViewSettingsTest, DefaultsShowTheStatusLineAndTheCalculationAndHideTheTape) {
    // Nothing has been saved yet, so this load finds no record.
    const ViewSettings v = LoadViewSettings();
    EXPECT_EQ(v.statusLine, 1);
    EXPECT_EQ(v.tapeShown, 0);
    EXPECT_EQ(v.tapeSize, 160);
    EXPECT_EQ(v.calculationLine, 1);
}

TEST_F(ViewSettingsTest, RecordLayoutAndRoundTrip) {
    ViewSettings v;
    v.statusLine = 0;
    v.tapeShown = 1;
    // Two different bytes make the order visible: 0x0234 is stored as 0x34, 0x02, 0, 0.
    v.tapeSize = 0x0234;
    v.ctrlCCopies = 1;
    v.calculationLine = 0;
    // A byte that the writer skipped would keep 0xEE and fail the comparison.
    std::vector<uint8_t> bytes(kViewRecordSize, 0xEE);
    WriteViewRecord(v, bytes.data());
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 1, 0, 0, 0, 0x34, 0x02, 0, 0,
                                           1, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0, 0};
    EXPECT_EQ(bytes, expected);
    ASSERT_TRUE(SaveViewSettings(v));
    EXPECT_EQ(LoadViewSettings(), v);
}

TEST_F(ViewSettingsTest, DamagedRecordsGiveDefaults) {
    // Wrong sizes: the whole record is refused.
    for (int size :
         {0, 4, kFirstViewRecordSize - 1, kFirstViewRecordSize + 1, kSecondViewRecordSize - 1,
          kSecondViewRecordSize + 1, kViewRecordSize - 1, kViewRecordSize + 1, 1000}) {
        SCOPED_TRACE(size);
        // Zeros would read as a status line switched off, while the default is 1, so a record
        // wrongly accepted shows up.
        std::vector<uint8_t> bytes(static_cast<size_t>(size), 0);
        ASSERT_TRUE(WriteSettings(kViewValueName, bytes.data(), size));
        EXPECT_EQ(LoadViewSettings(), ViewSettings{});
    }
    // Right size, each field out of range: that field takes its default, the others stay.
    struct Case {
        const char* what;
        size_t offset;
        int32_t value;
    };
    const Case cases[] = {{"status line 2", 0, 2},        {"status line -1", 0, -1},
                          {"tape shown 7", 4, 7},         {"tape size 0", 8, 0},
                          {"tape size huge", 8, 1 << 30}, {"Ctrl+C copies 5", 12, 5},
                          {"tape used -1", 16, -1},       {"calculation line 3", 20, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each value set here differs from its default, so a field that was reset can be told from
        // one that was kept.
        ViewSettings good;
        good.statusLine = 0;
        good.tapeShown = 1;
        good.tapeSize = 300;
        good.ctrlCCopies = 1;
        good.tapeUsed = 1;
        good.calculationLine = 0;
        uint8_t bytes[kViewRecordSize];
        WriteViewRecord(good, bytes);
        for (int i = 0; i < 4; ++i) {
            // Overwrites one field, low byte first: 1 << 30 becomes 0, 0, 0, 0x40 and -1 becomes
            // four 0xFF bytes. The unsigned cast lets a negative value be shifted as plain bits.
            bytes[c.offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(c.value) >> (8 * i));
        }
        // Reads the bytes directly, without the store, so only the range check of each field is
        // tested here.
        const ViewSettings read = ReadViewRecord(bytes);
        const ViewSettings defaults;
        // The field at the damaged offset must give its default; the other five must keep the
        // values from good.
        EXPECT_EQ(read.statusLine, c.offset == 0 ? defaults.statusLine : 0);
        EXPECT_EQ(read.tapeShown, c.offset == 4 ? defaults.tapeShown : 1);
        EXPECT_EQ(read.tapeSize, c.offset == 8 ? defaults.tapeSize : 300);
        EXPECT_EQ(read.ctrlCCopies, c.offset == 12 ? defaults.ctrlCCopies : 1);
        EXPECT_EQ(read.tapeUsed, c.offset == 16 ? defaults.tapeUsed : 1);
        EXPECT_EQ(read.calculationLine, c.offset == 20 ? defaults.calculationLine : 0);
    }
}

TEST_F(ViewSettingsTest, ARecordOfTheFirstSizeKeepsItsFieldsAndDefaultsTheRest) {
    // Status line off, tape shown 300 wide, the fourth field reserved (0).
    const std::vector<uint8_t> first = {0, 0, 0, 0, 1, 0, 0, 0, 0x2C, 0x01, 0, 0, 0, 0, 0, 0};
    // The tape size bytes 0x2C, 0x01 are 44 + 256 = 300.
    ASSERT_EQ(first.size(), static_cast<size_t>(kFirstViewRecordSize));
    ASSERT_TRUE(WriteSettings(kViewValueName, first.data(), kFirstViewRecordSize));
    const ViewSettings v = LoadViewSettings();
    EXPECT_EQ(v.statusLine, 0);
    EXPECT_EQ(v.tapeShown, 1);
    EXPECT_EQ(v.tapeSize, 300);
    // This field lies within the 16 bytes and is read as 0; the two after it are not in the record
    // and take their defaults.
    EXPECT_EQ(v.ctrlCCopies, 0);
    EXPECT_EQ(v.tapeUsed, 0);
    EXPECT_EQ(v.calculationLine, 1);
    // Saved again, it has the whole record's size.
    ASSERT_TRUE(SaveViewSettings(v));
    EXPECT_EQ(LoadViewSettings(), v);
    uint8_t whole[kViewRecordSize];
    // Asks for all 24 bytes, more than the 16 written at the start, so the save must have replaced
    // the short record.
    EXPECT_TRUE(ReadSettings(kViewValueName, whole, kViewRecordSize));
}

TEST_F(ViewSettingsTest, ARecordOfTheSecondSizeKeepsItsFieldsAndShowsTheCalculation) {
    // Status line off, tape shown 300 wide, Ctrl+C copies, the tape used once.
    const std::vector<uint8_t> second = {0, 0, 0, 0, 1, 0, 0, 0, 0x2C, 0x01,
                                         0, 0, 1, 0, 0, 0, 1, 0, 0,    0};
    ASSERT_EQ(second.size(), static_cast<size_t>(kSecondViewRecordSize));
    ASSERT_TRUE(WriteSettings(kViewValueName, second.data(), kSecondViewRecordSize));
    ViewSettings expected;
    expected.statusLine = 0;
    expected.tapeShown = 1;
    expected.tapeSize = 300;
    expected.ctrlCCopies = 1;
    expected.tapeUsed = 1;
    // calculationLine was not set above, so its default of 1 is expected: a 20 byte record ends
    // just before that field.
    EXPECT_EQ(LoadViewSettings(), expected);
    // The line switched off is kept in the whole record, which is what is read then.
    expected.calculationLine = 0;
    ASSERT_TRUE(SaveViewSettings(expected));
    EXPECT_EQ(LoadViewSettings(), expected);
    uint8_t whole[kViewRecordSize];
    EXPECT_TRUE(ReadSettings(kViewValueName, whole, kViewRecordSize));
}

}  // namespace
}  // namespace nbx
