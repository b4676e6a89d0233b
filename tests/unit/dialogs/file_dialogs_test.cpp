// The file dialogs for the calculation data and the properties file: what each dialog offers,
// what a chosen file does to the stack or the database, and that a failure says so and keeps
// both the old file and what the calculator held.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "dialogs/file_dialogs.h"
#include "engine/commands.h"
#include "engine/commands.h"
#include "engine/value_stack.h"
#include "files/atomic_file.h"
#include "options/mode_page.h"
#include "properties/properties_file.h"
#include "properties/property_database.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

// Each test drives a load or save command against a headless platform: it writes a file in its
// work folder, queues the path the file dialog will answer with, sends the command, then checks
// the recorded dialogs and message boxes, the stack or the property database, and the bytes on
// disk. Answers and sheet scripts must be queued before the key or click that uses them, because
// the dialog runs inside that call. Failed writes are provoked through the atomic writer's test
// faults, which the fixture clears again.
constexpr int kDataPage = 5;
constexpr int kModePage = 0;

// Builds the bytes a data file should hold: kDimensionCount 32-bit sizes, then the cells as 64-bit
// doubles. Sizes left out count as 1. The number of cells is not matched against the sizes, which
// lets a test make a header that promises more than follows.
std::vector<uint8_t> DataFile(const std::vector<int32_t>& dims, const std::vector<double>& cells) {
    std::vector<uint8_t> bytes;
    // Emits the low byte first, so put(3, 4) appends 3, 0, 0, 0 whatever the byte order of the
    // host.
    auto put = [&](uint64_t v, int size) {
        for (int k = 0; k < size; ++k) bytes.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    for (int k = 0; k < kDimensionCount; ++k) {
        put(static_cast<uint32_t>(k < static_cast<int>(dims.size()) ? dims[k] : 1), 4);
    }
    // The exact bit pattern goes in, so comparing with a saved file shows a difference even in the
    // last bit of a cell.
    for (double d : cells) put(std::bit_cast<uint64_t>(d), 8);
    return bytes;
}

// The temporary stream closes at the end of the statement, so the file is complete before the next
// step opens it. Earlier content is replaced.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
// Copying by iterator range keeps the zero bytes that fill a data file; going through a C string
// would stop at the first one.
void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    Write(path, std::string(bytes.begin(), bytes.end()));
}

// One flag decides two opposite expectations: a save dialog asks before overwriting and accepts a
// new name, a load dialog insists on an existing file and asks nothing.
void ExpectOptions(const FileDialogOptions& o, const char* title, const char* filter,
                   const char* extension, bool save) {
    EXPECT_EQ(o.title, title);
    EXPECT_EQ(o.filter, filter);
    EXPECT_EQ(o.defaultExtension, extension);
    EXPECT_EQ(o.initialName, "default");
    EXPECT_EQ(o.overwritePrompt, save);
    EXPECT_EQ(o.mustExist, !save);
}

constexpr const char* kDataFilter = "Data (*.dat)|*.dat|All Files (*.*)|*.*";
constexpr const char* kPropertiesFilter = "Properties (*.prp)|*.prp|All Files (*.*)|*.*";

class FileDialogsTest : public testing::CalculatorFixture {
protected:
    // The faults are set through a free function, not through the fixture, so a test that ends
    // early could leave them on for the next one. They are cleared before the base class tears
    // down.
    void TearDown() override {
        SetAtomicWriteFaultsForTesting({});
        CalculatorFixture::TearDown();
    }
    // Runs command with the file dialog answered by path (nullopt: cancelled).
    void Choose(int command, std::optional<std::string> path) {
        // The answer must be used up by exactly one dialog: the count catches a command that opens
        // none or two, and the empty queue proves that no answer is left for a later dialog.
        platform.fileAnswers.push_back(std::move(path));
        const size_t before = platform.fileDialogs.size();
        Key(command);
        EXPECT_EQ(platform.fileDialogs.size(), before + 1) << "no file dialog for " << command;
        EXPECT_TRUE(platform.fileAnswers.empty());
    }
    // Only the last box is examined, so a warning shown before it does no harm; tests that care
    // about the number check it themselves. A failed ASSERT leaves this helper, not the calling
    // test.
    void ExpectSorry(const char* text, Window* owner) {
        ASSERT_FALSE(platform.boxes.empty()) << "no message for " << text;
        EXPECT_EQ(platform.boxes.back().text, text);
        EXPECT_EQ(platform.boxes.back().caption, "Sorry");
        EXPECT_EQ(platform.boxes.back().style, kMbOk | kMbIconExclamation);
        EXPECT_EQ(platform.boxes.back().owner, owner);
    }
    // Copies the CellCount() cells of the level, so the result can be compared as a whole and
    // outlives later changes to the stack.
    std::vector<double> Level(int level) const {
        const ValueStack& s = calc->GetEngine().Stack();
        return {s.Level(level), s.Level(level) + s.CellCount()};
    }
    std::string ReadText(const std::string& path) const {
        const std::vector<uint8_t> b = ReadFile(path);
        return {b.begin(), b.end()};
    }
};

