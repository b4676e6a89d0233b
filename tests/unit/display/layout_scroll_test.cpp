// Layout of the display's areas, its child windows, dimensions and scrolling.
#include "unit/display/display_fixture.h"

namespace nbx::testing {
namespace {

class LayoutTest : public DisplayTest {};

TEST_F(LayoutTest, ArrayLayoutLeavesRoomForLabelsAndBars) {
    DisplayWindow& d = Make(400, 200);
    SetArray(3, 3);
    d.ComputeLayout();
    EXPECT_EQ(d.clientRect, (Rect{0, 0, 400, 200}));
    EXPECT_EQ(d.cellArea, (Rect{16, 16, 384, 185}));
    EXPECT_EQ(d.columnLabelStrip, (Rect{0, 0, 400, 15}));
    EXPECT_EQ(d.rowLabelStrip, (Rect{0, 0, 15, 200}));
    EXPECT_EQ(d.hScrollRect, (Rect{15, 186, 385, 200}));
    EXPECT_EQ(d.vScrollRect, (Rect{385, 15, 400, 186}));
    EXPECT_EQ(d.cornerRect, (Rect{385, 186, 400, 200}));
}

TEST_F(LayoutTest, LayoutChildrenPlacesShowsAndResetsTheBars) {
    DisplayWindow& d = Make(400, 200);
    SetArray(7, 5);
    d.LayoutChildren();
    HeadlessWindow* h = Child(kDisplayHScrollId);
    HeadlessWindow* v = Child(kDisplayVScrollId);
    HeadlessWindow* corner = Child(kDisplayCornerBoxId);
    ASSERT_TRUE(h && v && corner);
    EXPECT_EQ(h->kind, WindowKind::ScrollBar);
    EXPECT_EQ(v->kind, WindowKind::ScrollBar);
    EXPECT_TRUE(v->style & kStyleVertical);
    EXPECT_EQ(corner->kind, WindowKind::CornerBox);
    EXPECT_EQ(h->rect, (Rect{15, 186, 385, 200}));
    EXPECT_EQ(v->rect, (Rect{385, 15, 400, 186}));
    EXPECT_EQ(corner->rect, (Rect{385, 186, 400, 200}));
    EXPECT_TRUE(h->visible && v->visible && corner->visible);
    EXPECT_EQ(h->scrollMax, 70);
    EXPECT_EQ(v->scrollMax, 50);
    EXPECT_EQ(h->scrollPos, 0);

    const int32_t one[1] = {1};
    d.SetArrayDimensions(one, 1);
    d.LayoutChildren();
    EXPECT_FALSE(h->visible || v->visible || corner->visible);
}

TEST_F(LayoutTest, ScrollCodesMoveInTenthsOfACell) {
    DisplayWindow& d = Make(400, 200);
    d.SetCellSize(205, 33);
    SetArray(6, 4);
    d.LayoutChildren();
    HeadlessWindow* h = Child(kDisplayHScrollId);
    const struct {
        int code;
        int position;
        int expectedPos;
    } steps[] = {
        {kSbLineDown, 0, 1},                              // a tenth: 205 / 10 rounded down
        {kSbLineDown, 0, 2},       {kSbPageDown, 0, 12},  // one whole cell
        {kSbLineUp, 0, 11},        {kSbPageUp, 0, 1},
        {kSbPageUp, 0, 0},         {kSbLineUp, 0, 0},
        {kSbThumbTrack, 37, 37},   {kSbThumbPosition, 999, 60},
        {kSbEndScroll, 5, 60},     {kSbTop, 0, 0},
        {kSbBottom, 0, 60},        {kSbThumbPosition, 50, 50},
        {kSbThumbPosition, -4, 0},
    };
    for (const auto& s : steps) {
        d.OnHScroll(s.code, s.position, h);
        EXPECT_EQ(h->scrollPos, s.expectedPos) << s.code << " " << s.position;
        EXPECT_EQ(d.scrollX, 205 * s.expectedPos / 10) << s.code << " " << s.position;
        EXPECT_EQ(d.scrollY, 0);
    }
    d.OnHScroll(kSbLineDown, 0, h);
    EXPECT_EQ(d.scrollX, 20);
    d.OnHScroll(kSbPageDown, 0, h);
    EXPECT_EQ(d.scrollX, 225);  // 205 * 11 / 10
}

TEST_F(LayoutTest, VerticalScrollingUsesRowsAndCellHeight) {
    DisplayWindow& d = Make(400, 200);
    SetArray(2, 9);
    d.LayoutChildren();
    HeadlessWindow* v = Child(kDisplayVScrollId);
    d.OnVScroll(kSbPageDown, 0, v);
    EXPECT_EQ(d.scrollY, 30);
    d.OnVScroll(kSbLineDown, 0, v);
    EXPECT_EQ(d.scrollY, 33);
    d.OnVScroll(kSbBottom, 0, v);
    EXPECT_EQ(v->scrollPos, 90);
    EXPECT_EQ(d.scrollY, 270);
    EXPECT_EQ(d.scrollX, 0);
}

TEST_F(LayoutTest, AtTheEndTheGridHasLeftTheCellArea) {
    DisplayWindow& d = Make(500, 120);
    d.SetCellSize(100, 30);
    SetArray(4, 2);
    d.LayoutChildren();
    d.OnHScroll(kSbThumbPosition, 30, nullptr);
    auto texts = CellTexts(Paint());
    ASSERT_FALSE(texts.empty());
    // The last column stands at the left edge of the cell area.
    EXPECT_EQ(texts[0].rect.left - d.scrollX, d.cellArea.left + 3);
    EXPECT_EQ(texts[0].text, Formatted(cells[3]));
    d.OnHScroll(kSbBottom, 0, nullptr);
    EXPECT_TRUE(CellTexts(Paint()).empty());
}

TEST_F(LayoutTest, ResizingResetsBothScrollPositions) {
    DisplayWindow& d = Make(400, 200);
    SetArray(9, 9);
    d.LayoutChildren();
    d.OnHScroll(kSbPageDown, 0, nullptr);
    d.OnVScroll(kSbPageDown, 0, nullptr);
    ASSERT_GT(d.scrollX, 0);
    d.window()->Move(0, 0, 450, 220, true);
    EXPECT_EQ(d.scrollX, 0);
    EXPECT_EQ(d.scrollY, 0);
    EXPECT_EQ(Child(kDisplayHScrollId)->scrollPos, 0);
    EXPECT_EQ(Child(kDisplayHScrollId)->rect, (Rect{15, 206, 435, 220}));
}

TEST_F(LayoutTest, SetArrayDimensionsCountsDimensionsAndCells) {
    DisplayWindow& d = Make();
    const struct {
        std::vector<int32_t> dims;
        int32_t dimCount;
        int32_t cellCount;
        int32_t columns;
        int32_t rows;
    } cases[] = {
        {{1}, 0, 1, 1, 1},
        {{4}, 1, 4, 4, 1},
        {{4, 2}, 2, 8, 4, 2},
        {{1, 3}, 2, 3, 1, 3},
        {{1, 1, 5}, 3, 5, 1, 1},
        {{0, -5}, 0, 1, 1, 1},
        {{2, 1, 1, 3}, 4, 6, 2, 1},
        {{}, 0, 1, 1, 1},
        {{100000, 100000}, 2, INT32_MAX, 100000, 100000},
    };
    d.Select({2, 1, 7, 0});
    for (const auto& c : cases) {
        d.SetArrayDimensions(c.dims.data(), static_cast<int>(c.dims.size()));
        EXPECT_EQ(d.dimCount, c.dimCount);
        EXPECT_EQ(d.cellCount, c.cellCount);
        EXPECT_EQ(d.columns, c.columns);
        EXPECT_EQ(d.rows, c.rows);
        for (size_t i = c.dims.size(); i < 10; ++i) EXPECT_EQ(d.dims[i], 1);
    }
    // A new shape drops the old selection (every cell counts as selected); the same shape
    // again keeps the one made since.
    EXPECT_FALSE(d.SelectionValid());
    d.Select({2, 1, 7, 0});
    const int32_t same[2] = {100000, 100000};
    d.SetArrayDimensions(same, 2);
    EXPECT_EQ(d.Selection()[0], 2);
    EXPECT_EQ(d.Selection()[2], 7);
    const int32_t many[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 9, 9};
    d.SetArrayDimensions(many, 12);
    EXPECT_EQ(d.dimCount, 10);
    EXPECT_EQ(d.cellCount, 2);

    d.ResetDimensions();
    EXPECT_EQ(d.dimCount, 0);
    EXPECT_EQ(d.cellCount, 1);
    EXPECT_EQ(d.Selection()[0], 1);
    EXPECT_EQ(d.Selection()[1], 1);
    EXPECT_EQ(d.Selection()[2], -1);
    EXPECT_EQ(d.Selection()[3], -1);
}

TEST_F(LayoutTest, CellSizeIsKeptUsable) {
    DisplayWindow& d = Make();
    const struct {
        int32_t w, h, ew, eh;
    } cases[] = {{5, 500, 5, 500}, {0, -3, 1, 1}, {INT32_MIN, INT32_MAX, 1, 10000}};
    for (const auto& c : cases) {
        d.SetCellSize(c.w, c.h);
        EXPECT_EQ(d.cellWidth, c.ew);
        EXPECT_EQ(d.cellHeight, c.eh);
    }
}

TEST_F(LayoutTest, SettersStoreAndRepaint) {
    DisplayWindow& d = Make();
    auto* w = static_cast<HeadlessWindow*>(d.window());
    int before = w->invalidations;
    d.SetGridColour(Rgb(1, 2, 3));
    EXPECT_EQ(d.gridColour, Rgb(1, 2, 3));
    EXPECT_GT(w->invalidations, before);
    before = w->invalidations;
    d.SetDecimalFormat(kScientific, 6);
    EXPECT_EQ(d.Format().decimalFormat, kScientific);
    EXPECT_EQ(d.Format().digits, 6);
    EXPECT_EQ(w->invalidations, before);
    d.SetDisplayFont(LogFont::Make(-30, 700, "Arial Narrow"));
    EXPECT_EQ(d.displayLogFont.FaceName(), "Arial Narrow");
    ASSERT_TRUE(d.displayFont.has_value());
    EXPECT_EQ(d.displayFont->height, -30);
    // A font from a damaged source is brought back into range.
    d.SetAxisFont(LogFont::Make(-100000, 5000, "Arial"));
    EXPECT_EQ(d.axisLogFont.height, -12);
}

}  // namespace
}  // namespace nbx::testing
