/*
 * Checks the two keypads on a headless platform: their defaults, the grid of buttons they lay out,
 * the faces and commands that shift switches, and their 92-byte settings record. A test typically
 * makes a keypad as a local, calls Create to read the stored record and build the buttons, and
 * then compares the key table with the headless button behind a key. Faces come from SetKey,
 * SetKeyFace or ShowMode; until then a button has command 102 and no text. A record is stored
 * before Create, because that is where it is read, and changes reach the file through SaveRecord,
 * not through destruction.
 */
#include "keypad/keypad_window.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "files/record.h"
#include "keypad_fixture.h"

namespace nbx {
namespace {

using testing::KeypadEnvironment;

class KeypadWindowTest : public KeypadEnvironment {
protected:
    // Works out a button's place independently of the keypad: keys fill the grid row by row, and
    // each step is the button size plus the spacing. With 4 columns of 40 by 30 buttons and a
    // spacing of 2, key 4 has column 0 and row 1, giving {0, 32, 40, 62}. The column count must
    // not be 0, since it divides the index.
    static Rect Expected(int x0, int y0, int w, int h, int hs, int vs, int columns, int i) {
        const int x = x0 + (i % columns) * (w + hs);
        const int y = y0 + (i / columns) * (h + vs);
        return {x, y, x + w, y + h};
    }
    static HeadlessTooltip* Tips(const KeypadWindow& k) {
        return static_cast<HeadlessTooltip*>(k.TooltipControl());
    }
    // Counts buttons that exist and are shown. After the grid shrinks this is lower than
    // Buttons(), because surplus buttons are hidden but kept.
    static int VisibleButtons(const KeypadWindow& k) {
        int n = 0;
        for (const KeyDef& key : k.Keys()) n += key.button && key.button->IsVisible() ? 1 : 0;
        return n;
    }
    static int Buttons(const KeypadWindow& k) {
        int n = 0;
        for (const KeyDef& key : k.Keys()) n += key.button ? 1 : 0;
        return n;
    }
};

// ------------------------------------------------------------------ construction and layout

TEST_F(KeypadWindowTest, DefaultsOfTheTwoKeypads) {
    // The row refers to its keypad instead of copying it, so the keypads are declared before the
    // table and outlive it.
    struct Row {
        const KeypadWindow& k;
        const char* section;
        const char* title;
        int rows, columns, width, height, fontHeight;
        const char* face;
    };
    MainKeypad main;
    FunctionKeypad function;
    const Row rows[] = {
        {main, "MainKeypad", "Main Keys", 4, 5, 40, 30, -19, "Arial"},
        {function, "FunctionKeypad", "Function Keys", 4, 6, 33, 23, -13, "Arial Narrow"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.section);
        EXPECT_STREQ(r.k.SectionName(), r.section);
        EXPECT_STREQ(r.k.PageTitle(), r.title);
        EXPECT_EQ(r.k.Rows(), r.rows);
        EXPECT_EQ(r.k.Columns(), r.columns);
        EXPECT_EQ(r.k.ButtonWidth(), r.width);
        EXPECT_EQ(r.k.ButtonHeight(), r.height);
        EXPECT_EQ(r.k.HSpacing(), 2);
        EXPECT_EQ(r.k.VSpacing(), 2);
        EXPECT_EQ(r.k.Font().height, r.fontHeight);
        EXPECT_EQ(r.k.Font().FaceName(), r.face);
        EXPECT_EQ(r.k.TooltipsOn(), 1);
        EXPECT_EQ(r.k.TooltipDelay(), 600);
        EXPECT_EQ(r.k.ShiftState(), 0);
        EXPECT_EQ(r.k.Mode(), 0);
        EXPECT_EQ(r.k.Base(), 10);
        EXPECT_EQ(r.k.Precedence(), 1);
        EXPECT_FALSE(r.k.HasOptionsPage());
        // Construction alone makes no windows. Both commands start at 102, the value that stands
        // for a key without a face.
        for (const KeyDef& key : r.k.Keys()) {
            EXPECT_EQ(key.button, nullptr);
            EXPECT_EQ(key.command, 102);
            EXPECT_EQ(key.shiftedCommand, 102);
            EXPECT_STREQ(key.label, "");
        }
    }
    EXPECT_EQ(function.Hyperbolic(), 0);
    EXPECT_EQ(function.UnitStep(), 0);
}

TEST_F(KeypadWindowTest, CreateBuildsTheGridOfButtonsOnTheMainWindow) {
    FunctionKeypad k;
    // The settings folder holds no record yet, so Create keeps the constructor's defaults.
    k.Create(platform, mainWindow);
    ASSERT_NE(k.TooltipControl(), nullptr);
    EXPECT_TRUE(Tips(k)->active);
    EXPECT_EQ(Tips(k)->delay, 600);
    // Goes over all key slots, not just the grid: 4 rows of 6 use slots 0 to 23, and from 24 on
    // there must be no window at all.
    for (int i = 0; i < kKeyCount; ++i) {
        SCOPED_TRACE(i);
        if (i >= 24) {
            EXPECT_EQ(k.Keys()[i].button, nullptr);
            continue;
        }
        HeadlessWindow* b = Button(k, i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Kind(), WindowKind::Button);
        EXPECT_EQ(b->parent, mainWindow);
        EXPECT_TRUE(b->visible);
        EXPECT_EQ(b->id, 102);  // nothing until the key table writes a face
        EXPECT_EQ(b->text, "");
        EXPECT_EQ(b->rect, Expected(0, 0, 33, 23, 2, 2, 6, i));
        EXPECT_EQ(b->font, k.Font());
        EXPECT_EQ(k.Keys()[i].tooltipWindow, k.TooltipControl());
        // The tips are keyed by button, so this shows that the button was registered with the
        // control even though it has no text yet.
        EXPECT_EQ(Tips(k)->tips.count(b), 1u);
    }
}

TEST_F(KeypadWindowTest, SetOriginMovesEveryButton) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    HeadlessWindow* first = Button(k, 0);
    k.SetOrigin(7, 90);
    // The same window as before, so moving the origin repositions buttons and does not build new
    // ones.
    EXPECT_EQ(Button(k, 0), first);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Button(k, i)->rect, Expected(7, 90, 40, 30, 2, 2, 5, i));
}

