// The user's locale as the calculator reads numbers in it, and the clipboard's spaces.
#include <QLocale>
#include <QString>

#include "numtext/code_page.h"
#include "platform/qt/qt_platform.h"

namespace nbx {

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
