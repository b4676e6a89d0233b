// Layout of the display's areas, its child windows, dimensions and scrolling.
#include "unit/display/display_fixture.h"

namespace nbx::testing {
namespace {

// Checks how the display divides its client area, how it counts dimensions and cells, and how
// scroll codes move the view. A scrolling test sets the shape first and then lays out the
// children, which gives each bar a range of ten per column or row. A scroll position counts tenths
// of a cell, and the offset in pixels is the cell size times the position, divided by 10. The
// handlers are called directly, with the bar or with null.
class LayoutTest : public DisplayTest {};

TEST_F(LayoutTest, ArrayLayoutLeavesRoomForLabelsAndBars) {
    DisplayWindow& d = Make(400, 200);
    SetArray(3, 3);
    // The cell area keeps one pixel clear of its neighbours: the label strips end at 15 and it
    // starts at 16, the bars start at 385 and 186 and it ends at 384 and 185.
    d.ComputeLayout();
    EXPECT_EQ(d.ClientRect(), (Rect{0, 0, 400, 200}));
    EXPECT_EQ(d.CellArea(), (Rect{16, 16, 384, 185}));
    EXPECT_EQ(d.ColumnLabelStrip(), (Rect{0, 0, 400, 15}));
    EXPECT_EQ(d.RowLabelStrip(), (Rect{0, 0, 15, 200}));
    EXPECT_EQ(d.HScrollRect(), (Rect{15, 186, 385, 200}));
    EXPECT_EQ(d.VScrollRect(), (Rect{385, 15, 400, 186}));
    EXPECT_EQ(d.CornerRect(), (Rect{385, 186, 400, 200}));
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
    // Ten per cell: 7 columns give 70 and 5 rows give 50.
    EXPECT_EQ(h->scrollMax, 70);
    EXPECT_EQ(v->scrollMax, 50);
    EXPECT_EQ(h->scrollPos, 0);

    // Shrinking to one cell hides the bars but leaves their windows alive, so h, v and corner may
    // still be read.
    const int32_t one[1] = {1};
    d.SetArrayDimensions(one, 1);
    d.LayoutChildren();
    EXPECT_FALSE(h->visible || v->visible || corner->visible);
}

TEST_F(LayoutTest, ScrollCodesMoveInTenthsOfACell) {
    DisplayWindow& d = Make(400, 200);
    // 205 does not divide by 10, so the rounding shows. The steps below run on from each other: a
    // page up at 1 stops at 0, a thumb at 999 stops at 60 for 6 columns, and the end-of-scroll
    // code ignores its position.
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
        // The product comes before the division: position 11 gives 225, where eleven steps of a
        // rounded 20 would give 220.
        EXPECT_EQ(d.ScrollX(), 205 * s.expectedPos / 10) << s.code << " " << s.position;
        EXPECT_EQ(d.ScrollY(), 0);
    }
    d.OnHScroll(kSbLineDown, 0, h);
    EXPECT_EQ(d.ScrollX(), 20);
    d.OnHScroll(kSbPageDown, 0, h);
    EXPECT_EQ(d.ScrollX(), 225);  // 205 * 11 / 10
}

TEST_F(LayoutTest, VerticalScrollingUsesRowsAndCellHeight) {
    DisplayWindow& d = Make(400, 200);
    SetArray(2, 9);
    d.LayoutChildren();
    HeadlessWindow* v = Child(kDisplayVScrollId);
    d.OnVScroll(kSbPageDown, 0, v);
    EXPECT_EQ(d.ScrollY(), 30);
    d.OnVScroll(kSbLineDown, 0, v);
    EXPECT_EQ(d.ScrollY(), 33);
    // The end is 9 rows of ten tenths, 90, which makes 270 pixels with rows 30 pixels high.
    d.OnVScroll(kSbBottom, 0, v);
    EXPECT_EQ(v->scrollPos, 90);
    EXPECT_EQ(d.ScrollY(), 270);
    EXPECT_EQ(d.ScrollX(), 0);
}

TEST_F(LayoutTest, AtTheEndTheGridHasLeftTheCellArea) {
    DisplayWindow& d = Make(500, 120);
    d.SetCellSize(100, 30);
    SetArray(4, 2);
    d.LayoutChildren();
    // 30 tenths of 100 pixels push out three columns; the last position, 40, pushes out all four,
    // and no cell text is drawn.
    d.OnHScroll(kSbThumbPosition, 30, nullptr);
    auto texts = CellTexts(Paint());
    ASSERT_FALSE(texts.empty());
    // The last column stands at the left edge of the cell area.
    EXPECT_EQ(texts[0].rect.left - d.ScrollX(), d.CellArea().left + 3);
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
    ASSERT_GT(d.ScrollX(), 0);
    // The move alone has to lay out the children again: the bar's new top is 220 - 14 = 206 and
    // its right end 450 - 15 = 435.
    d.window()->Move(0, 0, 450, 220, true);
    EXPECT_EQ(d.ScrollX(), 0);
    EXPECT_EQ(d.ScrollY(), 0);
    EXPECT_EQ(Child(kDisplayHScrollId)->scrollPos, 0);
    EXPECT_EQ(Child(kDisplayHScrollId)->rect, (Rect{15, 206, 435, 220}));
}

TEST_F(LayoutTest, SetArrayDimensionsCountsDimensionsAndCells) {
    DisplayWindow& d = Make();
    // The dimension count is the place of the last size above 1: {2, 1, 1, 3} has 4 dimensions and
    // 6 cells. Sizes below 1 count as 1, sizes not given are 1, and the cell count of 100000 x
    // 100000 stops at INT32_MAX instead of overflowing.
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
        EXPECT_EQ(d.DimCount(), c.dimCount);
        EXPECT_EQ(d.CellCount(), c.cellCount);
        EXPECT_EQ(d.Columns(), c.columns);
        EXPECT_EQ(d.Rows(), c.rows);
        for (size_t i = c.dims.size(); i < 10; ++i) EXPECT_EQ(d.Dims()[i], 1);
    }
    // A new shape drops the old selection (every cell counts as selected); the same shape
    // again keeps the one made since.
    EXPECT_FALSE(d.SelectionValid());
    d.Select({2, 1, 7, 0});
    const int32_t same[2] = {100000, 100000};
    d.SetArrayDimensions(same, 2);
    EXPECT_EQ(d.Selection()[0], 2);
    EXPECT_EQ(d.Selection()[2], 7);
    // Only ten sizes are used; the two 9s are dropped, which leaves 2 cells.
    const int32_t many[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 9, 9};
    d.SetArrayDimensions(many, 12);
    EXPECT_EQ(d.DimCount(), 10);
    EXPECT_EQ(d.CellCount(), 2);

