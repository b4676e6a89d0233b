// The program's icon and bitmaps: the same images as the PNG files they are made from, every size
// the window system is offered, and a window given the icon shows it. Runs on the offscreen
// platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <utility>

#include "platform/qt/qt_painter.h"

namespace nbx {
namespace {

void EnsureApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_gui_program_art";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

QImage Straight(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage ArtFile(const QString& name) {
    return QImage(QStringLiteral(NBX_ART_DIR "/") + name, "PNG");
}

class ProgramArtTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
};

TEST_F(ProgramArtTest, IconOffersEverySizeWithTheImagesOfItsFiles) {
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    ASSERT_EQ(sizes.size(), 8);
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        const QImage file = ArtFile(QStringLiteral("icons/numbrix-%1.png").arg(size.width()));
        ASSERT_FALSE(file.isNull());
        EXPECT_EQ(file.size(), size);
        const QImage shown = icon.pixmap(size).toImage();
        EXPECT_EQ(shown.size(), size);
        EXPECT_TRUE(Straight(shown) == Straight(file));
    }
    EXPECT_TRUE(icon.availableSizes(QIcon::Disabled).isEmpty());
    EXPECT_FALSE(icon.pixmap(QSize(32, 32), QIcon::Disabled).isNull());
    // Copies share the icon, so that a theme icon found later reaches them all.
    EXPECT_EQ(ProgramIcon().cacheKey(), icon.cacheKey());
}

TEST_F(ProgramArtTest, BitmapsAreTheImagesOfTheirFilesEveryTime) {
    for (const auto& [id, name] : {std::pair{144, "banner-144"}, std::pair{190, "picture-190"}}) {
        SCOPED_TRACE(id);
        const QImage file = ArtFile(QStringLiteral("bitmaps/%1.png").arg(QLatin1String(name)));
        ASSERT_FALSE(file.isNull());
        for (int use = 0; use < 2; ++use) {
            SCOPED_TRACE(use);
            const QPixmap bitmap = ProgramPixmap(id, file.width(), file.height());
            EXPECT_EQ(bitmap.size(), file.size());
            EXPECT_TRUE(Straight(bitmap.toImage()) == Straight(file));
        }
        const QPixmap half = ProgramPixmap(id, file.width() / 2, file.height() / 2);
        EXPECT_EQ(half.size(), QSize(file.width() / 2, file.height() / 2));
        EXPECT_FALSE(half.toImage().isNull());
    }
    EXPECT_EQ(ProgramPixmap(190, 10, 10).size(), QSize(10, 10));
}

TEST_F(ProgramArtTest, AWindowGivenTheIconShowsItAsItsOwn) {
    for (const bool hadAnother : {false, true}) {
        SCOPED_TRACE(hadAnother);
        QWidget window;
        if (hadAnother) window.setWindowIcon(QIcon(QPixmap(4, 4)));
        GiveProgramIcon(&window);
        EXPECT_TRUE(window.testAttribute(Qt::WA_SetWindowIcon));
        EXPECT_EQ(window.windowIcon().cacheKey(), ProgramIcon().cacheKey());
    }
}

// The windows of the start get the icon only once the main window painted; a window gone by then
// is skipped, and from then on the icon is given at once and is the application's too. A window
// of the start that went is hidden at once and deleted then, without being given the icon.
TEST_F(ProgramArtTest, WindowsOfTheStartGetTheIconOnceTheMainWindowIsOnScreen) {
    QWidget splash;
    auto* gone = new QWidget;
    GiveProgramIconWhenShown(&splash);
    GiveProgramIconWhenShown(gone);
    delete gone;
    QPointer<QWidget> closed = new QWidget;
    closed->show();
    GiveProgramIconWhenShown(closed);
    DeleteOnceMainWindowOnScreen(closed);
    ASSERT_FALSE(closed.isNull());
    EXPECT_FALSE(closed->isVisible());
    EXPECT_FALSE(splash.testAttribute(Qt::WA_SetWindowIcon));
    EXPECT_TRUE(QGuiApplication::windowIcon().isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closed.isNull());

    MainWindowOnScreen();
    EXPECT_TRUE(closed.isNull());
    EXPECT_TRUE(splash.testAttribute(Qt::WA_SetWindowIcon));
    EXPECT_EQ(splash.windowIcon().cacheKey(), ProgramIcon().cacheKey());
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), ProgramIcon().cacheKey());

    QWidget later;
    GiveProgramIconWhenShown(&later);
    EXPECT_TRUE(later.testAttribute(Qt::WA_SetWindowIcon));
    QPointer<QWidget> closedLater = new QWidget;
    DeleteOnceMainWindowOnScreen(closedLater);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closedLater.isNull());
}

}  // namespace
}  // namespace nbx