// ---------------------------------------------------------------- calculation data

TEST_F(FileDialogsTest, DataDialogsOfferDataFilesNamedDefault) {
    // Cancelling is enough here, since the platform records the options whatever the answer is.
    Choose(kCmdLoadData, std::nullopt);
    ExpectOptions(platform.fileDialogs.back(), "Load calculation data", kDataFilter, "dat", false);
    Choose(kCmdSaveData, std::nullopt);
    ExpectOptions(platform.fileDialogs.back(), "Save calculation data", kDataFilter, "dat", true);
    EXPECT_TRUE(platform.boxes.empty());
}

// The pending "7+" puts the stack at depth one, so depth zero afterwards shows that the load
// dropped the operator as well as the value. The display follows the first cell, 1.
TEST_F(FileDialogsTest, LoadDataTakesTheFilesDimensionsAndCellsAtDepthZero) {
    const std::string path = WorkPath("grid.dat");
    Write(path, DataFile({3, 2}, {1, 2, 3, 4, 5, 6}));
    Keys("7+");
    ASSERT_EQ(calc->GetEngine().Stack().Depth(), 1);
    Choose(kCmdLoadData, path);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(calc->GetEngine().Stack().Dimensions()[0], 3);
    EXPECT_EQ(calc->GetEngine().Stack().Dimensions()[1], 2);
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 0);
    EXPECT_EQ(Level(0), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Shown(), "1.");
}

// The final "1=" gives 8 only if both the 7 and the pending plus survived the two cancelled
// dialogs.
TEST_F(FileDialogsTest, CancelledDataDialogsChangeNothing) {
    const std::string path = WorkPath("kept.dat");
    Write(path, "old");
    Keys("7+");
    Choose(kCmdLoadData, std::nullopt);
    Choose(kCmdSaveData, std::nullopt);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 1);
    EXPECT_EQ(ReadText(path), "old");
    Keys("1=");
    EXPECT_EQ(Top(), 8.0);
}

// Whatever makes a file unreadable, the user is told and the stack stays as it was, pending
// operator and all.
TEST_F(FileDialogsTest, UnreadableDataFileSaysSorryAndKeepsTheStack) {
    const std::string shortFile = WorkPath("short.dat");
    Write(shortFile, std::string(39, '\1'));
    const std::string huge = WorkPath("huge.dat");
    // The header asks for 65536 * 65536 * 65536 = 2^48 cells and no cell follows. The product
    // wraps to 0 in 32 bits, so a count kept that narrow would not notice the size.
    Write(huge, DataFile({65536, 65536, 65536}, {}));
    const std::string folder = WorkPath("folder.dat");
    // A folder is a path that exists but holds no data to read, unlike the missing file.
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string cases[] = {WorkPath("missing.dat"), shortFile, huge, folder};
    // Entered once, before the loop: each failed load has to hand the same stack on to the next
    // case, and the sum is finished only after the last one.
    Keys("7+");
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        platform.boxes.clear();
        Choose(kCmdLoadData, path);
        ASSERT_EQ(platform.boxes.size(), 1u);
        ExpectSorry("Couldn't read data", mainWindow);
        EXPECT_EQ(calc->GetEngine().Stack().Depth(), 1);
        EXPECT_EQ(calc->GetEngine().Stack().CellCount(), 1);
        EXPECT_EQ(calc->GetEngine().Stack().Level(0)[0], 7.0);
    }
    Keys("1=");
    EXPECT_EQ(Top(), 8.0);
}

// Level zero is the bottom of the stack: with "2+3" it holds the left operand 2, while the 3 sits
// above it. The file therefore gets 2, neither the entry nor the sum.
TEST_F(FileDialogsTest, SaveDataWritesLevelZeroAsItStands) {
    const std::string path = WorkPath("saved.dat");
    Keys("2+3");
    Choose(kCmdSaveData, path);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(ReadFile(path), DataFile({1, 1}, {2}));
    // The save committed the entry but left the sum pending.
    Keys("=");
    EXPECT_EQ(Top(), 5.0);
}

