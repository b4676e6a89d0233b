// Nothing on the keypads is cut off, on the real Qt back-end: every face of every key table, in
// every mode, base, precedence and array shape, shifted or not, fits inside its button with a
// margin, in a font no smaller than a readable size. The same program runs again on a screen
// scaled two times (QT_SCALE_FACTOR=2, see CMakeLists.txt).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <cstdlib>
#include <set>
#include <string>

#include "app/calculator.h"
#include "engine/value_stack.h"
#include "gui/qt_calculator_fixture.h"
#include "keypad/keypad_window.h"
#include "numtext/number_format.h"
#include "platform/qt/qt_convert.h"

namespace nbx {
namespace {

// Room left free between a face and the edges of the area a button draws its label in.
constexpr int kMargin = 2;
// No face is drawn smaller than this many pixels, however long it is.
constexpr int kReadablePixels = 9;

struct Misfit {
    std::string face;
    std::string why;
};

class KeyFacesFitTest : public QtCalculatorTest {
protected:
    void SetUp() override {
        QtCalculatorTest::SetUp();
        StartQt();
        if (const char* scale = std::getenv("QT_SCALE_FACTOR")) {
            ASSERT_EQ(window->Widget()->devicePixelRatioF(), std::atof(scale));
        }
    }

    // Where the style draws the label of the button: the button less its frame and padding.
    static QRect LabelArea(QPushButton& b) {
        QStyleOptionButton option;
        option.initFrom(&b);
        option.text = b.text();
        return b.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &b);
    }

    // Every face shown now that does not fit, with what is wrong.
    void Measure(const std::string& state) {
        QApplication::processEvents();
        for (QPushButton* b : window->Client()->findChildren<QPushButton*>()) {
            if (b->isHidden() || b->text().isEmpty()) continue;
            ++measured;
            const QRect area = LabelArea(*b);
            const QFontMetrics metrics(b->font());
            const int width = metrics.horizontalAdvance(b->text());
            const int pixels = QFontInfo(b->font()).pixelSize();
            std::string why;
            if (width + 2 * kMargin > area.width()) {
                why = std::to_string(width) + " px wide in " + std::to_string(area.width());
            } else if (metrics.height() > area.height()) {
                why = std::to_string(metrics.height()) + " px tall in " +
                      std::to_string(area.height());
            } else if (pixels < kReadablePixels) {
                why = "font of " + std::to_string(pixels) + " px";
            }
            if (!why.empty()) {
                const std::string face = FromQString(b->text());
                if (reported.insert(face + why).second) {
                    ADD_FAILURE() << "\"" << face << "\" " << why << " (" << state << ")";
                }
            }
        }
    }

    void Mode(int32_t mode, int32_t base, int32_t precedence) {
        Calc()->GetEngine().SetPrecedence(static_cast<PrecedenceMode>(precedence));
        Calc()->GetEngine().SetNumberMode(mode, base);
    }

    int measured = 0;
    std::set<std::string> reported;
};

TEST_F(KeyFacesFitTest, EveryFaceFitsItsButton) {
    Calculator& c = *Calc();
    auto* function = static_cast<FunctionKeypad*>(&c.FunctionKeys());
    const int32_t shapes[][2] = {{1, 1}, {3, 1}, {4, 4}};
    for (int32_t mode = kDecimal; mode <= kTime; ++mode) {
        for (int32_t base : {3, 10, 16, 36}) {
            if (mode != kBaseN && base != 10) continue;
            for (int32_t precedence : {kAsEntered, kAlgebraic, kRpn}) {
                Mode(mode, base, precedence);
                for (const auto& shape : shapes) {
                    int32_t dims[kDimensionCount] = {};
                    for (int32_t& d : dims) d = 1;
                    dims[0] = shape[0];
                    dims[1] = shape[1];
                    function->SetMatrixKeys(dims, kDimensionCount);
                    for (int32_t hyperbolic : {0, 1}) {
                        function->SetHyperbolic(hyperbolic);
                        // The longest counts the keys ever show.
                        function->SetParenthesisKeys(15, 15);
                        function->SetCashFlowNumber(999);
                        for (int32_t step : {0, 1, 2}) {
                            function->SetUnitStep(step);
                            for (int32_t shift : {0, 1}) {
                                c.MainKeys().SetShift(shift);
                                function->SetShift(shift);
                                Measure("mode " + std::to_string(mode) + " base " +
                                        std::to_string(base) + " precedence " +
                                        std::to_string(precedence) + " array " +
                                        std::to_string(shape[0]) + "x" + std::to_string(shape[1]) +
                                        (hyperbolic ? " hyp" : "") + (shift ? " shift" : ""));
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(measured, 10000);
}

// A face fits at the keypad's own font where it can: only the faces that need it are smaller.
TEST_F(KeyFacesFitTest, ShortFacesKeepTheKeypadsFont) {
    const int mainPixels = -Calc()->MainKeys().Font().height;
    for (QPushButton* b : window->Client()->findChildren<QPushButton*>()) {
        if (b->isHidden() || b->text().size() != 1) continue;
        if (b->width() != Calc()->MainKeys().ButtonWidth()) continue;
        EXPECT_EQ(b->font().pixelSize(), mainPixels) << FromQString(b->text());
    }
    // RPN's long "Enter" is the one made smaller on the main keypad.
    Mode(kDecimal, 10, kRpn);
    QApplication::processEvents();
    for (QPushButton* b : window->Client()->findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("Enter")) {
            EXPECT_LT(b->font().pixelSize(), mainPixels);
            EXPECT_GE(b->font().pixelSize(), kReadablePixels);
        }
    }
}

// Narrower buttons set on the keypad page shrink the faces further, never below the floor.
TEST_F(KeyFacesFitTest, NarrowButtonsShrinkTheFacesToTheFloor) {
    Calc()->MainKeys().SetGeometry(4, 5, 34, 30, 2, 2);
    Measure("main keys 34 px wide");
    Calc()->MainKeys().SetGeometry(4, 5, 12, 30, 2, 2);
    QApplication::processEvents();
    for (QPushButton* b : window->Client()->findChildren<QPushButton*>()) {
        if (b->isHidden() || b->width() != 12) continue;
        EXPECT_GE(QFontInfo(b->font()).pixelSize(), kReadablePixels) << FromQString(b->text());
    }
}

}  // namespace
}  // namespace nbx
