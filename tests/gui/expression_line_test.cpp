// The expression line on the real Qt widgets: Ctrl+L opens it with the keys, real key events
// type into it (× and ÷ too, through the code page), Enter computes into the display, Esc
// gives the keys back, and screen readers read its name, what it holds and its preview.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>

#include "app/calculator.h"
#include "display/display_window.h"
#include "display/expression_line.h"
#include "engine/tape.h"
#include "gui/qt_calculator_fixture.h"
#include "platform/qt/qt_convert.h"

namespace nbx {
namespace {

class ExpressionLineQtTest : public StartedQtCalculatorTest {
protected:
    QWidget* Line() const {
        Window* w = Calc()->ExpressionEditor().window();
        return w ? Widget(w) : nullptr;
    }
    static std::string Read(QWidget* w, QAccessible::Text which) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        return face ? FromQString(face->text(which)) : std::string("(no interface)");
    }
};

TEST_F(ExpressionLineQtTest, TypesComputesAndGivesTheKeysBack) {
    QTest::keyClick(window->Client(), Qt::Key_L, Qt::ControlModifier);
    QApplication::processEvents();
    QWidget* line = Line();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(line->hasFocus());
    QTest::keyClicks(line, QString::fromUtf8("(2+3\xC3\x97"
                                             "4)*5"));
    QApplication::processEvents();
    EXPECT_EQ(Calc()->ExpressionEditor().Text(),
              "(2+3\xD7"
              "4)*5");
    EXPECT_EQ(Calc()->ExpressionEditor().Preview(), "= 70");
    // The keys did not reach the calculator.
    EXPECT_EQ(Calc()->Display().ShownText(), "0.");
    EXPECT_EQ(Read(line, QAccessible::Name), kExpressionLineName);
    EXPECT_EQ(Read(line, QAccessible::Description),
              "(2+3\xD7"
              "4)*5  = 70");

    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Calc()->Display().ShownText(), "70.");
    ASSERT_EQ(Calc()->GetEngine().HistoryTape().Count(), 1);
    EXPECT_EQ(Calc()->GetEngine().HistoryTape().Line(0),
              "(2+3\xD7"
              "4)*5 = 70");

    QTest::keyClick(line, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(line->isVisible());
    QTest::keyClicks(window->Client(), "+1=");
    QApplication::processEvents();
    EXPECT_EQ(Calc()->Display().ShownText(), "71.");
}

}  // namespace
}  // namespace nbx
