/*
 * Drives the About dialog and the dialogs opened from it without a screen, and checks their texts,
 * fonts, pictures and results. A test first queues one script for each dialog it expects, then
 * opens the first with the About command or DoModal; each dialog that opens takes the next script,
 * which reads its items and clicks its buttons as a user would. Scripts therefore have to be
 * queued in the order in which the dialogs open. The system facts come from a replaceable source,
 * fixed for each test so that the machine running it does not matter. Some tests read only the
 * dialog templates and open nothing.
 */
#include "about/about_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "about/system_info.h"
#include "resources/help_art.h"
#include "resources/system_info_ids.h"
#include "resources/templates.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

constexpr int kAboutCommand = 1;

// A missing control ends only this helper, not the calling test, which goes on with its next id.
// The id is added to each message because callers run this in loops.
void ExpectArial(const HeadlessDialog& d, int id, int height) {
    const HeadlessControl* c = d.Find(id);
    ASSERT_NE(c, nullptr) << id;
    EXPECT_TRUE(c->hasFont) << id;
    EXPECT_EQ(c->font.height, height) << id;
    EXPECT_EQ(c->font.pitchAndFamily, 0x22) << id;
    EXPECT_EQ(c->font.FaceName(), "Arial") << id;
    EXPECT_EQ(c->font.weight, 0) << id;
    EXPECT_EQ(c->font.italic, 0) << id;
    EXPECT_EQ(c->font.charSet, 0) << id;
}

SystemFacts FixedFacts() {
    SystemFacts f;
    f.haveMemory = true;
    // The ull suffix makes the product 64 bits wide: 3 * 1024 * 1024 * 1024 is 3221225472, too
    // large for a 32-bit int.
    f.availableMemoryBytes = 3ull * 1024 * 1024 * 1024;
    f.totalMemoryBytes = 8ull * 1024 * 1024 * 1024;
    f.processor = "Test CPU 9000";
    f.systemName = "Linux";
    f.systemRelease = "6.1.0-test";
    f.distribution = "Debian GNU/Linux 12 (bookworm)";
    f.haveDisk = true;
    f.freeDiskBytes = 6ull * 1024 * 1024 * 1024;
    return f;
}

class AboutDialogTest : public testing::CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        SetSystemFactsSource(FixedFacts);
    }
    void TearDown() override {
        // The source is not a member of the fixture and would outlive the test, so it is reset
        // here. This also removes a source that a test put in place of FixedFacts.
        SetSystemFactsSource({});
        CalculatorFixture::TearDown();
    }
    std::vector<int> OpenedIds() const {
        std::vector<int> ids;
        for (const auto& o : dialogs.opened) ids.push_back(o.templateId);
        return ids;
    }
    // The dialogs opened after start-up (the splash is the first).
    std::vector<int> OpenedSinceStart() const {
        std::vector<int> ids = OpenedIds();
        // Only a leading 105 is dropped: {105, 100, 113} becomes {100, 113}, while a list without
        // the splash stays as it is and a later 105 would still show.
        if (!ids.empty() && ids.front() == 105) ids.erase(ids.begin());
        return ids;
    }
};

TEST_F(AboutDialogTest, ShowsNameVersionPlatformAndNoticesInTheirFonts) {
    // The checks sit inside the script and would pass unnoticed if no dialog opened, so the flag
    // proves that it ran.
    bool ran = false;
    dialogs.dialogScripts.push_back([&](HeadlessDialog& d) {
        ran = true;
        EXPECT_EQ(d.title, "About...");
        EXPECT_EQ(d.ItemText(131), "Numbrix");
        EXPECT_EQ(d.ItemText(157), "Version 4.52");
        EXPECT_EQ(d.ItemText(1001), "for the Linux operating system");
        EXPECT_FALSE(d.ItemText(156).empty());
        EXPECT_FALSE(d.ItemText(1000).empty());
        for (int id : {131, 157, 1001}) ExpectArial(d, id, -12);
        for (int id : {156, 1000}) ExpectArial(d, id, -10);
        // The calculator counts as busy while the dialog is up.
        EXPECT_TRUE(calc->DialogOpen());
        d.Click(kIdOk);
    });
    Key(kAboutCommand);
    EXPECT_TRUE(ran);
    EXPECT_EQ(OpenedSinceStart(), std::vector<int>{100});
    EXPECT_FALSE(calc->DialogOpen());
}

TEST_F(AboutDialogTest, PlatformLineNamesTheRunningSystem) {
    SetSystemFactsSource([] {
        SystemFacts f = FixedFacts();
        f.systemName = "FreeBSD";
        return f;
    });
    dialogs.dialogScripts.push_back(
        [](HeadlessDialog& d) { EXPECT_EQ(d.ItemText(1001), "for the FreeBSD operating system"); });
    Key(kAboutCommand);
}