TEST_F(KeypadWindowTest, LayoutWaitsForAParent) {
    MainKeypad k;
    // Create has not been called, so there is no window to put buttons on. Both calls have to
    // return without making any.
    k.SetOrigin(3, 3);
    k.LayoutButtons();
    EXPECT_EQ(Buttons(k), 0);
}

TEST_F(KeypadWindowTest, ReshapingMovesTheSameKeysInIndexOrder) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    k.ShowMode();
    std::vector<Window*> before;
    // The pointers are kept to show that reshaping reuses the windows; equal faces alone would not
    // prove it.
    for (int i = 0; i < 20; ++i) before.push_back(k.Keys()[i].button);
    // Still 20 keys, but the row now wraps after four keys instead of five, so most of them change
    // place.
    k.SetGeometry(5, 4, 40, 30, 2, 2);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(k.Keys()[i].button, before[i]);
        EXPECT_EQ(Button(k, i)->rect, Expected(0, 0, 40, 30, 2, 2, 4, i));
    }
    // Key 4 keeps its face and now starts the second row.
    EXPECT_EQ(Face(k, 4), "AC");
    EXPECT_EQ(Button(k, 4)->rect, (Rect{0, 32, 40, 62}));
    EXPECT_EQ(Buttons(k), 20);
}

TEST_F(KeypadWindowTest, GrowingCreatesButtonsWithTheirFaces) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    k.ShowMode();
    // The grid grows from 20 to 24 cells. Slots 20 to 23 get their first buttons here, after
    // ShowMode has already run, so their command and font have to be applied when the buttons are
    // made.
    k.SetGeometry(4, 6, 40, 30, 2, 2);
    EXPECT_EQ(Buttons(k), 24);
    for (int i = 20; i < 24; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(Button(k, i), nullptr);
        EXPECT_TRUE(Button(k, i)->visible);
        EXPECT_EQ(Id(k, i), 102);  // the main keypad's blank keys
        EXPECT_EQ(Face(k, i), "");
        EXPECT_EQ(Button(k, i)->font, k.Font());
    }
    EXPECT_EQ(Face(k, 0), "7");
    // Key 6 moves from the second place of row 1 to its first, because a row now holds six keys.
    EXPECT_EQ(Button(k, 6)->rect, Expected(0, 0, 40, 30, 2, 2, 6, 6));
}

TEST_F(KeypadWindowTest, ShrinkingHidesAndGrowingShowsTheFacesAgain) {
    FunctionKeypad k;
    k.Create(platform, mainWindow);
    k.ShowMode();
    // Two rows of six leave keys 0 to 11 in view and hide keys 12 to 23.
    k.SetGeometry(2, 6, 33, 23, 2, 2);
    EXPECT_EQ(VisibleButtons(k), 12);
    EXPECT_EQ(Buttons(k), 24);  // buttons are never destroyed
    EXPECT_FALSE(Button(k, 15)->visible);
    k.SetGeometry(4, 6, 33, 23, 2, 2);
    EXPECT_EQ(VisibleButtons(k), 24);
    // ShowMode is not called again, so the face must have survived while the button was hidden.
    EXPECT_EQ(Face(k, 15), "sin");
    EXPECT_EQ(Id(k, 15), 11);
}

TEST_F(KeypadWindowTest, GridBeyondThirtySixShowsOnlyThirtySix) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    // 49 cells, but only 36 key slots to fill them. The last key, 35, falls in column 0 of row 5,
    // at {0, 55, 10, 65}.
    k.SetGeometry(7, 7, 10, 10, 1, 1);
    EXPECT_EQ(VisibleButtons(k), 36);
    EXPECT_EQ(Button(k, 35)->rect, Expected(0, 0, 10, 10, 1, 1, 7, 35));
}

