// Painting on QPainter and the program's own artwork.
#include "platform/qt/qt_painter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/qt/art_data.h"
#include "platform/qt/qt_convert.h"

namespace nbx {

// ---------------------------------------------------------------- artwork

// The program's own artwork, compiled in from data/ as ready pixels: icon 2 and 140 at every
// rendered size, bitmap 144 (the banner) and 190 (the picture).

namespace {

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// An image over the compiled-in pixels, copied by nothing until it is changed; null when the
// build has no such image.
QImage BuiltInImage(std::string_view name) {
    for (std::size_t i = 0; i < kArtImageCount; ++i) {
        const ArtImage& art = kArtImages[i];
        if (name != art.name) continue;
        return QImage(reinterpret_cast<const uchar*>(art.pixels), art.width, art.height,
                      art.width * 4, static_cast<QImage::Format>(art.format));
    }
    return {};
}

// On a scaled screen the double-size rendering keeps the bitmaps sharp.
qreal BitmapRatio() {
    return qApp ? std::max<qreal>(1.0, qApp->devicePixelRatio()) : 1.0;
}

QImage BitmapImage(int resourceId, qreal ratio) {
    std::string name = resourceId == 190 ? "bitmaps/picture-190" : "bitmaps/banner-144";
    if (ratio > 1.0) name += "@2x";
    return BuiltInImage(name);
}

// The icon is not needed before the main window is on the screen: the windows made while the
// program starts get it after the main window's first paint (the window system takes a changed
// icon at any time), so handing its eight images to the window system does not delay that
// paint. A desktop theme's own icon is looked up at the same moment: reading a theme's index
// costs more than the whole icon.
struct ProgramArt {
    QIcon sized[std::size(kIconSizes)];      // each built-in rendering, made when first asked for
    QIcon theme;                             // the theme's icon, once one was found
    bool onScreen = false;                   // the main window has painted
    std::vector<QPointer<QWidget>> waiting;  // windows that get the icon once it has
    std::vector<QPointer<QWidget>> doomed;   // hidden windows deleted once it has

    // The built-in rendering drawn for a size in device pixels: the smallest one at least as
    // large, else the largest. Kept in straight alpha: the window system takes the icon in that
    // form, so giving it to a window converts nothing.
    const QIcon& BuiltIn(QSize device) {
        const int wanted = std::max(device.width(), device.height());
        size_t index = std::size(kIconSizes) - 1;
        for (size_t i = 0; i < std::size(kIconSizes); ++i) {
            if (kIconSizes[i] >= wanted) {
                index = i;
                break;
            }
        }
        QIcon& icon = sized[index];
        if (icon.isNull()) {
            const QImage image = BuiltInImage("icons/numbrix-" + std::to_string(kIconSizes[index]));
            if (!image.isNull()) {
                icon.addPixmap(QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32),
                                                  Qt::NoFormatConversion));
            }
        }
        return icon;
    }
    const QIcon& For(QSize device) { return theme.isNull() ? BuiltIn(device) : theme; }
};

ProgramArt& Art() {
    // Never freed, so that no pixmap outlives Qt.
    static ProgramArt* const art = new ProgramArt;
    return *art;
}

// Every copy of the program icon shares this engine, so a theme icon found later reaches the
// windows that already have the icon.
class ProgramIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        Art().For(rect.size() * scale).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Art().For(size).actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Art().For(size).pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Art().For(size * scale).pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        ProgramArt& art = Art();
        if (!art.theme.isNull()) return art.theme.availableSizes(mode, state);
        QList<QSize> sizes;
        if (mode != QIcon::Normal || state != QIcon::Off) return sizes;
        for (int size : kIconSizes) sizes.append(QSize(size, size));
        return sizes;
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("numbrix"); }
    QIconEngine* clone() const override { return new ProgramIconEngine; }
};

}  // namespace

QIcon ProgramIcon() {
    static const QIcon* const icon = new QIcon(new ProgramIconEngine);
    return *icon;
}

void GiveProgramIcon(QWidget* window) {
    window->setWindowIcon(ProgramIcon());
}

void GiveProgramIconWhenShown(QWidget* window) {
    ProgramArt& art = Art();
    if (art.onScreen) {
        GiveProgramIcon(window);
    } else {
        art.waiting.emplace_back(window);
    }
}

void DeleteOnceMainWindowOnScreen(QWidget* window) {
    if (!window) return;
    window->hide();
    ProgramArt& art = Art();
    if (art.onScreen || !qApp) {
        window->deleteLater();
    } else {
        art.doomed.emplace_back(window);
    }
}

void MainWindowOnScreen() {
    ProgramArt& art = Art();
    if (art.onScreen || !qApp) return;
    art.onScreen = true;
    // First, so that none of them is given the icon.
    for (const QPointer<QWidget>& window : art.doomed) delete window.data();
    art.doomed.clear();
    const QString name = QStringLiteral("numbrix");
    if (QIcon::hasThemeIcon(name)) art.theme = QIcon::fromTheme(name);
    // Windows given the icon before (message boxes of the start) take the theme's images too.
    if (!art.theme.isNull()) {
        const qint64 ours = ProgramIcon().cacheKey();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowHandle() && w->windowIcon().cacheKey() == ours) {
                w->windowHandle()->setIcon(w->windowIcon());
            }
        }
    }
    for (const QPointer<QWidget>& window : art.waiting) {
        if (window) GiveProgramIcon(window);
    }
    art.waiting.clear();
    // From now on windows that are not given an icon (Qt's own dialogs) show the program's.
    if (QGuiApplication::windowIcon().isNull()) QGuiApplication::setWindowIcon(ProgramIcon());
}

