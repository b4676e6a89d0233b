// The "&Save" and "&Load" buttons of both dialogs: the properties file through its file
// dialogs, and the lists filled again after a load.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "unit/dialogs/units_fixture.h"

namespace nbx {
namespace {

using testing::UnitsDialogTest;

// Loads and saves the properties file from inside the Units and Constants dialogs by clicking
// their buttons, with the file dialog's answer queued beforehand. The scripts look at the combos
// while the dialog is still open, and the tests then check the database both dialogs share.
class SaveLoad : public UnitsDialogTest {
protected:
    static constexpr int kSave = 75;
    static constexpr int kLoad = 74;

    // A plain-text properties file (no marker line) with one new property.
    std::string WriteZebraFile() {
        const std::string path = WorkPath("zebra.prp");
        std::ofstream out(path, std::ios::binary);
        // Two units, one of them without a factor, and one constant; the two units are what the
        // combo count in the first test relies on.
        out << "P:zebra\\equine\nU:stripe\nU:band\\2\nC:Herd\\12\n";
        return path;
    }
};

TEST_F(SaveLoad, LoadInEitherDialogFillsTheListsAgain) {
    for (int command : {kCmdUnits, kCmdConstants}) {
        SCOPED_TRACE(command);
        // The second pass would find the property loaded by the first, and the check that it is
        // missing before the click would fail.
        Database().DeleteProperty(Prop("zebra"));
        platform.fileAnswers.push_back(WriteZebraFile());
        Script([](HeadlessDialog& d) {
            EXPECT_FALSE(Has(Entries(d, kPropertyCombo), "zebra"));
            d.Click(kLoad);
            EXPECT_TRUE(Has(Entries(d, kPropertyCombo), "zebra"));
            ASSERT_TRUE(d.ChooseText(kPropertyCombo, "zebra"));
            // Both dialogs show the loaded units in their second combo.
            EXPECT_EQ(d.ItemCount(d.HasItem(kFromCombo) ? kFromCombo : kUnitCombo), 2);
        });
        Key(command);
        ASSERT_FALSE(platform.fileDialogs.empty());
        EXPECT_EQ(platform.fileDialogs.back().title, "Load Properties, Units and Constants");
        ASSERT_NE(Prop("zebra"), nullptr);
        EXPECT_EQ(Prop("zebra")->FindUnit("band", true)->factor, 2.0);
    }
}

// Saving in one dialog and loading in the other shows that both work on the same file format and
// the same database.
TEST_F(SaveLoad, SaveWritesTheDatabaseThatALaterLoadReads) {
    Prop("temperature")->AddConstant("Body", 310.15);
    const std::string path = WorkPath("saved.prp");
    platform.fileAnswers.push_back(path);
    Units([](HeadlessDialog& d) { d.Click(kSave); });
    ASSERT_FALSE(platform.fileDialogs.empty());
    EXPECT_EQ(platform.fileDialogs.back().title, "Save Properties, Units and Constants");
    ASSERT_TRUE(FileExists(path));

    // The constant is removed after the save, so it can be in the list again only if the load
    // brought it back from the file.
    Prop("temperature")->DeleteConstant(Prop("temperature")->FindConstant("Body", true));
    // The first answer was used up by the save, so the load needs the path queued again.
    platform.fileAnswers.push_back(path);
    Constants([](HeadlessDialog& d) {
        d.Click(kLoad);
        ASSERT_TRUE(d.ChooseText(kPropertyCombo, "temperature"));
        EXPECT_TRUE(Has(Entries(d, kConstantCombo), "Body"));
    });
}

TEST_F(SaveLoad, CancelledLoadStillShowsTheDatabase) {
    Units([](HeadlessDialog& d) {
        d.ChooseText(kPropertyCombo, "temperature");
        d.Click(kLoad);  // no answer: cancelled
        // Filling the lists again must not lose the selection: the property chosen before the
        // click and its four units are still shown.
        EXPECT_EQ(d.ItemText(kPropertyCombo), "temperature");
        EXPECT_EQ(d.ItemCount(kFromCombo), 4);
    });
    // Cancelling is not a failure, so no message appears.
    EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
}  // namespace nbx
