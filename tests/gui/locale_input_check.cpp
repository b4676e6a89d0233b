// The real program in the locale the environment names (LANG, LC_ALL), as a user of it starts
// it: run once under de_DE.UTF-8 for the CommaLocale tests and once under C for the
// ClassicLocale ones (tests/gui/CMakeLists.txt). Keys are real key events through the
// accelerators; paste reads the real clipboard.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QTest>
#include <fstream>
#include <iterator>
#include <string>

#include "display/display_window.h"
#include "engine/commands.h"
#include "engine/value_stack.h"
#include "platform/qt/qt_convert.h"
#include "qt_calculator_fixture.h"

namespace nbx {
namespace {

class LocaleInputTest : public StartedQtCalculatorTest {
protected:
    double Top() const {
        const ValueStack& stack = Calc()->GetEngine().Stack();
        return stack.Level(stack.Depth())[0];
    }
    std::string Shown() const { return Calc()->Display().CellText(0, 0); }
    void Type(const char* keys) { QTest::keyClicks(window->Client(), keys); }
    // Pastes text through the paste key and commits it with =.
    void PasteAndCommit(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(window->Client(), Qt::Key_V, Qt::ControlModifier);
        Type("=");
    }
};

class CommaLocale : public LocaleInputTest {};
class ClassicLocale : public LocaleInputTest {};

TEST_F(CommaLocale, TheCommaTypesThePointAndPasteTakesTheLocalesForm) {
    if (QLocale::system().decimalPoint() != QStringLiteral(",")) {
        GTEST_SKIP() << "the environment names no locale that writes 1,5 (LC_ALL=de_DE.UTF-8)";
    }
    EXPECT_EQ(qt->LocaleSeparators().decimal, ',');
    EXPECT_EQ(qt->LocaleSeparators().group, '.');
    Type("2,5*2=");
    EXPECT_EQ(Top(), 5);
    EXPECT_EQ(Shown(), "5.");
    // The numeric pad's separator key as the German layout sends it.
    QTest::keyClick(window->Client(), Qt::Key_1);
    QTest::keyClick(window->Client(), Qt::Key_Comma, Qt::KeypadModifier);
    Type("5=");
    EXPECT_EQ(Top(), 1.5);
    PasteAndCommit(QStringLiteral("1.234,5"));
    EXPECT_EQ(Top(), 1234.5);
    // The classic form keeps its meaning.
    PasteAndCommit(QStringLiteral("1.234"));
    EXPECT_EQ(Top(), 1.234);
    // French groups digits with the narrow no-break space, which the code page lacks: the
    // clipboard gives it as the no-break space, which a French locale reads as a group.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("2\u202F345,5"));
    std::string text;
    ASSERT_TRUE(qt->GetClipboardText(text));
    EXPECT_EQ(text,
              "2\xA0"
              "345,5");
    EXPECT_EQ(LocaleSeparatorsOf(QLocale(QLocale::French, QLocale::France)).group, '\xA0');
    // The tape's exact values stay classic, though Qt set the C library's locale too.
    CloseQt();
    std::ifstream in(data / "Ondrel/Numbrix/tape.txt");
    const std::string tape{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(tape.find("\t0x1.4p+2\n"), std::string::npos) << tape;
}

TEST_F(ClassicLocale, TheCommaTypesNothingAndPasteTakesTheClassicForm) {
    if (QLocale::system().decimalPoint() != QStringLiteral(".")) {
        GTEST_SKIP() << "the environment names a locale that does not write 1.5 (LC_ALL=C)";
    }
    EXPECT_EQ(qt->LocaleSeparators().decimal, '.');
    Type("2,5*2=");
    EXPECT_EQ(Top(), 50);
    PasteAndCommit(QStringLiteral("1,234.5"));
    EXPECT_EQ(Top(), 1234.5);
    PasteAndCommit(QStringLiteral("1.234,5"));
    EXPECT_EQ(Top(), 1234.5);
}

}  // namespace
}  // namespace nbx
