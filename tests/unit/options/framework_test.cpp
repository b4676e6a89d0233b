// DialogBase, PropertyPage, PickFont and CreateOverItem on the headless back-end, without a
// calculator.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "framework/colour_swatch.h"
#include "framework/dialog_base.h"
#include "framework/property_page.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/headless/headless_platform.h"

namespace nbx {
namespace {

// Shared by the dialogs and the property pages below, which refer to its items by number: 10 is
// the edit that gets typed in, filled and read back, 11 the placeholder a control is created over,
// 1 and 2 the OK and Cancel buttons. The ID, 700, has to stay non-zero, because DoModal answers -1
// for a template whose ID is 0.
const DialogTemplate kPlain{700,
                            "Plain",
                            {
                                {ControlKind::Edit, 10, ""},
                                {ControlKind::Placeholder, 11, "", 0, 1, 0, 0, 0, 30, 12},
                                {ControlKind::PushButton, 12, "Font"},
                                {ControlKind::PushButton, 1, "OK", 0, 2, kCsDefault},
                                {ControlKind::PushButton, 2, "Cancel", 0, 2},
                            }};

// A picker that scribbles on the font it was given and then reports Cancel.
class CarelessPicker : public HeadlessPlatform {
public:
    // The base call comes first so that the font dialog is still counted in fontDialogs; its
    // answer is dropped, since this picker reports Cancel whatever happened. The colour may be
    // null, hence the check before writing.
    bool PickFont(Window* owner, LogFont& font, Colour* colour) override {
        HeadlessPlatform::PickFont(owner, font, colour);
        font.height = 99;
        font.SetFaceName("Scribbled");
        if (colour) *colour = 0x123456;
        return false;
    }
};

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {}
    void TearDown() override {}
    // Has to be declared before dialogs: members are constructed in this order, and dialogs is
    // built from a reference to the platform.
    CarelessPicker platform;
    HeadlessDialogPlatform dialogs{platform};
};

// Records which slots ran; OnOK answers what the test sets.
class ProbeDialog : public DialogBase {
public:
    using DialogBase::DialogBase;
    void OnInitDialog() override {
        ++inits;
        hwndAtInit = host();
    }
    // The count goes up before the lookup, so the first click reads index 0. With {4, 4, 3} the
    // third click reads index 2 and answers 3. A test that sets okAnswers needs an entry for each
    // OK it clicks, as the index is not checked; one that leaves it empty gets 1 every time.
    int OnOK() override {
        ++oks;
        return okAnswers.empty() ? 1 : okAnswers[oks - 1];
    }
    void OnCancel() override { ++cancels; }
    // Reads the edit while the window should still be there; the "(no window)" text would show
    // that the host had been let go too early.
    void OnDestroy() override {
        ++destroys;
        destroyText = host() ? host()->ItemText(10) : "(no window)";
    }
    // Logs the ID and then hands over to the base, which must still run for OK and Cancel to work.
    // The notification is not kept, so two different ones from the same control appear as the same
    // number twice.
    bool OnCommand(int id, int notification) override {
        commands.push_back(id);
        return DialogBase::OnCommand(id, notification);
    }
    std::vector<int> okAnswers;
    std::vector<int> commands;
    int inits = 0, oks = 0, cancels = 0, destroys = 0;
    DialogHost* hwndAtInit = nullptr;
    std::string destroyText;
};

TEST_F(FrameworkTest, OkAnsweringFourKeepsTheDialogOpenAnyOtherAnswerEndsIt) {
    struct Case {
        std::vector<int> answers;
        int clicks;
        int result;
    };
    // Zero is here to show that it ends the dialog like any other answer and comes back as the
    // result. In the last case two fours hold the dialog open and the 3 closes it.
    const Case cases[] = {
        {{1}, 1, 1},
        {{7}, 1, 7},
        {{0}, 1, 0},
        {{4, 4, 3}, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        ProbeDialog dialog(&kPlain, nullptr);
        dialog.okAnswers = c.answers;
        // The script only runs inside DoModal below, so capturing the loop's locals by reference
        // is fine.
        dialogs.dialogScripts.push_back([&](HeadlessDialog& d) {
            for (int i = 0; i < c.clicks; ++i) {
                EXPECT_FALSE(d.ended) << "closed before click " << i;
                d.Click(1);
            }
        });
        EXPECT_EQ(dialog.DoModal(dialogs), c.result);
        EXPECT_EQ(dialog.oks, c.clicks);
        EXPECT_EQ(dialog.cancels, 0);
        EXPECT_EQ(dialog.inits, 1);
        EXPECT_EQ(dialog.destroys, 1);
        EXPECT_EQ(dialog.host(), nullptr);
    }
}

TEST_F(FrameworkTest, EscapeCloseBoxAndCancelCallOnCancelAndEndWithTwo) {
    const std::vector<std::function<void(HeadlessDialog&)>> users{
        [](HeadlessDialog& d) { d.Close(); },   // Escape, the close box, Alt+F4
        [](HeadlessDialog& d) { d.Click(2); },  // the Cancel button
        [](HeadlessDialog&) {},                 // unscripted: closed as with Escape
    };
    for (size_t i = 0; i < users.size(); ++i) {
        SCOPED_TRACE(i);
        ProbeDialog dialog(&kPlain, nullptr);
        dialogs.dialogScripts.push_back(users[i]);
        EXPECT_EQ(dialog.DoModal(dialogs), 2);
        EXPECT_EQ(dialog.cancels, 1);
        EXPECT_EQ(dialog.oks, 0);
    }
}

TEST_F(FrameworkTest, DialogSeesItsWindowFromInitUntilDestroyAndIgnoresInputAfterItEnded) {
    ProbeDialog dialog(&kPlain, nullptr);
    dialogs.dialogScripts.push_back([&](HeadlessDialog& d) {
        EXPECT_EQ(dialog.host(), &d);
        d.Type(10, "typed");
        d.Click(1);
        // Were this click let through, oks would be 2 and commands would end in a second 1.
        d.Click(1);  // the dialog is closing: dropped
        d.Close();
    });
    EXPECT_EQ(dialog.DoModal(dialogs), 1);
    EXPECT_NE(dialog.hwndAtInit, nullptr);
    EXPECT_EQ(dialog.oks, 1);
    EXPECT_EQ(dialog.cancels, 0);
    EXPECT_EQ(dialog.destroyText, "typed");
    EXPECT_EQ(dialog.commands, (std::vector<int>{10, 10, 1}));  // change, focus lost, OK
}

TEST_F(FrameworkTest, OkWithAnotherNotificationThanAClickIsNotOk) {
    ProbeDialog dialog(&kPlain, nullptr);
    dialogs.dialogScripts.push_back([&](HeadlessDialog& d) {
        // Goes to the handler directly, because Click would send a click notification. False means
        // the command was not handled; the real click that follows shows that the dialog still
        // reacts to OK.
        EXPECT_FALSE(d.handler.OnCommand(d, 1, kNotifyKillFocus));
        EXPECT_FALSE(d.ended);
        d.Click(1);
    });
    EXPECT_EQ(dialog.DoModal(dialogs), 1);
    EXPECT_EQ(dialog.oks, 1);
}

TEST_F(FrameworkTest, NoTemplateFailsAtOnceWithoutShowingAnything) {
    const DialogTemplate zero{0, "Zero", {}};
    ProbeDialog none(nullptr, nullptr);
    ProbeDialog zeroId(&zero, nullptr);
    EXPECT_EQ(none.DoModal(dialogs), -1);
    EXPECT_EQ(zeroId.DoModal(dialogs), -1);
    EXPECT_EQ(none.inits + zeroId.inits, 0);
    EXPECT_TRUE(dialogs.opened.empty());
}

// ---------------------------------------------------------------- property pages

class ProbePage : public PropertyPage {
public:
    ProbePage(const char* title, int answer) : PropertyPage(&kPlain, title), applyAnswer(answer) {}
    void Attach(DialogHost& page) override {
        PropertyPage::Attach(page);
        ++attaches;
        page.SetItemText(10, "filled");
    }
    // An answer of 4 refuses and keeps the sheet open; 1 accepts.
    int OnApply() override {
        ++applies;
        return applyAnswer;
    }
    void OnDestroy() override { ++destroys; }
    int applyAnswer;
    int attaches = 0, applies = 0, destroys = 0;
};

TEST_F(FrameworkTest, SheetOpensOnTheLastShownPageAndApplyIsEnabledOnceAPageShows) {
    ProbePage first("First", 1), second("Second", 1), third("Third", 1);
    std::string startPageTitle = "Mode";
    // The pages share one string through this pointer, and each writes its title there when shown,
    // so the string has to outlive the sheet.
    for (ProbePage* page : {&first, &second, &third}) page->startPage = &startPageTitle;
    std::vector<SheetPage> pages{first.Descriptor(platform), second.Descriptor(platform),
                                 third.Descriptor(platform)};
    dialogs.sheetScripts.push_back([&](HeadlessSheet& s) {
        EXPECT_TRUE(s.applyEnabled);
        EXPECT_EQ(startPageTitle, "First");
        s.ShowPage(2);
        EXPECT_EQ(startPageTitle, "Third");
        EXPECT_EQ(third.host(), s.Page(2));
        s.Cancel();
    });
    startPageTitle = "";
    dialogs.RunPropertySheet(nullptr, "Sheet", 2, pages, 0);
    EXPECT_EQ(startPageTitle, "Third");
    EXPECT_EQ(first.applies + second.applies + third.applies, 0);  // Cancel applies nothing
    EXPECT_EQ(second.attaches, 0);                                 // never shown: never created
    EXPECT_EQ(first.destroys, 1);
    EXPECT_EQ(third.destroys, 1);
    EXPECT_EQ(first.host(), nullptr);
    EXPECT_EQ(third.host(), nullptr);
}

// Pages are asked in order and the first refusal stops the round. The first Ok reaches first and
// refusing but not third; the second asks all of them again, which gives 2, 2 and 1 applies.
TEST_F(FrameworkTest, APageRefusingToApplyKeepsTheSheetOpenOnIt) {
    ProbePage first("First", 1), refusing("Refusing", 4), third("Third", 1);
    std::vector<SheetPage> pages{first.Descriptor(platform), refusing.Descriptor(platform),
                                 third.Descriptor(platform)};
    dialogs.sheetScripts.push_back([&](HeadlessSheet& s) {
        s.ShowPage(1);
        // Leaves the refusing page, so that current being 1 after Ok proves the sheet went back to
        // it.
        s.ShowPage(2);
        s.Ok();
        EXPECT_FALSE(s.closed);
        EXPECT_EQ(s.current, 1);
        EXPECT_EQ(refusing.messageResult, kPsnRetInvalidNoChangePage);
        EXPECT_EQ(third.applies, 0);
        refusing.applyAnswer = 1;
        s.Ok();
        EXPECT_TRUE(s.closed);
        EXPECT_EQ(refusing.messageResult, kPsnRetNoError);
    });
    EXPECT_EQ(dialogs.RunPropertySheet(nullptr, "Sheet", 2, pages, 0), 1);
    EXPECT_EQ(first.applies, 2);
    EXPECT_EQ(refusing.applies, 2);
    EXPECT_EQ(third.applies, 1);
}

TEST_F(FrameworkTest, PickFontStoresTheChoiceOnOkAndTheColourOnlyWhenOffered) {
    ProbePage page("Fonts", 1);
    // The page's pickers are those of the window system it is put in the sheet with.
    HeadlessPlatform plain;
    // Answers OK, unlike the fixture's platform, whose picker always cancels: a page using the
    // wrong platform would return 0 here.
    plain.fontAnswer = [](LogFont& f, Colour* c) {
        f = LogFont::Make(-30, 700, "Chosen");
        if (c) *c = 0x00FF00;
        return true;
    };
    std::vector<SheetPage> pages{page.Descriptor(plain)};
    dialogs.sheetScripts.push_back([&](HeadlessSheet&) {
        LogFont font = LogFont::Make(-12, 400, "Start");
        Colour colour = 0x0000FF;
        EXPECT_EQ(page.PickFont(font, colour, kCfScreenFonts | kCfEffects), 1);
        EXPECT_EQ(font, LogFont::Make(-30, 700, "Chosen"));
        EXPECT_EQ(colour, 0x00FF00u);
        // Put back to the start value, so that a colour stored without kCfEffects would show.
        colour = 0x0000FF;
        EXPECT_EQ(page.PickFont(font, colour, kCfScreenFonts), 1);
        EXPECT_EQ(colour, 0x0000FFu);
        EXPECT_EQ(plain.fontDialogs, 2);
    });
    dialogs.RunPropertySheet(nullptr, "Sheet", 2, pages, 0);
}

TEST_F(FrameworkTest, CancellingTheFontPickerRestoresTheFontExactly) {
    ProbePage page("Fonts", 1);
    std::vector<SheetPage> pages{page.Descriptor(platform)};
    dialogs.sheetScripts.push_back([&](HeadlessSheet&) {
        LogFont font = LogFont::Make(-17, 400, "Arial");
        // Fields the picker leaves alone, set so that the comparison covers more than the height
        // and face name it overwrites.
        font.italic = 1;
        font.charSet = 3;
        const LogFont before = font;
        Colour colour = 0xABCDEF;
        EXPECT_EQ(page.PickFont(font, colour, kCfScreenFonts | kCfEffects), 0);
        EXPECT_EQ(font, before);
        EXPECT_EQ(font.FaceName(), "Arial");
        EXPECT_EQ(colour, 0xABCDEFu);
    });
    dialogs.RunPropertySheet(nullptr, "Sheet", 2, pages, 0);
    // Proves that the picker did run, and the font is not unchanged merely because nothing was
    // called.
    EXPECT_EQ(platform.fontDialogs, 1);
}

TEST_F(FrameworkTest, CreateOverItemCoversThePlaceholderOrCreatesNothing) {
    ColourSwatch swatch, missing;
    dialogs.dialogScripts.push_back([&](HeadlessDialog& d) {
        Window* w = swatch.CreateOverItem(platform, 11, d);
        // On failure this leaves only the script, not the test; DoModal then carries on and closes
        // the dialog.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(swatch.window(), w);
        EXPECT_EQ(w->Parent(), d.AsWindow());
        EXPECT_EQ(w->Id(), 11);
        EXPECT_TRUE(w->IsVisible());
        EXPECT_EQ(w->WindowRect(), d.ItemRect(11));
        EXPECT_EQ(w->Text(), "");
        // A control of its own that stands for the placeholder.
        EXPECT_NE(static_cast<HeadlessWindow*>(w)->style & kStyleInput, 0u);
        EXPECT_EQ(d.standIns, (std::map<int, Window*>{{11, w}}));
        EXPECT_EQ(missing.CreateOverItem(platform, 999, d), nullptr);
        EXPECT_EQ(d.standIns.size(), 1u);
        EXPECT_EQ(missing.window(), nullptr);
        swatch.Destroy();
        EXPECT_EQ(swatch.window(), nullptr);
    });
    ProbeDialog dialog(&kPlain, nullptr);
    dialog.DoModal(dialogs);
}

}  // namespace
}  // namespace nbx