TEST_F(KeypadWindowTest, GeometryOutOfRangeIsBroughtIntoRange) {
    // The first six numbers are passed to SetGeometry, the next six are what the keypad must hold
    // afterwards, and the last is the number of buttons in view.
    struct Case {
        int32_t rows, columns, width, height, hs, vs;
        int32_t wantRows, wantColumns, wantWidth, wantHeight, wantHs, wantVs;
        int visible;
    };
    // Rows are held to 0 to 36 and columns to 1 to 36; sizes start at 1 and spacings at 0. Zero
    // rows is a valid empty grid, while zero columns becomes 1, as key positions depend on
    // dividing by the column count. INT_MAX by INT_MAX becomes 36 by 36, of which 36 keys are
    // shown.
    const Case cases[] = {
        {4, 0, 40, 30, 2, 2, 4, 1, 40, 30, 2, 2, 4},
        {4, -5, 40, 30, 2, 2, 4, 1, 40, 30, 2, 2, 4},
        {0, 5, 40, 30, 2, 2, 0, 5, 40, 30, 2, 2, 0},
        {-3, 5, 40, 30, 2, 2, 0, 5, 40, 30, 2, 2, 0},
        {INT_MAX, INT_MAX, 40, 30, 2, 2, 36, 36, 40, 30, 2, 2, 36},
        {4, 5, 0, -1, -2, INT_MIN, 4, 5, 1, 1, 0, 0, 20},
        {4, 5, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 4, 5, KeypadWindow::kMaxButtonSize,
         KeypadWindow::kMaxButtonSize, KeypadWindow::kMaxSpacing, KeypadWindow::kMaxSpacing, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns));
        // A fresh keypad for each case; the previous one went away with its buttons at the end of
        // its loop pass.
        MainKeypad k;
        k.Create(platform, mainWindow);
        k.SetGeometry(c.rows, c.columns, c.width, c.height, c.hs, c.vs);
        EXPECT_EQ(k.Rows(), c.wantRows);
        EXPECT_EQ(k.Columns(), c.wantColumns);
        EXPECT_EQ(k.ButtonWidth(), c.wantWidth);
        EXPECT_EQ(k.ButtonHeight(), c.wantHeight);
        EXPECT_EQ(k.HSpacing(), c.wantHs);
        EXPECT_EQ(k.VSpacing(), c.wantVs);
        EXPECT_EQ(VisibleButtons(k), c.visible);
    }
}

// ------------------------------------------------------------------ faces and shift

TEST_F(KeypadWindowTest, ButtonShowsTheFaceItsKeyHolds) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    k.SetKey(3, 67, "C", "clear entry", 0, nullptr, nullptr);
    EXPECT_EQ(Face(k, 3), "C");
    EXPECT_EQ(Id(k, 3), 67);
    // The tip adds the keyboard key for the command in brackets; the accessible text below is the
    // plain tooltip without it.
    EXPECT_EQ(Tip(k, 3), "clear entry (Delete)");
    EXPECT_EQ(Button(k, 3)->accessibleText, "clear entry");
    EXPECT_EQ(k.Keys()[3].shiftedCommand, 0);
}

TEST_F(KeypadWindowTest, NullTextsAndZeroCommandLeaveTheFaceAlone) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    k.SetKey(0, 55, "7", "seven", 229, "Mn+", "add to memory n");
    // The shifted half is handled separately: command 229 with null texts keeps the shifted label
    // "Mn+" from the call before.
    k.SetKey(0, 0, "x", "y", 229, nullptr, nullptr);  // command 0: normal face untouched
    EXPECT_STREQ(k.Keys()[0].label, "7");
    EXPECT_STREQ(k.Keys()[0].tooltip, "seven");
    EXPECT_STREQ(k.Keys()[0].shiftedLabel, "Mn+");
    // A null text keeps the old one while the command still changes, so the key shows "7" but
    // sends 56.
    k.SetKey(0, 56, nullptr, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(k.Keys()[0].command, 56);
    EXPECT_STREQ(k.Keys()[0].label, "7");
    EXPECT_EQ(Id(k, 0), 56);
    EXPECT_FALSE(k.Keys()[0].HasShiftedFace());  // shifted command 0 removed it
}

TEST_F(KeypadWindowTest, LongTextsAreCut) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    // Longer than the 16 characters a label and the 32 a tooltip can hold, so all four texts are
    // cut.
    const std::string label(40, 'L');
    const std::string tip(80, 'T');
    k.SetKey(1, 56, label.c_str(), tip.c_str(), 57, label.c_str(), tip.c_str());
    EXPECT_EQ(std::string(k.Keys()[1].label), label.substr(0, 16));
    EXPECT_EQ(std::string(k.Keys()[1].tooltip), tip.substr(0, 32));
    EXPECT_EQ(std::string(k.Keys()[1].shiftedLabel), label.substr(0, 16));
    EXPECT_EQ(std::string(k.Keys()[1].shiftedTooltip), tip.substr(0, 32));
    // The cut must leave room for the terminator: 16 characters and the NUL take 17 bytes.
    EXPECT_EQ(k.Keys()[1].label[16], '\0');
    EXPECT_EQ(k.Keys()[1].tooltip[32], '\0');
    EXPECT_EQ(Face(k, 1), label.substr(0, 16));
    // The tip is the cut field and the key of the keyboard that does the same.
    EXPECT_EQ(Tip(k, 1), tip.substr(0, 32) + " (8)");
    // A shorter text later leaves nothing of the longer one behind.
    k.SetKey(1, 56, "8", "eight", 0, nullptr, nullptr);
    // Compares 17 bytes by length. A C string comparison would stop at the first NUL and miss any
    // L left behind it.
    EXPECT_EQ(std::string(k.Keys()[1].label, 17), std::string("8") + std::string(16, '\0'));
}

