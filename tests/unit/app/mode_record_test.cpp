// The Mode record byte for byte, and what a damaged or foreign record does to a start.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "app/calculator.h"
#include "app/main_window.h"
#include "display/display_window.h"
#include "engine/commands.h"
#include "files/record.h"
#include "math/financial_functions.h"
#include "numtext/number_format.h"
#include "properties/property_database.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

using testing::CalculatorEnvironment;
using testing::CalculatorFixture;

// Works on a calculator the fixture has already started, so records pass straight between memory
// and WriteModeRecord or ReadModeRecord without a settings file.
class ModeRecordTest : public CalculatorFixture {
protected:
    std::vector<uint8_t> Written() const {
        // The buffer starts as 0xEE, not zero, so a byte that WriteModeRecord leaves alone cannot
        // pass for a zero it wrote. The checks of zero-filled names and reserved spans depend on
        // this.
        std::vector<uint8_t> record(kModeRecordSize, 0xEE);
        calc->WriteModeRecord(record.data());
        return record;
    }
};

// Sets each setting through the calculator's own interface, takes one record and compares it with
// literal offsets. The offsets are spelled out here because stored records depend on them: a field
// that moves must fail this test even if reader and writer move together.
TEST_F(ModeRecordTest, EveryFieldAtItsOffset) {
    // The reserved fields only keep what a record held.
    {
        // The values go in by way of a read, patched into a record that is otherwise the
        // calculator's own. This has to come first, since a later read would replace the settings
        // made below with the ones held in that record.
        auto held = Written();
        RecordWriter w(held.data(), held.size());
        const std::pair<size_t, int32_t> reserved[] = {{0, 11}, {436, 12}, {448, 13}, {452, 14}};
        for (const auto& [offset, value] : reserved) w.PutInt32(offset, value);
        ASSERT_TRUE(calc->ReadModeRecord(held.data()));
    }
    calc->Settings().autoPowerOff = 1;
    calc->Settings().alwaysOnTop = 1;
    // Off, because the beep is on by default: a 1 at offset 12 could not be told from a value that
    // was never set.
    calc->GetEngine().SetErrorBeep(0);
    calc->Settings().commandBar = 1;
    calc->Settings().powerOffSeconds = 120;
    calc->GetEngine().SetNumberMode(kBaseN, 7);
    calc->GetEngine().SetPrecedence(kRpn);
    // Each memory gets its own value, so exchanged slots show. Memory i lies at 304 + 8 * i:
    // memory 9 holds 10.5 at 376 and ends at 384, where the sum of the data points begins.
    for (int i = 0; i < 10; ++i) calc->GetEngine().SetMemory(i, 1.5 + i);
    // Five data points: sum 11.25, sum of squares 129.3125, largest 9.75, smallest -4.5.
    for (const double x : {9.75, -4.5, 1.0, 2.0, 3.0}) {
        calc->GetEngine().ShowValue(x);
        calc->ExecuteCommand(kCmdEnterData);
    }
    // SetRates takes both rates at once, so each call passes the other one through as it stands.
    // The 6.5 set here must survive the second call to be found at offset 416.
    calc->GetEngine().SetRates({6.5, calc->GetEngine().Stack().Rates().discount});
    calc->GetEngine().SetRates({calc->GetEngine().Stack().Rates().bank, 7.25});
    calc->GetEngine().SetCashFlow({4, 123.125});
    calc->Settings().autoUpdate = 1;
    std::strcpy(calc->Settings().updateUrl, "http://example.org/u.prp");
    std::strcpy(calc->Settings().browserPath, "/usr/bin/firefox");
    calc->Settings().updateIntervalDays = 9;
    calc->Settings().lastUpdateTime = 1700000000;
    calc->Settings().keypadOrientation = 1;
    // Replaces the base 7 mode set above, so the record must show kAngle at 24 and base 10 at 28.
    // It also supplies the names expected at 988, 1020 and 1052.
    calc->GetEngine().SetNumberMode(kAngle, 10);  // angle: unit "deg"
    calc->Settings().bevel = 1;
    calc->Settings().bodyColour = 0x00A0B0C0;
    // Four different numbers, because the record holds left, top, width and height rather than
    // edges: offset 1164 must read 463, not the right edge 61 + 463 = 524.
    mainWindow->Move(61, 62, 463, 364, false);  // wide enough for the keypads side by side

    const auto record = Written();
    RecordReader r(record.data(), record.size());
    struct IntField {
        size_t offset;
        int32_t value;
    };
    // Offsets with their expected values. The period at 432 and the amount at 440 are the two
    // halves of the cash flow; the reserved integer at 436 between them keeps the double on a
    // multiple of 8. The 5 at 456 is the count of data points entered above.
    const IntField ints[] = {
        {0, 11},      {4, 1},           {8, 1},     {12, 0},    {16, 1},           {20, 120},
        {24, kAngle}, {28, 10},         {32, kRpn}, {432, 4},   {436, 12},         {448, 13},
        {452, 14},    {456, 5},         {460, 1},   {976, 9},   {980, 1700000000}, {984, 1},
        {1084, 1},    {1088, 0xA0B0C0}, {1156, 61}, {1160, 62}, {1164, 463},       {1168, 364},
    };
    for (const IntField& f : ints) EXPECT_EQ(r.GetInt32(f.offset), f.value) << f.offset;
    for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(r.GetDouble(304 + 8 * i), 1.5 + i);
    const std::pair<size_t, double> doubles[] = {{384, 11.25},  {392, 129.3125}, {400, 9.75},
                                                 {408, -4.5},   {416, 6.5},      {424, 7.25},
                                                 {440, 123.125}};
    for (const auto& [offset, value] : doubles) EXPECT_DOUBLE_EQ(r.GetDouble(offset), value);
    EXPECT_EQ(r.GetFixedString(464, 256), "http://example.org/u.prp");
    EXPECT_EQ(r.GetFixedString(720, 256), "/usr/bin/firefox");
    EXPECT_EQ(r.GetFixedString(988, 32), "deg");
    EXPECT_EQ(r.GetFixedString(1020, 32), "angle");
    EXPECT_EQ(r.GetFixedString(1052, 32), "deg");
    // Names are zero-filled to the end of their fields; reserved spans are written as zeros.
    for (size_t i = 988 + 3; i < 988 + 32; ++i) EXPECT_EQ(record[i], 0) << i;
    // From the end of the precedence at 32 to the first memory at 304.
    for (size_t i = 36; i < 304; ++i) EXPECT_EQ(record[i], 0) << i;
    for (size_t i = 1092; i < 1156; ++i) EXPECT_EQ(record[i], 0) << i;
    for (size_t i = 1172; i < 1176; ++i) EXPECT_EQ(record[i], 0) << i;
    // The rates and the cash flow are put back only now that the record has been taken; done
    // before Written(), this would change offsets 416, 424, 432 and 440.
    calc->GetEngine().SetRates({10.0, calc->GetEngine().Stack().Rates().discount});
    calc->GetEngine().SetRates({calc->GetEngine().Stack().Rates().bank, 10.0});
    calc->GetEngine().SetCashFlow({});
}

