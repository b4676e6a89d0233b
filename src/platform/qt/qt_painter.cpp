// Painting on QPainter, the text and colour conversions at the edge of the system, fonts, and
// the program's own artwork.
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "platform/code_page.h"
#include "platform/qt/qt_platform.h"

namespace nbx {

QString ToQString(const std::string& cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

std::string FromQString(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

QColor ToQColor(Colour colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

Colour FromQColor(const QColor& colour) {
    return Rgb(colour.red(), colour.green(), colour.blue());
}

// A positive height is the character cell, which for the faces in use is about 1.15 times the
// character height that Qt's pixel size means.
QFont ToQFont(const LogFont& logFont) {
    LogFont lf = logFont;
    lf.Sanitize();
    QFont font;
    const std::string face = lf.FaceName();
    if (!face.empty()) font.setFamily(ToQString(face));
    if (lf.height < 0) {
        font.setPixelSize(-lf.height);
    } else if (lf.height > 0) {
        font.setPixelSize(std::max(1, lf.height * 87 / 100));
    }
    if (lf.weight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(lf.weight, 1, 1000)));
    font.setItalic(lf.italic != 0);
    font.setUnderline(lf.underline != 0);
    font.setStrikeOut(lf.strikeOut != 0);
    return font;
}

LogFont FromQFont(const QFont& font) {
    LogFont lf;
    int pixels = font.pixelSize();
    if (pixels <= 0) {
        const double dpi = QGuiApplication::primaryScreen()
                               ? QGuiApplication::primaryScreen()->logicalDotsPerInchY()
                               : 96.0;
        pixels = static_cast<int>(std::lround(font.pointSizeF() * dpi / 72.0));
    }
    lf.height = -std::clamp(pixels, 1, LogFont::kMaxAbsHeight);
    lf.weight = std::clamp(static_cast<int>(font.weight()), 1, 1000);
    lf.italic = font.italic() ? 1 : 0;
    lf.underline = font.underline() ? 1 : 0;
    lf.strikeOut = font.strikeOut() ? 1 : 0;
    lf.SetFaceName(FromQString(font.family()));
    return lf;
}

// ---------------------------------------------------------------- artwork

// The program's own artwork, compiled in from data/: icon 2 and 140 at every rendered size,
// bitmap 144 (the banner) and 190 (the picture). The installed theme icon wins, so a desktop
// theme that restyles it is honoured.
QIcon ProgramIcon() {
    // Built once: the theme lookup and the images cost milliseconds at every start-up step that
    // asks (application, splash, main window). Never freed, so that no pixmap outlives Qt.
    static const QIcon* const icon = [] {
        QIcon art;
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            art.addFile(QStringLiteral(":/numbrix/icons/numbrix-%1.png").arg(size),
                        QSize(size, size));
        }
        return new QIcon(QIcon::fromTheme(QStringLiteral("numbrix"), art));
    }();
    return *icon;
}

QPixmap ProgramPixmap(int resourceId, int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (resourceId == 2 || resourceId == 140) {
        return ProgramIcon().pixmap(std::min(width, height));
    }
    // On a scaled screen the double-size rendering keeps the bitmaps sharp.
    const qreal ratio = qApp ? std::max<qreal>(1.0, qApp->devicePixelRatio()) : 1.0;
    const QString name =
        resourceId == 190 ? QStringLiteral("picture-190") : QStringLiteral("banner-144");
    const QString file = QStringLiteral(":/numbrix/bitmaps/%1%2.png")
                             .arg(name, ratio > 1.0 ? QStringLiteral("@2x") : QString());
    QPixmap pixmap(file);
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