TEST_F(AboutDialogTest, ButtonsAndCloseBoxEndWithTheirResults) {
    struct Case {
        const char* what;
        std::function<void(HeadlessDialog&)> user;
        int result;
    };
    const Case cases[] = {
        {"OK", [](HeadlessDialog& d) { d.Click(kIdOk); }, 1},
        {"Cancel", [](HeadlessDialog& d) { d.Click(kIdCancel); }, 2},
        {"close box", [](HeadlessDialog& d) { d.Close(); }, 1},
    };
    for (const Case& c : cases) {
        dialogs.dialogScripts.push_back(c.user);
        // Built directly rather than through the command, because only DoModal hands back the
        // result. The close box has to give the same 1 as OK.
        AboutDialog dialog(mainWindow);
        EXPECT_EQ(dialog.DoModal(dialogs), c.result) << c.what;
    }
}

TEST_F(AboutDialogTest, PaintsTheDoubledIconAtTheIconPlace) {
    std::vector<DrawCall> calls;
    dialogs.dialogScripts.push_back([&](HeadlessDialog& d) {
        // The icon is painted while its dialog is still up, and the calls are kept for checking
        // afterwards. If the icon is not found, the assertion leaves only the script; calls then
        // stays empty and fails the test below.
        HeadlessWindow* icon = platform.FindChild(d.AsWindow(), kDoubledIconItem);
        ASSERT_NE(icon, nullptr);
        calls = platform.Paint(icon);
        d.Click(kIdOk);
    });
    Key(kAboutCommand);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().kind, DrawCall::Icon);
    EXPECT_EQ(calls.back().resourceId, kProgramIcon);
    EXPECT_EQ(calls.back().rect, (Rect{1, 1, 65, 65}));
}

TEST_F(AboutDialogTest, SubDialogsOpenOverTheAboutDialog) {
    std::vector<std::string> makerLines, authorLines;
    dialogs.dialogScripts.push_back([](HeadlessDialog& d) {
        // Each click opens a modal dialog and returns only when that has ended, so the next two
        // scripts run inside this one: 124 opens template 113, then 126 opens 112. Cancelling the
        // second must leave the About dialog up for its own OK.
        d.Click(124);
        d.Click(126);
        d.Click(kIdOk);
    });
    dialogs.dialogScripts.push_back([&](HeadlessDialog& d) {
        EXPECT_EQ(d.title, "About Ondrel Ltd...");
        for (int id : {1147, 1164}) {
            ExpectArial(d, id, -12);
            makerLines.push_back(d.ItemText(id));
        }
        d.Click(kIdOk);
    });
    dialogs.dialogScripts.push_back([&](HeadlessDialog& d) {
        EXPECT_EQ(d.title, "About the authors...");
        for (int id : {1148, 1149, 1211}) {
            ExpectArial(d, id, -14);
            authorLines.push_back(d.ItemText(id));
        }
        d.Click(kIdCancel);
    });
    Key(kAboutCommand);
    // The order of the ids ties each button to its dialog. The sizes checked next show that both
    // inner scripts read all their lines.
    EXPECT_EQ(OpenedSinceStart(), (std::vector<int>{100, 113, 112}));
    ASSERT_EQ(makerLines.size(), 2u);
    ASSERT_EQ(authorLines.size(), 3u);
    for (const auto& line : makerLines) EXPECT_FALSE(line.empty());
    for (const auto& line : authorLines) EXPECT_FALSE(line.empty());
}

TEST_F(AboutDialogTest, SubDialogsShowTheirPictures) {
    struct Case {
        int templateId;
        int bitmap;
        int width;
        int height;
    };
    for (const Case& c : {Case{113, kBannerBitmap, 412, 56}, Case{112, kAuthorsBitmap, 148, 113},
                          Case{105, kBannerBitmap, 412, 56}}) {
        const DialogTemplate* t = c.templateId == 113   ? &kTemplate113
                                  : c.templateId == 112 ? &kTemplate112
                                                        : &kTemplate105;
        // Without this flag a template with no picture would pass, as the loop would check
        // nothing. Should a template have several pictures, each must match the case.
        bool found = false;
        for (const ControlTemplate& control : t->controls) {
            if (control.kind != ControlKind::Picture) continue;
            found = true;
            EXPECT_EQ(control.resource, c.bitmap) << c.templateId;
            EXPECT_EQ(control.width, c.width) << c.templateId;
            EXPECT_EQ(control.height, c.height) << c.templateId;
        }
        EXPECT_TRUE(found) << c.templateId;
    }
}

