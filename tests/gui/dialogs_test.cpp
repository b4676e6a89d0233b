// The Qt dialogs against the templates the calculator ships and a few small ones of our own:
// each control can be found by its id with its text, the layout cuts nothing off, and the
// handler hears what the user does. Runs on the offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "dialogs/ascii_dialog.h"
#include "dialogs/financial_rates_dialog.h"
#include "gui/qt_dialogs_fixture.h"
#include "numtext/number_format.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_dialog_platform.h"
#include "platform/qt/qt_dialog_support.h"
#include "resources/templates.h"
#include "unit/support/all_templates.h"

namespace nbx {
namespace {

// Drives real dialogs from inside their own modal loops and checks what the handler, the host and
// the widgets each report. Most tests queue a zero-delay timer first and then start the blocking
// run; the timer fires once that loop is turning, acts as the user, and must see to it that the
// run ends. Templates run directly take a Recorder as their handler, while the calculator's own
// dialog classes start through DoModal and are checked by the fields they hand back. Controls are
// found by object name, which is the decimal form of their template id.
void EnsureApplication() {
    if (QApplication::instance()) return;
    // QApplication keeps a reference to argc and the argv pointer for its whole life, so both are
    // static rather than locals of this call.
    static int argc = 1;
    static char name[] = "test_gui_dialogs";
    static char* argv[] = {name, nullptr};
    // Never deleted: the one application serves every test in the process, and the check above
    // keeps a second one from being made.
    new QApplication(argc, argv);
}

// Plays the user and remembers what the dialog told it.
struct Recorder : PageHandler {
    // Pairs of control id and notification code, in the order they arrived.
    std::vector<std::pair<int, int>> commands;
    int inits = 0, closes = 0, destroys = 0, applies = 0, activations = 0, leaves = 0;
    // What OnApply returns: the sheet test uses 0 for a page that refuses and 1 for one that
    // accepts.
    int applyAnswer = 1;
    bool endOnButtons = true;
    bool endOnClose = true;
    bool letGo = true;
    // Null until OnInit; the user callbacks reach the host through it, and only while the dialog
    // is running.
    DialogHost* host = nullptr;
    std::function<void(DialogHost&)> onInit;

    void OnInit(DialogHost& h) override {
        ++inits;
        host = &h;
        // Runs after host is stored, so the hook may already fill controls or end the dialog.
        if (onInit) onInit(h);
    }
    // Records the notification before ending anything, so the click that closes a dialog is in the
    // list too. The button's id becomes the result of the run.
    bool OnCommand(DialogHost& h, int id, int code) override {
        commands.emplace_back(id, code);
        if (endOnButtons && (id == kIdOk || id == kIdCancel) && code == kNotifyClicked) h.End(id);
        return true;
    }
    // Escape and the close box come here and not through OnCommand, which is how tests tell them
    // from the Cancel button although the result is the same.
    void OnClose(DialogHost& h) override {
        ++closes;
        if (endOnClose) h.End(kIdCancel);
    }
    void OnDestroy(DialogHost&) override { ++destroys; }
    int OnApply(DialogHost&) override {
        ++applies;
        return applyAnswer;
    }
    void OnSetActive(DialogHost&) override { ++activations; }
    // Counts a refused attempt to leave as well as a granted one.
    bool OnKillActive(DialogHost&) override {
        ++leaves;
        return letGo;
    }
};

class QtDialogs : public QtDialogsFixture {
protected:
    void SetUp() override {
        // Comes before the base set-up, because widgets can't be created without an application.
        EnsureApplication();
        QtDialogsFixture::SetUp();
    }

    // Runs the dialog; act plays the user once the modal loop runs.
    int Run(const DialogTemplate& dialog, Recorder& handler,
            const std::function<void(QWidget&)>& act) {
        bool acted = false;
        // Queued before RunDialog because that call blocks; the modal loop then delivers it.
        // Capturing by reference works since this function waits for the run to end.
        QTimer::singleShot(0, [&] {
            acted = true;
            QWidget* w = Shown(QStringLiteral("dialog-%1").arg(dialog.id));
            EXPECT_NE(w, nullptr) << "dialog " << dialog.id << " is not on the screen";
            if (w) act(*w);
        });
        const int result = dialogs_->RunDialog(nullptr, dialog, handler);
        // Without this a dialog that ended before its loop turned would pass with none of act's
        // checks made.
        EXPECT_TRUE(acted);
        return result;
    }