TEST_F(KeypadWindowTest, SetKeyOutsideTheKeysIsIgnored) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    // -1 and 36 lie just outside the valid indexes 0 to 35. A write that landed on a shown key
    // would change its id from 102.
    k.SetKey(-1, 55, "7", "seven", 0, nullptr, nullptr);
    k.SetKey(36, 55, "7", "seven", 0, nullptr, nullptr);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Id(k, i), 102);
}

TEST_F(KeypadWindowTest, ShiftRelabelsOnlyKeysWithAShiftedFace) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    k.SetKey(0, 55, "7", "seven", 0, nullptr, nullptr);
    // Of the three keys only this one has a shifted face. Key 0 has shifted command 0 and key 18
    // has 102, and both values count as none, even though key 18 is given a shifted label.
    k.SetKey(19, 109, "M+", "add to memory", 229, "Mn+", "add to memory n");
    k.SetKey(18, 61, "=", "Equals", 102, "%", "percentage");  // 102: no shifted face either
    k.SetShift(1);
    EXPECT_EQ(k.ShiftState(), 1);
    EXPECT_EQ(Face(k, 19), "Mn+");
    EXPECT_EQ(Id(k, 19), 229);
    // The keyboard hint follows the command on show: 229 gives Alt+P and 109 gives P, so the tip
    // has to be rebuilt at each change of shift.
    EXPECT_EQ(Tip(k, 19), "add to memory n (Alt+P)");
    EXPECT_EQ(Button(k, 19)->accessibleText, "add to memory n");
    EXPECT_EQ(Face(k, 0), "7");
    EXPECT_EQ(Id(k, 0), 55);
    EXPECT_EQ(Face(k, 18), "=");
    k.SetShift(0);
    EXPECT_EQ(Face(k, 19), "M+");
    EXPECT_EQ(Id(k, 19), 109);
    EXPECT_EQ(Tip(k, 19), "add to memory (P)");
}

TEST_F(KeypadWindowTest, KeysWrittenWhileShiftedShowTheShiftedFaceAtOnce) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    // Shift is set while the keys are still blank, so the faces below cannot come from a
    // relabelling in SetShift; SetKey itself has to look at the shift state.
    k.SetShift(1);
    k.SetKey(17, 110, "EXP", "exponent", 250, "pi", "pi");
    EXPECT_EQ(Face(k, 17), "pi");
    EXPECT_EQ(Id(k, 17), 250);
    k.SetKey(17, 46, ".", "decimal point", 0, nullptr, nullptr);  // face without shift
    EXPECT_EQ(Face(k, 17), ".");
    EXPECT_EQ(Id(k, 17), 46);
    // Gives the key a normal face only. With no shifted face to prefer, that one is shown although
    // shift is on.
    k.SetKeyFace(16, 47, "/", "divide");
    EXPECT_EQ(Face(k, 16), "/");
}

TEST_F(KeypadWindowTest, SettingTheSameShiftTwiceChangesNothing) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    k.SetKey(19, 109, "M+", "add to memory", 229, "Mn+", "add to memory n");
    k.SetShift(0);
    EXPECT_EQ(Face(k, 19), "M+");
    // The state is stored as 0 or 1, so 5 reads back as 1 and the SetShift(1) that follows is no
    // change.
    k.SetShift(5);  // any true state is shifted
    EXPECT_EQ(k.ShiftState(), 1);
    EXPECT_EQ(Face(k, 19), "Mn+");
    k.SetShift(1);
    EXPECT_EQ(Face(k, 19), "Mn+");
}

TEST_F(KeypadWindowTest, PressSendsTheCommandTheButtonShows) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    k.SetKey(19, 109, "M+", "add to memory", 229, "Mn+", "add to memory n");
    k.SetKey(0, 55, "7", "seven", 0, nullptr, nullptr);
    // The command is posted and reaches the log only in ProcessPosted. Its id is still fixed at
    // the press: this one arrives as 109 although shift is on by the time it is delivered.
    k.Press(19);
    k.Press(0);
    k.SetShift(1);
    k.Press(19);
    k.Press(0);  // shifted, but without a shifted face: still the 7 it shows
    k.Press(-1);
    k.Press(36);
    // Index 30 is a valid slot, but beyond the 20 buttons of the default grid.
    k.Press(30);  // no button there
    platform.ProcessPosted();
    // Four commands from seven presses, in the order pressed; the three without a button sent
    // nothing.
    EXPECT_EQ(log.commands, (std::vector<int>{109, 55, 229, 55}));
}