// Writes, reads and writes again, then compares the whole buffers, so a field that reading alters
// shows up without being listed here.
TEST_F(ModeRecordTest, ARecordReadsBackIntoTheSameRecord) {
    calc->GetEngine().SetMemory(9, -2.75);
    // Gives the statistics registers some data, so that they too make the round trip with more
    // than their empty values.
    for (int i = 0; i < 3; ++i) calc->ExecuteCommand(kCmdEnterData);
    calc->Settings().bodyColour = 0x00405060;
    const auto first = Written();
    ASSERT_TRUE(calc->ReadModeRecord(first.data()));
    EXPECT_EQ(Written(), first);
}

TEST_F(ModeRecordTest, ThirtyTwoCharacterNamesHaveNoTerminator) {
    // The name has 36 characters and its field 32, so the last four, "6789", are cut off and no
    // room is left for a NUL. Hence memcmp with a length below: a string comparison would read on
    // into the next field at 1052.
    Property* p = Database().AddProperty("abcdefghijklmnopqrstuvwxyz0123456789");
    calc->GetEngine().Remembered().property = p;
    const auto record = Written();
    EXPECT_EQ(std::memcmp(record.data() + 1020, "abcdefghijklmnopqrstuvwxyz012345", 32), 0);
}

// Both 256-byte fields are filled to the last byte. A plain string copy of the first would run on
// from 464 through 720 into the second; reading must stop at 255 characters and use the last place
// for the NUL.
TEST_F(ModeRecordTest, TextsWithoutTheirNulStayInsideTheirFields) {
    auto record = Written();
    std::memset(record.data() + 464, 'u', 256);
    std::memset(record.data() + 720, 'b', 256);
    ASSERT_TRUE(calc->ReadModeRecord(record.data()));
    EXPECT_EQ(std::strlen(calc->Settings().updateUrl), 255u);
    EXPECT_EQ(std::strlen(calc->Settings().browserPath), 255u);
}