    // Plays the user of the next dialog named name once its modal loop runs.
    void Act(const QString& name, std::function<void(QWidget&)> act) {
        // Captures by value, unlike Run: this function returns before the timer fires, so its
        // parameters are gone by then. The caller starts the dialog itself afterwards.
        QTimer::singleShot(0, [name, act = std::move(act)] {
            QWidget* w = Shown(name);
            EXPECT_NE(w, nullptr) << name.toStdString() << " is not on the screen";
            if (w) act(*w);
        });
    }

    // With NBX_DIALOG_SHOTS set, the dialog as a user sees it goes there as a PNG.
    static void Shoot(QWidget& dialog, int id) {
        const QString shots = qEnvironmentVariable("NBX_DIALOG_SHOTS");
        if (shots.isEmpty()) return;
        // Item views lay their entries out from the event loop.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QDir().mkpath(shots);
        // Template 101, for example, is written as dialog-101.png, and a later shot of the same id
        // replaces it.
        dialog.grab().save(QStringLiteral("%1/dialog-%2.png").arg(shots).arg(id));
    }

    // Hidden windows don't count, so a dialog that was dismissed but not yet deleted is reported
    // as null.
    static QWidget* Shown(const QString& name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) return w;
        return nullptr;
    }

    // Delivers only the press, synchronously and straight to target, whatever widget has the
    // focus.
    static void Key(QWidget& target, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &press);
    }
};

// Searches all descendants, so members of group boxes are found too. The result is null when the
// id is absent or its widget is not a T.
template <typename T = QWidget>
T* Control(QWidget& dialog, int id) {
    return dialog.findChild<T*>(QString::number(id));
}