    d.ResetDimensions();
    EXPECT_EQ(d.DimCount(), 0);
    EXPECT_EQ(d.CellCount(), 1);
    // An end before the start stands for no selection.
    EXPECT_EQ(d.Selection()[0], 1);
    EXPECT_EQ(d.Selection()[1], 1);
    EXPECT_EQ(d.Selection()[2], -1);
    EXPECT_EQ(d.Selection()[3], -1);
}

TEST_F(LayoutTest, CellSizeIsKeptUsable) {
    DisplayWindow& d = Make();
    // Both sides are held between 1 and 10000.
    const struct {
        int32_t w, h, ew, eh;
    } cases[] = {{5, 500, 5, 500}, {0, -3, 1, 1}, {INT32_MIN, INT32_MAX, 1, 10000}};
    for (const auto& c : cases) {
        d.SetCellSize(c.w, c.h);
        EXPECT_EQ(d.CellWidth(), c.ew);
        EXPECT_EQ(d.CellHeight(), c.eh);
    }
}

TEST_F(LayoutTest, SettersStoreAndRepaint) {
    DisplayWindow& d = Make();
    auto* w = static_cast<HeadlessWindow*>(d.window());
    int before = w->invalidations;
    d.SetGridColour(Rgb(1, 2, 3));
    EXPECT_EQ(d.GridColour(), Rgb(1, 2, 3));
    EXPECT_GT(w->invalidations, before);
    before = w->invalidations;
    d.SetDecimalFormat(kScientific, 6);
    EXPECT_EQ(d.Format().decimalFormat, kScientific);
    EXPECT_EQ(d.Format().digits, 6);
    // Setting the format stores it without asking for a repaint, unlike setting the colour.
    EXPECT_EQ(w->invalidations, before);
    d.SetDisplayFont(LogFont::Make(-30, 700, "Arial Narrow"));
    EXPECT_EQ(d.DisplayLogFont().FaceName(), "Arial Narrow");
    ASSERT_TRUE(d.DisplayFont().has_value());
    EXPECT_EQ(d.DisplayFont()->height, -30);
    // A font from a damaged source is brought back into range.
    d.SetAxisFont(LogFont::Make(-100000, 5000, "Arial"));
    // The height falls back to the labels' default, not to the nearest limit.
    EXPECT_EQ(d.AxisLogFont().height, -12);
}

}  // namespace
}  // namespace nbx::testing
