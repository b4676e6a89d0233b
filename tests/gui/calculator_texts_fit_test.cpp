// The dialogs the calculator opens, with the texts their own code fills in, cut nothing off on
// the real Qt back-end: every page of the options sheet, Units Convert, Constants, the memory
// and rates dialogs and the ASCII converter. Runs again on a screen scaled two times.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "engine/commands.h"
#include "gui/cut_texts.h"
#include "gui/qt_calculator_fixture.h"
#include "platform/qt/qt_convert.h"

namespace nbx {
namespace {

class CalculatorTextsFit : public QtCalculatorTest {
protected:
    // Runs the command and measures whatever dialog or sheet it shows, every page of a sheet.
    std::vector<std::string> CutIn(int command) {
        std::vector<std::string> cut;
        bool looked = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || w == window->Widget()) continue;
                const QString name = w->objectName();
                if (name == QStringLiteral("sheet")) {
                    looked = true;
                    auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("sheet-tabs"));
                    for (int i = 0; tabs && i < tabs->count(); ++i) {
                        tabs->setCurrentIndex(i);
                        QApplication::processEvents();
                        for (const std::string& c : CutTexts(*w))
                            cut.push_back(FromQString(tabs->tabText(i)) + ": " + c);
                    }
                    w->close();
                } else if (name.startsWith(QStringLiteral("dialog-"))) {
                    looked = true;
                    QApplication::processEvents();
                    for (const std::string& c : CutTexts(*w)) cut.push_back(c);
                    w->close();
                }
            }
        });
        Calc()->ExecuteCommand(command, 0);
        QApplication::processEvents();
        EXPECT_TRUE(looked) << "command " << command << " showed nothing";
        return cut;
    }
};

TEST_F(CalculatorTextsFit, EveryDialogTheCalculatorOpensShowsItsTextsWhole) {
    StartQt();
    for (int command :
         {kCmdOptions, kCmdUnits, kCmdConstants, kCmdMemoryNRecall, kCmdRates, kCmdAscii}) {
        SCOPED_TRACE(command);
        for (const std::string& c : CutIn(command)) ADD_FAILURE() << c;
    }
}

}  // namespace
}  // namespace nbx
