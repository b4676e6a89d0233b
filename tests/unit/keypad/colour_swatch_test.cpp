/*
 * Exercises a ColourSwatch on the headless platform, which records draw calls, repaint requests
 * and opened colour dialogs for the tests to compare. Each test gets a freshly created swatch
 * under the environment's main window. Input goes in as clicks, key strokes or an accessible
 * press; the platform's scripted answer then decides whether the picker returns a colour, and the
 * checks read the swatch's colour and the window's counters.
 */
#include "framework/colour_swatch.h"

#include <gtest/gtest.h>

#include "keypad_fixture.h"

namespace nbx {
namespace {

using testing::KeypadEnvironment;

class ColourSwatchTest : public KeypadEnvironment {
protected:
    // The base is set up first and torn down last, so the swatch's window lives wholly within the
    // environment that holds its parent.
    void SetUp() override {
        KeypadEnvironment::SetUp();
        // The 20 by 16 size fixes the coordinates used below: x runs 0 to 19 and y 0 to 15. A
        // failure here skips the test body, but TearDown still runs.
        ASSERT_NE(swatch.Create(platform, "", kStyleVisible | kStyleInput, 10, 10, 20, 16,
                                mainWindow, 1201),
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
        // Steps of 16 down from white: 255, 239, 223 and so on to 255 - 240 = 15, so the ramp
        // stops short of black.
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
    // In drawing order: the inner ring, then the outer one, each a closed path running up the left
    // side, along the top, down the right and back. Dark left and top against light right and
    // bottom make the frame look sunken.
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
    // One fill and eight lines make 9 calls. This must be fatal, because the loop indexes calls by
    // the number of sides.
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
    // The count shows that the picker did open, so the unchanged colour comes from the cancel and
    // not from an ignored click.
    EXPECT_EQ(platform.colourDialogs, 1);
    EXPECT_EQ(swatch.GetColour(), Rgb(5, 6, 7));
}

TEST_F(ColourSwatchTest, ClickThenOkTakesTheChosenColour) {
    swatch.SetColour(Rgb(5, 6, 7));
    Colour offered = 0;
    // The argument works both ways: it arrives holding the current colour and leaves holding the
    // choice, and returning true stands for OK.
    platform.colourAnswer = [&](Colour& c) {
        offered = c;
        c = Rgb(200, 100, 50);
        return true;
    };
    const int before = window->invalidations;
    // (19, 15) is the last pixel inside the swatch; x = 20 already counts as outside.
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

// From the keyboard, Space and Enter are the click; other keys, and these with a modifier, are
// left to the dialog.
TEST_F(ColourSwatchTest, SpaceAndEnterWithTheFocusOpenThePicker) {
    struct Case {
        KeyStroke key;
        bool opens;
    };
    const Case cases[] = {
        {{kVkSpace, ' '}, true},
        {{kVkReturn, '\r'}, true},
        {{kVkSpace, ' ', true}, false},
        {{kVkReturn, '\r', false, false, true}, false},
        {{kVkTab}, false},
        {{kVkEscape}, false},
        {{'A', 'a'}, false},
    };
    window->SetFocus();
    // PressKey names no window, so without the focus the cases that expect nothing would pass for
    // the wrong reason.
    ASSERT_TRUE(window->HasFocus());
    platform.colourAnswer = [](Colour& c) {
        c = Rgb(1, 2, 3);
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key.virtualKey << " shift " << c.key.shift
                                          << " alt " << c.key.alt);
        // Put back each round, since a case that opens the picker leaves Rgb(1, 2, 3) behind.
        swatch.SetColour(Rgb(9, 9, 9));
        const int before = platform.colourDialogs;
        EXPECT_EQ(platform.PressKey(c.key), c.opens);
        EXPECT_EQ(platform.colourDialogs, before + (c.opens ? 1 : 0));
        EXPECT_EQ(swatch.GetColour(), c.opens ? Rgb(1, 2, 3) : Rgb(9, 9, 9));
    }
}

TEST_F(ColourSwatchTest, ReadersTakeItForAButtonThatTheyCanPress) {
    EXPECT_EQ(window->accessibleRole, AccessibleRole::Button);
    static_cast<WindowHandler&>(swatch).OnAccessiblePress();
    EXPECT_EQ(platform.colourDialogs, 1);
}

// With the focus a mark inside the colour, in black or white, whichever stands out.
TEST_F(ColourSwatchTest, TheFocusIsMarkedInsideTheColour) {
    struct Case {
        Colour colour;
        Colour mark;
    };
    const Case cases[] = {{Rgb(255, 255, 0), kBlack}, {Rgb(0, 0, 128), kWhite}};
    window->SetFocus();
    for (const Case& c : cases) {
        swatch.SetColour(c.colour);
        const std::vector<DrawCall> calls = platform.Paint(window);
        ASSERT_EQ(calls.size(), 13u);  // the fill, the two frames, then the mark's four sides
        // Calls 9 to 12 are the mark, inset by 3 from the edges: left 3, top 3, right 19 - 3 = 16,
        // bottom 15 - 3 = 12.
        EXPECT_EQ(calls[9].from.x, 3);
        EXPECT_EQ(calls[9].from.y, 12);
        EXPECT_EQ(calls[10].to.x, 16);
        EXPECT_EQ(calls[10].to.y, 3);
        for (size_t i = 9; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].kind, DrawCall::Line) << i;
            EXPECT_EQ(calls[i].colour, c.mark) << i;
        }
    }
    // Without it, none; losing it repaints.
    const int before = window->invalidations;
    mainWindow->SetFocus();
    EXPECT_GT(window->invalidations, before);
    EXPECT_EQ(platform.Paint(window).size(), 9u);
}

}  // namespace
}  // namespace nbx
