#include "framework/colour_swatch.h"

#include <gtest/gtest.h>

#include "keypad_fixture.h"

namespace nbx {
namespace {

using testing::KeypadEnvironment;

class ColourSwatchTest : public KeypadEnvironment {
protected:
    void SetUp() override {
        KeypadEnvironment::SetUp();
        ASSERT_NE(swatch.Create(platform, "", kStyleVisible, 10, 10, 20, 16, mainWindow, 1201),
                  nullptr);
        window = static_cast<HeadlessWindow*>(swatch.window());
    }
    void TearDown() override {
        swatch.Destroy();
        KeypadEnvironment::TearDown();
    }
    ColourSwatch swatch;
    HeadlessWindow* window = nullptr;
};

TEST_F(ColourSwatchTest, CustomColoursStartAsAGreyRamp) {
    const Colour* table = ColourSwatch::CustomColours();
    for (int i = 0; i < 16; ++i) {
        const int grey = 255 - 16 * i;
        EXPECT_EQ(table[i], Rgb(grey, grey, grey)) << i;
    }
    EXPECT_EQ(table[15], Rgb(15, 15, 15));
    ColourSwatch other;
    EXPECT_EQ(other.CustomColours(), table);  // one table for every swatch
}

TEST_F(ColourSwatchTest, PaintsTheColourInsideASunkenFrame) {
    swatch.SetColour(Rgb(10, 20, 30));
    const std::vector<DrawCall> calls = platform.Paint(window);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].kind, DrawCall::Fill);
    EXPECT_EQ(calls[0].rect, (Rect{1, 1, 18, 14}));
    EXPECT_EQ(calls[0].colour, Rgb(10, 20, 30));
    struct Side {
        Point from, to;
        Colour colour;
    };
    const Side sides[] = {
        {{1, 14}, {1, 1}, kBlack},
        {{1, 1}, {18, 1}, kBlack},
        {{18, 1}, {18, 14}, kLightGrey},
        {{18, 14}, {1, 14}, kLightGrey},
        {{0, 15}, {0, 0}, Rgb(128, 128, 128)},
        {{0, 0}, {19, 0}, Rgb(128, 128, 128)},
        {{19, 0}, {19, 15}, kWhite},
        {{19, 15}, {0, 15}, kWhite},
    };
    ASSERT_EQ(calls.size(), 1 + std::size(sides));
    for (size_t i = 0; i < std::size(sides); ++i) {
        const DrawCall& c = calls[i + 1];
        EXPECT_EQ(c.kind, DrawCall::Line) << i;
        EXPECT_EQ(c.from.x, sides[i].from.x) << i;
        EXPECT_EQ(c.from.y, sides[i].from.y) << i;
        EXPECT_EQ(c.to.x, sides[i].to.x) << i;
        EXPECT_EQ(c.to.y, sides[i].to.y) << i;
        EXPECT_EQ(c.colour, sides[i].colour) << i;
    }
}

TEST_F(ColourSwatchTest, SetColourStoresAndRepaints) {
    const int before = window->invalidations;
    swatch.SetColour(Rgb(1, 2, 3));
    EXPECT_EQ(swatch.GetColour(), Rgb(1, 2, 3));
    EXPECT_EQ(window->invalidations, before + 1);
}

TEST_F(ColourSwatchTest, ClickThenCancelLeavesTheColour) {
    swatch.SetColour(Rgb(5, 6, 7));
    swatch.OnLButtonDown(kMkLeft, 4, 4);  // no answer scripted: the picker is cancelled
    EXPECT_EQ(platform.colourDialogs, 1);
    EXPECT_EQ(swatch.GetColour(), Rgb(5, 6, 7));
}

TEST_F(ColourSwatchTest, ClickThenOkTakesTheChosenColour) {
    swatch.SetColour(Rgb(5, 6, 7));
    Colour offered = 0;
    platform.colourAnswer = [&](Colour& c) {
        offered = c;
        c = Rgb(200, 100, 50);
        return true;
    };
    const int before = window->invalidations;
    static_cast<WindowHandler&>(swatch).OnMouseButton(MouseButton::Left, true, kMkLeft, 19, 15);
    EXPECT_EQ(offered, Rgb(5, 6, 7));  // the picker starts from the current colour
    EXPECT_EQ(swatch.GetColour(), Rgb(200, 100, 50));
    EXPECT_GT(window->invalidations, before);
}

TEST_F(ColourSwatchTest, ClickOutsideTheSwatchOpensNothing) {
    swatch.OnLButtonDown(kMkLeft, 20, 3);
    swatch.OnLButtonDown(kMkLeft, -1, 3);
    EXPECT_EQ(platform.colourDialogs, 0);
}

}  // namespace
}  // namespace nbx
