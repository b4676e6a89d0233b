// The texts of a shown dialog that their controls cut off: labels, buttons and frame titles
// measured in the fonts they are drawn in.
#pragma once

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/qt/qt_convert.h"

namespace nbx {

// The text as shown: mnemonic marks removed, "&&" shown as one "&".
inline QString TextAsShown(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // A mark is skipped and the character after it is copied without being looked at, so "&&"
        // leaves one "&" and "R&&D &x" becomes "R&D x". A lone "&" at the very end has nothing
        // after it and stays.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// Every shown text of the dialog that its control cuts off.
inline std::vector<std::string> CutTexts(QWidget& dialog) {
    std::vector<std::string> cut;
    auto report = [&](const QString& text, int need, int have) {
        cut.push_back("\"" + FromQString(text) + "\" needs " + std::to_string(need) + " px, has " +
                      std::to_string(have));
    };
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // Controls on a tab page that is not current count as hidden here, so a caller must bring
        // up each page and measure again, as CutIn does.
        if (!w->isVisibleTo(&dialog)) continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty() || !label->pixmap().isNull()) continue;
            const QRect room = label->contentsRect();
            if (label->wordWrap()) {
                // Wrapped text runs out of height, not width, so both numbers reported for it are
                // heights.
                const int need = label->heightForWidth(label->width());
                if (need > label->height()) report(label->text(), need, label->height());
                continue;
            }
            const QFontMetrics metrics(label->font());
            int need = 0;
            // Line breaks are the text's own, so the widest line decides: lines of 40 and 70 px
            // need 70.
            for (const QString& line : TextAsShown(label->text()).split(QLatin1Char('\n')))
                need = std::max(need, metrics.horizontalAdvance(line));
            if (need > room.width()) report(label->text(), need, room.width());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().isEmpty()) continue;
            // The size hint includes the style's frame and padding, so a button can be reported
            // before its letters touch the edge.
            const QSize need = button->sizeHint();
            if (need.width() > button->width())
                report(button->text(), need.width(), button->width());
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            if (box->title().isEmpty()) continue;
            QStyleOptionGroupBox option;
            option.initFrom(box);
            // initFrom copies only general widget state, so the title must be set before the style
            // works out its rectangle.
            option.text = box->title();
            option.subControls = QStyle::SC_GroupBoxLabel;
            const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                             QStyle::SC_GroupBoxLabel, box);
            const int need = QFontMetrics(box->font()).horizontalAdvance(TextAsShown(box->title()));
            if (need > title.width()) report(box->title(), need, title.width());
        }
    }
    return cut;
}

}  // namespace nbx
