/*
 * Walks the help command through its fallbacks: the desktop opener, the configured browser, a
 * question, a file dialog, the picked browser and at last a box naming the manual. The fixture
 * puts a manual into a temporary program folder, and Starts, called before the key press, decides
 * which attempts succeed. The platform records an attempt whether or not it succeeds, so the tests
 * read order and arguments from its lists. The two tests at the end need no calculator and check
 * the folder lookup itself. The program directory is shared by the whole process, so a test that
 * sets it also resets it.
 */
#include "about/show_help.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

constexpr int kHelpCommand = 2;
constexpr const char* kChosen = "/opt/browsers/chosen";

// An output stream creates no folders, so the parent folders come first. The unnamed stream closes
// at the end of its statement, so the file is complete on disk when the function returns.
void Touch(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "<html></html>\n";
}

class HelpTest : public testing::CalculatorFixture {
protected:
    // The base class goes first because calc is used below. The manual must exist before a test
    // presses the help key, since the lookup prefers a file that is there.
    void SetUp() override {
        CalculatorFixture::SetUp();
        SetProgramDirectoryForTesting(program.Path());
        Touch(program / "numbrix.htm");
        helpFile = program / "numbrix.htm";
        std::strcpy(calc->Settings().browserPath, "/usr/bin/configured-browser");
    }
    // The override would outlive this fixture, and the program directory test at the end of the
    // file needs the real folder.
    void TearDown() override {
        SetProgramDirectoryForTesting("");
        CalculatorFixture::TearDown();
    }

    // Which programs start: the desktop opener, and each program by name.
    void Starts(bool opener, std::vector<std::string> programs) {
        platform.openDocumentSucceeds = opener;
        // The list is captured by value: the answer is asked for during a later key press, when
        // the parameter of Starts is gone.
        platform.launchAnswer = [programs](const std::string& p) {
            for (const auto& q : programs)
                if (p == q) return true;
            // Names are compared whole, so an empty list makes every launch fail.
            return false;
        };
    }
    using Launch = std::pair<std::string, std::vector<std::string>>;
    // The manual is the single argument, so comparing with this value also proves that nothing
    // else was passed.
    Launch Of(const std::string& program) const { return {program, {helpFile}}; }

    testing::TempFolder program;
    std::string helpFile;
};

TEST_F(HelpTest, DesktopOpenerComesFirst) {
    Starts(true, {});
    Key(kHelpCommand);
    EXPECT_EQ(platform.openedDocuments, std::vector<std::string>{helpFile});
    EXPECT_TRUE(platform.launches.empty());
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(HelpTest, ConfiguredBrowserWhenTheOpenerFails) {
    Starts(false, {"/usr/bin/configured-browser"});
    Key(kHelpCommand);
    // The opener's attempt is recorded although it failed, which shows that it was tried before
    // the browser.
    EXPECT_EQ(platform.openedDocuments, std::vector<std::string>{helpFile});
    EXPECT_EQ(platform.launches, std::vector<Launch>{Of("/usr/bin/configured-browser")});
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_TRUE(platform.fileDialogs.empty());
}

TEST_F(HelpTest, AsksToLocateABrowserWhenBothAreMissing) {
    Starts(false, {});
    platform.boxAnswers = {kIdCancel};
    Key(kHelpCommand);
    // Stops the test here when no box came up, because the next lines index the list.
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "Would you like to locate an HTML browser?");
    EXPECT_EQ(platform.boxes[0].caption, "Can't find HTML browser!");
    EXPECT_EQ(platform.boxes[0].style, kMbOkCancel | kMbIconQuestion);
    EXPECT_EQ(platform.boxes[0].owner, mainWindow);
    // Cancel: no search, nothing more started.
    EXPECT_TRUE(platform.fileDialogs.empty());
    EXPECT_EQ(platform.launches, std::vector<Launch>{Of("/usr/bin/configured-browser")});
    EXPECT_STREQ(calc->Settings().browserPath, "/usr/bin/configured-browser");
}

TEST_F(HelpTest, CancelledSearchStartsNothing) {
    Starts(false, {});
    platform.boxAnswers = {kIdOk};
    // An empty optional stands for a file dialog that the user cancelled.
    platform.fileAnswers = {std::nullopt};
    Key(kHelpCommand);
    ASSERT_EQ(platform.fileDialogs.size(), 1u);
    const FileDialogOptions& o = platform.fileDialogs[0];
    EXPECT_EQ(o.title, "Find HTML Browser");
    EXPECT_EQ(o.initialName, "x-www-browser");
    EXPECT_TRUE(o.mustExist);
    EXPECT_EQ(platform.launches, std::vector<Launch>{Of("/usr/bin/configured-browser")});
}

