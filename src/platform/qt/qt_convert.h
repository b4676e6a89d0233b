// The conversions at the edge of the system: text crosses into Qt as UTF-8 here and nowhere
// else; colours, fonts and the locale's number separators in the records' terms.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string>

#include "platform/platform.h"

class QLocale;

namespace nbx {

QString ToQString(const std::string& cp1252);
std::string FromQString(const QString& text);
// The clipboard's text in the code page; spaces it has no byte for become its no-break space.
std::string ClipboardTextFromQString(QString text);
// The separators the calculator reads typed and pasted numbers with in this locale.
NumberSeparators LocaleSeparatorsOf(const QLocale& locale);
QColor ToQColor(Colour colour);
Colour FromQColor(const QColor& colour);
QFont ToQFont(const LogFont& font);
LogFont FromQFont(const QFont& font);

}  // namespace nbx
