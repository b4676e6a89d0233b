// The options sheet on a whole headless calculator: which pages it shows and where it opens,
// what each page stores on Apply or OK and what it leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "display/display_page.h"
#include "display/status_line.h"
#include "engine/commands.h"
#include "engine/value_stack.h"
#include "keypad/keypad_window.h"
#include "numtext/number_format.h"
#include "options/option_pages.h"
#include "properties/property_database.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

// These are positions in the sheet, used both to index s.Page() and to compare with s.current, so
// they must keep the order in which the sheet adds its pages. Main Keys and Function Keys share
// dialog id 151, which leaves position and title to tell them apart.
enum Page { kModePage, kDisplayPage, kLayoutPage, kMainKeysPage, kFunctionKeysPage, kDataPage };

// Tests here follow one pattern: set a starting state, pass Options a script that works the
// controls and ends with Ok or Cancel, then read the calculator once the sheet is gone. A check
// inside the script sees the sheet still open; one after Options sees what was stored.
class OptionsSheetTest : public testing::CalculatorFixture {
protected:
    // Opens the sheet as command 116 does, with script playing the user.
    void Options(SheetScript script) {
        // The script is queued before the key because the sheet runs it while Key(116) is still
        // executing. That is also why scripts may capture a test's locals by reference.
        dialogs.sheetScripts.push_back(std::move(script));
        Key(116);
        // A script left in the queue never ran, so its expectations were never checked. Without
        // this line such a test could pass while proving nothing.
        EXPECT_TRUE(dialogs.sheetScripts.empty()) << "the sheet did not open";
    }
    // The records that the display and the keypads write, to compare before and after.
    std::vector<uint8_t> DisplayRecord() const {
        // WriteRecord receives a bare pointer and no length, so the buffer must already have the
        // full record size when the call is made.
        std::vector<uint8_t> r(kDisplayRecordSize);
        calc->Display().WriteRecord(r.data());
        return r;
    }
    std::vector<uint8_t> KeypadRecord(const KeypadWindow& k) const {
        std::vector<uint8_t> r(kKeypadRecordSize);
        k.WriteRecord(r.data());
        return r;
    }
    std::vector<uint8_t> ModeRecord() const {
        std::vector<uint8_t> r(kModeRecordSize);
        calc->WriteModeRecord(r.data());
        return r;
    }
    // Reads the unit in force from the property database, not from the page's buttons, and gives
    // null if there is no "angle" property. Tests compare the result with AngleUnitNamed by
    // pointer, so both must look in the same database.
    Unit* AngleUnit() const {
        Property* angle = Database().FindProperty("angle", true);
        return angle ? angle->CurrentUnit() : nullptr;
    }
    Unit* AngleUnitNamed(const char* name) const {
        return Database().FindProperty("angle", true)->FindUnit(name, true);
    }
    // Sets the dimensions through the Mode page and OK.
    void SetDimensions(const std::string& columns, const std::string& rows) {
        // The dimensions are typed as text, so a test can also enter "0" or an empty field.
        // Control 211 takes the columns and 210 the rows.
        Options([&](HeadlessSheet& s) {
            s.Page(kModePage)->Type(211, columns);
            s.Page(kModePage)->Type(210, rows);
            s.Ok();
        });
    }
    int VisibleButtonsOf(const KeypadWindow& k) const {
        int n = 0;
        // A key may have no button at all, so the pointer is tested before its visibility is asked
        // for.
        for (const KeyDef& key : k.Keys())
            if (key.button && key.button->IsVisible()) ++n;
        return n;
    }
};