TEST_F(FileDialogsTest, FailedSaveDataSaysSorryAndKeepsTheOldFile) {
    const std::string path = WorkPath("old.dat");
    const std::vector<uint8_t> old = DataFile({1, 1}, {42});
    Write(path, old);
    Keys("9");
    AtomicWriteFaults faults;
    // Ten bytes is less than the sizes and one cell take, so the write breaks off partway. Had it
    // gone straight to the target, the old 42 would be lost.
    faults.failWriteAfterBytes = 10;
    SetAtomicWriteFaultsForTesting(faults);
    Choose(kCmdSaveData, path);
    // The fault must be off before the second save, which is meant to fail for its own reason, a
    // folder that does not exist.
    SetAtomicWriteFaultsForTesting({});
    ExpectSorry("Couldn't save data", mainWindow);
    EXPECT_EQ(ReadFile(path), old);

    platform.boxes.clear();
    Choose(kCmdSaveData, WorkPath("no/such/folder.dat"));
    ExpectSorry("Couldn't save data", mainWindow);
    EXPECT_EQ(Top(), 9.0);
}

TEST_F(FileDialogsTest, SavedDataLoadsBack) {
    const std::string path = WorkPath("round.dat");
    // These values expose a detour through another format: 1e300 does not fit a float, and 0.1 has
    // no exact binary form, so rounding it would change the bytes compared below.
    Write(path, DataFile({2, 2}, {1.5, -2, 1e300, 0.1}));
    Choose(kCmdLoadData, path);
    const std::string copy = WorkPath("copy.dat");
    Choose(kCmdSaveData, copy);
    EXPECT_EQ(ReadFile(copy), ReadFile(path));
}

// ---------------------------------------------------------------- the Mode page's I and J

TEST_F(FileDialogsTest, ModePageShowsTheLoadedDimensionsWhileTheSheetIsOpen) {
    const std::string path = WorkPath("wide.dat");
    Write(path, DataFile({4, 3}, std::vector<double>(12, 1.0)));
    bool ran = false;
    // The script runs inside Key(116) below, so the locals it captures by reference are still
    // alive. The flag proves that it ran, since its checks would otherwise be skipped silently.
    dialogs.sheetScripts.push_back([&](HeadlessSheet& s) {
        ran = true;
        HeadlessDialog* mode = s.Page(kModePage);
        ASSERT_NE(mode, nullptr);
        // Item 211 shows the first dimension and item 210 the second, so the numbers run against
        // the order. A non-square grid, 4 by 3, keeps a swap from passing.
        EXPECT_EQ(mode->ItemText(211), "1");
        EXPECT_EQ(mode->ItemText(210), "1");
        ASSERT_TRUE(s.ShowPage(kDataPage));
        // Queued directly instead of through Choose, because the load is started by the page's
        // button and not by a key. The Mode page was fetched earlier and must change although
        // another page is in front.
        platform.fileAnswers.push_back(path);
        s.Page(kDataPage)->Click(kCmdLoadData);
        EXPECT_EQ(mode->ItemText(211), "4");
        EXPECT_EQ(mode->ItemText(210), "3");
        s.Ok();
    });
    Key(116);
    EXPECT_TRUE(ran);
    // Applying the Mode page kept the loaded dimensions and cells.
    EXPECT_EQ(calc->GetEngine().Stack().Dimensions()[0], 4);
    EXPECT_EQ(calc->GetEngine().Stack().Dimensions()[1], 3);
    EXPECT_EQ(Level(0), std::vector<double>(12, 1.0));
}

TEST_F(FileDialogsTest, ModePageOpenedAfterALoadShowsTheLoadedDimensions) {
    const std::string path = WorkPath("tall.dat");
    Write(path, DataFile({2, 5}, std::vector<double>(10, 3.0)));
    Choose(kCmdLoadData, path);
    // No Mode page exists during this load, so nothing on screen can be updated; the page has to
    // take the sizes from the stack when it opens.
    EXPECT_EQ(calc->ModeOptions().host(), nullptr);
    std::string columns, rows;
    dialogs.sheetScripts.push_back([&](HeadlessSheet& s) {
        // The texts are copied out while the sheet is open and compared after it has closed.
        columns = s.Page(kModePage)->ItemText(211);
        rows = s.Page(kModePage)->ItemText(210);
        s.Cancel();
    });
    Key(116);
    EXPECT_EQ(columns, "2");
    EXPECT_EQ(rows, "5");
}

// The same commands started from the sheet must make the page the owner of the message box, where
// the key commands use the main window.
TEST_F(FileDialogsTest, DataPageButtonsUseTheSameDialogsOwnedByThePage) {
    Window* pageWindow = nullptr;
    dialogs.sheetScripts.push_back([&](HeadlessSheet& s) {
        ASSERT_TRUE(s.ShowPage(kDataPage));
        HeadlessDialog* page = s.Page(kDataPage);
        // Kept for comparing addresses only; the sheet is closed by the time it is used.
        pageWindow = page->AsWindow();
        platform.fileAnswers.push_back(WorkPath("absent.dat"));
        page->Click(kCmdLoadData);
        ExpectOptions(platform.fileDialogs.back(), "Load calculation data", kDataFilter, "dat",
                      false);
        platform.fileAnswers.push_back(std::nullopt);
        page->Click(kCmdSaveData);
        ExpectOptions(platform.fileDialogs.back(), "Save calculation data", kDataFilter, "dat",
                      true);
        s.Cancel();
    });
    Key(116);
    // One box for two dialogs: the failed load reports, the cancelled save stays silent.
    ASSERT_EQ(platform.boxes.size(), 1u);
    ExpectSorry("Couldn't read data", pageWindow);
}