TEST_F(KeypadWindowTest, ClickingAButtonSendsItsId) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    k.SetKey(13, 43, "+", "plus", 0, nullptr, nullptr);
    // Unlike Press, a click reaches the main window's handler without a call to ProcessPosted.
    ASSERT_TRUE(platform.Click(Button(k, 13)));
    EXPECT_EQ(log.commands, std::vector<int>{43});
}

TEST_F(KeypadWindowTest, FontGoesToEveryButton) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    const LogFont font = LogFont::Make(-22, 700, "DejaVu Sans");
    k.SetFont(font);
    EXPECT_EQ(k.Font(), font);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Button(k, i)->font, font);
    // Only the height differs from the good font, so the height alone causes the fallback.
    LogFont bad = font;
    bad.height = 1000000;
    k.SetFont(bad);
    // The keypad's default height, not the -22 set just before: a bad height is replaced, neither
    // clamped nor ignored.
    EXPECT_EQ(k.Font().height, -19);
}

TEST_F(KeypadWindowTest, TooltipSwitchAndDelay) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    k.ActivateTooltips(0);
    EXPECT_EQ(k.TooltipsOn(), 0);
    EXPECT_FALSE(Tips(k)->active);
    // Any value but 0 means on and is stored as 1.
    k.ActivateTooltips(7);
    EXPECT_EQ(k.TooltipsOn(), 1);
    EXPECT_TRUE(Tips(k)->active);
    k.SetTooltipDelay(250);
    EXPECT_EQ(Tips(k)->delay, 250);
    // A negative delay becomes 0, both in the keypad's own value and in the control.
    k.SetTooltipDelay(-40);
    EXPECT_EQ(k.TooltipDelay(), 0);
    EXPECT_EQ(Tips(k)->delay, 0);
}

// Without a tooltip control everything but the tips still works.
class NoTooltipPlatform : public HeadlessPlatform {
public:
    // The override makes Create run with a null control, which the keypad has to carry through all
    // later tooltip calls.
    Tooltip* CreateTooltip(Window*) override { return nullptr; }
};

// Uses plain TEST because the fixture's platform always has tooltips. The folder and the main
// window that the fixture would supply are therefore set up by hand.
TEST(KeypadWithoutTooltips, WorksWithoutTheControl) {
    NoTooltipPlatform platform;
    testing::TempFolder settings;
    SetSettingsFolderForTesting(settings.Path());
    Window* main = platform.CreateWindow(WindowKind::Main, nullptr, 0, {0, 0, 300, 300}, 0, "");
    {
        // The inner block ends the keypad's life while its platform, parent window and settings
        // folder are all still in place.
        MainKeypad k;
        k.Create(platform, main);
        k.SetKey(0, 55, "7", "seven", 0, nullptr, nullptr);
        // Switch and delay would normally be passed on to the control; here they must stop at the
        // keypad's own fields.
        k.ActivateTooltips(0);
        k.SetTooltipDelay(100);
        EXPECT_EQ(k.TooltipControl(), nullptr);
        EXPECT_EQ(k.Keys()[0].tooltipWindow, nullptr);
        EXPECT_EQ(k.Keys()[0].button->Text(), "7");
        EXPECT_EQ(k.Keys()[0].button->Id(), 55);
    }
    SetSettingsFolderForTesting("");
}

TEST_F(KeypadWindowTest, ButtonsGoneWithTheMainWindowAreNotTouched) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    // Destroying the parent takes its child buttons with it. The keypad must drop its pointers at
    // that moment, or the calls below would use windows that are gone.
    mainWindow->Destroy();
    // The fixture's pointer would otherwise be left pointing at the destroyed window.
    mainWindow = nullptr;
    for (const KeyDef& key : k.Keys()) EXPECT_EQ(key.button, nullptr);
    k.SetKey(0, 55, "7", "seven", 0, nullptr, nullptr);  // stored, nothing shown
    // Would relabel and press through the key's button; with none left, both calls just have to
    // return.
    k.SetShift(1);
    k.Press(0);
    EXPECT_STREQ(k.Keys()[0].label, "7");
}

TEST_F(KeypadWindowTest, DestroyingTheKeypadRemovesItsButtons) {
    {
        // The block ends before the main window does, so the buttons can only disappear through
        // the keypad's destructor.
        FunctionKeypad k;
        k.Create(platform, mainWindow);
        EXPECT_EQ(platform.WindowsOfKind(WindowKind::Button).size(), 24u);
    }
    EXPECT_TRUE(platform.WindowsOfKind(WindowKind::Button).empty());
}

// ------------------------------------------------------------------ the settings record

std::vector<uint8_t> Record(int32_t rows, int32_t columns, int32_t width, int32_t height,
                            int32_t hs, int32_t vs, const LogFont& font, int32_t tips,
                            int32_t delay) {
    // Layout: six 32-bit integers at offsets 0 to 20, the font's 60 bytes at 24 to 83, then the
    // tooltip switch at 84 and the delay at 88, 92 bytes in all. The values are written unchecked,
    // so that tests can build damaged records too.
    std::vector<uint8_t> r(92);
    RecordWriter w(r.data(), r.size());
    w.PutInt32(0, rows);
    w.PutInt32(4, columns);
    w.PutInt32(8, width);
    w.PutInt32(12, height);
    w.PutInt32(16, hs);
    w.PutInt32(20, vs);
    w.PutLogFont(24, font);
    w.PutInt32(84, tips);
    w.PutInt32(88, delay);
    return r;
}

