// The conversions at the edge of the system: text between the code page and Qt's UTF-16,
// colours, fonts, and the user's locale as the calculator reads numbers in it.
#include "platform/qt/qt_convert.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "numtext/code_page.h"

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

namespace {

// The metric-compatible families that stand in for the Windows faces on Linux, as fontconfig's
// own aliases have them.
struct StandIn {
    const char* face;
    const char* families[2];
};
constexpr StandIn kStandIns[] = {
    {"Arial", {"Liberation Sans", "Arimo"}},
    {"Arial Narrow", {"Liberation Sans Narrow", nullptr}},
    {"Times New Roman", {"Liberation Serif", "Tinos"}},
    {"Courier New", {"Liberation Mono", "Cousine"}},
};

// The installed family to ask Qt for. Given a name that no installed family bears ("Arial" on
// most Linux systems), Qt runs fontconfig's rules and sorts every installed font by it, half a
// millisecond at the start for each such face; the stand-in, when installed, is the family it
// ends up with. A name without a stand-in is left to Qt.
QString InstalledFamily(const std::string& face) {
    static std::vector<std::pair<std::string, QString>> known;
    for (const auto& [name, family] : known) {
        if (name == face) return family;
    }
    QString family = ToQString(face);
    const QStringList installed = QFontDatabase::families();
    if (!installed.contains(family, Qt::CaseInsensitive)) {
        for (const StandIn& s : kStandIns) {
            if (family.compare(QLatin1String(s.face), Qt::CaseInsensitive) != 0) continue;
            for (const char* standIn : s.families) {
                if (standIn && installed.contains(QLatin1String(standIn), Qt::CaseInsensitive)) {
                    family = QLatin1String(standIn);
                    break;
                }
            }
        }
    }
    known.emplace_back(face, family);
    return family;
}

}  // namespace

// A positive height is the character cell, which for the faces in use is about 1.15 times the
// character height that Qt's pixel size means.
QFont ToQFont(const LogFont& logFont) {
    LogFont lf = logFont;
    lf.Sanitize();
    QFont font;
    const std::string face = lf.FaceName();
    if (!face.empty()) font.setFamily(InstalledFamily(face));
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

namespace {

// A space the code page has no byte for (the narrow no-break space France groups digits with,
// the thin space) reads as the code page's no-break space rather than as a stray '?'.
char32_t CodePageSpace(QChar c) {
    if (c.isSpace() && CodePointToCp1252(c.unicode()) < 0) return 0xA0;
    return c.unicode();
}

// One character of the locale as a byte of the code page; 0 when it is not one character or
// the code page has none.
char CodePageChar(const QString& text) {
    if (text.size() != 1) return '\0';
    const int byte = CodePointToCp1252(CodePageSpace(text.at(0)));
    return byte > 0 ? static_cast<char>(byte) : '\0';
}

}  // namespace

NumberSeparators LocaleSeparatorsOf(const QLocale& locale) {
    NumberSeparators separators;
    // A decimal separator the code page cannot hold comes with digits of another script:
    // such a locale keeps the classic form.
    const char decimal = CodePageChar(locale.decimalPoint());
    if (decimal == '\0') return separators;
    separators.decimal = decimal;
    separators.group = CodePageChar(locale.groupSeparator());
    return separators;
}

std::string ClipboardTextFromQString(QString text) {
    for (QChar& c : text) c = QChar(static_cast<char16_t>(CodePageSpace(c)));
    return FromQString(text);
}

}  // namespace nbx
