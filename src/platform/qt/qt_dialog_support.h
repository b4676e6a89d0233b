// What the files of the dialog back-end share: the mark on the widgets a template made, the
// scale of the templates' size hints, texts with mnemonic marks and line breaks, and a watch
// on one object's events.
#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "platform/dialog.h"

class QEvent;

namespace nbx {

// Marks the widgets the builder made, so that windows created over placeholders can be told
// apart from them.
inline constexpr char kBuiltProperty[] = "nbxBuilt";

// The templates' size hints were measured with the classic 13-pixel dialog font; a larger font
// scales them so nothing is cut off. They never shrink.
double HintScale(const QFont& font);

// A text box's text with its line breaks as Qt shows them.
QString MultiLine(const std::string& text);

// Controls that take the keyboard focus, in the classic tab order.
bool TakesFocus(ControlKind k);

// What Qt shows for a text with classic mnemonic marks when nothing takes the mnemonic:
// "&&" becomes "&" and a single "&" goes.
QString StripMnemonic(const QString& text);

// Runs a function for the events of one object.
class EventWatch : public QObject {
public:
    EventWatch(QObject* watched, std::function<bool(QEvent*)> onEvent)
        : QObject(watched), onEvent_(std::move(onEvent)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override { return onEvent_(event); }

private:
    std::function<bool(QEvent*)> onEvent_;
};

}  // namespace nbx