TEST_F(KeypadWindowTest, DefaultRecordsByteForByte) {
    {
        MainKeypad main;
        FunctionKeypad function;
        main.Create(platform, mainWindow);
        function.Create(platform, mainWindow);
        // Saving is explicit; leaving the block would not write the files compared below.
        EXPECT_TRUE(main.SaveRecord());
        EXPECT_TRUE(function.SaveRecord());
    }
    // Starts from zeros, so every byte not set below is expected to be 0, including the font
    // fields between the height and the face name.
    std::vector<uint8_t> mainBytes(92, 0);
    // Six little-endian integers and the font height in two's complement: the low byte 0xED is
    // 237, and 237 - 256 = -19.
    const uint8_t mainHead[] = {4, 0, 0, 0, 5, 0, 0, 0, 40, 0,    0,    0,    30,  0, 0,
                                0, 2, 0, 0, 0, 2, 0, 0, 0,  0xED, 0xFF, 0xFF, 0xFF};  // height -19
    std::memcpy(mainBytes.data(), mainHead, sizeof mainHead);
    // The font starts at offset 24 of the record and its face name at offset 28 of the font. The
    // five letters are copied without a NUL; the zeros already there end the name.
    std::memcpy(mainBytes.data() + 24 + 28, "Arial", 5);
    mainBytes[84] = 1;
    // 0x0258 stored low byte first: 2 * 256 + 88 = 600.
    mainBytes[88] = 0x58;  // 600
    mainBytes[89] = 0x02;
    EXPECT_EQ(StoredRecord("MainKeypad"), mainBytes);

    std::vector<uint8_t> functionBytes(92, 0);
    const uint8_t functionHead[] = {
        4, 0, 0, 0, 6, 0, 0, 0, 33, 0, 0,    0,    23,   0,
        0, 0, 2, 0, 0, 0, 2, 0, 0,  0, 0xF3, 0xFF, 0xFF, 0xFF};  // height -13
    std::memcpy(functionBytes.data(), functionHead, sizeof functionHead);
    std::memcpy(functionBytes.data() + 24 + 28, "Arial Narrow", 12);
    functionBytes[84] = 1;
    functionBytes[88] = 0x58;
    functionBytes[89] = 0x02;
    EXPECT_EQ(StoredRecord("FunctionKeypad"), functionBytes);
}

TEST_F(KeypadWindowTest, StoredRecordIsTakenWholeAndWrittenBackTheSame) {
    const LogFont font = LogFont::Make(-15, 700, "Liberation Sans");
    // Each field differs from the main keypad's default, so one that was not read would show up.
    const std::vector<uint8_t> stored = Record(3, 7, 50, 25, 4, 3, font, 0, 1500);
    StoreRecord("MainKeypad", stored);
    {
        MainKeypad k;
        k.Create(platform, mainWindow);
        EXPECT_EQ(k.Rows(), 3);
        EXPECT_EQ(k.Columns(), 7);
        EXPECT_EQ(k.ButtonWidth(), 50);
        EXPECT_EQ(k.ButtonHeight(), 25);
        EXPECT_EQ(k.HSpacing(), 4);
        EXPECT_EQ(k.VSpacing(), 3);
        EXPECT_EQ(k.Font(), font);
        EXPECT_EQ(k.TooltipsOn(), 0);
        EXPECT_EQ(k.TooltipDelay(), 1500);
        EXPECT_FALSE(Tips(k)->active);
        EXPECT_EQ(Tips(k)->delay, 1500);
        // 3 rows of 7, so one more button than the default grid has.
        EXPECT_EQ(VisibleButtons(k), 21);
        // Key 8 is in column 1 of row 1: 54 across and 28 down, giving {54, 28, 104, 53}. This
        // shows that the stored sizes and spacings already shape the first layout.
        EXPECT_EQ(Button(k, 8)->rect, Expected(0, 0, 50, 25, 4, 3, 7, 8));
        EXPECT_EQ(Button(k, 8)->font, font);
    }
    EXPECT_EQ(StoredRecord("MainKeypad"), stored);
}

TEST_F(KeypadWindowTest, ChangedSettingsSurviveARestart) {
    const LogFont font = LogFont::Make(-11, 400, "DejaVu Sans Mono");
    {
        FunctionKeypad k;
        k.Create(platform, mainWindow);
        k.SetGeometry(6, 3, 30, 20, 1, 5);
        k.SetFont(font);
        k.ActivateTooltips(0);
        k.SetTooltipDelay(900);
        // Needed before the block ends, since a keypad that is merely destroyed loses its changes.
        EXPECT_TRUE(k.SaveRecord());
    }
    // A second object with its own defaults, so the values below can only come from the file.
    FunctionKeypad again;
    again.Create(platform, mainWindow);
    EXPECT_EQ(again.Rows(), 6);
    EXPECT_EQ(again.Columns(), 3);
    EXPECT_EQ(again.ButtonWidth(), 30);
    EXPECT_EQ(again.ButtonHeight(), 20);
    EXPECT_EQ(again.HSpacing(), 1);
    EXPECT_EQ(again.VSpacing(), 5);
    EXPECT_EQ(again.Font(), font);
    EXPECT_EQ(again.TooltipsOn(), 0);
    EXPECT_EQ(again.TooltipDelay(), 900);
}

