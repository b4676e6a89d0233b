// What the display paints: cells, entry line, messages, labels, frame and the visible part of
// enormous arrays.
#include <algorithm>

#include "unit/display/display_fixture.h"

namespace nbx::testing {
namespace {

// Paints the display on the headless platform and checks the recorded calls: their kind, order,
// rectangles, colours and text. Cell texts are told from labels by font height, and grid lines
// from the frame by colour. Cell texts keep their place in the unscrolled grid and carry the
// scroll offset in their origin, while column labels have it taken off their rectangles. What a
// cell shows goes by state: a message everywhere, the entry in the selected cells while typing,
// otherwise the value.
class PaintTest : public DisplayTest {};

TEST_F(PaintTest, SingleIdleValueFillsTheWindowWithoutGridLabelsOrBars) {
    DisplayWindow& d = Make(300, 80);
    SetValue(1234.5);
    const auto calls = Paint();

    const auto texts = CellTexts(calls);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, Formatted(1234.5));
    // The whole area inside the 1-pixel frame (right and bottom one more in).
    EXPECT_EQ(texts[0].rect, (Rect{1 + 3, 1, 300 - 2 - 2, 80 - 2}));
    EXPECT_EQ(texts[0].colour, d.CellTextColour());
    EXPECT_EQ(texts[0].format, kDtSingleLine | kDtVCenter | kDtLeft);
    EXPECT_TRUE(LabelTexts(calls).empty());
    // Only the eight lines of the sunken frame.
    EXPECT_EQ(Count(calls, DrawCall::Line), 8);
    // The children exist but stay hidden, since a single cell has nothing to scroll.
    for (int id : {kDisplayHScrollId, kDisplayVScrollId, kDisplayCornerBoxId}) {
        ASSERT_NE(Child(id), nullptr) << id;
        EXPECT_FALSE(Child(id)->visible) << id;
    }
    EXPECT_EQ(static_cast<HeadlessWindow*>(d.window())->accessibleText, Formatted(1234.5));
}

TEST_F(PaintTest, CellAreaIsFilledThenFramedSunken) {
    DisplayWindow& d = Make(300, 80);
    const auto calls = Paint();
    ASSERT_FALSE(calls.empty());
    // The fill has to be the first call: it covers column 1 and row 1, where the inner frame lines
    // are then drawn.
    EXPECT_EQ(calls[0].kind, DrawCall::Fill);
    EXPECT_EQ(calls[0].rect, (Rect{1, 1, 298, 78}));
    EXPECT_EQ(calls[0].colour, d.CellColour());

    std::vector<DrawCall> lines;
    for (const auto& c : calls) {
        if (c.kind == DrawCall::Line) lines.push_back(c);
    }
    ASSERT_EQ(lines.size(), 8u);
    const Colour face = kLightGrey;
    const Colour shadow = Rgb(128, 128, 128);
    // Each ring is walked from its lower left corner up, right, down and back, the inner one
    // first. Dark lines at the left and top with light ones at the right and bottom make the area
    // look sunken.
    struct Expected {
        Point from, to;
        Colour colour;
    } expected[] = {
        {{1, 78}, {1, 1}, kBlack},     {{1, 1}, {298, 1}, kBlack},   {{298, 1}, {298, 78}, face},
        {{298, 78}, {1, 78}, face},    {{0, 79}, {0, 0}, shadow},    {{0, 0}, {299, 0}, shadow},
        {{299, 0}, {299, 79}, kWhite}, {{299, 79}, {0, 79}, kWhite},
    };
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(lines[i].from.x, expected[i].from.x) << i;
        EXPECT_EQ(lines[i].from.y, expected[i].from.y) << i;
        EXPECT_EQ(lines[i].to.x, expected[i].to.x) << i;
        EXPECT_EQ(lines[i].to.y, expected[i].to.y) << i;
        EXPECT_EQ(lines[i].colour, expected[i].colour) << i;
        EXPECT_EQ(lines[i].penWidth, 1) << i;
    }
}

TEST_F(PaintTest, NoDataPointerShowsNoDisplayDataInEveryCell) {
    Make();
    SetArray(3, 2);
    // Comes after SetArray, which would give the readout its data again; the shape stays, so all 6
    // cells are still painted.
    engine.GetReadout().ShowLevel(nullptr, engine.Stack().Dimensions());
    const auto texts = CellTexts(Paint());
    ASSERT_EQ(texts.size(), 6u);
    for (const auto& t : texts) EXPECT_EQ(t.text, "No Display Data");
}