TEST_F(AboutDialogTest, AuthorsCloseBoxEndsWithOne) {
    for (auto user : std::vector<std::function<void(HeadlessDialog&)>>{
             [](HeadlessDialog& d) { d.Close(); }, [](HeadlessDialog& d) { d.Click(kIdOk); }}) {
        dialogs.dialogScripts.push_back(user);
        EXPECT_EQ(AuthorsDialog(mainWindow).DoModal(dialogs), 1);
    }
    dialogs.dialogScripts.push_back([](HeadlessDialog& d) { d.Click(kIdCancel); });
    EXPECT_EQ(AuthorsDialog(mainWindow).DoModal(dialogs), 2);
}

TEST_F(AboutDialogTest, SystemInformationShowsTheFactsAndOpensAnyNumberOfTimes) {
    constexpr int kTimes = 3;
    int shown = 0;
    dialogs.dialogScripts.push_back([](HeadlessDialog& d) {
        // Each click runs one of the scripts queued below, so kTimes must match the number queued
        // there. A dialog that opened only once would leave shown at 1.
        for (int i = 0; i < kTimes; ++i) d.Click(153);
        d.Click(kIdOk);
    });
    for (int i = 0; i < kTimes; ++i) {
        dialogs.dialogScripts.push_back([&](HeadlessDialog& d) {
            ++shown;
            EXPECT_EQ(d.title, "System parameters....");
            EXPECT_EQ(d.ItemText(101), "Test CPU 9000");
            EXPECT_EQ(d.ItemText(108), "Enhanced");
            EXPECT_EQ(d.ItemText(106), "Present");
            // 3 GB is 3221225472 bytes, and divided by 1024 that is 3145728 KB.
            EXPECT_EQ(d.ItemText(102), "3145728 KB Free");
            EXPECT_EQ(d.ItemText(103), "8388608 KB");
            // 6 GB: more than 32 bits can count in bytes.
            EXPECT_EQ(d.ItemText(107), "6291456 KB Free");
            // Joins three facts: the distribution, a comma, then the system name and its release.
            EXPECT_EQ(d.ItemText(109), "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-test");
            for (const HeadlessControl& c : d.controls) {
                if (c.tmpl.kind == ControlKind::Label) ExpectArial(d, c.tmpl.id, -12);
            }
            d.Click(kIdOk);
        });
    }
    Key(kAboutCommand);
    EXPECT_EQ(shown, kTimes);
    EXPECT_EQ(OpenedSinceStart(), (std::vector<int>{100, 132, 132, 132}));
}

TEST_F(AboutDialogTest, SystemInformationKeepsUnavailableForFactsItCannotRead) {
    SetSystemFactsSource([] { return SystemFacts{}; });
    dialogs.dialogScripts.push_back([](HeadlessDialog& d) {
        // With default facts the processor reads "Unknown", while the other items checked show the
        // same "Unavailable" that the template starts with.
        EXPECT_EQ(d.ItemText(101), "Unknown");
        for (int id : {102, 103, 107, 109}) EXPECT_EQ(d.ItemText(id), "Unavailable") << id;
    });
    SystemInfoDialog(mainWindow).DoModal(dialogs);
}

// Every value field starts as "Unavailable" in the template itself.
TEST(AboutTemplatesTest, SystemInformationValuesStartUnavailable) {
    for (int id : {101, 102, 103, 106, 107, 108, 109}) {
        const ControlTemplate* c = kTemplate132.Find(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_STREQ(c->text, "Unavailable") << id;
    }
    EXPECT_STREQ(kTemplate132.title, "System parameters....");
    EXPECT_STREQ(kTemplate100.title, "About...");
}

// Each value sits beside the label that names it, worded as the dialog shows it.
TEST(AboutTemplatesTest, SystemInformationLabelsNameTheirValues) {
    const struct {
        int label;
        int value;
        const char* text;
    } rows[] = {
        {system_info_ids::kLabelCpuType, 101, "CPU type"},
        {system_info_ids::kLabelCpuMode, 108, "CPU mode"},
        {system_info_ids::kLabelCoprocessor, 106, "Arith. Co-processor"},
        {system_info_ids::kLabelAvailableMemory, 102, "Available Memory"},
        {system_info_ids::kLabelTotalMemory, 103, "Total Memory"},
        {system_info_ids::kLabelDiskSpace, 107, "Disk Space"},
        {system_info_ids::kLabelOperatingSystem, 109, "Operating System"},
    };
    for (const auto& r : rows) {
        const ControlTemplate* label = kTemplate132.Find(r.label);
        const ControlTemplate* value = kTemplate132.Find(r.value);
        ASSERT_NE(label, nullptr) << r.text;
        ASSERT_NE(value, nullptr) << r.text;
        EXPECT_EQ(label->kind, ControlKind::Label) << r.text;
        EXPECT_STREQ(label->text, r.text);
        // Group and row must both agree, so a value moved to another line or box fails even if its
        // label's text is still right.
        EXPECT_EQ(label->group, value->group) << r.text;
        EXPECT_EQ(label->row, value->row) << r.text;
    }
}

}  // namespace
}  // namespace nbx