QPixmap ProgramPixmap(int resourceId, int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (resourceId == 2 || resourceId == 140) {
        return ProgramIcon().pixmap(std::min(width, height));
    }
    const qreal ratio = BitmapRatio();
    QPixmap pixmap = QPixmap::fromImage(BitmapImage(resourceId, ratio));
    const QSize device(static_cast<int>(std::lround(width * ratio)),
                       static_cast<int>(std::lround(height * ratio)));
    if (pixmap.size() != device)
        pixmap = pixmap.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// ---------------------------------------------------------------- painter

QtPainter::QtPainter(QPainter& painter, const Rect& paintRect)
    : p_(painter), paintRect_(paintRect) {
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setBackground(QBrush(Qt::white));
    p_.setBackgroundMode(Qt::OpaqueMode);
    p_.setPen(QPen(ToQColor(pen_), 1));
}

void QtPainter::FillRect(const Rect& rect, Colour colour) {
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    p_.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(colour));
}

void QtPainter::SetPen(Colour colour, int width) {
    pen_ = colour;
    penWidth_ = std::max(1, width);
}

void QtPainter::MoveTo(int x, int y) {
    pos_ = {x, y};
}

// The end point is not drawn, so strokes that meet at a corner share it once.
void QtPainter::LineTo(int x, int y) {
    const Point from = pos_;
    pos_ = {x, y};
    if (from.x == x && from.y == y) return;
    QPen pen(ToQColor(pen_));
    pen.setWidth(penWidth_ == 1 ? 0 : penWidth_);
    pen.setCapStyle(Qt::FlatCap);
    p_.setPen(pen);
    const int dx = (x > from.x) - (x < from.x);
    const int dy = (y > from.y) - (y < from.y);
    if (from.x == x || from.y == y) {
        p_.drawLine(from.x, from.y, x - dx, y - dy);
    } else {
        p_.drawLine(from.x, from.y, x, y);
    }
}

void QtPainter::SetFont(const LogFont& font) {
    p_.setFont(ToQFont(font));
}

void QtPainter::SetTextColour(Colour colour) {
    textColour_ = colour;
}

void QtPainter::SetTransparentText(bool transparent) {
    transparent_ = transparent;
    p_.setBackgroundMode(transparent ? Qt::TransparentMode : Qt::OpaqueMode);
}

namespace {

int AlignmentOf(unsigned format) {
    int flags = 0;
    if (format & kDtCenter) {
        flags |= Qt::AlignHCenter;
    } else if (format & kDtRight) {
        flags |= Qt::AlignRight;
    } else {
        flags |= Qt::AlignLeft;
    }
    if (format & kDtSingleLine) {
        flags |= Qt::TextSingleLine;
        if (format & kDtVCenter) {
            flags |= Qt::AlignVCenter;
        } else if (format & kDtBottom) {
            flags |= Qt::AlignBottom;
        } else {
            flags |= Qt::AlignTop;
        }
    } else {
        flags |= Qt::AlignTop;
    }
    return flags;
}

QString TextOf(const char* text, int length) {
    if (!text) return {};
    if (length < 0) length = static_cast<int>(std::char_traits<char>::length(text));
    return ToQString(std::string(text, static_cast<size_t>(length)));
}

}  // namespace

int QtPainter::DrawText(const char* text, int length, Rect& rect, unsigned format) {
    const QString s = TextOf(text, length);
    const int flags = AlignmentOf(format);
    const QFontMetrics metrics(p_.font());
    const QRect area(rect.left, rect.top, rect.Width(), rect.Height());
    if (format & kDtCalcRect) {
        const QRect bounds = metrics.boundingRect(
            QRect(rect.left, rect.top,
                  (format & kDtSingleLine) ? 1 << 20 : std::max(1, rect.Width()), 1 << 20),
            flags, s);
        rect.right = rect.left + bounds.width();
        rect.bottom = rect.top + bounds.height();
        return bounds.height();
    }
    p_.save();
    if (!(format & kDtNoClip)) p_.setClipRect(area, Qt::IntersectClip);
    p_.setPen(ToQColor(textColour_));
    QRect drawn;
    p_.drawText(area, flags, s, &drawn);
    p_.restore();
    return drawn.height() > 0 ? drawn.height() : metrics.height();
}

Point QtPainter::TextExtent(const char* text, int length) {
    const QFontMetrics metrics(p_.font());
    return {metrics.horizontalAdvance(TextOf(text, length)), metrics.height()};
}

void QtPainter::SetWindowOrigin(int x, int y) {
    p_.setTransform(QTransform::fromTranslate(-x, -y));
}

void QtPainter::DrawIcon(int x, int y, int iconId, int size) {
    p_.drawPixmap(QRect(x, y, size, size), ProgramPixmap(iconId, size, size));
}

void QtPainter::DrawBitmap(const Rect& rect, int bitmapId) {
    p_.drawPixmap(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                  ProgramPixmap(bitmapId, rect.Width(), rect.Height()));
}

Colour QtPainter::GetSystemColour(SystemColour which) const {
    const QPalette palette = QApplication::palette();
    switch (which) {
        case SystemColour::ButtonFace:
            return FromQColor(palette.color(QPalette::Button));
        case SystemColour::ButtonShadow:
            return FromQColor(palette.color(QPalette::Dark));
        case SystemColour::ButtonHighlight:
            return FromQColor(palette.color(QPalette::Light));
        case SystemColour::WindowText:
            return FromQColor(palette.color(QPalette::WindowText));
        case SystemColour::Window:
            return FromQColor(palette.color(QPalette::Base));
    }
    return kLightGrey;
}

}  // namespace nbx