TEST_F(PaintTest, EditingWithOneSelectedCellShowsEntryThereAndDimmedValuesElsewhere) {
    DisplayWindow& d = Make();
    SetArray(3, 3);
    d.Select({1, 2, 1, 2});
    AddEntryChar('4');
    AddEntryChar('2');
    const auto texts = CellTexts(Paint());
    ASSERT_EQ(texts.size(), 9u);
    const Colour dimmed = Rgb(0, 255 / 2, 255 / 2);
    size_t i = 0;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c, ++i) {
            const DrawCall& t = texts[i];
            // Text starts 3 pixels right of the cell's left edge and 2 below its top, and ends 2
            // before the right edge and 1 before the bottom. Column 1 of row 2, the selected cell,
            // gives {219, 78, 414, 105}.
            const Rect expected{16 + 3 + c * 200, 16 + r * 30 + 2, 16 + 200 - 2 + c * 200,
                                16 + (r + 1) * 30 - 1};
            EXPECT_EQ(t.rect, expected) << c << "," << r;
            if (c == 1 && r == 2) {
                EXPECT_EQ(t.text, "42");
                EXPECT_EQ(t.colour, d.CellTextColour());
            } else {
                EXPECT_EQ(t.text, Formatted(cells[r * 3 + c])) << c << "," << r;
                EXPECT_EQ(t.colour, dimmed) << c << "," << r;
            }
        }
    }
    // Screen readers get the entry being typed, not the value of the first cell.
    EXPECT_EQ(static_cast<HeadlessWindow*>(d.window())->accessibleText, "42");
}

TEST_F(PaintTest, EditingWithoutSelectionShowsEntryInEveryCellInFullColour) {
    DisplayWindow& d = Make();
    SetArray(3, 3);
    // With no selection every cell counts as selected, so the entry stands wherever a commit would
    // store it and nothing is dimmed.
    AddEntryChar('7');
    const auto texts = CellTexts(Paint());
    ASSERT_EQ(texts.size(), 9u);
    for (const auto& t : texts) {
        EXPECT_EQ(t.text, "7");
        EXPECT_EQ(t.colour, d.CellTextColour());
    }
}

TEST_F(PaintTest, DimmedColourEqualToCellColourFallsBackToFullColour) {
    DisplayWindow& d = Make();
    SetArray(2, 2);
    d.SetCellColour(kBlack);
    d.SetCellTextColour(kBlack);
    d.Select({0, 0, 0, 0});
    for (const auto& t : CellTexts(Paint())) EXPECT_EQ(t.colour, kBlack);
}

TEST_F(PaintTest, MessageShowsInEveryCellWhateverTheSelection) {
    DisplayWindow& d = Make();
    SetArray(3, 3);
    d.Select({0, 0, 0, 0});
    // Typing first puts the line in Editing, so the message has to win over the entry as well as
    // over the selection.
    AddEntryChar('5');
    static const char kMessage[] = "Overflow Error";
    ShowMessage(kMessage);
    EXPECT_EQ(State(), EntryState::Error);
    const auto texts = CellTexts(Paint());
    ASSERT_EQ(texts.size(), 9u);
    for (const auto& t : texts) EXPECT_EQ(t.text, "Overflow Error");
    EXPECT_EQ(static_cast<HeadlessWindow*>(d.window())->accessibleText, "Overflow Error");

    Refresh();
    EXPECT_EQ(engine.Entry().Message(), nullptr);
    EXPECT_EQ(State(), EntryState::Idle);
    EXPECT_EQ(CellTexts(Paint())[0].text, Formatted(cells[0]));
}

TEST_F(PaintTest, JustifyChoosesTheAlignmentFlag) {
    const struct {
        int32_t justify;
        unsigned flag;
    } cases[] = {{0, kDtLeft}, {1, kDtCenter}, {2, kDtRight}};
    DisplayWindow& d = Make();
    SetArray(2, 2);
    for (const auto& c : cases) {
        d.SetJustify(c.justify);
        for (const auto& t : CellTexts(Paint())) {
            // Whole flag words are compared, so just the chosen alignment may be set beside the
            // two fixed flags.
            EXPECT_EQ(t.format, kDtSingleLine | kDtVCenter | c.flag) << c.justify;
        }
    }
}