TEST_F(OptionsSheetTest, ShowsTheSixPagesInOrderOnTheMainWindow) {
    bool ran = false;
    Options([&](HeadlessSheet& s) {
        ran = true;
        EXPECT_EQ(s.caption, "Options");
        EXPECT_EQ(s.owner, mainWindow);
        const std::vector<std::pair<std::string, int>> expected{
            {"Mode", 108},      {"Display", 149},       {"Layout", 150},
            {"Main Keys", 151}, {"Function Keys", 151}, {"Data", 222},
        };
        // A failed ASSERT returns from the script only, not from the test. It has to come before
        // the loop, which indexes s.pages by the length of the expected list.
        ASSERT_EQ(s.pages.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(s.pages[i].title, expected[i].first);
            ASSERT_NE(s.pages[i].dialog, nullptr);
            EXPECT_EQ(s.pages[i].dialog->id, expected[i].second);
        }
        EXPECT_EQ(s.current, kModePage);
        // The open flag must be up while the script runs and down once Options returns, when the
        // idle timer must also have an id again.
        EXPECT_TRUE(calc->DialogOpen());
        s.Cancel();
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(calc->DialogOpen());
    EXPECT_NE(calc->IdleTimerId(), 0u);
}

TEST_F(OptionsSheetTest, ARightClickInTheMainWindowOpensTheSheetToo) {
    bool ran = false;
    // This queues the script itself instead of calling Options, because Options would open the
    // sheet with key 116 and the right click would go untested.
    dialogs.sheetScripts.push_back([&](HeadlessSheet& s) {
        ran = s.caption == "Options";
        s.Cancel();
    });
    calc->OnMouseButton(MouseButton::Right, true, kMkRight, 20, 20);
    EXPECT_TRUE(ran);
}

TEST_F(OptionsSheetTest, ReopensOnThePageShownLastAndOnModeAfterARestart) {
    // Two pages are shown so that the last one visited can be told from the first, and the sheet
    // is cancelled to show that the page is remembered without OK.
    Options([](HeadlessSheet& s) {
        s.ShowPage(kLayoutPage);
        s.ShowPage(kDisplayPage);
        s.Cancel();
    });
    // No page has index -1, so a script that failed to run cannot look like a reopened page. For
    // the second check the variable still holds kDisplayPage, which differs from the expected
    // kModePage.
    int opened = -1;
    Options([&](HeadlessSheet& s) {
        opened = s.current;
        s.Ok();
    });
    EXPECT_EQ(opened, kDisplayPage);
    Restart();
    Options([&](HeadlessSheet& s) {
        opened = s.current;
        s.Cancel();
    });
    EXPECT_EQ(opened, kModePage);
}

TEST_F(OptionsSheetTest, ApplyRepaintsWithTheNewDigitsAndCancelAfterwardsKeepsThem) {
    Keys("2/3=");
    char expected[kNumberTextSize];
    // The expected text comes from the formatter itself, given the Fixed format and 3 digits that
    // the script is about to choose. The test therefore checks that the settings reach the
    // display, not how 2/3 is written out.
    FormatNumber(expected, 2.0 / 3.0, kDecimal, 3, 0, kFixed, 10, 0);
    const std::string before = Shown();
    // If the starting format already gave this text, the later comparisons would hold without any
    // change having been applied.
    ASSERT_NE(before, expected);
    Options([&](HeadlessSheet& s) {
        s.ShowPage(kDisplayPage);
        HeadlessDialog& page = *s.Page(kDisplayPage);
        // The list runs from 0 to 16, which makes 17 entries, and an entry's index equals its
        // digit count. Choosing index 3 below therefore means 3 digits.
        EXPECT_EQ(page.ItemCount(1029), 17);
        EXPECT_EQ(page.ItemString(1029, 16), "16");
        EXPECT_EQ(page.CurrentIndex(1029), 10);
        EXPECT_TRUE(page.IsChecked(126));
        page.Click(127);  // Fixed
        page.Choose(1029, 3);
        EXPECT_EQ(Shown(), before);  // nothing before Apply
        ASSERT_TRUE(s.Apply());
        EXPECT_EQ(Shown(), expected);
        // Shown() could give the new text without anything having been drawn, so the painted
        // strings are searched as well.
        const auto texts = PaintedTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end());
        s.Cancel();
    });
    EXPECT_EQ(calc->Display().Format().digits, 3);
    EXPECT_EQ(calc->Display().Format().decimalFormat, kFixed);
    EXPECT_EQ(Shown(), expected);
}

TEST_F(OptionsSheetTest, DisplayPageFillsItsControlsAndStoresThemOnOk) {
    DisplayWindow& d = calc->Display();
    d.SetJustify(2);
    // SetNumberFormat takes the whole format at once. The other three values are passed back as
    // they are so that only the commas change, from whatever they were to 1.
    d.SetNumberFormat({d.Format().decimalFormat, d.Format().digits, 1, d.Format().signedBase});
    Options([&](HeadlessSheet& s) {
        s.ShowPage(kDisplayPage);
        HeadlessDialog& page = *s.Page(kDisplayPage);
        EXPECT_TRUE(page.IsChecked(162));  // Right
        EXPECT_TRUE(page.IsChecked(132));
        EXPECT_FALSE(page.IsChecked(133));
        EXPECT_EQ(page.ItemText(1194), std::to_string(d.CellWidth()));
        EXPECT_EQ(page.ItemText(1195), std::to_string(d.CellHeight()));
        EXPECT_EQ(page.Find(1034)->rangeMin, 5);
        EXPECT_EQ(page.Find(1035)->rangeMax, 500);
        // The three swatches sit over their placeholders with the display's colours.
        const std::pair<int, Colour> swatches[] = {
            {1203, d.CellColour()}, {1204, d.BackgroundColour()}, {1205, d.GridColour()}};
        for (const auto& [id, colour] : swatches) {
            HeadlessWindow* w = platform.FindChild(page.AsWindow(), id);
            ASSERT_NE(w, nullptr) << id;
            EXPECT_EQ(w->rect, page.ItemRect(id));
            // Each a control of its own, standing for its placeholder.
            EXPECT_NE(w->style & kStyleInput, 0u) << id;
            EXPECT_EQ(page.standIns[id], w) << id;
        }
        EXPECT_EQ(DisplayPageOf(d).cellSwatch.GetColour(), d.CellColour());
        // The colour is set on the page's swatch object directly, with no colour picker involved.
        // It stands for the user's choice and reaches the display only through OK.
        DisplayPageOf(d).gridSwatch.SetColour(0x010203);
        page.Click(163);  // Centre
        page.Click(133);  // Signed
        page.Click(132);  // Commas off
        page.Type(1194, "80");
        page.Type(1195, "0");  // below what the display can use
        s.Ok();
    });
    EXPECT_EQ(d.Justify(), 1);
    EXPECT_EQ(d.Format().signedBase, 1);
    EXPECT_EQ(d.Format().commas, 0);
    EXPECT_EQ(d.CellWidth(), 80);
    // The typed 0 is raised to 1 when it is stored, while the 80 typed for the width goes through
    // unchanged.
    EXPECT_EQ(d.CellHeight(), 1);
    EXPECT_EQ(d.GridColour(), 0x010203u);
    // The swatches went with the page window.
    EXPECT_EQ(DisplayPageOf(d).cellSwatch.window(), nullptr);
}

TEST_F(OptionsSheetTest, FontButtonsChangeOnlyThePagesCopyUntilApply) {
    DisplayWindow& d = calc->Display();
    const LogFont displayFont = d.DisplayLogFont();
    const LogFont axisFont = d.AxisLogFont();
    const Colour textColour = d.CellTextColour();

    // Cancelled picker: the page's copy and the display stay as they were.
    Options([&](HeadlessSheet& s) {
        s.ShowPage(kDisplayPage);
        s.Page(kDisplayPage)->Click(1032);
        s.Page(kDisplayPage)->Click(1206);
        EXPECT_EQ(DisplayPageOf(d).displayLogFont, displayFont);
        EXPECT_EQ(DisplayPageOf(d).axisLogFont, axisFont);
        s.Ok();
    });
    // Both pickers must really have opened; otherwise the unchanged fonts could simply come from
    // clicks that did nothing.
    EXPECT_EQ(platform.fontDialogs, 2);
    EXPECT_EQ(d.DisplayLogFont(), displayFont);
    EXPECT_EQ(d.AxisLogFont(), axisFont);
    EXPECT_EQ(d.CellTextColour(), textColour);

    // A font chosen, then Cancel on the sheet: nothing reaches the display.
    const LogFont chosen = LogFont::Make(-25, 700, "Chosen Face");
    bool offeredColour = false;
    platform.fontAnswer = [&](LogFont& f, Colour* c) {
        // The picker hands over a null colour pointer when it offers no colour, so the answer may
        // write through it only after the test for null. Whether it was null is what offeredColour
        // records.
        f = chosen;
        offeredColour = c != nullptr;
        if (c) *c = 0x0A0B0C;
        return true;
    };
    Options([&](HeadlessSheet& s) {
        s.ShowPage(kDisplayPage);
        s.Page(kDisplayPage)->Click(1032);
        // With the sheet still open the page's copy already holds the chosen font. Cancel must
        // then leave the display with the old one.
        EXPECT_EQ(DisplayPageOf(d).displayLogFont, chosen);
        s.Cancel();
    });
    EXPECT_TRUE(offeredColour);
    EXPECT_EQ(d.DisplayLogFont(), displayFont);
    EXPECT_EQ(d.CellTextColour(), textColour);

    // And with OK it does.
    Options([&](HeadlessSheet& s) {
        // The fontAnswer from the previous step is still installed, so this click picks the same
        // font and colour again; the sheet's OK is what differs.
        s.ShowPage(kDisplayPage);
        s.Page(kDisplayPage)->Click(1032);
        s.Ok();
    });
    EXPECT_EQ(d.DisplayLogFont().FaceName(), "Chosen Face");
    EXPECT_EQ(d.CellTextColour(), 0x0A0B0Cu);
    // Button 1032 changes the display font alone. The axis font has its own button, 1206, and its
    // own copy on the page, so it must not move.
    EXPECT_EQ(d.AxisLogFont(), axisFont);
}

TEST_F(OptionsSheetTest, KeypadPagesEditTheirOwnKeypad) {
    KeypadWindow& main = calc->MainKeys();
    KeypadWindow& function = calc->FunctionKeys();
    // Both keypad pages use the same control ids, so a page tied to the wrong keypad would still
    // look right. Comparing the other keypad's whole record before and after exposes that.
    const auto functionBefore = KeypadRecord(function);
    // The test ends by expecting no visible buttons, which says something only if there were some
    // to begin with.
    ASSERT_GT(VisibleButtonsOf(main), 0);
    Options([&](HeadlessSheet& s) {
        s.ShowPage(kMainKeysPage);
        HeadlessDialog& page = *s.Page(kMainKeysPage);
        EXPECT_EQ(page.title, "Main Keys");
        EXPECT_EQ(page.ItemText(1031), std::to_string(main.Rows()));
        EXPECT_EQ(page.ItemText(1033), std::to_string(main.Columns()));
        EXPECT_EQ(page.ItemText(1210), "600");
        EXPECT_TRUE(page.IsChecked(1039));
        const std::pair<int, std::pair<int, int>> ranges[] = {
            {1184, {0, 100}}, {1185, {1, 100}}, {1034, {1, 200}},  {1035, {1, 200}},
            {1188, {1, 200}}, {1189, {1, 200}}, {1190, {1, 10000}}};
        for (const auto& [id, range] : ranges) {
            EXPECT_EQ(page.Find(id)->rangeMin, range.first) << id;
            EXPECT_EQ(page.Find(id)->rangeMax, range.second) << id;
        }
        page.Type(1031, "0");  // no rows: no buttons
        page.Type(1033, "0");  // columns are at least 1
        page.Type(1194, "50");
        page.Type(1210, "1500");
        page.Click(1039);
        s.Ok();
    });
    // Zero is a valid number of rows and is stored as typed, but the 0 typed for columns becomes
    // 1.
    EXPECT_EQ(main.Rows(), 0);
    EXPECT_EQ(main.Columns(), 1);
    EXPECT_EQ(main.ButtonWidth(), 50);
    EXPECT_EQ(main.TooltipDelay(), 1500);
    EXPECT_EQ(main.TooltipsOn(), 0);
    EXPECT_EQ(VisibleButtonsOf(main), 0);
    EXPECT_EQ(KeypadRecord(function), functionBefore);
}

TEST_F(OptionsSheetTest, KeypadFontPickerOffersNoColourAndCancelKeepsTheFont) {
    KeypadWindow& function = calc->FunctionKeys();
    const LogFont before = function.Font();
    Options([&](HeadlessSheet& s) {
        s.ShowPage(kFunctionKeysPage);
        s.Page(kFunctionKeysPage)->Click(1032);
        s.Ok();
    });
    EXPECT_EQ(function.Font(), before);
    // It starts as true so that only a picker that ran and passed a null colour pointer can turn
    // it false.
    bool offeredColour = true;
    platform.fontAnswer = [&](LogFont& f, Colour* c) {
        offeredColour = c != nullptr;
        f.SetFaceName("Other");
        return true;
    };
    Options([&](HeadlessSheet& s) {
        s.ShowPage(kFunctionKeysPage);
        s.Page(kFunctionKeysPage)->Click(1032);
        s.Ok();
    });
    EXPECT_FALSE(offeredColour);
    EXPECT_EQ(function.Font().FaceName(), "Other");
}

TEST_F(OptionsSheetTest, WhatThePagesStoreSurvivesARestart) {
    // One answer serves both font pickers in this test. It edits the font it is given in place, so
    // fields it does not name keep their values, and it writes a colour only where one is offered,
    // as the display's picker does.
    platform.fontAnswer = [](LogFont& f, Colour* c) {
        f.SetFaceName("Chosen");
        f.height = -15;
        if (c) *c = 0x0A0B0C;
        return true;
    };
    Options([&](HeadlessSheet& s) {
        s.ShowPage(kDisplayPage);
        HeadlessDialog& display = *s.Page(kDisplayPage);
        display.Click(128);  // Scientific
        display.Choose(1029, 4);
        display.Click(132);  // Commas
        display.Click(162);  // Right
        display.Type(1194, "120");
        display.Type(1195, "25");
        display.Click(1032);  // Font
        DisplayPageOf(calc->Display()).cellSwatch.SetColour(0x112233);
        s.ShowPage(kLayoutPage);
        s.Page(kLayoutPage)->Click(162);   // Horizontal
        s.Page(kLayoutPage)->Click(1031);  // Bevel
        s.ShowPage(kFunctionKeysPage);
        HeadlessDialog& keys = *s.Page(kFunctionKeysPage);
        keys.Type(1031, "5");
        keys.Type(1033, "5");
        keys.Type(1196, "4");
        keys.Type(1210, "900");
        keys.Click(1039);                // tooltips off
        keys.Click(1032);                // Font
        // The Mode page is no longer the one in front, but it was shown when the sheet opened. Its
        // controls can still be worked, and OK stores it together with the other visited pages.
        s.Page(kModePage)->Click(1039);  // Always on top
        s.Page(kModePage)->Type(1033, "120");
        s.Ok();
    });
    Restart();
    // Everything below is read through calc after the restart, so the values must have been saved
    // and loaded again and are not left over in objects from before.
    const DisplayWindow& d = calc->Display();
    EXPECT_EQ(d.Format().decimalFormat, kScientific);
    EXPECT_EQ(d.Format().digits, 4);
    EXPECT_EQ(d.Format().commas, 1);
    EXPECT_EQ(d.Justify(), 2);
    EXPECT_EQ(d.CellWidth(), 120);
    EXPECT_EQ(d.CellHeight(), 25);
    EXPECT_EQ(d.DisplayLogFont().FaceName(), "Chosen");
    EXPECT_EQ(d.CellTextColour(), 0x0A0B0Cu);
    EXPECT_EQ(d.CellColour(), 0x112233u);
    EXPECT_EQ(calc->Settings().keypadOrientation, 1);
    EXPECT_EQ(calc->Settings().bevel, 1);
    const KeypadWindow& k = calc->FunctionKeys();
    EXPECT_EQ(k.Rows(), 5);
    EXPECT_EQ(k.Columns(), 5);
    EXPECT_EQ(k.HSpacing(), 4);
    EXPECT_EQ(k.TooltipDelay(), 900);
    EXPECT_EQ(k.TooltipsOn(), 0);
    EXPECT_EQ(k.Font().FaceName(), "Chosen");
    EXPECT_EQ(k.Font().height, -15);
    // The font chosen on the Function Keys page must not spread to the main keypad.
    EXPECT_EQ(calc->MainKeys().Font().FaceName(), "Arial");
    EXPECT_EQ(calc->Settings().alwaysOnTop, 1);
    EXPECT_TRUE(mainWindow->topmost);
    EXPECT_EQ(calc->Settings().powerOffSeconds, 120);
    // Only the page shown last is remembered, and only while the program runs.
    EXPECT_EQ(calc->StartPage(), "Mode");
}

TEST_F(OptionsSheetTest, VisitingOnlyLayoutLeavesEverythingElseAlone) {
    Keys("12+3");
    calc->GetEngine().CommitEntry();  // opening the sheet commits it anyway
    // Whole records are compared so that a change to any field they hold is noticed, including
    // fields that no test names.
    const auto display = DisplayRecord();
    const auto main = KeypadRecord(calc->MainKeys());
    const auto function = KeypadRecord(calc->FunctionKeys());
    const auto mode = ModeRecord();
    // The sheet opens on Mode before the script moves to Layout, so OK stores the Mode page too.
    // That page must write back exactly what it read, which the mode record checks.
    Options([&](HeadlessSheet& s) {
        s.ShowPage(kLayoutPage);
        s.Ok();
    });
    EXPECT_EQ(DisplayRecord(), display);
    EXPECT_EQ(KeypadRecord(calc->MainKeys()), main);
    EXPECT_EQ(KeypadRecord(calc->FunctionKeys()), function);
    EXPECT_EQ(ModeRecord(), mode);
    // The 12 and its pending plus still wait below the 3, so the depth stays 1. A sheet that
    // finished or cleared the calculation would bring it down to 0.
    EXPECT_EQ(calc->GetEngine().Stack().Depth(), 1);
}

TEST_F(OptionsSheetTest, LayoutPageStoresOrientationBevelMenuAndBodyColour) {
    Options([&](HeadlessSheet& s) {
        s.ShowPage(kLayoutPage);
        HeadlessDialog& page = *s.Page(kLayoutPage);
        EXPECT_TRUE(page.IsChecked(161));
        EXPECT_FALSE(page.IsChecked(1031));
        EXPECT_FALSE(page.IsChecked(1032));
        EXPECT_EQ(calc->LayoutOptions().bodySwatch.GetColour(), 0x808040u);
        HeadlessWindow* body = platform.FindChild(page.AsWindow(), 1134);
        ASSERT_NE(body, nullptr);
        EXPECT_NE(body->style & kStyleInput, 0u);
        EXPECT_EQ(page.standIns[1134], body);
        // Control ids are unique only within a page: 162 is Horizontal here, Right on the Display
        // page and Algebraic on the Mode page.
        page.Click(162);
        page.Click(1031);
        page.Click(1032);
        calc->LayoutOptions().bodySwatch.SetColour(0x204060);
        s.Ok();
    });
    EXPECT_EQ(calc->Settings().keypadOrientation, 1);
    EXPECT_EQ(calc->Settings().bevel, 1);
    EXPECT_EQ(calc->Settings().commandBar, 1);
    EXPECT_EQ(calc->Settings().bodyColour, 0x204060u);
    // The window itself must have taken the new colour, not just the stored setting.
    EXPECT_EQ(mainWindow->background, 0x204060u);
    EXPECT_TRUE(mainWindow->menuAttached);  // laid out again
    EXPECT_EQ(calc->LayoutOptions().bodySwatch.window(), nullptr);
}

TEST_F(OptionsSheetTest, ModePageSetsModeAngleAndPrecedence) {
    Options([&](HeadlessSheet& s) {
        HeadlessDialog& page = *s.Page(kModePage);
        EXPECT_TRUE(page.IsChecked(121));   // Decimal
        EXPECT_TRUE(page.IsChecked(162));   // Algebraic
        EXPECT_TRUE(page.IsChecked(1169));  // Error Beep
        EXPECT_EQ(page.ItemText(1034), "10");
        EXPECT_EQ(page.ItemText(1033), "300");
        EXPECT_EQ(page.ItemText(211), "1");
        EXPECT_EQ(page.Find(1021)->rangeMax, 10000);
        EXPECT_FALSE(page.IsShown(1001));  // More
        // The number base belongs to BaseN mode, so the mode button and the base field are set
        // together. After OK both the engine and the window title must show base 16.
        page.Click(126);                   // BaseN
        page.Type(1034, "16");
        page.Click(119);  // Rad
        page.Click(163);  // RPN
        page.Click(1169);
        page.Click(122);
        page.Type(1033, "45");
        s.Ok();
    });
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(calc->GetEngine().NumberMode(), kBaseN);
    EXPECT_EQ(calc->GetEngine().Base(), 16);
    EXPECT_EQ(mainWindow->text, "Numbrix [Base 16]");
    EXPECT_EQ(AngleUnit(), AngleUnitNamed("radians"));
    EXPECT_EQ(calc->GetEngine().Precedence(), kRpn);
    EXPECT_EQ(calc->GetEngine().ErrorBeep(), 0);
    EXPECT_EQ(calc->Settings().autoPowerOff, 1);
    EXPECT_EQ(calc->Settings().powerOffSeconds, 45);

    // Opening again shows what was stored.
    Options([&](HeadlessSheet& s) {
        HeadlessDialog& page = *s.Page(kModePage);
        EXPECT_TRUE(page.IsChecked(126));
        EXPECT_TRUE(page.IsChecked(119));
        // Radians were stored by the first round, so Deg must be off as well as Rad on: the three
        // angle buttons stand for a single choice.
        EXPECT_FALSE(page.IsChecked(118));
        EXPECT_TRUE(page.IsChecked(163));
        page.Click(120);  // Grad
        s.Ok();
    });
    EXPECT_EQ(AngleUnit(), AngleUnitNamed("gr"));
}

TEST_F(OptionsSheetTest, TheAngleButtonsChooseTheUnitOfTheTrigonometricKeys) {
    const struct {
        // Each case enters a quarter turn in its own unit: pi/2 for radians, 90 for degrees, 100
        // for grads. The sine is 1 each time only if the unit took effect; 90 read as radians, for
        // example, would give about 0.894.
        int button;
        const char* keys;  // typed before the sine key
    } cases[] = {{119, "\xFA/2="}, {118, "90"}, {120, "100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Options([&](HeadlessSheet& s) {
            s.Page(kModePage)->Click(c.button);
            s.Ok();
        });
        Key(kCmdAllClear);
        for (const char* k = c.keys; *k; ++k) {
            // The byte \xFA is a marker inside the key string for the pi key, which is sent as a
            // command. The other characters go through Keys one at a time.
            if (*k == '\xFA') {
                Key(kCmdPi);
            } else {
                Keys(std::string(1, *k));
            }
        }
        Key(kCmdSine);
        EXPECT_DOUBLE_EQ(Top(), 1.0);
    }
}

