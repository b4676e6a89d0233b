// Fonts on the Qt back-end: a Windows face name asks Qt for the installed family that stands for
// it, so that the face drawn is the one Qt would have found for the name itself, and the font
// dialog hands the name back as it was when the user keeps the font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_platform.h"

namespace nbx {
namespace {

// The family Qt draws for a name left to its own matching.
QString DrawnFamily(const QString& name, int pixels) {
    QFont font;
    font.setFamily(name);
    font.setPixelSize(pixels);
    return QFontInfo(font).family();
}

TEST(FontsTest, AFaceNameGivesTheFamilyQtWouldDrawForIt) {
    for (const char* face : {"Arial", "Arial Narrow", "Times New Roman", "Courier New",
                             "DejaVu Sans", "No Such Face At All"}) {
        SCOPED_TRACE(face);
        const QFont font = ToQFont(LogFont::Make(-19, 700, face));
        EXPECT_EQ(QFontInfo(font).family(), DrawnFamily(QString::fromLatin1(face), 19));
        EXPECT_EQ(font.pixelSize(), 19);
        EXPECT_EQ(font.weight(), QFont::Bold);
    }
}

TEST(FontsTest, AnInstalledFaceIsAskedForByItsOwnName) {
    const QStringList installed = QFontDatabase::families();
    ASSERT_TRUE(installed.contains(QStringLiteral("Liberation Sans")));
    EXPECT_EQ(ToQFont(LogFont::Make(-12, 0, "Liberation Sans")).family(),
              QStringLiteral("Liberation Sans"));
    EXPECT_EQ(ToQFont(LogFont::Make(-12, 0, "No Such Face At All")).family(),
              QStringLiteral("No Such Face At All"));
    // Arial itself, where it is installed; its stand-in where not.
    const bool arial = installed.contains(QStringLiteral("Arial"), Qt::CaseInsensitive);
    EXPECT_EQ(ToQFont(LogFont::Make(-12, 0, "arial")).family(),
              arial ? QStringLiteral("arial") : QStringLiteral("Liberation Sans"));
    if (!installed.contains(QStringLiteral("Arial Narrow"), Qt::CaseInsensitive)) {
        ASSERT_TRUE(installed.contains(QStringLiteral("Liberation Sans Narrow")));
        EXPECT_EQ(ToQFont(LogFont::Make(-12, 0, "Arial Narrow")).family(),
                  QStringLiteral("Liberation Sans Narrow"));
    }
}

// Plays the user of the font dialog once its modal loop runs: pick picks in it, then OK.
void AnswerFontDialog(std::function<void(QFontDialog&)> pick) {
    QTimer::singleShot(0, [pick = std::move(pick)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* fonts = dialog->findChild<QFontDialog*>();
        ASSERT_NE(fonts, nullptr);
        pick(*fonts);
        dialog->accept();
    });
}

TEST(FontsTest, TheFontDialogKeepsTheFaceNameOfAnUnchangedFamily) {
    QtPlatform platform;
    LogFont font = LogFont::Make(-19, 400, "Arial");
    AnswerFontDialog([](QFontDialog& fonts) {
        QFont bigger = fonts.currentFont();
        bigger.setPixelSize(24);
        fonts.setCurrentFont(bigger);
    });
    ASSERT_TRUE(platform.PickFont(nullptr, font, nullptr));
    EXPECT_EQ(font.FaceName(), "Arial");
    EXPECT_EQ(font.height, -24);

    // A second family that is surely there: fonts-liberation, which scripts/install-deps.sh
    // installs and the package depends on, brings Liberation Serif beside Arial's stand-in.
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Liberation Serif")));
    AnswerFontDialog([](QFontDialog& fonts) {
        QFont other = fonts.currentFont();
        other.setFamily(QStringLiteral("Liberation Serif"));
        fonts.setCurrentFont(other);
    });
    ASSERT_TRUE(platform.PickFont(nullptr, font, nullptr));
    EXPECT_EQ(font.FaceName(), "Liberation Serif");
}

}  // namespace
}  // namespace nbx
