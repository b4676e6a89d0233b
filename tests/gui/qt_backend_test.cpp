// The calculator on the real Qt back-end, offscreen: the keypads' faces as the headless back-end
// records them, real key events through the accelerators, the display's painting, the menu
// bar and the clipboard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "app/main_window.h"
#include "display/display_window.h"
#include "engine/commands.h"
#include "gui/qt_calculator_fixture.h"
#include "keys/accelerators.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/headless/headless_platform.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_dialog_platform.h"
#include "platform/qt/qt_keys.h"
#include "platform/qt/qt_window.h"
#include "platform/settings_store.h"
#include "unit/platform/temp_folder.h"

namespace nbx {
namespace {

// A keypad button reduced to what both back-ends can report, so that a list read from the headless
// windows and one read from the Qt widgets compare with a single EXPECT_EQ. Equality is member by
// member, and a comparison of two lists also depends on the order of the buttons.
struct Face {
    std::string text;
    Rect rect;
    bool visible;
    bool operator==(const Face&) const = default;
};

// GoogleTest prints a Face through this operator when a comparison fails. A hidden button "7" with
// the edges 10, 20, 50, 44 comes out as "7" (10,20 40x24) hidden.
std::ostream& operator<<(std::ostream& out, const Face& f) {
    return out << '"' << f.text << "\" (" << f.rect.left << "," << f.rect.top << " "
               << f.rect.Width() << "x" << f.rect.Height() << ")" << (f.visible ? "" : " hidden");
}

// Each test starts the calculator from empty settings in an empty current directory.
class QtBackEndTest : public QtCalculatorTest {
protected:
    // The keypad buttons as the headless back-end has them after a start.
    std::vector<Face> HeadlessFaces() {
        // The application is built on the two objects before it, so it is declared last and
        // destroyed first.
        HeadlessPlatform headless;
        HeadlessDialogPlatform dialogs(headless);
        Application application(headless, dialogs);
        Window* main = application.Start();
        std::vector<Face> faces;
        for (HeadlessWindow* b : headless.WindowsOfKind(WindowKind::Button)) {
            // Only direct children of the main window count, which matches the direct-children
            // search in QtButtons. The values are copied, so the list outlives the windows.
            if (b->parent == main) faces.push_back({b->text, b->rect, b->visible});
        }
        // The faces are collected before this point because closing ends the window they are read
        // from. The data file and the settings folder are then removed and the settings key
        // closed, so that a Qt start later in the same test begins from empty settings again.
        // "default.dat" is a relative name: it lies in the temporary folder that SetUp made the
        // current directory.
        headless.CloseWindow(main);
        std::remove("default.dat");
        std::filesystem::remove_all(config.Path() + "/Ondrel");
        CloseSettingsKey();
        return faces;
    }
    // Buttons nested deeper than the client area are left out, and hidden ones are kept. The order
    // is that of the client's child list, which the face comparison relies on.
    std::vector<QPushButton*> QtButtons() const {
        const QList<QPushButton*> found =
            window->Client()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
        return {found.begin(), found.end()};
    }
    std::vector<Face> QtFaces() const {
        std::vector<Face> faces;
        for (QPushButton* b : QtButtons()) {
            const QRect g = b->geometry();
            // The far edges are computed as x + width and y + height because QRect::right() and
            // bottom() give the last pixel inside. A button at x = 8 and 30 wide has right() = 37,
            // while Rect needs 38 for Width() to be 30. isHidden() is asked rather than
            // isVisible(), since the latter also depends on the parents being shown.
            faces.push_back({FromQString(b->text()),
                             {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()},
                             !b->isHidden()});
        }
        return faces;
    }
    // Gives the first button that is not hidden and whose text matches exactly, or null if there
    // is none, so callers check the result before they click.
    QPushButton* QtButton(const std::string& face) const {
        for (QPushButton* b : QtButtons())
            if (!b->isHidden() && FromQString(b->text()) == face) return b;
        return nullptr;
    }
    QWidget* DisplayWidget() const {
        // Null before the start, after the close, or while the display has no window. The cast
        // holds because the fixture runs the calculator on the Qt platform.
        return Calc() && Calc()->Display().window()
                   ? static_cast<QtWindow*>(Calc()->Display().window())->Widget()
                   : nullptr;
    }
    std::string Title() const { return FromQString(window->Widget()->windowTitle()); }
    void Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
        // The press and release go straight to the client widget, without needing the focus. The
        // events posted in response are handled below, so a caller can check the outcome at once.
        QTest::keyClick(window->Client(), static_cast<Qt::Key>(key), modifiers);
        (void)text;
        QApplication::processEvents();
    }
    // Pixels of the display in its text colour (cyan), where the digits are drawn.
    int TextPixels() {
        // The display must exist here, as grab() is called on it without a check; the test asserts
        // that first.
        QWidget* display = DisplayWidget();
        const QImage image = display->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Full cyan (0, 255, 255) counts, and so does a slightly darkened edge pixel. A
                // half-blended one over black (0, 128, 128) fails the 160 limit, and white fails
                // on red.
                if (c.red() < 96 && c.green() > 160 && c.blue() > 160) ++count;
            }
        return count;
    }
};

