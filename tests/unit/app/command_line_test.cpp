#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "about/show_help.h"
#include "platform/settings_store.h"
#include "properties/factory_database.h"
#include "unit/platform/temp_folder.h"

namespace nbx {
namespace {

std::optional<std::string> Answer(std::vector<const char*> args) {
    args.insert(args.begin(), "numbrix");
    return CommandLineAnswer(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, VersionAndHelpAreAnsweredWhereverTheyStand) {
    struct Case {
        std::vector<const char*> args;
        std::string starts;
    };
    const std::string version = std::string("numbrix ") + kProductVersionText + "\n";
    const Case cases[] = {
        {{"--version"}, version},
        {{"-V"}, version},
        {{"--help"}, "Usage: numbrix [--help | --version]\n"},
        {{"-h"}, "Usage: numbrix [--help | --version]\n"},
        // Behind an option of the toolkit's, and the first of the two wins.
        {{"-platform", "offscreen", "--version"}, version},
        {{"--help", "--version"}, "Usage:"},
    };
    for (const Case& c : cases) {
        const auto answer = Answer(c.args);
        ASSERT_TRUE(answer.has_value()) << c.args.back();
        EXPECT_EQ(answer->rfind(c.starts, 0), 0u) << *answer;
    }
}

// Anything else starts the calculator, the toolkit's own options included.
TEST(CommandLineTest, OtherArgumentsStartTheCalculator) {
    EXPECT_FALSE(Answer({}).has_value());
    EXPECT_FALSE(Answer({"-platform", "offscreen"}).has_value());
    EXPECT_FALSE(Answer({"--helpful", "-v", "version"}).has_value());
}

// The help names the folders the program really uses and the manual the help key opens.
TEST(CommandLineTest, HelpNamesTheFilesAndTheManual) {
    testing::TempFolder folder;
    SetSettingsFolderForTesting(folder / "config");
    SetProgramDirectoryForTesting(folder.Path());
    const std::string help = *Answer({"--help"});
    SetProgramDirectoryForTesting("");
    SetSettingsFolderForTesting("");
    EXPECT_NE(help.find("Settings:      " + (folder / "config") + "/\n"), std::string::npos)
        << help;
    EXPECT_NE(help.find("Manual:        " + (folder / "numbrix.htm")), std::string::npos) << help;
    EXPECT_NE(help.find("tape.txt\n"), std::string::npos) << help;
    EXPECT_NE(help.find("default.dat"), std::string::npos) << help;
    // Short: it fits a terminal without scrolling.
    EXPECT_LT(std::count(help.begin(), help.end(), '\n'), 16);
}

}  // namespace
}  // namespace nbx