TEST_F(PaintTest, VectorLabelsCountInTensFromBlank) {
    DisplayWindow& d = Make(500, 120);
    d.SetCellSize(100, 30);
    SetArray(4, 1);
    const auto calls = Paint();
    const auto labels = LabelTexts(calls);
    // Four columns and one row: the blank first label is a text call too and has to be counted.
    ASSERT_EQ(labels.size(), 5u);
    const char* columnsExpected[] = {"", "10", "20", "30"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(labels[i].text, columnsExpected[i]) << i;
        EXPECT_EQ(labels[i].rect, (Rect{16 + i * 100, 0, 16 + (i + 1) * 100, 15})) << i;
        EXPECT_EQ(labels[i].format, kDtSingleLine | kDtCenter | kDtBottom);
        EXPECT_EQ(labels[i].colour, d.AxisTextColour());
    }
    EXPECT_EQ(labels[4].text, "1");
    EXPECT_EQ(labels[4].rect, (Rect{0, 16, 14, 46}));
    EXPECT_EQ(labels[4].format, kDtSingleLine | kDtRight | kDtVCenter);
    // Both strips are filled with the background colour.
    int strips = 0;
    for (const auto& c : calls) {
        if (c.kind == DrawCall::Fill && c.colour == d.BackgroundColour()) ++strips;
    }
    EXPECT_EQ(strips, 2);
    // The bars stand even though nothing needs scrolling: 4 columns take 400 of the 468 pixels
    // between 16 and 484.
    for (int id : {kDisplayHScrollId, kDisplayVScrollId, kDisplayCornerBoxId}) {
        EXPECT_TRUE(Child(id)->visible) << id;
    }
}

TEST_F(PaintTest, MatrixLabelsNumberColumnsAndRows) {
    Make(500, 120);
    display->SetCellSize(100, 30);
    SetArray(4, 2);
    const auto labels = LabelTexts(Paint());
    std::vector<std::string> texts;
    for (const auto& l : labels) texts.push_back(l.text);
    // A second row switches the column labels to plain numbers from 1; they are drawn before the
    // row labels.
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3", "4", "1", "2"}));
}

TEST_F(PaintTest, GridLinesFollowTheCells) {
    Make(500, 120);
    display->SetCellSize(100, 30);
    SetArray(3, 2);
    std::vector<DrawCall> grid;
    for (const auto& c : Paint()) {
        if (c.kind == DrawCall::Line && c.colour == display->GridColour()) grid.push_back(c);
    }
    // Lines stand at the right and lower edge of the cells, so 3 columns and 2 rows give 5, the
    // vertical ones first and the first of them at x = 116. They start at 17, one pixel inside the
    // cell area.
    ASSERT_EQ(grid.size(), 5u);
    for (int i = 1; i <= 3; ++i) {
        const DrawCall& l = grid[i - 1];
        EXPECT_EQ(l.from.x, 16 + i * 100);
        EXPECT_EQ(l.to.x, 16 + i * 100);
        EXPECT_EQ(l.from.y, 17);
        EXPECT_EQ(l.to.y, 16 + 2 * 30);
    }
    for (int j = 1; j <= 2; ++j) {
        const DrawCall& l = grid[2 + j];
        EXPECT_EQ(l.from.y, 16 + j * 30);
        EXPECT_EQ(l.to.y, 16 + j * 30);
        EXPECT_EQ(l.from.x, 17);
        EXPECT_EQ(l.to.x, 16 + 3 * 100);
    }
}

TEST_F(PaintTest, ScrollingMovesColumnLabelsAndCellsButNotRowLabels) {
    Make(500, 120);
    display->SetCellSize(100, 30);
    SetArray(8, 2);
    display->LayoutChildren();
    display->OnHScroll(kSbPageDown, 0, nullptr);
    const auto calls = Paint();
    const auto labels = LabelTexts(calls);
    ASSERT_FALSE(labels.empty());
    // Column 1 now starts 100 pixels further left: at the strip's left edge minus 84.
    EXPECT_EQ(labels[0].text, "1");
    EXPECT_EQ(labels[0].rect.left, 16 - 100);
    // Row labels start at 0, and no column label can here: theirs start at -84, 16, 116 and so on.
    const auto rowLabel = std::find_if(labels.begin(), labels.end(),
                                       [](const DrawCall& c) { return c.rect.left == 0; });
    ASSERT_NE(rowLabel, labels.end());
    EXPECT_EQ(rowLabel->rect.top, 16);
    const auto texts = CellTexts(calls);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].origin.x, 100);
}

