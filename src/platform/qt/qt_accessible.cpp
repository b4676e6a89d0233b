// Accessible interfaces for the back-end's own widgets. Qt's bridge (AT-SPI on Linux) reads
// them when a reader asks; the lines of a list are read from its handler then, never copied.
#include "platform/qt/qt_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_window.h"

namespace nbx {

namespace {

// The window a client area stands for, while it has one.
QtWindow* OwnerOf(QWidget* widget) {
    QtWindow* owner = nullptr;
    return widget && OwnWidgetKind(widget, &owner) == OwnWidget::Client ? owner : nullptr;
}

AccessibleRole RoleOf(QWidget* widget) {
    const QtWindow* owner = OwnerOf(widget);
    return owner ? owner->AccessibleRoleOf() : AccessibleRole::Pane;
}

WindowHandler* HandlerOf(QWidget* widget) {
    const QtWindow* owner = OwnerOf(widget);
    return owner ? owner->Handler() : nullptr;
}

// One item of a List window: its text and selection come from the window's handler.
class ItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ItemAccessible(QWidget* list, int index) : list_(list), index_(index) {}

    bool isValid() const override {
        WindowHandler* h = HandlerOf(list_);
        return h && index_ < h->AccessibleItemCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return list_ ? QAccessible::queryAccessibleInterface(list_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        WindowHandler* h = HandlerOf(list_);
        if (!h || (t != QAccessible::Name && t != QAccessible::Value)) return {};
        return ToQString(h->AccessibleItem(index_));
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Where the line is painted is the window's own business: the list's rectangle stands in.
    QRect rect() const override {
        if (!list_) return {};
        return QRect(list_->mapToGlobal(QPoint(0, 0)), list_->size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        WindowHandler* h = HandlerOf(list_);
        s.selected = h && h->AccessibleSelectedItem() == index_;
        s.invisible = !list_ || !list_->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    // A reader selects a line as a click does.
    QStringList actionNames() const override { return {setFocusAction()}; }
    void doAction(const QString& name) override {
        WindowHandler* h = HandlerOf(list_);
        if (h && name == setFocusAction()) h->OnAccessibleSelect(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QWidget> list_;
    int index_;
};

// A window's client area: its role, and as a Text window its text; as a List its items come
// before its child windows; a Button is pressed as a click does.
class ClientAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ClientAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}
    ~ClientAccessible() override { DropItems(0, false); }

    QAccessible::Role role() const override {
        switch (RoleOf(widget())) {
            case AccessibleRole::Text:
                return QAccessible::EditableText;
            case AccessibleRole::StatusBar:
                return QAccessible::StatusBar;
            case AccessibleRole::List:
                return QAccessible::List;
            case AccessibleRole::Button:
                return QAccessible::Button;
            case AccessibleRole::Pane:
                break;
        }
        return QAccessible::Client;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (RoleOf(widget()) == AccessibleRole::Text) {
            s.readOnly = true;
            s.editable = false;
            s.multiLine = false;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && RoleOf(widget()) == AccessibleRole::Text)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // --- a Button is pressed as a click would ---
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (RoleOf(widget()) == AccessibleRole::Button && !names.contains(pressAction()))
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& name) override {
        WindowHandler* h = HandlerOf(widget());
        if (h && name == pressAction() && RoleOf(widget()) == AccessibleRole::Button) {
            h->OnAccessiblePress();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    int childCount() const override { return Items() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        const int items = Items();
        if (index < 0) return nullptr;
        if (index >= items) return QAccessibleWidget::child(index - items);
        return Item(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
        const auto at = std::find(itemIds_.begin(), itemIds_.end(), id);
        if (at != itemIds_.end()) return static_cast<int>(at - itemIds_.begin());
        const int own = QAccessibleWidget::indexOfChild(child);
        return own < 0 ? -1 : own + Items();
    }

    // --- the text of a Text window: what it shows ---
    QString text(int start, int end) const override { return Shown().mid(start, end - start); }
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return characterCount(); }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = 0;
        *end = std::max(offset, characterCount());
        return {};
    }

    // Tells readers of the items that came or went and of a new selection.
    void SyncItems() {
        WindowHandler* h = HandlerOf(widget());
        const int count = h ? h->AccessibleItemCount() : 0;
        if (count < known_) DropItems(count, true);
        for (int i = known_; i < count; ++i) {
            QAccessibleEvent created(Item(i), QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&created);
        }
        known_ = count;
        const int selected = h ? h->AccessibleSelectedItem() : -1;
        if (selected == selected_) return;
        QAccessible::State change;
        change.selected = true;
        for (int line : {selected_, selected}) {
            if (line < 0 || line >= count) continue;
            QAccessibleStateChangeEvent event(Item(line), change);
            QAccessible::updateAccessibility(&event);
        }
        selected_ = selected;
        if (selected >= 0 && selected < count && widget()->hasFocus()) {
            QAccessibleEvent focus(Item(selected), QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }

private:
    QString Shown() const {
        const QtWindow* owner = OwnerOf(widget());
        return owner ? ToQString(owner->AccessibleTextOf()) : QString();
    }
    int Items() const {
        if (RoleOf(widget()) != AccessibleRole::List) return 0;
        WindowHandler* h = HandlerOf(widget());
        return h ? std::max(0, h->AccessibleItemCount()) : 0;
    }
    // Item interfaces are made when first asked for and kept, so a reader sees one object
    // per line.
    QAccessibleInterface* Item(int index) const {
        if (index >= static_cast<int>(itemIds_.size())) itemIds_.resize(index + 1, 0);
        QAccessible::Id& id = itemIds_[index];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(new ItemAccessible(widget(), index));
        return QAccessible::accessibleInterface(id);
    }
    // Forgets the items from index from on; tell: readers hear of those they knew.
    void DropItems(int from, bool tell) {
        for (size_t i = from; i < itemIds_.size(); ++i) {
            if (itemIds_[i] == 0) continue;
            if (tell && known_ > static_cast<int>(i)) {
                QAccessibleEvent gone(QAccessible::accessibleInterface(itemIds_[i]),
                                      QAccessible::ObjectDestroyed);
                QAccessible::updateAccessibility(&gone);
            }
            QAccessible::deleteAccessibleInterface(itemIds_[i]);
        }
        if (static_cast<size_t>(from) < itemIds_.size()) itemIds_.resize(from);
    }

    mutable std::vector<QAccessible::Id> itemIds_;
    int known_ = 0;
    int selected_ = -1;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    switch (OwnWidgetKind(widget, nullptr)) {
        case OwnWidget::Frame:
            return new QAccessibleWidget(widget, QAccessible::Window);
        case OwnWidget::Client:
            return new ClientAccessible(widget);
        case OwnWidget::None:
            break;
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleFactory() {
    // Qt keeps a factory once however often it is installed.
    QAccessible::installFactory(Factory);
}

// Events go out whether or not a reader listens: Qt drops them when none does.
void TellAccessibleTextChanged(QtWindow& window, const QString& before, const QString& after) {
    if (!window.Client() || before == after) return;
    QAccessibleTextUpdateEvent event(window.Client(), 0, before, after);
    QAccessible::updateAccessibility(&event);
}

void TellAccessibleItemsChanged(QtWindow& window) {
    // With no reader listening the items are not made: a reader that starts later counts the
    // lines afresh.
    if (!QAccessible::isActive() || !window.Client()) return;
    auto* face =
        dynamic_cast<ClientAccessible*>(QAccessible::queryAccessibleInterface(window.Client()));
    if (face) face->SyncItems();
}

}  // namespace nbx