TEST_F(KeypadWindowTest, KeypadNeverCreatedLeavesTheStoredRecordAlone) {
    const std::vector<uint8_t> stored =
        Record(2, 2, 10, 10, 0, 0, LogFont::Make(-9, 0, "Arial"), 1, 10);
    StoreRecord("MainKeypad", stored);
    {
        MainKeypad k;
        // Reports success without writing. Before Create the keypad holds just its defaults, and
        // saving those would overwrite settings it has not read yet.
        EXPECT_TRUE(k.SaveRecord());
    }
    EXPECT_EQ(StoredRecord("MainKeypad"), stored);
}

// Only the closing save writes the record: a keypad that goes without it leaves the file alone.
TEST_F(KeypadWindowTest, DestructionWritesNothing) {
    const std::vector<uint8_t> stored =
        Record(2, 2, 10, 10, 0, 0, LogFont::Make(-9, 0, "Arial"), 1, 10);
    StoreRecord("MainKeypad", stored);
    {
        MainKeypad k;
        k.Create(platform, mainWindow);
        // Makes the keypad differ from the stored delay of 10, so a write on destruction would
        // change the file.
        k.SetTooltipDelay(900);
    }
    EXPECT_EQ(StoredRecord("MainKeypad"), stored);
}

TEST_F(KeypadWindowTest, RecordOfAnyOtherSizeGivesTheDefaults) {
    // A valid record that differs from the defaults, so using even a part of it would be noticed.
    const std::vector<uint8_t> good =
        Record(2, 2, 10, 10, 0, 0, LogFont::Make(-9, 0, "Arial"), 0, 10);
    // Runs from an empty file to twice the right length, past the near misses 91 and 93.
    for (int size = 0; size <= 184; ++size) {
        if (size == 92) continue;
        SCOPED_TRACE(size);
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        // Longer files begin with the complete valid record, so it is the size alone that must
        // make Create refuse them.
        for (int i = 0; i < size; ++i) bytes[i] = i < 92 ? good[i] : 0xFF;
        StoreRecord("MainKeypad", bytes);
        MainKeypad k;
        k.Create(platform, mainWindow);
        EXPECT_EQ(k.Rows(), 4);
        EXPECT_EQ(k.Columns(), 5);
        EXPECT_EQ(k.ButtonWidth(), 40);
        EXPECT_EQ(k.TooltipsOn(), 1);
        EXPECT_EQ(k.Font().FaceName(), "Arial");
        EXPECT_EQ(k.Font().height, -19);
    }
}