// Patches one field at a time into an otherwise valid record. The read still succeeds: a value out
// of range costs only that field its setting, not the whole record.
TEST_F(ModeRecordTest, ValuesThatWouldBreakTheCalculatorComeBackToDefaults) {
    struct Case {
        size_t offset;
        int32_t stored;
        // A pointer to the getter lets one table cover base, number mode and precedence.
        int32_t (Engine::*field)() const;
        int32_t expected;
    };
    // Bases 3 to 36 are kept, so 2 and 37 are the nearest values that fall back to 10, while 3 and
    // 36 must stay. Number modes end at 8, which is kTime; 9 and -1 lie just outside and give
    // kDecimal.
    const Case cases[] = {
        {28, 2, &Engine::Base, 10},
        {28, 37, &Engine::Base, 10},
        {28, -7, &Engine::Base, 10},
        {28, 3, &Engine::Base, 3},
        {28, 36, &Engine::Base, 36},
        {24, 9, &Engine::NumberMode, kDecimal},
        {24, -1, &Engine::NumberMode, kDecimal},
        {24, 8, &Engine::NumberMode, kTime},
        {32, 3, &Engine::Precedence, kAlgebraic},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so it carries whatever the case before left in the calculator,
        // with only the field under test replaced.
        auto record = Written();
        RecordWriter(record.data(), record.size()).PutInt32(c.offset, c.stored);
        ASSERT_TRUE(calc->ReadModeRecord(record.data()));
        EXPECT_EQ((calc->GetEngine().*c.field)(), c.expected) << c.offset << " " << c.stored;
    }
    // The orientation is kept in the shell settings, out of reach of the table's Engine getters. 1
    // is a valid value, so 2 is the first one above the range.
    auto record = Written();
    RecordWriter(record.data(), record.size()).PutInt32(984, 2);
    ASSERT_TRUE(calc->ReadModeRecord(record.data()));
    EXPECT_EQ(calc->Settings().keypadOrientation, 0);
}