// What a control shows for its template text: labels without a mnemonic target drop the
// marks; everything else keeps them for Qt to underline.
bool ShowsText(QWidget* w, const QString& text) {
    // One cast covers push buttons, radios and check boxes, since they all derive from
    // QAbstractButton.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text() == text;
    if (auto* l = qobject_cast<QLabel*>(w)) {
        // Plain text is required as well as the right words; otherwise a text such as
        // "<b>R&&D</b>" could be rendered as markup.
        return l->textFormat() == Qt::PlainText &&
               (l->text() == text || l->text() == StripMnemonic(text));
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title() == text;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text() == text;
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        // The widget gives its lines back separated by a bare newline, so the template's carriage
        // returns are dropped before comparing.
        return t->toPlainText() ==
               QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    return true;  // lists, combos, pictures and placeholders show no template text
}

// A null template text counts as an empty one.
bool ShowsText(QWidget* w, const char* text) {
    return ShowsText(w, ToQString(text ? text : ""));
}

TEST_F(QtDialogs, EveryDeclaredTemplateIsCovered) {
    const std::string path = TemplatesHeaderPath();
    ASSERT_TRUE(std::ifstream(path)) << path;
    const std::set<int> declared = DeclaredTemplateIds();
    std::set<int> covered;
    for (const DialogTemplate* t : AllTemplates()) covered.insert(t->id);
    // Two empty sets would compare equal below, so a header in which no ids were found has to fail
    // here.
    EXPECT_FALSE(declared.empty());
    EXPECT_EQ(declared, covered) << "add new templates to AllTemplates()";
}

// Every control of every template is there by its id, shows its text and lies inside the
// dialog without overlapping a neighbour; Escape reaches the handler, which ends the run.
TEST_F(QtDialogs, EveryTemplateBuildsWithEveryControlInside) {
    // Kept so the application-wide font can be put back at the end; otherwise later tests would
    // lay out at double size.
    const QFont standard = QApplication::font();
    QFont large = standard;
    large.setPointSizeF(standard.pointSizeF() * 2);
    // At the desktop's font and at a large one: the layout grows, nothing is cut off.
    for (const QFont& font : {standard, large}) {
        QApplication::setFont(font);
        // Only the standard font is photographed, as both passes would write to the same file
        // names.
        const bool shoot = font == standard;
        for (const DialogTemplate* t : AllTemplates()) {
            SCOPED_TRACE(testing::Message()
                         << "template " << t->id << " at " << font.pointSizeF() << "pt");
            Recorder handler;
            const int result = Run(*t, handler, [&](QWidget& dialog) {
                EXPECT_TRUE(platform_->ModalActive());
                EXPECT_EQ(dialog.windowTitle(), ToQString(t->title));
                std::vector<std::pair<int, QRect>> placed;
                for (const ControlTemplate& c : t->controls) {
                    // Controls with id -1 are not looked up, so neither their text nor their place
                    // is checked here.
                    if (c.id == -1) continue;
                    SCOPED_TRACE(testing::Message() << "control " << c.id);
                    QWidget* w = Control(dialog, c.id);
                    ASSERT_NE(w, nullptr);
                    ASSERT_TRUE(handler.host->HasItem(c.id));
                    EXPECT_TRUE(ShowsText(w, c.text));
                    // isHidden tells whether the control itself was hidden, without regard to its
                    // parents, which is what the style flag states.
                    EXPECT_EQ(w->isHidden(), (c.style & kCsHidden) != 0);
                    // Asked relative to the dialog, so a disabled group box counts against its
                    // members but the state of the dialog itself does not.
                    EXPECT_EQ(w->isEnabledTo(&dialog), (c.style & kCsDisabled) == 0);
                    if (w->isHidden()) continue;
                    // A control inside a group box has coordinates relative to that box; mapping
                    // them to the dialog makes all rectangles comparable.
                    const QRect r(w->mapTo(&dialog, QPoint(0, 0)), w->size());
                    EXPECT_TRUE(dialog.rect().contains(r)) << "cut off";
                    EXPECT_GE(w->width(), w->minimumSizeHint().width()) << "squeezed";
                    // The template width is a lower bound in unscaled pixels, so it holds at both
                    // fonts. Pictures are exempt.
                    if (c.width > 0 && c.kind != ControlKind::Picture) {
                        EXPECT_GE(w->width(), c.width);
                    }
                    if (c.kind != ControlKind::GroupBox) placed.emplace_back(c.id, r);
                }
                // Controls of one dialog never cover each other (group boxes hold their members).
                for (size_t a = 0; a < placed.size(); ++a) {
                    // Starting at a + 1 compares each pair once and no control with itself.
                    // Touching edges pass: a control 10 wide at x 0 covers 0 to 9, and its
                    // neighbour may start at 10.
                    for (size_t b = a + 1; b < placed.size(); ++b) {
                        EXPECT_FALSE(placed[a].second.intersects(placed[b].second))
                            << placed[a].first << " overlaps " << placed[b].first;
                    }
                }
                if (shoot) Shoot(dialog, t->id);
                // Ends the run: the key reaches Recorder::OnClose, which calls End with kIdCancel.
                // This accounts for the single close expected below.
                Key(dialog, Qt::Key_Escape);
            });
            EXPECT_EQ(result, kIdCancel);
            EXPECT_EQ(handler.inits, 1);
            EXPECT_EQ(handler.closes, 1);
            EXPECT_EQ(handler.destroys, 1);
            EXPECT_FALSE(platform_->ModalActive());
        }
    }
    QApplication::setFont(standard);
}

// Radios 11 and 12 are members of box 10, while 13 and 14 form a second group outside it. Labels
// 16 and 18 stand directly before the control their mnemonic should reach, and arrows 20 name
// field 19 as the one they step. Lists 17 and 21 are sorted; 22 is unsorted and takes several
// selections. The tests below rely on these ids and on this order.
const DialogTemplate kSample{900,
                             "Sample & Co",
                             {
                                 {ControlKind::GroupBox, 10, "&Choice"},
                                 {ControlKind::RadioButton, 11, "&A", 10},
                                 {ControlKind::RadioButton, 12, "&B", 10},
                                 {ControlKind::RadioButton, 13, "&Other", 0, 1},
                                 {ControlKind::RadioButton, 14, "O&ne more", 0, 1},
                                 {ControlKind::CheckBox, 15, "Check"},
                                 {ControlKind::Label, 16, "&Fruit", 0, 2},
                                 {ControlKind::ComboList, 17, "", 0, 2, kCsSorted},
                                 {ControlKind::Label, 18, "<b>R&&D</b>", 0, 3},
                                 {ControlKind::Edit, 19, "start", 0, 4},
                                 {ControlKind::UpDown, 20, "", 0, 4, 0, 19},
                                 {ControlKind::ListBox, 21, "", 0, 5, kCsSorted | kCsNotify},
                                 {ControlKind::ListBox, 22, "", 0, 6, kCsMultiSelect},
                                 {ControlKind::Placeholder, 23, "", 0, 7, 0, 0, 0, 40, 20},
                                 {ControlKind::ComboEdit, 24, "typed", 0, 8},
                                 {ControlKind::PushButton, 1, "OK", 0, 9, kCsDefault},
                                 {ControlKind::PushButton, 2, "Cancel", 0, 9},
                             }};

// Cancel, Escape and the close box all give 2, so the result alone can't tell them apart. Buttons
// must show up as one command and no close, the other two as one close and no command. Enter must
// behave exactly like a click on OK.
TEST_F(QtDialogs, ButtonsEscapeAndCloseBoxReachTheHandler) {
    struct Case {
        const char* name;
        std::function<void(QWidget&)> act;
        int result;
        std::vector<std::pair<int, int>> commands;
        int closes;
    };
    const std::vector<Case> cases{
        {"OK",
         [](QWidget& d) { Control<QPushButton>(d, 1)->click(); },
         1,
         {{1, kNotifyClicked}},
         0},
        {"Cancel",
         [](QWidget& d) { Control<QPushButton>(d, 2)->click(); },
         2,
         {{2, kNotifyClicked}},
         0},
        {"Escape", [](QWidget& d) { Key(d, Qt::Key_Escape); }, 2, {}, 1},
        {"close box", [](QWidget& d) { d.close(); }, 2, {}, 1},
        {"Enter presses the default button",
         [](QWidget& d) { Key(d, Qt::Key_Return); },
         1,
         {{1, kNotifyClicked}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder handler;
        EXPECT_EQ(Run(kSample, handler, c.act), c.result);
        EXPECT_EQ(handler.commands, c.commands);
        EXPECT_EQ(handler.closes, c.closes);
    }
}

// By default QDialog rejects on Escape and closes on close(). Here both must only be passed to the
// handler, which ignores them along with the Cancel click, so the dialog is still up until End(7).
TEST_F(QtDialogs, QtNeverClosesTheDialogByItself) {
    Recorder handler;
    handler.endOnButtons = false;
    handler.endOnClose = false;
    const int result = Run(kSample, handler, [&](QWidget& d) {
        Key(d, Qt::Key_Escape);
        d.close();
        Control<QPushButton>(d, 2)->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(platform_->ModalActive());
        handler.host->End(7);
    });
    EXPECT_EQ(result, 7);
    // One from Escape and one from close(); the Cancel click is a command instead.
    EXPECT_EQ(handler.closes, 2);
    const std::vector<std::pair<int, int>> expected{{2, kNotifyClicked}};
    EXPECT_EQ(handler.commands, expected);
}

// No timer is queued, because the run must return without waiting for a user. The handler is still
// destroyed once, so its clean-up can rely on OnDestroy.
TEST_F(QtDialogs, EndDuringInitShowsNothing) {
    Recorder handler;
    handler.onInit = [](DialogHost& h) { h.End(5); };
    EXPECT_EQ(dialogs_->RunDialog(nullptr, kSample, handler), 5);
    EXPECT_EQ(handler.destroys, 1);
    // An empty template yields -1 and not the 5 that onInit would have set.
    EXPECT_EQ(dialogs_->RunDialog(nullptr, DialogTemplate{}, handler), -1);
}

TEST_F(QtDialogs, SortedListsKeepDataAndSelectNothingUntilAsked) {
    Recorder handler;
    handler.onInit = [](DialogHost& h) {
        for (int id : {17, 21}) {
            h.AddItem(id, "pear", 1);
            h.AddItem(id, "Apple", 2);
            h.AddItem(id, "banana", 3);
            h.AddItem(id, "apple", 4);  // equal ignoring case: after the first
        }
        h.AddItem(22, "pear", 1);
        h.AddItem(22, "Apple", 2);
    };
    Run(kSample, handler, [&](QWidget& d) {
        DialogHost& h = *handler.host;
        // Insertion goes pear, then Apple before it, banana between them, and apple behind the
        // equal Apple. The data must travel with its string, hence 2, 4, 3, 1.
        const std::vector<std::pair<std::string, intptr_t>> sorted{
            {"Apple", 2}, {"apple", 4}, {"banana", 3}, {"pear", 1}};
        for (int id : {17, 21}) {
            SCOPED_TRACE(id);
            ASSERT_EQ(h.ItemCount(id), 4);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(h.ItemString(id, i), sorted[i].first);
                EXPECT_EQ(h.ItemData(id, i), sorted[i].second);
            }
            EXPECT_EQ(h.CurrentIndex(id), -1);
            // The search takes a prefix and ignores case: "BAN" finds "banana" at index 2.
            EXPECT_EQ(h.SelectString(id, "BAN"), 2);
            EXPECT_EQ(h.ItemData(id, h.CurrentIndex(id)), 3);
            EXPECT_EQ(h.ItemText(id), "banana");
            EXPECT_EQ(h.SelectString(id, "kiwi"), -1);
        }
        EXPECT_EQ(Control<QComboBox>(d, 17)->itemText(0), QStringLiteral("Apple"));
        // Unsorted lists keep the order of adding.
        EXPECT_EQ(h.ItemString(22, 0), "pear");
        // Index -1 addresses all entries at once.
        h.SetSelected(22, -1, true);
        EXPECT_EQ(h.SelectedIndices(22), (std::vector<int>{0, 1}));
        h.SetSelected(22, 0, false);
        EXPECT_EQ(h.SelectedIndices(22), (std::vector<int>{1}));
        h.ClearItems(17);
        EXPECT_EQ(h.ItemCount(17), 0);
        EXPECT_EQ(h.CurrentIndex(17), -1);
        // The host's own changes tell the handler nothing.
        EXPECT_TRUE(handler.commands.empty());
        h.End(1);
    });
}

TEST_F(QtDialogs, RadiosExcludeEachOtherWithinTheirGroupOnly) {
    Recorder handler;
    Run(kSample, handler, [&](QWidget& d) {
        DialogHost& h = *handler.host;
        // Set through the host, so 13 is on without a click; the clicks in the other group must
        // leave it on.
        h.CheckItem(13, true);
        Control<QAbstractButton>(d, 11)->click();
        Control<QAbstractButton>(d, 12)->click();
        EXPECT_FALSE(h.IsChecked(11));
        EXPECT_TRUE(h.IsChecked(12));
        EXPECT_TRUE(h.IsChecked(13));  // another group
        Control<QAbstractButton>(d, 14)->click();
        EXPECT_FALSE(h.IsChecked(13));
        EXPECT_TRUE(h.IsChecked(12));
        // The program may clear a radio, as the classic call does.
        h.CheckItem(12, false);
        // Qt refuses to uncheck the selected button of an exclusive group through a plain
        // setChecked(false), so this passes only if the host lifts that rule for the call.
        EXPECT_FALSE(h.IsChecked(12));
        Control<QAbstractButton>(d, 15)->click();
        EXPECT_TRUE(h.IsChecked(15));
        // Only the four clicks are listed. Neither the host's CheckItem calls nor the radios
        // switched off by exclusion, 11 and 13, produce a command.
        const std::vector<std::pair<int, int>> expected{
            {11, kNotifyClicked}, {12, kNotifyClicked}, {14, kNotifyClicked}, {15, kNotifyClicked}};
        EXPECT_EQ(handler.commands, expected);
        h.End(1);
    });
}

TEST_F(QtDialogs, FieldsListsAndArrowsNotify) {
    Recorder handler;
    handler.onInit = [](DialogHost& h) {
        h.AddItem(21, "one", 1);
        h.AddItem(21, "two", 2);
        h.SetUpDownRange(20, 1, 3);
        // Set by the host, so it sends no change; the first one recorded below comes from the
        // typed key.
        h.SetItemText(19, "2");
    };
    Run(kSample, handler, [&](QWidget& d) {
        DialogHost& h = *handler.host;
        auto* edit = Control<QLineEdit>(d, 19);
        // The cursor stands behind the "2", so the typed 0 makes "20", which is outside the range
        // 1 to 3. Typing is not clamped; the arrows do that.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
        QCoreApplication::sendEvent(edit, &typed);
        EXPECT_EQ(h.ItemText(19), "20");
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &left);
        // The arrows step the field within the range, and the field tells of its new text.
        auto buttons = Control(d, 20)->findChildren<QToolButton*>();
        // The first button steps up, the second down.
        ASSERT_EQ(buttons.size(), 2);
        buttons[1]->click();  // down from 20 stops at the top of 1 ... 3
        EXPECT_EQ(h.ItemText(19), "3");
        buttons[1]->click();
        EXPECT_EQ(h.ItemText(19), "2");
        buttons[0]->click();
        // The field is already at 3 when this second click comes, so the text stays the same, yet
        // a change is still reported.
        buttons[0]->click();
        EXPECT_EQ(h.ItemText(19), "3");
        auto* list = Control<QListWidget>(d, 21);
        // Moves the selection on the widget itself and not through the host, so it counts as the
        // user's doing and is notified.
        list->setCurrentRow(1);
        emit list->itemDoubleClicked(list->item(1));
        EXPECT_EQ(h.CurrentIndex(21), 1);
        auto* combo = Control<QComboBox>(d, 24);
        EXPECT_EQ(h.ItemText(24), "typed");
        QKeyEvent more(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
        QCoreApplication::sendEvent(combo->lineEdit(), &more);
        EXPECT_EQ(h.ItemText(24), "typeds");
        // After the typed key and the loss of focus come four changes for the four arrow clicks,
        // with results 3, 2, 3 and 3.
        const std::vector<std::pair<int, int>> expected{
            {19, kNotifyChange},    {19, kNotifyKillFocus}, {19, kNotifyChange},
            {19, kNotifyChange},    {19, kNotifyChange},    {19, kNotifyChange},
            {21, kNotifySelChange}, {21, kNotifyDblClick},  {24, kNotifyChange}};
        EXPECT_EQ(handler.commands, expected);
        h.End(1);
    });
}

TEST_F(QtDialogs, TextsArePlainAndMnemonicsWork) {
    Recorder handler;
    handler.onInit = [](DialogHost& h) { h.SetItemText(18, "x < y & <i>z</i>"); };
    Run(kSample, handler, [&](QWidget& d) {
        DialogHost& h = *handler.host;
        auto* fruit = Control<QLabel>(d, 16);
        // The label takes the control that follows it as its buddy; without one Qt would show the
        // ampersand instead of underlining the letter.
        EXPECT_EQ(fruit->buddy(), Control(d, 17));
        EXPECT_EQ(fruit->text(), QStringLiteral("&Fruit"));
        auto* markup = Control<QLabel>(d, 18);
        EXPECT_EQ(markup->textFormat(), Qt::PlainText);
        // The label before an edit takes its mnemonic; the text as set stays readable.
        EXPECT_EQ(h.ItemText(18), "x < y & <i>z</i>");
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Sample & Co"));
        // The host's texts are single bytes per character: E9 becomes é in the widget, and D7 and
        // F7 below become the multiplication and division signs. Reading the field back must give
        // the same bytes, not UTF-8.
        h.SetTitle("Caf\xE9");
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Caf\u00E9"));
        h.SetItemText(19, "\xD7\xF7");
        EXPECT_EQ(Control<QLineEdit>(d, 19)->text(), QStringLiteral("\u00D7\u00F7"));
        EXPECT_EQ(h.ItemText(19), "\xD7\xF7");
        h.End(1);
    });
    // A doubled ampersand stands for one real one, while a single one is only a mark and vanishes.
    EXPECT_EQ(StripMnemonic(QStringLiteral("R&&D &go")), QStringLiteral("R&D go"));
}

TEST_F(QtDialogs, ChildWindowLandsOverItsPlaceholder) {
    Recorder handler;
    Window* child = nullptr;
    handler.onInit = [&](DialogHost& h) {
        // The child is created from the rectangle known during init, before the longer text set
        // below can move things. It lands right only if it follows its placeholder through later
        // layouts.
        const Rect r = h.ItemRect(23);
        child =
            platform_->CreateWindow(WindowKind::Generic, h.AsWindow(), 23, r, kStyleVisible, "");
        h.SetItemText(18, "a much longer text that widens the dialog after the child exists");
    };
    Run(kSample, handler, [&](QWidget& d) {
        ASSERT_NE(child, nullptr);
        QWidget* placeholder = Control(d, 23);
        QWidget* client = placeholder->parentWidget();
        // Taken relative to the placeholder's parent, the frame in which the child's WindowRect is
        // expected.
        const QRect expected(placeholder->mapTo(client, QPoint(0, 0)), placeholder->size());
        const Rect r = child->WindowRect();
        EXPECT_EQ(QRect(r.left, r.top, r.Width(), r.Height()), expected);
        EXPECT_EQ(handler.host->ItemRect(23), r);
        EXPECT_GE(placeholder->width(), 40);
        handler.host->End(1);
    });
}

TEST_F(QtDialogs, SheetShowsPagesInOrderAndAppliesCreatedOnes) {
    const std::vector<std::pair<const DialogTemplate*, std::string>> layout{
        {&kTemplate108, "Mode"},
        {&kTemplate149, "Display"},
        {&kTemplate150, "Layout"},
        {&kTemplate151, "Main Keys"},
        {&kTemplate222, "Data"}};
    // Sized once and never grown: the pages hold pointers to these elements, which a reallocation
    // would leave dangling.
    std::vector<Recorder> handlers(layout.size());
    std::vector<SheetPage> pages;
    for (size_t i = 0; i < layout.size(); ++i)
        pages.push_back({layout[i].first, layout[i].second, &handlers[i]});
    bool acted = false;
    QTimer::singleShot(0, [&] {
        acted = true;
        QWidget* sheet = Shown(QStringLiteral("sheet"));
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(platform_->ModalActive());
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Options"));
        auto* tabs = sheet->findChild<QTabWidget*>(QStringLiteral("sheet-tabs"));
        ASSERT_EQ(tabs->count(), 5);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs->tabText(i), ToQString(layout[i].second));
        EXPECT_EQ(tabs->currentIndex(), 2);
        // Pages are set up when first shown. Only the starting page, index 2, has been initialised
        // so far.
        EXPECT_EQ(handlers[2].inits, 1);
        EXPECT_EQ(handlers[0].inits, 0);  // not shown yet
        auto* apply = sheet->findChild<QPushButton*>(QStringLiteral("sheet-apply"));
        EXPECT_TRUE(apply->isEnabled());
        // Page 2 refuses to be left once.
        handlers[2].letGo = false;
        // The refusal must put the tab bar back to page 2, not merely skip the activation of page
        // 0.
        tabs->setCurrentIndex(0);
        EXPECT_EQ(tabs->currentIndex(), 2);
        handlers[2].letGo = true;
        tabs->setCurrentIndex(0);
        EXPECT_EQ(handlers[0].inits, 1);
        EXPECT_EQ(handlers[0].activations, 1);
        apply->click();
        EXPECT_EQ(handlers[0].applies, 1);
        EXPECT_EQ(handlers[2].applies, 1);
        // Apply goes to the created pages only; page 1 was never opened, so it has nothing to
        // apply.
        EXPECT_EQ(handlers[1].applies, 0);
        EXPECT_FALSE(apply->isEnabled());
        // A page that refuses keeps the sheet open on itself.
        handlers[2].applyAnswer = 0;
        // Pressed while page 0 is current. Page 0 accepts, page 2 refuses, and the sheet has to
        // switch to page 2 to show where the trouble is.
        sheet->findChild<QPushButton*>(QStringLiteral("sheet-ok"))->click();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(tabs->currentIndex(), 2);
        handlers[2].applyAnswer = 1;
        sheet->findChild<QPushButton*>(QStringLiteral("sheet-ok"))->click();
    });
    EXPECT_EQ(dialogs_->RunPropertySheet(nullptr, "Options", 2, pages, 2), 1);
    EXPECT_TRUE(acted);
    EXPECT_FALSE(platform_->ModalActive());
    // Each page that was initialised is destroyed once, and the three never opened get no call.
    const std::vector<int> destroys{1, 0, 1, 0, 0};
    for (size_t i = 0; i < handlers.size(); ++i) EXPECT_EQ(handlers[i].destroys, destroys[i]);
    // One from Apply, one from the refused OK and one from the accepted OK. Page 0 reaches the
    // same count because it is asked even in the OK that page 2 turns down.
    EXPECT_EQ(handlers[2].applies, 3);
    EXPECT_EQ(handlers[0].applies, 3);
}

TEST_F(QtDialogs, SheetCancelAndEscapeApplyNothing) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        Recorder mode, data;
        std::vector<SheetPage> pages{{&kTemplate108, "Mode", &mode},
                                     {&kTemplate222, "Data", &data}};
        QTimer::singleShot(0, [&] {
            QWidget* sheet = Shown(QStringLiteral("sheet"));
            ASSERT_NE(sheet, nullptr);
            if (escape) {
                Key(*sheet, Qt::Key_Escape);
            } else {
                sheet->findChild<QPushButton*>(QStringLiteral("sheet-cancel"))->click();
            }
        });
        // A cancelled sheet returns 0, against 1 for OK.
        EXPECT_EQ(dialogs_->RunPropertySheet(nullptr, "Options", 0, pages, 0), 0);
        EXPECT_EQ(mode.applies, 0);
        EXPECT_EQ(mode.destroys, 1);
        EXPECT_EQ(data.inits, 0);
        // The Data page was never shown, so it must not be torn down either.
        EXPECT_EQ(data.destroys, 0);
    }
}