TEST_F(KeypadWindowTest, DamagedFieldsAreBroughtIntoRange) {
    LogFont noNul = LogFont::Make(-12, 0, "");
    // All 32 bytes are filled, leaving no terminator. The loaded name must be 31 long, because its
    // last byte is turned into the NUL.
    std::memset(noNul.faceName, 'A', sizeof noNul.faceName);  // Serialize writes all 32
    // INT_MIN has no positive counterpart in 32 bits, which makes it the hardest height for a
    // range check that works with absolute values. The weight of 5000 is beyond the allowed 1000
    // as well.
    LogFont tall = LogFont::Make(INT_MIN, 5000, "Arial");
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        int32_t rows, columns, width, height, hs, vs, fontHeight, tips, delay;
        size_t faceLength;
    };
    // The height -12 is acceptable and unlike the default -19, which tells a kept height from a
    // replaced one.
    const LogFont arial = LogFont::Make(-12, 0, "Arial");
    // Grid, sizes, spacings and delay go to the nearest bound, whereas an absurd font height goes
    // back to -19. A tooltip switch of -3 counts as on and becomes 1.
    const Case cases[] = {
        {"negative rows", Record(-5, 5, 40, 30, 2, 2, arial, 1, 600), 0, 5, 40, 30, 2, 2, -12, 1,
         600, 5},
        {"huge grid", Record(INT_MAX, INT_MAX, 40, 30, 2, 2, arial, 1, 600), 36, 36, 40, 30, 2, 2,
         -12, 1, 600, 5},
        {"no columns", Record(4, 0, 40, 30, 2, 2, arial, 1, 600), 4, 1, 40, 30, 2, 2, -12, 1, 600,
         5},
        {"negative columns", Record(4, INT_MIN, 40, 30, 2, 2, arial, 1, 600), 4, 1, 40, 30, 2, 2,
         -12, 1, 600, 5},
        {"empty buttons", Record(4, 5, 0, -7, -1, INT_MIN, arial, 1, 600), 4, 5, 1, 1, 0, 0, -12, 1,
         600, 5},
        {"huge buttons", Record(4, 5, INT_MAX, INT_MAX, INT_MAX, INT_MAX, arial, 1, 600), 4, 5,
         KeypadWindow::kMaxButtonSize, KeypadWindow::kMaxButtonSize, KeypadWindow::kMaxSpacing,
         KeypadWindow::kMaxSpacing, -12, 1, 600, 5},
        {"face without NUL", Record(4, 5, 40, 30, 2, 2, noNul, 1, 600), 4, 5, 40, 30, 2, 2, -12, 1,
         600, 31},
        {"absurd font height", Record(4, 5, 40, 30, 2, 2, tall, 1, 600), 4, 5, 40, 30, 2, 2, -19, 1,
         600, 5},
        {"negative delay", Record(4, 5, 40, 30, 2, 2, arial, -3, -600), 4, 5, 40, 30, 2, 2, -12, 1,
         0, 5},
        {"huge delay", Record(4, 5, 40, 30, 2, 2, arial, 0, INT_MAX), 4, 5, 40, 30, 2, 2, -12, 0,
         KeypadWindow::kMaxTooltipDelay, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreRecord("MainKeypad", c.record);
        MainKeypad k;
        k.Create(platform, mainWindow);
        k.ShowMode();
        EXPECT_EQ(k.Rows(), c.rows);
        EXPECT_EQ(k.Columns(), c.columns);
        EXPECT_EQ(k.ButtonWidth(), c.width);
        EXPECT_EQ(k.ButtonHeight(), c.height);
        EXPECT_EQ(k.HSpacing(), c.hs);
        EXPECT_EQ(k.VSpacing(), c.vs);
        EXPECT_EQ(k.Font().height, c.fontHeight);
        // Only the range is checked, as the cases give no exact weight to expect.
        EXPECT_GE(k.Font().weight, 0);
        EXPECT_LE(k.Font().weight, 1000);
        EXPECT_EQ(k.Font().FaceName().size(), c.faceLength);
        EXPECT_EQ(k.TooltipsOn(), c.tips);
        EXPECT_EQ(k.TooltipDelay(), c.delay);
        // The product uses the corrected numbers, at most 36 * 36 = 1296, so it cannot overflow;
        // with 0 rows nothing is shown.
        EXPECT_EQ(VisibleButtons(k), std::min(c.rows * c.columns, 36));
    }
}

TEST_F(KeypadWindowTest, EachKeypadFallsBackToItsOwnDefaultFontHeight) {
    // Both records carry the same bad height, so the two different results below must come from
    // the keypads themselves.
    const LogFont tall = LogFont::Make(INT_MAX, 400, "Arial");
    StoreRecord("MainKeypad", Record(4, 5, 40, 30, 2, 2, tall, 1, 600));
    StoreRecord("FunctionKeypad", Record(4, 6, 33, 23, 2, 2, tall, 1, 600));
    MainKeypad main;
    FunctionKeypad function;
    main.Create(platform, mainWindow);
    function.Create(platform, mainWindow);
    EXPECT_EQ(main.Font().height, -19);
    EXPECT_EQ(function.Font().height, -13);
    // The options page's font goes through the same fallback.
    function.SetFont(tall);
    EXPECT_EQ(function.Font().height, -13);
}

TEST_F(KeypadWindowTest, RandomRecordsNeverHurt) {
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(20240601);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes(92);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        // Rounds take turns between the two names. The other keypad reads what the round before
        // left, except in round 0, when the main keypad has no record yet.
        StoreRecord(round % 2 ? "MainKeypad" : "FunctionKeypad", bytes);
        // Over the rounds the mode runs through 0 to 8 and the base through 2 to 36. As 9 and 35
        // have no common factor, the pairs do not repeat until 315 rounds, more than are run.
        const int32_t mode = round % 9;
        const int32_t base = 2 + round % 35;
        const int32_t precedence = 1;
        MainKeypad main;
        FunctionKeypad function;
        for (KeypadWindow* k :
             {static_cast<KeypadWindow*>(&main), static_cast<KeypadWindow*>(&function)}) {
            k->FollowModes(mode, base, precedence);
            k->Create(platform, mainWindow);
            k->ShowMode();
            // Shift is turned on after ShowMode, so relabelling also runs on whatever grid the
            // random record produced.
            k->SetShift(1);
            EXPECT_GE(k->Rows(), 0);
            EXPECT_LE(k->Rows(), 36);
            EXPECT_GE(k->Columns(), 1);
            EXPECT_LE(k->Columns(), 36);
            EXPECT_GE(k->ButtonWidth(), 1);
            EXPECT_GE(k->ButtonHeight(), 1);
            EXPECT_GE(k->TooltipDelay(), 0);
            EXPECT_LE(std::abs(k->Font().height), LogFont::kMaxAbsHeight);
            // Holds for any 32 random bytes in the name, so reading it as a C string stays inside
            // the array.
            EXPECT_EQ(k->Font().faceName[LogFont::kFaceSize - 1], '\0');
            EXPECT_LE(VisibleButtons(*k), 36);
        }
    }
}

}  // namespace
}  // namespace nbx