// Reading a record of nothing but 0x5A bytes returns true, so it is ApplyModeDefaults that must
// clear what came in. The yardstick is a second calculator that never read a record, which keeps
// most default values out of this test.
TEST_F(ModeRecordTest, DefaultsAfterADamagedRecordAreThoseOfANewCalculator) {
    const Calculator fresh(platform, dialogs);
    std::vector<uint8_t> damaged(kModeRecordSize, 0x5A);
    ASSERT_TRUE(calc->ReadModeRecord(damaged.data()));
    // Set after the read, so that there is a known period and amount for ApplyModeDefaults to
    // clear.
    calc->GetEngine().SetCashFlow({7, 12.5});
    calc->ApplyModeDefaults();
    const int32_t EngineModes::*modes[] = {
        &EngineModes::errorBeep,
        &EngineModes::numberMode,
        &EngineModes::baseN,
        &EngineModes::precedenceMode,
    };
    for (const auto field : modes)
        EXPECT_EQ(calc->GetEngine().Modes().*field, fresh.GetEngine().Modes().*field);
    EXPECT_EQ(calc->GetEngine().CashFlow().npvPeriod, fresh.GetEngine().CashFlow().npvPeriod);
    EXPECT_EQ(calc->GetEngine().StatisticsRegisters().count,
              fresh.GetEngine().StatisticsRegisters().count);
    {
        // The reserved fields are compared through written records. Since they keep what a record
        // held, the 0x5A bytes would still be in them if the defaults left them out.
        std::vector<uint8_t> freshRecord(kModeRecordSize, 0xEE);
        fresh.WriteModeRecord(freshRecord.data());
        const RecordReader f(freshRecord.data(), freshRecord.size());
        const auto record = Written();
        const RecordReader r(record.data(), record.size());
        for (const size_t reserved : {0u, 436u, 448u, 452u})
            EXPECT_EQ(r.GetInt32(reserved), f.GetInt32(reserved)) << reserved;
    }
    const int32_t ShellSettings::*shellInts[] = {
        &ShellSettings::autoPowerOff,
        &ShellSettings::alwaysOnTop,
        &ShellSettings::commandBar,
        &ShellSettings::powerOffSeconds,
        &ShellSettings::autoUpdate,
        &ShellSettings::lastUpdateTime,
        &ShellSettings::updateIntervalDays,
        &ShellSettings::keypadOrientation,
        &ShellSettings::bevel,
    };
    for (const auto field : shellInts) EXPECT_EQ(calc->Settings().*field, fresh.Settings().*field);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(calc->GetEngine().Memory(i), 0.0) << i;
    EXPECT_EQ(calc->GetEngine().StatisticsRegisters().sumX,
              fresh.GetEngine().StatisticsRegisters().sumX);
    EXPECT_EQ(calc->GetEngine().StatisticsRegisters().sumX2,
              fresh.GetEngine().StatisticsRegisters().sumX2);
    EXPECT_EQ(calc->GetEngine().StatisticsRegisters().maxX,
              fresh.GetEngine().StatisticsRegisters().maxX);
    EXPECT_EQ(calc->GetEngine().StatisticsRegisters().minX,
              fresh.GetEngine().StatisticsRegisters().minX);
    EXPECT_EQ(calc->Settings().bodyColour, fresh.Settings().bodyColour);
    EXPECT_STREQ(calc->Settings().updateUrl, fresh.Settings().updateUrl);
    EXPECT_STREQ(calc->Settings().browserPath, fresh.Settings().browserPath);
    EXPECT_EQ(calc->SavedWindowRect(), fresh.SavedWindowRect());
    EXPECT_EQ(calc->GetEngine().CashFlow().npv, 0.0);
}

// ---------------------------------------------------------------- starts from a stored record

class StoredModeTest : public CalculatorEnvironment {};

// Here the test itself starts and closes the program, so that it can place a record before a
// start. The first run only supplies a valid record to patch. StoreSettings must come after Close,
// because closing writes the Mode record and would replace the patched one.
TEST_F(StoredModeTest, AStoredBaseSevenStartsInBaseSeven) {
    std::vector<uint8_t> record(kModeRecordSize, 0);
    {
        Launch();
        calc->WriteModeRecord(record.data());
        Close();
    }
    RecordWriter w(record.data(), record.size());
    w.PutInt32(24, kBaseN);
    w.PutInt32(28, 7);
    StoreSettings("Mode", record);
    Launch();
    EXPECT_EQ(mainWindow->text, "Numbrix [Base 7]");
    EXPECT_EQ(calc->GetEngine().GetReadout().Base(), 7);
}

