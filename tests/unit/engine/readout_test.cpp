// The readout alone: which text a cell shows, and settings from a damaged file made sound.
#include <gtest/gtest.h>

#include <string>

#include "engine/readout.h"

namespace nbx {
namespace {

class ReadoutTest : public ::testing::Test {
protected:
    void Show(int columns, int rows) {
        const int32_t dims[kDimensionCount] = {columns, rows, 1, 1, 1, 1, 1, 1, 1, 1};
        readout.ShowLevel(cells, dims);
    }
    std::string Text(int column, int row) const { return readout.CellText(column, row); }

    double cells[6] = {1, 2.5, -3, 255, 0, 6};
    // The owner's number mode, which the entry line and the readout read.
    int32_t mode = kDecimal;
    int32_t base = 10;
    EntryLine entry{mode, base};
    Readout readout{entry};
};

TEST_F(ReadoutTest, MessageOverEntryOverValueOverNoData) {
    Show(3, 2);
    EXPECT_EQ(Text(1, 0), "2.5");
    EXPECT_EQ(Text(2, 0), "-3.");
    // The number being typed shows in the selected cells only; the others keep their values.
    readout.SetSelection({1, 1, 2, 1});
    entry.AddChar('7');
    EXPECT_EQ(Text(1, 1), "7");
    EXPECT_EQ(Text(0, 1), "255.");
    EXPECT_EQ(std::string(readout.ShownText()), "7");
    readout.SelectEveryCell();
    EXPECT_EQ(Text(0, 0), "7");
    entry.ShowMessage("Overflow Error");
    EXPECT_EQ(Text(2, 1), "Overflow Error");
    entry.Refresh();
    readout.ShowLevel(nullptr, nullptr);
    EXPECT_EQ(Text(0, 0), "No Display Data");
}

TEST_F(ReadoutTest, ValuesOutsideTheLevelAreNeverRead) {
    Show(3, 2);
    EXPECT_EQ(Text(3, 0), "");
    EXPECT_EQ(Text(0, 2), "");
    EXPECT_EQ(Text(-1, 0), "");
    // A shape below one cell a side counts as one.
    const int32_t flat[kDimensionCount] = {0, -4, 1, 1, 1, 1, 1, 1, 1, 1};
    readout.ShowLevel(cells, flat);
    EXPECT_EQ(Text(0, 0), "1.");
    EXPECT_EQ(Text(1, 0), "");
    // A selection outside the level shows the first cell.
    readout.SetSelection({5, 5, 6, 6});
    EXPECT_EQ(std::string(readout.ShownText()), "1.");
}

TEST_F(ReadoutTest, FormatAndModeDecideTheText) {
    Show(3, 2);
    mode = kHexadecimal;
    base = 16;
    EXPECT_EQ(Text(0, 1), "FF");
    mode = kDecimal;
    base = 10;
    readout.SetFormat({kFixed, 2, 0, 0});
    EXPECT_EQ(Text(1, 0), "2.50");
    // The memo never hands back a text made in another format.
    readout.SetFormat({kScientific, 3, 0, 0});
    EXPECT_NE(Text(1, 0), "2.50");
}

TEST_F(ReadoutTest, DamagedSettingsBecomeSound) {
    const struct {
        NumberFormat given;
        NumberFormat kept;
    } cases[] = {
        {{kEngineering, 16, 1, 1}, {kEngineering, 16, 1, 1}},
        {{4, 10, 0, 0}, {kNormal, 10, 0, 0}},
        {{-1, 10, 0, 0}, {kNormal, 10, 0, 0}},
        {{kFixed, 17, 0, 0}, {kFixed, Readout::kMaxDigits, 0, 0}},
        {{kFixed, -3, 0, 0}, {kFixed, 0, 0, 0}},
        {{kNormal, 10, 5, -1}, {kNormal, 10, 1, 1}},
    };
    for (const auto& c : cases) {
        readout.SetFormat(c.given);
        EXPECT_EQ(readout.Format(), c.kept) << c.given.decimalFormat << " " << c.given.digits;
    }
}

}  // namespace
}  // namespace nbx