// ---------------------------------------------------------------- properties

TEST_F(FileDialogsTest, PropertiesDialogsOfferPropertiesFilesNamedDefault) {
    Choose(kCmdLoadProperties, std::nullopt);
    ExpectOptions(platform.fileDialogs.back(), "Load Properties, Units and Constants",
                  kPropertiesFilter, "prp", false);
    Choose(kCmdSaveProperties, std::nullopt);
    ExpectOptions(platform.fileDialogs.back(), "Save Properties, Units and Constants",
                  kPropertiesFilter, "prp", true);
    EXPECT_TRUE(platform.boxes.empty());
    // The functions that build them say the same.
    ExpectOptions(LoadPropertiesOptions(), "Load Properties, Units and Constants",
                  kPropertiesFilter, "prp", false);
    ExpectOptions(SaveDataOptions(), "Save calculation data", kDataFilter, "dat", true);
}

TEST_F(FileDialogsTest, LoadPropertiesMergesTheChosenFile) {
    const std::string path = WorkPath("extra.prp");
    // One tagged item on each line, with a backslash between name and value: unit "blip" gets
    // factor 2 and constant "zap" the value 3.5, both under the property named above them.
    Write(path, "P:smalldlg probe\nU:blip\\2.\nC:zap\\3.5\n");
    Choose(kCmdLoadProperties, path);
    EXPECT_TRUE(platform.boxes.empty());
    Property* p = Database().FindProperty("smalldlg probe", true);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->FindUnit("blip", true), nullptr);
    EXPECT_EQ(p->FindUnit("blip", true)->factor, 2.0);
    ASSERT_NE(p->FindConstant("zap", true), nullptr);
}

TEST_F(FileDialogsTest, UnreadablePropertiesFileSaysSorry) {
    Choose(kCmdLoadProperties, WorkPath("missing.prp"));
    ASSERT_EQ(platform.boxes.size(), 1u);
    ExpectSorry("Couldn't read properties", mainWindow);

    // A damaged file warns first, then the load says it failed.
    platform.boxes.clear();
    const std::string damaged = WorkPath("damaged.prp");
    Write(damaged, "P:smalldlg damaged\n not a tag\n");
    Choose(kCmdLoadProperties, damaged);
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[0].text, "Corrupt properties database");
    EXPECT_EQ(platform.boxes[0].caption, "Warning");
    ExpectSorry("Couldn't read properties", mainWindow);
    // What came before the bad line stays merged.
    EXPECT_NE(Database().FindProperty("smalldlg damaged", true), nullptr);
}

// The saved file is read into a separate database, so what is counted there comes from the file
// and not from the calculator's own copy.
TEST_F(FileDialogsTest, SavePropertiesWritesTheDatabaseThatLoadsBack) {
    const std::string path = WorkPath("saved.prp");
    Choose(kCmdSaveProperties, path);
    EXPECT_TRUE(platform.boxes.empty());
    const std::string text = ReadText(path);
    ASSERT_GE(text.size(), 28u);
    EXPECT_EQ(text.substr(0, 4), "o:10");
    PropertyDatabase reloaded;
    ASSERT_TRUE(LoadProperties(reloaded, path.c_str()));
    int withUnits = 0;
    // Each comparison adds 0 or 1. Properties without units are left out of the count because they
    // do not come back from the file.
    for (int i = 0; i < Database().Count(); ++i) withUnits += Database().At(i)->UnitCount() > 0;
    EXPECT_EQ(reloaded.Count(), withUnits);
}

TEST_F(FileDialogsTest, FailedSavePropertiesSaysSorryAndKeepsTheOldFile) {
    const std::string path = WorkPath("old.prp");
    Write(path, "P:old\n");
    AtomicWriteFaults faults;
    // The successful save above gives at least 28 characters, so stopping after ten cuts the file
    // short and puts the old one at risk.
    faults.failWriteAfterBytes = 10;
    SetAtomicWriteFaultsForTesting(faults);
    Choose(kCmdSaveProperties, path);
    SetAtomicWriteFaultsForTesting({});
    ExpectSorry("Couldn't write properties", mainWindow);
    EXPECT_EQ(ReadText(path), "P:old\n");

    platform.boxes.clear();
    Choose(kCmdSaveProperties, WorkPath("no/such/folder.prp"));
    ExpectSorry("Couldn't write properties", mainWindow);
}

}  // namespace
}  // namespace nbx
