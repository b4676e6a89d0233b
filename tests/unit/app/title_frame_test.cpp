// Where the program draws its window's frame (Wayland without the compositor's decorations),
// the window is never narrower than its title needs; the window system's own frame leaves the
// width to the keypads.
#include <gtest/gtest.h>

#include <string>

#include "engine/commands.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

using testing::CalculatorEnvironment;

constexpr int kPixelsPerTitleCharacter = 30;

class TitleFrameTest : public CalculatorEnvironment {
protected:
    int TitleNeeds(const std::string& title) const {
        return static_cast<int>(title.size()) * kPixelsPerTitleCharacter;
    }
    // The client width the keypads alone need, from a start with the window system's frame.
    int KeypadsWidth() {
        Launch();
        const int width = mainWindow->minimumClient.x;
        Close();
        return width;
    }
};

TEST_F(TitleFrameTest, TheMinimumWidthFollowsTheTitleOfAFrameOfTheProgramsOwn) {
    const int keypads = KeypadsWidth();
    ASSERT_GT(keypads, 0);
    // Wide enough that "Numbrix [Dec]" needs more than the keypads do.
    ASSERT_GT(TitleNeeds("Numbrix [Dec]"), keypads);
    platform.ownFrameTitleWidth = [this](const std::string& t) { return TitleNeeds(t); };
    Launch();
    EXPECT_EQ(mainWindow->text, "Numbrix [Dec]");
    EXPECT_EQ(mainWindow->minimumClient.x, TitleNeeds("Numbrix [Dec]"));
    // The window grew to show it.
    EXPECT_GE(mainWindow->ClientRect().Width(), TitleNeeds("Numbrix [Dec]"));

    // A longer title widens the window, a shorter one lets it narrow again.
    Key(kCmdModeStatistics);
    ASSERT_EQ(mainWindow->text, "Numbrix [Stats]");
    EXPECT_EQ(mainWindow->minimumClient.x, TitleNeeds("Numbrix [Stats]"));
    EXPECT_GE(mainWindow->ClientRect().Width(), TitleNeeds("Numbrix [Stats]"));
    Key(kCmdModeDecimal);
    EXPECT_EQ(mainWindow->minimumClient.x, TitleNeeds("Numbrix [Dec]"));
}

TEST_F(TitleFrameTest, TheWindowSystemsFrameLeavesTheWidthToTheKeypads) {
    const int keypads = KeypadsWidth();
    platform.ownFrameTitleWidth = [](const std::string&) { return 0; };
    Launch();
    EXPECT_EQ(mainWindow->minimumClient.x, keypads);
    Key(kCmdModeStatistics);
    EXPECT_EQ(mainWindow->minimumClient.x, keypads);
}

// A title wider than the screen does not push the window off it.
TEST_F(TitleFrameTest, NoWiderThanTheDesktop) {
    platform.ownFrameTitleWidth = [](const std::string&) { return 100000; };
    Launch();
    EXPECT_LE(mainWindow->minimumClient.x, platform.desktop.Width());
    EXPECT_LE(mainWindow->WindowRect().right, platform.desktop.right);
}

}  // namespace
}  // namespace nbx