TEST_F(StoredModeTest, AWindowFarOffTheDesktopComesBackIntoView) {
    struct Case {
        int left, top, width, height;
        Rect expected;
    };
    // The stored numbers are left, top, width and height; the expected ones are edges, so 300 by
    // 400 at (100, 100) ends at (400, 500). One bad number brings back the default place and size
    // together. In the last case left + width exceeds the largest int32_t, so the right edge
    // cannot be worked out in 32 bits.
    const Case cases[] = {
        {100, 100, 300, 400, {100, 100, 400, 500}},
        {-100000, 50, 234, 328, {50, 50, 284, 378}},
        {50, 99999, 234, 328, {50, 50, 284, 378}},
        {50, -500, 234, 328, {50, 50, 284, 378}},
        {50, 50, -10, 328, {50, 50, 284, 378}},
        {50, 50, 234, 0, {50, 50, 284, 378}},
        {50, 50, 1000000, 328, {50, 50, 284, 378}},
        {INT32_MAX - 10, 50, 234, 328, {50, 50, 284, 378}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> record(kModeRecordSize, 0);
        Launch();
        calc->WriteModeRecord(record.data());
        Close();
        RecordWriter w(record.data(), record.size());
        w.PutInt32(1156, c.left);
        w.PutInt32(1160, c.top);
        w.PutInt32(1164, c.width);
        w.PutInt32(1168, c.height);
        StoreSettings("Mode", record);
        Launch();
        EXPECT_EQ(mainWindow->WindowRect(), c.expected) << c.left << "," << c.top;
        Close();
    }
}

// A window system that does not tell where the window is (Wayland) reads every place as
// (0, 0): the place the record had is written back, the size is the window's own.
TEST_F(StoredModeTest, WhereThePlaceIsUnknownTheRecordsPlaceStays) {
    struct Case {
        const char* what;
        bool stored;
        int left, top;
    };
    // The second place is off the desktop, so the window cannot open there, yet it must be written
    // back unchanged for when that monitor returns. The last case expects the default place, not
    // the (0, 0) the window reports.
    const Case cases[] = {
        {"a stored place", true, 700, 300},
        {"a place off the desktop, from a monitor that is not there now", true, 5000, 3000},
        {"no record: the default place", false, 50, 50},
    };
    platform.windowPositionsKnown = false;
    for (const Case& c : cases) {
        if (c.stored) {
            std::vector<uint8_t> record(kModeRecordSize, 0);
            Launch();
            calc->WriteModeRecord(record.data());
            Close();
            RecordWriter w(record.data(), record.size());
            w.PutInt32(1156, c.left);
            w.PutInt32(1160, c.top);
            StoreSettings("Mode", record);
        } else {
            // The earlier cases left a Mode file behind; without its removal this case would start
            // from their place.
            std::remove(SettingsPath("Mode").c_str());
        }
        Launch();
        // Makes sure the window really reports zero here; otherwise the saved place below would
        // prove nothing.
        ASSERT_EQ(mainWindow->WindowRect().left, 0) << c.what;
        // The user makes the window larger.
        const Rect before = mainWindow->WindowRect();
        // Only the size changes. It must be saved from the window, while the place beside it in
        // the record comes from the stored value.
        mainWindow->Move(0, 0, before.Width() + 40, before.Height() + 30, true);
        Close();
        // Read after Close, since it is the shutdown that writes the file.
        const std::vector<uint8_t> saved = ReadFile(SettingsPath("Mode"));
        ASSERT_EQ(saved.size(), static_cast<size_t>(kModeRecordSize)) << c.what;
        RecordReader r(saved.data(), saved.size());
        EXPECT_EQ(r.GetInt32(1156), c.left) << c.what;
        EXPECT_EQ(r.GetInt32(1160), c.top) << c.what;
        EXPECT_EQ(r.GetInt32(1164), before.Width() + 40) << c.what;
        EXPECT_EQ(r.GetInt32(1168), before.Height() + 30) << c.what;
    }
}

// Where the window system tells the place, the window's place is what is saved, (0, 0) too.
TEST_F(StoredModeTest, WhereThePlaceIsKnownTheWindowsPlaceIsSaved) {
    Launch();
    // (0, 0) is also what an unknown place reads as, so zeros alone must not be taken to mean that
    // the place is unknown.
    mainWindow->Move(0, 0, 300, 400, true);
    Close();
    const std::vector<uint8_t> saved = ReadFile(SettingsPath("Mode"));
    ASSERT_EQ(saved.size(), static_cast<size_t>(kModeRecordSize));
    RecordReader r(saved.data(), saved.size());
    EXPECT_EQ(r.GetInt32(1156), 0);
    EXPECT_EQ(r.GetInt32(1160), 0);
}

TEST_F(StoredModeTest, ARecordOfAnyOtherSizeMeansDefaults) {
    std::vector<uint8_t> bytes(2 * kModeRecordSize + 1, 0x5A);
    // Runs from an empty file to one byte more than two records, leaving out the one valid size.
    // With 0x5A in every byte, a field taken from such a file would differ from the defaults
    // checked below.
    for (size_t size = 0; size <= bytes.size(); ++size) {
        if (size == static_cast<size_t>(kModeRecordSize)) continue;
        StoreSettings("Mode", std::vector<uint8_t>(bytes.begin(), bytes.begin() + size));
        Launch();
        ASSERT_EQ(mainWindow->WindowRect(), (Rect{50, 50, 284, 378})) << size;
        ASSERT_EQ(mainWindow->text, "Numbrix [Dec]") << size;
        ASSERT_EQ(calc->Settings().bodyColour, 0x808040u) << size;
        ASSERT_EQ(calc->GetEngine().ErrorBeep(), 1) << size;
        Keys("2+3=");
        ASSERT_EQ(Shown(), "5.") << size;
        Close();
        // The next shutdown puts a whole record in its place.
        ASSERT_EQ(ReadFile(SettingsPath("Mode")).size(), static_cast<size_t>(kModeRecordSize))
            << size;
        // Keeps what one round saved there from reaching the next start. The Mode file needs no
        // such step, as StoreSettings writes it anew each round.
        std::remove(WorkPath("default.dat").c_str());
    }
}

TEST_F(StoredModeTest, RandomRecordsStillGiveAWorkingCalculator) {
    // A fixed seed gives the same records on every run, so the round printed by a failure can be
    // repeated.
    std::mt19937 random(20260101);
    for (int round = 0; round < 150; ++round) {
        // Of the right size, so the record is not turned away for its length and its random values
        // reach the range checks of the single fields.
        std::vector<uint8_t> record(kModeRecordSize);
        for (auto& b : record) b = static_cast<uint8_t>(random());
        StoreSettings("Mode", record);
        Launch();
        EXPECT_GE(calc->GetEngine().NumberMode(), kDecimal);
        EXPECT_LE(calc->GetEngine().NumberMode(), kTime);
        EXPECT_GE(calc->GetEngine().Base(), 3);
        EXPECT_LE(calc->GetEngine().Base(), 36);
        const Rect r = mainWindow->WindowRect();
        EXPECT_GT(r.Width(), 0);
        EXPECT_GT(r.Height(), 0);
        // Some of the window's top edge is on the desktop.
        EXPECT_TRUE(r.right > platform.desktop.left && r.left < platform.desktop.right &&
                    r.top >= platform.desktop.top && r.top < platform.desktop.bottom)
            << round;
        // Back to plain decimal arithmetic, whatever the record chose.
        Key(kCmdAllClear);
        // Under kRpn "=" enters a number instead of finishing a sum, and in base 3 the key 3 is no
        // digit, so "2+3=" gives 5 only after both precedence and number mode have been reset.
        calc->GetEngine().SetPrecedence(kAlgebraic);
        Key(kCmdModeDecimal);
        Keys("2+3=");
        EXPECT_EQ(Shown(), "5.") << round;
        Close();
        std::remove(WorkPath("default.dat").c_str());
    }
}

}  // namespace
}  // namespace nbx