TEST_F(OptionsSheetTest, BaseOutsideThreeToThirtySixIsRefusedWhateverTheMode) {
    struct Case {
        int modeButton;
        std::string base;
        bool refused;
    };
    // The pairs 3 and 2, and 36 and 37, sit on either side of the limits. The rows with button 121
    // choose Decimal, where the base plays no part, yet a bad or empty field is refused there too.
    const Case cases[] = {
        {126, "16", false}, {126, "3", false},  {126, "36", false}, {126, "2", true},
        {126, "37", true},  {121, "37", true},  {121, "", true},    {126, "-5", true},
        {126, "abc", true}, {121, "10", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("base '" + c.base + "'");
        // Octal is a mode that no case selects, so finding it afterwards proves that a refused
        // base left the mode alone. The setup is repeated for each case because accepted ones
        // change it.
        calc->GetEngine().SetNumberMode(kOctal, 10);
        platform.boxes.clear();
        platform.boxAnswers = {kIdCancel};
        bool closed = false;
        Options([&](HeadlessSheet& s) {
            s.Page(kModePage)->Click(c.modeButton);
            s.Page(kModePage)->Type(1034, c.base);
            s.Ok();
            closed = s.closed;
        });
        EXPECT_TRUE(closed);  // Cancel on the message applies the rest
        if (c.refused) {
            ASSERT_EQ(platform.boxes.size(), 1u);
            EXPECT_EQ(platform.boxes[0].text, "BaseN number base must be > 2 and <= 36");
            EXPECT_EQ(platform.boxes[0].caption, "Input Error");
            EXPECT_EQ(platform.boxes[0].style, kMbRetryCancel | kMbIconExclamation);
            EXPECT_EQ(calc->GetEngine().NumberMode(), kOctal);
            EXPECT_EQ(calc->GetEngine().Base(), 10);
        } else {
            EXPECT_TRUE(platform.boxes.empty());
            EXPECT_EQ(calc->GetEngine().NumberMode(), c.modeButton == 126 ? kBaseN : kDecimal);
            // Only accepted cases get here. The texts "" and "abc" would make std::stoi throw.
            EXPECT_EQ(calc->GetEngine().Base(), std::stoi(c.base));
        }
    }
}

TEST_F(OptionsSheetTest, RetryKeepsTheSheetOnModeAndCancelThenKeepsAngleAndPrecedence) {
    platform.boxAnswers = {kIdRetry};
    // Starting from degrees makes the later change to radians visible.
    Database().FindProperty("angle", true)->SetCurrentUnit(AngleUnitNamed("deg"));
    Options([&](HeadlessSheet& s) {
        HeadlessDialog& page = *s.Page(kModePage);
        // The sheet is moved off the Mode page first, so that finding Mode current after OK shows
        // that the refusal brought it back.
        s.ShowPage(kDataPage);
        page.Click(119);   // Rad
        page.Click(161);   // As Entered
        page.Click(123);   // Binary
        page.Click(1039);  // Always on top: after the base, so not applied
        // Base 2 is refused, and the page stores its settings in order. Angle and precedence come
        // before the base check and stay changed even after Cancel; the number mode and always on
        // top come after it and keep their old values.
        page.Type(1034, "2");
        s.Ok();
        EXPECT_FALSE(s.closed);
        EXPECT_EQ(s.current, kModePage);
        EXPECT_EQ(page.ItemText(1034), "2");  // the field as typed
        s.Cancel();
    });
    EXPECT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(AngleUnit(), AngleUnitNamed("radians"));
    EXPECT_EQ(calc->GetEngine().Precedence(), kAsEntered);
    EXPECT_EQ(calc->GetEngine().NumberMode(), kDecimal);
    EXPECT_EQ(calc->Settings().alwaysOnTop, 0);
}

// The precedence is taken before the base is checked; when the base is then refused and the
// sheet cancelled, the keypads must still show the faces of the precedence in force.
TEST_F(OptionsSheetTest, AfterARefusedBaseTheKeypadsShowThePrecedenceInForce) {
    // Base 99 is above the limit of 36, so OK stores the precedence, stops at the base and leaves
    // the sheet open because of the Retry answer. The Cancel that follows closes it without the
    // normal end of a successful OK.
    const auto choosePrecedenceWithABadBase = [&](int precedenceButton) {
        platform.boxAnswers = {kIdRetry};
        Options([&](HeadlessSheet& s) {
            HeadlessDialog& page = *s.Page(kModePage);
            page.Click(precedenceButton);
            page.Click(126);  // BaseN
            page.Type(1034, "99");
            s.Ok();
            ASSERT_FALSE(s.closed);
            s.Cancel();
        });
    };
    choosePrecedenceWithABadBase(163);  // RPN
    ASSERT_EQ(calc->GetEngine().Precedence(), kRpn);
    // Calling rfind with position 0 looks for the text at the very start only, so a result of 0
    // means the status line begins with it, whatever follows. DEC is still there because BaseN was
    // refused along with the base.
    EXPECT_EQ(calc->Status().Text().rfind("RAD  RPN  DEC", 0), 0u);
    EXPECT_NE(ButtonWithText("Enter"), nullptr);
    EXPECT_NE(ButtonWithText("CLx"), nullptr);
    EXPECT_NE(ButtonWithText("REG"), nullptr);
    EXPECT_EQ(ButtonWithText("="), nullptr);

    // Going back the other way shows that the faces follow the precedence in both directions, and
    // that the RPN faces disappear again.
    choosePrecedenceWithABadBase(162);  // Algebraic
    ASSERT_EQ(calc->GetEngine().Precedence(), kAlgebraic);
    EXPECT_EQ(calc->Status().Text().rfind("RAD  ALG  DEC", 0), 0u);
    EXPECT_NE(ButtonWithText("="), nullptr);
    EXPECT_NE(ButtonWithText("("), nullptr);
    EXPECT_EQ(ButtonWithText("Enter"), nullptr);
    EXPECT_EQ(ButtonWithText("CLx"), nullptr);
}

TEST_F(OptionsSheetTest, DimensionsChangeShapeKeepingCellsUnlessTheCountChanges) {
    SetDimensions("2", "3");
    ASSERT_EQ(calc->GetEngine().Stack().CellCount(), 6);
    const double cells[6] = {1, 2, 3, 4, 5, 6};
    calc->GetEngine().SetTopCellsForTesting(cells, 6);
    // The cells were written straight into the engine, so the display has to be told to show them.
    calc->GetEngine().ShowTop();

    // Both 2 x 3 and 3 x 2 have 6 cells, so the values keep their storage order and only their
    // places in the grid change.
    SetDimensions("3", "2");
    EXPECT_EQ(calc->GetEngine().Stack().Dimensions()[0], 3);
    EXPECT_EQ(calc->GetEngine().Stack().Dimensions()[1], 2);
    EXPECT_EQ(calc->Display().Columns(), 3);
    EXPECT_EQ(calc->Display().Rows(), 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(calc->GetEngine().Stack().Level(0)[i], i + 1) << i;
    // Cell (i, j) is value j x I + i: in the new shape (0, 1) holds the fourth value.
    const auto shown = [](double v) {
        char text[kNumberTextSize];
        FormatNumber(text, v, kDecimal, 10, 0, kNormal, 10, 0);
        return std::string(text);
    };
    // With 3 columns, cell (0, 1) is value 1 x 3 + 0 = 3, counted from zero, which is the 4; cell
    // (2, 1) is value 1 x 3 + 2 = 5, the 6.
    EXPECT_EQ(calc->Display().CellText(0, 1), shown(4));
    EXPECT_EQ(calc->Display().CellText(2, 1), shown(6));
    // The readout holds a pointer into the stack, so after a change of shape it must point at the
    // cells of the current level.
    EXPECT_EQ(calc->GetEngine().GetReadout().Cells(),
              calc->GetEngine().Stack().Level(calc->GetEngine().Stack().Depth()));

    // Going from 6 cells to 4 changes the count, so the old values are not carried over and the
    // new cells start at zero.
    SetDimensions("2", "2");
    EXPECT_EQ(calc->GetEngine().Stack().CellCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(calc->GetEngine().Stack().Level(0)[i], 0.0) << i;
    EXPECT_EQ(calc->Display().Columns(), 2);
}

// A click on cell (2, 2) of a 2 x 2 array, then a single value: the old one-cell selection
// names a cell the value lacks, so keeping it would make every key act on no cell at all.
TEST_F(OptionsSheetTest, NewDimensionsDropASelectionMadeInTheOldShape) {
    const auto clickSecondCell = [&] {
        DisplayWindow& d = calc->Display();
        d.ComputeLayout();
        // The display shows less than one cell: scrolled so that (2, 2) is at its corner.
        d.LayoutChildren();
        d.OnHScroll(kSbThumbPosition, 10, nullptr);
        d.OnVScroll(kSbThumbPosition, 10, nullptr);
        // These checks confirm that the scrolling moved exactly one cell across and one down. Only
        // then does a click 2 pixels inside the cell area land on the intended cell.
        ASSERT_EQ(d.ScrollX(), d.CellWidth());
        ASSERT_EQ(d.ScrollY(), d.CellHeight());
        const int x = d.CellArea().left + 2;
        const int y = d.CellArea().top + 2;
        d.OnLButtonDown(0, x, y);
        d.OnLButtonUp(0, x, y);
        // Scrolling back to the start must not disturb the selection, which is checked afterwards.
        // Indices count from zero, so cell (2, 2) is 1 and 1.
        d.OnHScroll(kSbThumbPosition, 0, nullptr);
        d.OnVScroll(kSbThumbPosition, 0, nullptr);
        ASSERT_TRUE(d.SelectionValid());
        ASSERT_EQ(d.Selection()[0], 1);
        ASSERT_EQ(d.Selection()[1], 1);
    };
    SetDimensions("2", "2");
    clickSecondCell();
    SetDimensions("1", "1");
    EXPECT_FALSE(calc->Display().SelectionValid());
    Keys("7+2=");
    EXPECT_EQ(Shown(), "9.");
    EXPECT_EQ(Top(), 9.0);

    // A loaded file with another shape does the same.
    SetDimensions("2", "2");
    // This fills the four cells with 5 and saves them. The file is loaded later over a 3 x 2 array
    // with a cell selected, so loading has to change the shape and drop the selection.
    Keys("5=");
    platform.fileAnswers.push_back(WorkPath("square.dat"));
    Key(kCmdSaveData);
    SetDimensions("3", "2");
    clickSecondCell();
    platform.fileAnswers.push_back(WorkPath("square.dat"));
    Key(kCmdLoadData);
    ASSERT_EQ(calc->Display().Columns(), 2);
    EXPECT_FALSE(calc->Display().SelectionValid());
    Keys("+1=");
    // Every cell goes from 5 to 6. A selection left over from the 3 x 2 shape would have kept the
    // key from reaching them all.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(calc->GetEngine().Stack().Level(0)[i], 6.0) << i;

    // The same shape again keeps a selection the user made.
    clickSecondCell();
    SetDimensions("2", "2");
    EXPECT_TRUE(calc->Display().SelectionValid());
}

TEST_F(OptionsSheetTest, DimensionsBelowOneOrEmptyBecomeOne) {
    // Starting from 4 x 5 makes sure that the ones found below result from the "0" and the empty
    // field.
    SetDimensions("4", "5");
    SetDimensions("0", "");
    EXPECT_EQ(calc->GetEngine().Stack().Dimensions()[0], 1);
    EXPECT_EQ(calc->GetEngine().Stack().Dimensions()[1], 1);
    EXPECT_EQ(calc->Display().Columns(), 1);
}

TEST_F(OptionsSheetTest, DimensionsThatCannotBeHeldAreRefusedAndNothingIsLost) {
    // The budget is 64 MB, while 10000 x 10000 doubles of 8 bytes need 800 MB for one level. The 2
    // x 3 array needs only 48 bytes and still fits.
    ValueStack::SetLevelMemoryBudgetForTesting(64u << 20);
    SetDimensions("2", "3");
    const double cells[6] = {0, 10.5, 21, 31.5, 42, 52.5};
    calc->GetEngine().SetTopCellsForTesting(cells, 6);
    calc->GetEngine().ShowTop();
    platform.boxes.clear();
    std::string fieldsAfter;
    Options([&](HeadlessSheet& s) {
        HeadlessDialog& page = *s.Page(kModePage);
        page.Type(211, "10000");
        page.Type(210, "10000");
        // Apply succeeds even though the dimensions are refused: the user gets a message, but the
        // page does not hold the sheet back as it does for a bad base.
        ASSERT_TRUE(s.Apply());
        // The fields are read between Apply and OK, while the page still exists. They must already
        // be back at 2 and 3, or OK would ask for the refused size again.
        fieldsAfter = page.ItemText(211) + "x" + page.ItemText(210);
        s.Ok();
    });
    // The budget is set through a static function and is not tied to this calculator, so it is put
    // back before the checks, where a failed ASSERT would leave the test early.
    ValueStack::SetLevelMemoryBudgetForTesting(0);
    ASSERT_GE(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Sorry");
    EXPECT_NE(platform.boxes[0].text.find("10000 x 10000"), std::string::npos);
    EXPECT_EQ(fieldsAfter, "2x3");  // the page shows what the stack kept
    EXPECT_EQ(calc->GetEngine().Stack().Dimensions()[0], 2);
    EXPECT_EQ(calc->GetEngine().Stack().Dimensions()[1], 3);
    EXPECT_EQ(calc->GetEngine().Stack().CellCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(calc->GetEngine().Stack().Level(0)[i], 10.5 * i) << i;
    EXPECT_EQ(calc->Display().Columns(), 2);
    EXPECT_EQ(calc->Display().Rows(), 3);
    EXPECT_EQ(calc->GetEngine().GetReadout().Cells(),
              calc->GetEngine().Stack().Level(calc->GetEngine().Stack().Depth()));
}

TEST_F(OptionsSheetTest, PagesNeverShownAreLeftUntouchedByOk) {
    // The digits, the rows and the interval are set in code to values of the test's own. A page
    // that stored itself without having been shown would have to reproduce them from controls that
    // were never filled.
    calc->Display().SetDecimalFormat(calc->Display().Format().decimalFormat, 7);
    KeypadWindow& main = calc->MainKeys();
    main.SetGeometry(3, main.Columns(), main.ButtonWidth(), main.ButtonHeight(), main.HSpacing(),
                     main.VSpacing());
    calc->Settings().updateIntervalDays = 9;
    Options([](HeadlessSheet& s) { s.Ok(); });  // only the Mode page was shown
    EXPECT_EQ(calc->Display().Format().digits, 7);
    EXPECT_EQ(calc->MainKeys().Rows(), 3);
    EXPECT_EQ(calc->Settings().updateIntervalDays, 9);
    // A page gets its host when it is first shown, so null here confirms that the Display page was
    // never created and had nothing to store.
    EXPECT_EQ(DisplayPageOf(calc->Display()).host(), nullptr);
}

TEST_F(OptionsSheetTest, DataPageCarriesTheHiddenNetworkSettings) {
    std::strcpy(calc->Settings().updateUrl, "http://example.test/u.prp");
    calc->Settings().updateIntervalDays = 14;
    calc->Settings().autoUpdate = 1;
    Options([&](HeadlessSheet& s) {
        s.ShowPage(kDataPage);
        HeadlessDialog& page = *s.Page(kDataPage);
        for (int id : {345, 344, 75, 74}) EXPECT_TRUE(page.IsShown(id)) << id;
        for (int id : {1007, 1008, 1009, 1010, 1165}) {
            EXPECT_TRUE(page.HasItem(id)) << id;
            EXPECT_FALSE(page.IsShown(id)) << id;
        }
        EXPECT_TRUE(page.IsChecked(1008));
        EXPECT_EQ(page.ItemText(1165), "http://example.test/u.prp");
        EXPECT_EQ(page.ItemText(1010), "14");
        page.Click(1007);  // hidden: cannot be pressed
        // The control is hidden from the user, but its text can still be set from code. The 300
        // characters are longer than the setting can hold, so OK keeps the first 255 and ends the
        // string there.
        page.SetItemText(1165, std::string(300, 'u'));
        s.Ok();
    });
    // Had the click on the hidden button 1007 worked, the choice made by 1008 would have been
    // lost.
    EXPECT_EQ(calc->Settings().autoUpdate, 1);
    EXPECT_EQ(calc->Settings().updateIntervalDays, 14);
    EXPECT_EQ(std::string(calc->Settings().updateUrl), std::string(255, 'u'));
}

TEST_F(OptionsSheetTest, OpeningPutsARunningStopwatchIntoLap) {
    calc->GetEngine().StopwatchStart();
    // The stopwatch must have a running timer first; otherwise the timer id of 0 expected below
    // would prove nothing.
    ASSERT_NE(calc->GetEngine().Stopwatch().timerId, 0u);
    // The sheet is cancelled, so the change to the stopwatch must come from opening it and not
    // from storing a page.
    Options([](HeadlessSheet& s) { s.Cancel(); });
    EXPECT_EQ(calc->GetEngine().Stopwatch().timerId, 0u);
    EXPECT_EQ(calc->GetEngine().Stopwatch().state, 3);
}

TEST_F(OptionsSheetTest, AlwaysOnTopIsAppliedWhenTheSheetCloses) {
    // It starts as true so that only a reading taken inside the script, after Apply, can make it
    // false.
    bool topmostWhileOpen = true;
    Options([&](HeadlessSheet& s) {
        s.Page(kModePage)->Click(1039);
        s.Apply();
        topmostWhileOpen = mainWindow->topmost;
        s.Ok();
    });
    EXPECT_FALSE(topmostWhileOpen);
    EXPECT_EQ(calc->Settings().alwaysOnTop, 1);
    EXPECT_TRUE(mainWindow->topmost);
    // The box now opens checked from the stored setting, so the same click clears it and the
    // window must lose its topmost state.
    Options([&](HeadlessSheet& s) {
        s.Page(kModePage)->Click(1039);
        s.Ok();
    });
    EXPECT_FALSE(mainWindow->topmost);
}

TEST_F(OptionsSheetTest, TheEntryIsCommittedBeforeTheSheetOpens) {
    // No "=" follows, so the 42 is still being typed when the sheet is asked for. Finding it at
    // the top of the stack inside the script shows that it was committed before the pages
    // appeared.
    Keys("42");
    Options([&](HeadlessSheet& s) {
        EXPECT_EQ(Top(), 42.0);
        s.Cancel();
    });
}

}  // namespace
}  // namespace nbx