// The splash shows where Qt centres a dialog shown alone; destroyed, it is hidden at
// once and a close reaching it before it is deleted is not the handler's any more.
TEST_F(QtDialogs, ModelessSplashShowsAtOnceAndGoes) {
    Recorder handler;
    // Returns with the window already up and no loop running, so this test needs no timer.
    DialogHost* host = dialogs_->CreateModeless(kTemplate105, handler);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(handler.inits, 1);
    // A QPointer turns null when its widget is deleted, which lets the checks below tell hidden
    // from deleted.
    QPointer<QWidget> splash = Shown(QStringLiteral("dialog-105"));
    ASSERT_FALSE(splash.isNull());
    // Recorded while the splash is still up; the comparison waits until after it has been
    // dismissed.
    const QRect placed(splash->pos(), splash->size());
    const QSize hint = splash->sizeHint();
    EXPECT_FALSE(platform_->ModalActive());
    dialogs_->DestroyModeless(host);
    EXPECT_EQ(handler.destroys, 1);
    EXPECT_EQ(Shown(QStringLiteral("dialog-105")), nullptr);
    // Hidden, not yet deleted: gone once the main window is on the screen.
    ASSERT_FALSE(splash.isNull());
    EXPECT_FALSE(splash->isVisible());
    // The widget still exists, so the close does reach it; the handler was already told of its
    // destruction and must hear nothing more.
    splash->close();
    EXPECT_EQ(handler.closes, 0);
    // Where Qt centres a dialog shown alone whose frame the window manager has not told yet.
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    // On a desktop of 800 x 800 at the origin, a splash of 400 x 300 would sit at 400 - 200 - 10 =
    // 190 and 400 - 150 - 40 = 210. The 10 and 40 are Qt's allowance for a frame of unknown size.
    EXPECT_EQ(placed.topLeft(), QPoint(desk.x() + desk.width() / 2 - placed.width() / 2 - 10,
                                       desk.y() + desk.height() / 2 - placed.height() / 2 - 40));
    EXPECT_EQ(placed.size(), hint);
}

