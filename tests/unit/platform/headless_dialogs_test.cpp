/*
 * Runs dialogs and property sheets without a window system, with scripts playing the user. A test
 * queues a script, then calls RunDialog or RunPropertySheet, which fills the controls through the
 * handler's OnInit and runs the script. The script's clicks and typing come back to the handler as
 * commands, and the value passed to End becomes the result. The script must be queued before the
 * run, because a dialog without one is closed at once.
 */
#include "platform/headless/headless_dialogs.h"

#include <gtest/gtest.h>

namespace nbx {
namespace {

// The fourth value ties both radio buttons to group box 10, so checking one clears the other. Ids
// 1 and 2 are the buttons whose numbers the handler also uses as results.
const DialogTemplate kSample{
    500,
    "Sample",
    {
        {ControlKind::GroupBox, 10, "Choice"},
        {ControlKind::RadioButton, 11, "&A", 10},
        {ControlKind::RadioButton, 12, "&B", 10},
        {ControlKind::CheckBox, 13, "Check"},
        {ControlKind::ComboList, 14, "", 0, 1, kCsSorted},
        {ControlKind::Edit, 15, "start"},
        {ControlKind::PushButton, 16, "Hidden", 0, 2, kCsHidden},
        {ControlKind::PushButton, 1, "OK", 0, 3, kCsDefault},
        {ControlKind::PushButton, 2, "Cancel", 0, 3},
    }};

// Keeps every command in order of arrival, so a test can check the sequence and not just the final
// state.
struct Recorder : PageHandler {
    std::vector<std::pair<int, int>> commands;
    int inits = 0;
    int applyAnswer = 1;
    int applies = 0;
    // Items are added out of order, each with its own number. Sorted they read Apple 2, banana 3,
    // pear 1, which shows that the number moves with its text.
    void OnInit(DialogHost& host) override {
        ++inits;
        host.AddItem(14, "pear", 1);
        host.AddItem(14, "Apple", 2);
        host.AddItem(14, "banana", 3);
    }
    bool OnCommand(DialogHost& host, int id, int code) override {
        commands.emplace_back(id, code);
        if (id == 1) host.End(1);
        return true;
    }
    // Gives 2, the id of Cancel, when the dialog is closed without a button.
    void OnClose(DialogHost& host) override { host.End(2); }
    // 1 accepts. The sheet test sets 4 to make the page refuse, and changes it back between two
    // attempts.
    int OnApply(DialogHost&) override {
        ++applies;
        return applyAnswer;
    }
};

TEST(HeadlessDialogs, ControlsBehaveAsAUserSeesThem) {
    HeadlessPlatform platform;
    HeadlessDialogPlatform dialogs(platform);
    Recorder handler;
    dialogs.dialogScripts.push_back([](HeadlessDialog& d) {
        EXPECT_EQ(d.ItemString(14, 0), "Apple");  // sorted ignoring case
        EXPECT_EQ(d.ItemString(14, 2), "pear");
        // Matches a prefix ignoring case: BAN finds banana at index 1, whose number is 3.
        EXPECT_EQ(d.SelectString(14, "BAN"), 1);
        EXPECT_EQ(d.ItemData(14, d.CurrentIndex(14)), 3);
        d.Click(11);
        d.Click(12);
        EXPECT_FALSE(d.IsChecked(11));
        EXPECT_TRUE(d.IsChecked(12));
        EXPECT_FALSE(d.IsShown(16));
        d.Click(16);  // hidden buttons cannot be pressed
        d.Type(15, "typed");
        EXPECT_EQ(d.ItemText(15), "typed");
        d.Click(1);
    });
    // The script runs inside this call, so the commands are complete when it returns.
    EXPECT_EQ(dialogs.RunDialog(nullptr, kSample, handler), 1);
    // Neither the hidden button 16 nor the selection made by SelectString appears here. Typing
    // gives a change and then a loss of focus, both before the click on OK.
    const std::vector<std::pair<int, int>> expected{{11, kNotifyClicked}, {12, kNotifyClicked},
                                                    {15, kNotifyChange},  {15, kNotifyKillFocus},
                                                    {1, kNotifyClicked}};
    EXPECT_EQ(handler.commands, expected);
    EXPECT_EQ(platform.modalDepth, 0);
}

TEST(HeadlessDialogs, UnscriptedDialogClosesAsEscape) {
    HeadlessPlatform platform;
    HeadlessDialogPlatform dialogs(platform);
    Recorder handler;
    EXPECT_EQ(dialogs.RunDialog(nullptr, kSample, handler), 2);
    // A template without content is not run and gives -1.
    EXPECT_EQ(dialogs.RunDialog(nullptr, DialogTemplate{}, handler), -1);
}

TEST(HeadlessDialogs, SheetCreatesPagesOnFirstShowAndStaysOnARefusingPage) {
    HeadlessPlatform platform;
    HeadlessDialogPlatform dialogs(platform);
    Recorder first, second, never;
    second.applyAnswer = 4;
    std::vector<SheetPage> pages{{&kSample, "One", &first},
                                 {&kSample, "Two", &second},
                                 {&kSample, "Three", &never}};
    // The sheet opens on index 1 and the script visits index 0, so the third page is never created
    // or asked to apply.
    dialogs.sheetScripts.push_back([&](HeadlessSheet& sheet) {
        EXPECT_EQ(sheet.current, 1);
        EXPECT_TRUE(sheet.applyEnabled);
        sheet.ShowPage(0);
        // The first page accepts and the second refuses, so the sheet stays open and moves from
        // page 0 back to page 1.
        sheet.Ok();
        EXPECT_FALSE(sheet.closed);
        EXPECT_EQ(sheet.current, 1);  // the refusing page is shown again
        second.applyAnswer = 1;
        sheet.Ok();
    });
    EXPECT_EQ(dialogs.RunPropertySheet(nullptr, "Options", 2, pages, 1), 1);
    EXPECT_EQ(first.inits, 1);
    EXPECT_EQ(second.inits, 1);
    EXPECT_EQ(never.inits, 0);
    EXPECT_EQ(never.applies, 0);
    // Each press of OK asks the first page again, even though it had accepted the first time.
    EXPECT_EQ(first.applies, 2);
}

}  // namespace
}  // namespace nbx
