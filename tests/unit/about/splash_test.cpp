/*
 * Checks the doubled icon call by call on a recording painter, then the splash dialog that carries
 * it on headless dialogs. ShowSplash opens a modeless dialog and returns its host, and CloseSplash
 * takes it away again, so the tests read an ended dialog's result before closing it. The last
 * tests cover a whole program start and the ways in which the user can end the splash.
 */
#include "about/splash_dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "about/draw_doubled_icon.h"
#include "platform/headless/headless_dialogs.h"
#include "resources/help_art.h"
#include "resources/templates.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

TEST(DrawDoubledIconTest, ShadowFrameAndDoubledIcon) {
    HeadlessPlatform platform;  // 32-pixel icons
    RecordingPainter painter({0, 0, 200, 200});
    DrawDoubledIcon(&painter, 10, 75, kProgramIcon, platform.SystemIconSize());

    ASSERT_EQ(painter.calls.size(), 7u);
    const auto& c = painter.calls;
    EXPECT_EQ(c[0].kind, DrawCall::Fill);
    // A 32-pixel icon doubled is 64 wide. The shadow starts 5 pixels in from (10, 75) and ends at
    // 10 + 64 + 6 = 80 and 75 + 64 + 6 = 145.
    EXPECT_EQ(c[0].rect, (Rect{15, 80, 10 + 64 + 6, 75 + 64 + 6}));
    EXPECT_EQ(c[0].colour, kDarkGrey);
    // The outline of (10, 75) - (76, 141), in black.
    const Point corners[] = {{10, 75}, {75, 75}, {75, 140}, {10, 140}, {10, 75}};
    // The first corner is repeated at the end of the list, so the fourth line closes the outline
    // and corners[i + 1] stays in range.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c[1 + i].kind, DrawCall::Line);
        EXPECT_EQ(c[1 + i].colour, kBlack);
        EXPECT_EQ(c[1 + i].from.x, corners[i].x);
        EXPECT_EQ(c[1 + i].from.y, corners[i].y);
        EXPECT_EQ(c[1 + i].to.x, corners[i + 1].x);
        EXPECT_EQ(c[1 + i].to.y, corners[i + 1].y);
    }
    EXPECT_EQ(c[5].kind, DrawCall::Fill);
    // The inside lies one pixel within the frame: 75 - 11 = 64, exactly the doubled icon.
    EXPECT_EQ(c[5].rect, (Rect{11, 76, 75, 140}));
    EXPECT_EQ(c[5].colour, kLightGrey);
    EXPECT_EQ(c[6].kind, DrawCall::Icon);
    EXPECT_EQ(c[6].rect, (Rect{11, 76, 75, 140}));
    EXPECT_EQ(c[6].resourceId, kProgramIcon);
}

TEST(DrawDoubledIconTest, NothingWithoutPainterOrIcon) {
    HeadlessPlatform platform;
    RecordingPainter painter({0, 0, 200, 200});
    // The first call has a painter but no icon and must record nothing. The second has no painter
    // and must simply return.
    DrawDoubledIcon(&painter, 0, 0, 0, 32);
    DrawDoubledIcon(nullptr, 0, 0, kProgramIcon, 32);
    EXPECT_TRUE(painter.calls.empty());
}

TEST(DrawDoubledIconTest, PlaceholderHoldsTheWholeDrawing) {
    const ControlTemplate* about = kTemplate100.Find(kDoubledIconItem);
    const ControlTemplate* splash = kTemplate105.Find(kDoubledIconItem);
    ASSERT_NE(about, nullptr);
    ASSERT_NE(splash, nullptr);
    // Both dialogs draw the same icon, so both placeholders need 70 pixels each way, or the shadow
    // would be cut off.
    for (const ControlTemplate* c : {about, splash}) {
        EXPECT_EQ(c->kind, ControlKind::Placeholder);
        // The shadow reaches x + 2w + 6 for 32-pixel icons.
        EXPECT_EQ(c->width, 2 * 32 + 6);
        EXPECT_EQ(c->height, 2 * 32 + 6);
    }
}

// Uses the environment without a launched calculator, so a test can show the splash alone or call
// Launch itself.
class SplashTest : public testing::CalculatorEnvironment {};

TEST_F(SplashTest, ShowsVersionNoticeBannerAndIcon) {
    SplashDialog splash;
    DialogHost* host = ShowSplash(dialogs, splash);
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(dialogs.modeless.size(), 1u);
    HeadlessDialog& d = *dialogs.modeless.back();
    EXPECT_EQ(d.dialog.id, 105);
    EXPECT_EQ(d.ItemText(157), "Numbrix   Version 4.52");
    EXPECT_FALSE(d.ItemText(156).empty());
    // The template's own font: none is set.
    EXPECT_FALSE(d.Find(157)->hasFont);

    HeadlessWindow* icon = platform.FindChild(d.AsWindow(), kDoubledIconItem);
    ASSERT_NE(icon, nullptr);
    const std::vector<DrawCall> calls = platform.Paint(icon);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().kind, DrawCall::Icon);
    EXPECT_EQ(calls.back().resourceId, kProgramIcon);

    CloseSplash(dialogs, host);
    EXPECT_TRUE(dialogs.modeless.empty());
    // Closing without a host is allowed and does nothing.
    CloseSplash(dialogs, nullptr);
}

TEST_F(SplashTest, StartUpShowsTheSplashAndClosesItOnceTheWindowIsUp) {
    Launch();
    ASSERT_FALSE(dialogs.opened.empty());
    // The splash has to be the first dialog opened; the opened list still holds it after it has
    // closed.
    EXPECT_EQ(dialogs.opened.front().templateId, 105);
    EXPECT_TRUE(dialogs.modeless.empty());
    EXPECT_TRUE(mainWindow->visible);
    // The program can start again in the same process: the splash shows once more.
    Restart();
    int splashes = 0;
    // The comparison adds 1 for a splash and 0 for another dialog.
    for (const auto& o : dialogs.opened) splashes += o.templateId == 105;
    EXPECT_EQ(splashes, 2);
    EXPECT_TRUE(dialogs.modeless.empty());
}

TEST_F(SplashTest, SplashEndsWithTheButtonsId) {
    SplashDialog splash;
    // The same SplashDialog object is shown again after it ended, so no state of the previous
    // showing may get in the way.
    for (int id : {kIdOk, kIdCancel}) {
        ShowSplash(dialogs, splash);
        HeadlessDialog& d = *dialogs.modeless.back();
        d.handler.OnCommand(d, id, kNotifyClicked);
        EXPECT_TRUE(d.ended);
        EXPECT_EQ(d.result, id);
        CloseSplash(dialogs, &d);
    }
    ShowSplash(dialogs, splash);
    HeadlessDialog& d = *dialogs.modeless.back();
    // Closing the dialog without a button gives the same result as Cancel.
    d.Close();
    EXPECT_TRUE(d.ended);
    EXPECT_EQ(d.result, kIdCancel);
    CloseSplash(dialogs, &d);
}

}  // namespace
}  // namespace nbx