// The calculator's own dialogs on the real widgets: every ASCII entry fits its column at the
// font in use, and a choice comes back through OK.
TEST_F(QtDialogs, AsciiConverterEntriesFitTheirColumns) {
    for (const int32_t mode : {kHexadecimal, kBinary}) {
        SCOPED_TRACE(mode);
        AsciiDialog dialog(nullptr);
        dialog.numberMode = mode;
        // Act is used and not Run, because DoModal starts the dialog with the class's own handler.
        Act(QStringLiteral("dialog-101"), [&](QWidget& d) {
            auto* list = Control<QListWidget>(d, AsciiDialog::kList);
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->count(), AsciiDialog::kCodeCount);
            // The index of an entry is its character code, so 65 is the entry for the letter A.
            EXPECT_EQ(list->item(65)->text(), ToQString(AsciiEntry(65, mode, 10)));
            const QFontMetrics metrics(list->font());
            for (int i = 0; i < list->count(); ++i)
                EXPECT_LT(metrics.horizontalAdvance(list->item(i)->text()),
                          list->gridSize().width());
            EXPECT_EQ(list->flow(), QListView::TopToBottom);
            EXPECT_TRUE(list->isWrapping());
            // More columns than fit: the list scrolls across, never down.
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
            EXPECT_TRUE(list->horizontalScrollBar()->isVisible());
            EXPECT_FALSE(list->verticalScrollBar()->isVisible());
            // One mode only, since both would be saved under the same name.
            if (mode == kHexadecimal) Shoot(d, 101);
            list->setCurrentRow(65);
            Control<QPushButton>(d, kIdOk)->click();
        });
        EXPECT_EQ(dialog.DoModal(*dialogs_), 1);
        EXPECT_EQ(dialog.selection, 65);
    }
}