TEST_F(HelpTest, ChosenBrowserServesOnceAndTheNextFailureAsksAgain) {
    Starts(false, {kChosen});
    // OK answers the first key press and Cancel the second. One file answer is enough because the
    // second question is declined.
    platform.boxAnswers = {kIdOk, kIdCancel};
    platform.fileAnswers = {std::string(kChosen)};
    Key(kHelpCommand);
    EXPECT_EQ(platform.launches,
              (std::vector<Launch>{Of("/usr/bin/configured-browser"), Of(kChosen)}));
    // The picked browser is not stored in the settings, which is why the second key press starts
    // again with the configured one.
    EXPECT_STREQ(calc->Settings().browserPath, "/usr/bin/configured-browser");

    // Only the launches are cleared. Boxes and file dialogs keep counting over both key presses,
    // hence the totals of 2 and 1 below.
    platform.launches.clear();
    Key(kHelpCommand);
    EXPECT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.launches, std::vector<Launch>{Of("/usr/bin/configured-browser")});
    EXPECT_EQ(platform.fileDialogs.size(), 1u);
}

// When the picked browser does not start either, nothing is left to try: a box says so and
// names the manual, so that the user can open it another way.
TEST_F(HelpTest, AFailureOfTheLastAttemptNamesTheManual) {
    Starts(false, {});
    // The first OK agrees to the search, the second dismisses the box that reports the failure.
    platform.boxAnswers = {kIdOk, kIdOk};
    platform.fileAnswers = {std::string(kChosen)};
    Key(kHelpCommand);
    EXPECT_EQ(platform.launches,
              (std::vector<Launch>{Of("/usr/bin/configured-browser"), Of(kChosen)}));
    ASSERT_EQ(platform.boxes.size(), 2u);
    const auto& box = platform.boxes[1];
    EXPECT_EQ(box.caption, "Sorry");
    EXPECT_EQ(box.style, kMbOk | kMbIconExclamation);
    EXPECT_EQ(box.owner, mainWindow);
    EXPECT_NE(box.text.find(kChosen), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("The manual is the file " + helpFile), std::string::npos) << box.text;
}

// A setting with spaces or shell characters is one program name, and the file its one
// argument: nothing is split or interpreted.
TEST_F(HelpTest, ProgramsGetAnArgumentListNotACommandLine) {
    Starts(false, {});
    platform.boxAnswers = {kIdCancel};
    std::strcpy(calc->Settings().browserPath, "firefox --new-window; rm -rf ~");
    Key(kHelpCommand);
    EXPECT_EQ(platform.launches, std::vector<Launch>{Of("firefox --new-window; rm -rf ~")});
}

TEST_F(HelpTest, EmptyBrowserSettingGoesStraightToTheQuestion) {
    Starts(false, {});
    platform.boxAnswers = {kIdCancel};
    // With no name there is nothing to launch, so not even a failed attempt may be recorded.
    calc->Settings().browserPath[0] = '\0';
    Key(kHelpCommand);
    EXPECT_TRUE(platform.launches.empty());
    EXPECT_EQ(platform.boxes.size(), 1u);
}

TEST_F(HelpTest, F1OpensHelp) {
    Starts(true, {});
    KeyStroke f1;
    f1.virtualKey = 0x70;
    // Sends a real key stroke instead of the command, so the binding of the key is tested too.
    platform.PressKey(f1);
    EXPECT_EQ(platform.openedDocuments, std::vector<std::string>{helpFile});
}

TEST(HelpFileTest, FoundBesideTheProgramElseInTheInstalledDataFolder) {
    testing::TempFolder prefix;
    const std::string bin = prefix / "bin";
    std::filesystem::create_directories(bin);
    SetProgramDirectoryForTesting(bin);
    // Neither: the program's own folder, as the openers will then report.
    EXPECT_EQ(HelpFilePath(), bin + "/numbrix.htm");
    // The files are added in rising order of preference: the data folder beside "bin" is found
    // first, then the copy next to the program takes over from it.
    Touch(prefix / "share/numbrix/numbrix.htm");
    EXPECT_EQ(HelpFilePath(), prefix / "share/numbrix/numbrix.htm");
    Touch(bin + "/numbrix.htm");
    EXPECT_EQ(HelpFilePath(), bin + "/numbrix.htm");
    SetProgramDirectoryForTesting("");
}

TEST(HelpFileTest, ProgramDirectoryIsTheFolderOfThisProgram) {
    const std::string dir = ProgramDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(dir.front(), '/');
    // Looks for the test executable by its file name, so renaming that program means changing this
    // line.
    EXPECT_TRUE(std::filesystem::exists(dir + "test_about"));
}

}  // namespace
}  // namespace nbx
