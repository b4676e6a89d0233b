// Helpers shared by the template builder, the dialog host and the panel host.
#include "platform/qt/qt_dialog_support.h"

#include <QFontMetricsF>
#include <algorithm>

#include "platform/qt/qt_convert.h"

namespace nbx {

double HintScale(const QFont& font) {
    const QFontMetricsF metrics(font);
    // A font 19.5 pixels high gives 1.5; one 11 pixels high gives 1.0, not 0.85.
    return std::max(1.0, metrics.height() / 13.0);
}

QString MultiLine(const std::string& text) {
    QString s = ToQString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

bool TakesFocus(ControlKind k) {
    // The test lists the kinds left out, so a kind added to the enum counts as focusable until it
    // is named here.
    return k != ControlKind::Label && k != ControlKind::GroupBox && k != ControlKind::Picture &&
           k != ControlKind::Placeholder && k != ControlKind::UpDown;
}

QString StripMnemonic(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                // Steps over the second mark so it cannot pair with the next: "&&&&" gives "&&",
                // where without this it would give "&&&".
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace nbx