TEST_F(QtBackEndTest, OpensTheMainWindowAsTheRecordSays) {
    StartQt();
    EXPECT_EQ(Title(), "Numbrix [Dec]");
    EXPECT_TRUE(window->Widget()->isVisible());
    // The window is 284 - 50 = 234 wide and 378 - 50 = 328 high, the same size as the client area
    // below, because the hidden menu bar takes no room.
    EXPECT_EQ(window->WindowRect(), (Rect{50, 50, 284, 378}));
    EXPECT_EQ(window->ClientRect(), (Rect{0, 0, 234, 328}));
    ASSERT_NE(window->MenuBarWidget(), nullptr);
    EXPECT_TRUE(window->MenuBarWidget()->isHidden());
    // The body colour shows where no key or display covers the client area.
    const QImage body = window->Client()->grab().toImage();
    EXPECT_EQ(body.pixelColor(0, 0), QColor(0x40, 0x80, 0x80));
    EXPECT_EQ(body.pixelColor(body.width() - 1, body.height() - 1), QColor(0x40, 0x80, 0x80));
}

// The keys do not inherit the body colour as a palette: each would get a palette of its own,
// and the style, which keeps drawn bevels by palette, would draw every key from scratch.
TEST_F(QtBackEndTest, KeysShareOnePaletteUnderAnyBodyColour) {
    StartQt();
    const std::vector<QPushButton*> keys = QtButtons();
    // Keeps the loop from passing on an empty or short list, and makes keys.front() valid.
    ASSERT_GT(keys.size(), 40u);
    for (QPushButton* key : keys) {
        // Equal cache keys mean that the palettes share the same data, not merely the same
        // colours. That alone would also hold if all the keys shared a palette in the body colour,
        // so the button colour is compared with the application's own as well.
        EXPECT_EQ(key->palette().cacheKey(), keys.front()->palette().cacheKey());
        EXPECT_EQ(key->palette().color(QPalette::Button),
                  QApplication::palette(key).color(QPalette::Button));
    }
}

TEST_F(QtBackEndTest, ButtonsShowTheFacesTheHeadlessBackEndRecords) {
    // This has to come before StartQt: both runs use the same settings folder and current
    // directory, and HeadlessFaces deletes what it finds there.
    const std::vector<Face> expected = HeadlessFaces();
    ASSERT_FALSE(expected.empty());
    StartQt();
    EXPECT_EQ(QtFaces(), expected);
}