// Every cell whose text rectangle can be seen is drawn with the right text at the right
// place, whatever the scroll position; nothing is drawn that lies wholly out of sight.
TEST_F(PaintTest, DrawsExactlyTheVisibleCellsAtAnyScrollPosition) {
    DisplayWindow& d = Make(430, 170);
    d.SetCellSize(57, 23);
    SetArray(30, 40);
    d.LayoutChildren();
    // 300 and 400 are the ends, ten per column and row, with no cell left in sight. 299 scrolls
    // away 1704 of the grid's 1710 pixels, so the last column keeps 6, of which 4 belong to its
    // text rectangle.
    const struct {
        int h, v;
    } positions[] = {{0, 0}, {13, 7}, {155, 333}, {299, 399}, {300, 400}, {1, 1}};
    for (const auto& p : positions) {
        d.OnHScroll(kSbThumbPosition, p.h, nullptr);
        d.OnVScroll(kSbThumbPosition, p.v, nullptr);
        const auto texts = CellTexts(Paint());
        const Rect area = d.CellArea();
        size_t spans = 0;
        for (int r = 0; r < 40; ++r) {
            for (int c = 0; c < 30; ++c) {
                const Rect rect{area.left + 3 + c * 57, area.top + r * 23 + 2,
                                area.left + 57 - 2 + c * 57, area.top + (r + 1) * 23 - 1};
                const bool visible =
                    rect.left - d.ScrollX() < area.right && rect.right - d.ScrollX() > area.left &&
                    rect.top - d.ScrollY() < area.bottom && rect.bottom - d.ScrollY() > area.top;
                // The cell's whole span of the grid, text gaps and lines included.
                const int spanLeft = area.left + c * 57 - d.ScrollX();
                const int spanTop = area.top + r * 23 - d.ScrollY();
                // A cell with only its gap or line in sight may be drawn or left out, so this
                // count is just an upper limit for the texts, while a cell whose text rectangle
                // can be seen must be there.
                spans += spanLeft < area.right && spanLeft + 57 > area.left &&
                         spanTop < area.bottom && spanTop + 23 > area.top;
                // Rectangles are compared in grid coordinates, where no two cells share one, so a
                // match names the cell.
                const auto it = std::find_if(texts.begin(), texts.end(),
                                             [&](const DrawCall& t) { return t.rect == rect; });
                if (visible) {
                    ASSERT_NE(it, texts.end()) << c << "," << r << " at " << p.h << "," << p.v;
                    EXPECT_EQ(it->text, Formatted(cells[r * 30 + c]));
                    EXPECT_EQ(it->origin.x, d.ScrollX());
                    EXPECT_EQ(it->origin.y, d.ScrollY());
                }
            }
        }
        // Nothing beyond the cells whose span can be seen.
        EXPECT_LE(texts.size(), spans) << p.h << "," << p.v;
    }
}

TEST_F(PaintTest, HugeArrayPaintsOnlyTheVisibleCells) {
    DisplayWindow& d = Make(400, 200);
    const int32_t dims[2] = {10000, 10000};
    // The shape goes to the display alone. The engine keeps its own, so the test allocates no
    // hundred million doubles, and each painted cell says that it has no data.
    d.SetArrayDimensions(dims, 2);
    d.LayoutChildren();
    EXPECT_EQ(d.CellCount(), 100000000);
    // 50005 stands half a cell into column and row 5000: 3 columns and 7 rows meet the cell area
    // there, 21 texts, against 2 and 6 at position 0. 99990 leaves only the last cell, 100000
    // none.
    for (int position : {0, 50005, 99990, 100000}) {
        d.OnHScroll(kSbThumbPosition, position, nullptr);
        d.OnVScroll(kSbThumbPosition, position, nullptr);
        const auto calls = Paint();
        const Rect area = d.CellArea();
        // Brute force over one axis at a time: the cells whose span meets the cell area.
        auto visibleAlong = [](int count, int size, int offset, int low, int high) {
            int n = 0;
            for (int64_t i = 0; i < count; ++i) {
                // A cell that ends just where the area begins, or begins where it ends, does not
                // count.
                const int64_t a = low + i * size - offset;
                if (a < high && a + size > low) ++n;
            }
            return n;
        };
        const int cols = visibleAlong(10000, 200, d.ScrollX(), area.left, area.right);
        const int rows = visibleAlong(10000, 30, d.ScrollY(), area.top, area.bottom);
        EXPECT_EQ(static_cast<int>(CellTexts(calls).size()), cols * rows) << position;
        // Labels, lines and fills are limited too, so the work follows the window's size and not
        // the array's.
        EXPECT_LT(calls.size(), 200u) << position;
        for (const auto& t : CellTexts(calls)) EXPECT_EQ(t.text, "No Display Data");
    }
}

TEST_F(PaintTest, AccessibleTextFollowsEachKey) {
    DisplayWindow& d = Make();
    SetValue(3);
    auto* w = static_cast<HeadlessWindow*>(d.window());
    // No Paint comes in between: the key itself has to renew the text for screen readers.
    AddEntryChar('1');
    EXPECT_EQ(w->accessibleText, "1");
    AddEntryChar('.');
    EXPECT_EQ(w->accessibleText, "1.");
    EntryBackspace();
    // The second backspace empties the line, which ends the typing, and the stored value is given
    // again instead of the entry line's "0".
    EntryBackspace();
    EXPECT_EQ(w->accessibleText, Formatted(3));
}

}  // namespace
}  // namespace nbx::testing