TEST_F(QtDialogs, FinancialRatesShowAndReturnTheRates) {
    // Both rates are exact in binary, so their texts come out as 7.5 and 3.25 without rounding
    // digits.
    FinancialRatesDialog dialog(nullptr, 7.5, 3.25);
    Act(QStringLiteral("dialog-217"), [&](QWidget& d) {
        auto* bank = Control<QLineEdit>(d, FinancialRatesDialog::kBankField);
        auto* discount = Control<QLineEdit>(d, FinancialRatesDialog::kDiscountField);
        ASSERT_NE(bank, nullptr);
        ASSERT_NE(discount, nullptr);
        EXPECT_EQ(bank->text(), QStringLiteral("7.5"));
        EXPECT_EQ(discount->text(), QStringLiteral("3.25"));
        Shoot(d, 217);
        // Only this field is edited, so OK must return the new discount and hand the bank rate
        // back unchanged.
        discount->setText(QStringLiteral("4"));
        Control<QPushButton>(d, kIdOk)->click();
    });
    EXPECT_EQ(dialog.DoModal(*dialogs_), 1);
    EXPECT_DOUBLE_EQ(dialog.bankRate, 7.5);
    EXPECT_DOUBLE_EQ(dialog.discountRate, 4.0);
}

}  // namespace
}  // namespace nbx