TEST_F(QtBackEndTest, ClickingButtonsCalculates) {
    StartQt();
    for (const char* face : {"7", "+", "8", "="}) {
        QPushButton* b = QtButton(face);
        ASSERT_NE(b, nullptr) << face;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // A whole result is shown with its decimal point.
    EXPECT_EQ(Calc()->Display().ShownText(), "15.");
}

TEST_F(QtBackEndTest, ShiftAltBSwitchesToBinary) {
    StartQt();
    Type(Qt::Key_B, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(Title(), "Numbrix [Bin]");
    EXPECT_EQ(Calc()->GetEngine().NumberMode(), 1);
}

TEST_F(QtBackEndTest, TypedKeysReachTheCalculator) {
    StartQt();
    QTest::keyClicks(window->Client(), "2+3");
    QTest::keyClick(window->Client(), '*', Qt::ShiftModifier);  // Shift and the key carrying 8
    QTest::keyClicks(window->Client(), "4=");
    QApplication::processEvents();
    // Multiplication binds tighter than addition: 2 + 3 * 4 gives 14, where working from left to
    // right would give 20.
    EXPECT_EQ(Calc()->Display().ShownText(), "14.");
}

TEST_F(QtBackEndTest, KeysTypedWhileAModalDialogRunsAreNotTranslated) {
    StartQt();
    // The same stroke switches to binary in ShiftAltBSwitchesToBinary, so an unchanged title here
    // comes from the modal state. Each EnterModal is paired with a LeaveModal before the fixture
    // closes the window.
    qt->EnterModal();
    Type(Qt::Key_B, Qt::ShiftModifier | Qt::AltModifier);
    qt->LeaveModal();
    EXPECT_EQ(Title(), "Numbrix [Dec]");
}

TEST_F(QtBackEndTest, ThePaintedDisplayShowsTheValue) {
    StartQt();
    QWidget* display = DisplayWidget();
    ASSERT_NE(display, nullptr);
    // The display leaves a margin of 8 on both sides: 8 + 218 + 8 is the client width of 234.
    EXPECT_EQ(display->geometry(), QRect(8, 8, 218, 72));
    // The start display serves as the measure for the longer number below, so the check does not
    // hang on the pixel count of a particular font.
    const int zero = TextPixels();
    EXPECT_GT(zero, 0);
    QTest::keyClicks(window->Client(), "88888888=");
    QApplication::processEvents();
    EXPECT_EQ(FromQString(display->accessibleName()), "88888888.");
    EXPECT_GT(TextPixels(), zero * 4);
}

TEST_F(QtBackEndTest, MenuBarFollowsTheCommandBarAndSendsCommands) {
    StartQt();
    // Writing the setting alone changes nothing on screen; the Layout call applies it.
    Calc()->Settings().commandBar = 1;
    Calc()->Layout(kSizeRestored, 0, 0);
    QMenuBar* bar = window->MenuBarWidget();
    EXPECT_FALSE(bar->isHidden());
    // The bar takes its room from the client area, which moves down and shrinks by the same
    // amount. With a bar 24 high, the client would start at y = 24 and be 304 high.
    EXPECT_EQ(window->Client()->y(), bar->height());
    EXPECT_EQ(window->ClientRect().Height(), 328 - bar->height());
    QStringList popups;
    for (QAction* a : bar->actions()) popups << a->text();
    EXPECT_EQ(popups, (QStringList{"&File", "&Edit", "&View", "&Help"}));
    QMenu* edit = bar->actions()[1]->menu();
    ASSERT_NE(edit, nullptr);
    // Undo and Redo are greyed until there is something to undo or redo.
    ASSERT_GE(edit->actions().size(), 5);
    EXPECT_FALSE(edit->actions()[0]->isEnabled());  // &Undo
    EXPECT_FALSE(edit->actions()[1]->isEnabled());  // &Redo
    QTest::keyClicks(window->Client(), "25=");
    EXPECT_TRUE(edit->actions()[0]->isEnabled());
    edit->actions()[3]->trigger();  // &Copy
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("25."));
    // Ctrl+Z takes the "=" back, through the key table; the menu's Redo puts it back.
    QTest::keyClick(window->Client(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    // Undo returns to the entry of 25 as it stood before "=", still being edited. Redo then
    // finishes it again, which leaves 25 on stack level 0 and nothing more to redo.
    EXPECT_EQ(Calc()->GetEngine().Entry().State(), EntryState::Editing);
    EXPECT_TRUE(edit->actions()[1]->isEnabled());
    edit->actions()[1]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Calc()->GetEngine().Entry().State(), EntryState::Idle);
    EXPECT_EQ(Calc()->GetEngine().Stack().Level(0)[0], 25.0);
    EXPECT_FALSE(edit->actions()[1]->isEnabled());
    // Switching the bar off must give the client area its full height back.
    Calc()->Settings().commandBar = 0;
    Calc()->Layout(kSizeRestored, 0, 0);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(window->ClientRect().Height(), 328);
}

TEST_F(QtBackEndTest, WindowMenuOffersTheAdditionsThenClose) {
    StartQt();
    std::vector<std::string> texts;
    for (const MenuItem& m : window->SystemMenu()) texts.push_back(m.text);
    // A tab divides each label from its shortcut. The list is compared whole, so an item added,
    // renamed or moved in the window menu has to be changed here too.
    EXPECT_EQ(texts, (std::vector<std::string>{"&Undo\tCtrl+Z", "&Redo\tCtrl+Shift+Z",
                                               "&Copy\tCtrl+Shift+C", "&Paste\tCtrl+Shift+V", "",
                                               "&Help\tF1", "&About...", "&Options...\tShift+Alt+M",
                                               "History &Tape\tCtrl+H", "&Expression Line\tCtrl+L",
                                               "", "C&lose"}));
}

TEST_F(QtBackEndTest, ClipboardCarriesWindows1252AsUnicode) {
    StartQt();
    // The literal is split because a hex escape takes in every hex digit that follows: written in
    // one piece, "\xD72" would be read as a single escape that is too large for a char.
    ASSERT_TRUE(
        qt->SetClipboardText("5\xD7"
                             "2\xB2 \xBA"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("5×2² º"));
    QGuiApplication::clipboard()->setText(QString::fromUtf8("÷ 1,5 €"));
    std::string text;
    ASSERT_TRUE(qt->GetClipboardText(text));
    // The euro sign tells Windows-1252 from Latin-1: it is byte 0x80 in the former and does not
    // exist in the latter.
    EXPECT_EQ(text, "\xF7 1,5 \x80");
}

TEST_F(QtBackEndTest, ClosingWritesTheDataFileAndTheRecords) {
    StartQt();
    // The sum is left without "=", so the program closes in the middle of a calculation.
    QTest::keyClicks(window->Client(), "2+3");
    CloseQt();
    // CloseQt has destroyed the application by now. TearDown calls it again, finds no window and
    // resets pointers that are already empty.
    EXPECT_EQ(Calc(), nullptr);
    // The data file goes to the current directory, while the records below go to the folder that
    // XDG_CONFIG_HOME names. The exact size pins the file's layout, so a change to what is stored
    // shows up here.
    EXPECT_EQ(std::filesystem::file_size(work / "default.dat"), 48u);
    for (const char* name : {"Mode", "Display", "MainKeypad", "FunctionKeypad"}) {
        EXPECT_TRUE(std::filesystem::exists(config.Path() + "/Ondrel/Numbrix/" + name)) << name;
    }
}

// ---------------------------------------------------------------- key translation

struct KeyRow {
    // A Qt::Key value, already the shifted symbol where Shift changes it: Shift with the 6 key is
    // Key_AsciiCircum, not Key_6.
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;  // 0: a synthetic event without one
    // UTF-8 text that the event carries: empty for keys such as F1, a control character for Ctrl
    // with a letter, as in "\x03" for Ctrl+C.
    const char* text;
    // The expected command, or 0 where the key has none. Letter digits may be given by offset: Q
    // is kCmdDigitG + 10, ten letters after G.
    int command;
};

// Every row of the table becomes a test of its own, so one wrong key does not hide the others.
class KeyTranslationTest : public ::testing::TestWithParam<KeyRow> {};

TEST_P(KeyTranslationTest, KeyEventGivesTheTablesCommand) {
    const KeyRow& row = GetParam();
    // The event is only built, never sent, so no window or calculator takes part. The two zeros
    // after the scan code are the native virtual key and the native modifiers.
    QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers, row.scanCode, 0, 0,
                    QString::fromUtf8(row.text));
    // Both steps are checked together: the Qt event becomes a key stroke, and the accelerator
    // table turns that into a command.
    EXPECT_EQ(TranslateKey(KeyStrokeFromEvent(event)), row.command)
        << std::hex << row.key << " " << row.modifiers.toInt() << " " << row.text;
}

// Scan codes are those of a PC keyboard (evdev code + 8): 15 is the key carrying 6, 16 the
// one carrying 7, 20 the one carrying - and =... in the us layout the keymap defaults to.
INSTANTIATE_TEST_SUITE_P(
    Accelerators, KeyTranslationTest,
    ::testing::Values(
        KeyRow{Qt::Key_F1, Qt::NoModifier, 0, "", kCmdHelp},
        KeyRow{Qt::Key_H, Qt::AltModifier, 0, "h", 0},  // the command bar's Help menu
        KeyRow{Qt::Key_Backspace, Qt::NoModifier, 0, "\b", kCmdBackspace},
        KeyRow{Qt::Key_Delete, Qt::NoModifier, 0, "", kCmdClearEntry},
        KeyRow{Qt::Key_Delete, Qt::ShiftModifier, 0, "", kCmdAllClear},
        KeyRow{Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier, 0, "", kCmdStatisticsClear},
        KeyRow{Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, 0, "\x03", kCmdCopy},
        KeyRow{Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, 0, "\x16", kCmdPaste},
        KeyRow{Qt::Key_C, Qt::ControlModifier, 0, "\x03", kCmdHypCosine},
        KeyRow{Qt::Key_C, Qt::NoModifier, 0, "c", kCmdCosine},
        KeyRow{Qt::Key_C, Qt::ShiftModifier, 0, "C", kCmdHexC},
        KeyRow{Qt::Key_B, Qt::ShiftModifier | Qt::AltModifier, 0, "B", kCmdModeBinary},
        KeyRow{Qt::Key_Q, Qt::NoModifier, 0, "q", kCmdSquare},
        KeyRow{Qt::Key_Q, Qt::ShiftModifier, 0, "Q", kCmdDigitG + 10},
        KeyRow{Qt::Key_CapsLock, Qt::NoModifier, 0, "", kCmdShift},
        KeyRow{Qt::Key_Escape, Qt::NoModifier, 0, "\x1b", kCmdEscape},
        KeyRow{Qt::Key_Return, Qt::NoModifier, 0, "\r", kCmdEquals},
        KeyRow{Qt::Key_Return, Qt::ControlModifier, 0, "\r", kCmdUnbound274},
        KeyRow{Qt::Key_Enter, Qt::KeypadModifier, 0, "\r", kCmdEquals},
        KeyRow{Qt::Key_5, Qt::KeypadModifier, 0, "5", kCmdDigit5},
        KeyRow{Qt::Key_Asterisk, Qt::KeypadModifier, 0, "*", kCmdMultiply},
        KeyRow{Qt::Key_Asterisk, Qt::KeypadModifier | Qt::AltModifier, 0, "*", kCmdMatrixProduct},
        KeyRow{Qt::Key_Minus, Qt::KeypadModifier | Qt::AltModifier, 0, "-", kCmdChangeSign},
        KeyRow{Qt::Key_Period, Qt::KeypadModifier, 0, ".", kCmdDecimalPoint},
        KeyRow{Qt::Key_7, Qt::NoModifier, 0, "7", kCmdDigit7},
        KeyRow{Qt::Key_0, Qt::NoModifier, 0, "0", kCmdDigit0},
        KeyRow{Qt::Key_AsciiCircum, Qt::ShiftModifier, 0, "^", kCmdPower},
        KeyRow{Qt::Key_ParenLeft, Qt::ShiftModifier, 0, "(", kCmdLeftParen},
        KeyRow{Qt::Key_ParenRight, Qt::ShiftModifier, 0, ")", kCmdRightParen},
        KeyRow{Qt::Key_Asterisk, Qt::ShiftModifier, 0, "*", kCmdMultiply},
        KeyRow{Qt::Key_Plus, Qt::ShiftModifier, 0, "+", kCmdPlus},
        KeyRow{Qt::Key_Equal, Qt::NoModifier, 0, "=", kCmdEquals},
        KeyRow{Qt::Key_Equal, Qt::AltModifier, 0, "=", kCmdSolve},
        KeyRow{Qt::Key_Minus, Qt::AltModifier, 0, "-", kCmdChangeSign},
        KeyRow{Qt::Key_Percent, Qt::ShiftModifier, 0, "%", kCmdPercent},
        KeyRow{Qt::Key_AsciiTilde, Qt::ShiftModifier, 0, "~", kCmdNegate},
        KeyRow{Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier, 0, "\x18", kCmdUnbound303},
        KeyRow{Qt::Key_Space, Qt::NoModifier, 0, " ", 0},
        KeyRow{Qt::Key_F2, Qt::NoModifier, 0, "", 0},
        // Through the keymap: the key's own unshifted symbol, whatever Shift typed.
        KeyRow{Qt::Key_AsciiCircum, Qt::ShiftModifier, 15, "^", kCmdPower},
        KeyRow{Qt::Key_6, Qt::NoModifier, 15, "6", kCmdDigit6},
        KeyRow{Qt::Key_Ampersand, Qt::ShiftModifier, 16, "&", kCmdAnd},
        KeyRow{Qt::Key_Equal, Qt::NoModifier, 21, "=", kCmdEquals},
        KeyRow{Qt::Key_Plus, Qt::ShiftModifier, 21, "+", kCmdPlus}));

}  // namespace
}  // namespace nbx
