// A template's controls on Qt widgets, reached by id.
#include "platform/qt/qt_dialog_host.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <memory>

#include "numtext/code_page.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_dialog_builder.h"
#include "platform/qt/qt_dialog_support.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_window.h"

namespace nbx {

namespace {

// Keeps a dialog's controls as records in template order, lets callers read and change them by id,
// and tells the handler what the user does. The constructor copies the templates into items_, has
// the builder make the widgets inside client_ and then wraps client_ in a window. User events come
// in through Notify or StepUpDown; calls by id go through Find, which yields nothing for an
// unknown id or a deleted widget. Changes that could set off Qt's signals raise quiet_ through
// QuietScope, and Notify drops what arrives meanwhile. Callbacks reach the host through self_,
// which the destructor clears first.
Rect ToRect(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

// Sends the move and resize events that Qt keeps back until a widget is first shown, so the
// layouts of hidden widgets (group boxes, tabs) place their children now.
void DeliverPendingGeometry(QWidget* w) {
    // The attribute is cleared after sending, so Qt does not deliver the same event again when the
    // widget is first shown.
    if (w->testAttribute(Qt::WA_PendingMoveEvent)) {
        QMoveEvent move(w->pos(), w->pos());
        QCoreApplication::sendEvent(w, &move);
        w->setAttribute(Qt::WA_PendingMoveEvent, false);
    }
    if (w->testAttribute(Qt::WA_PendingResizeEvent)) {
        // An invalid old size marks this as the widget's first resize.
        QResizeEvent resize(w->size(), QSize());
        QCoreApplication::sendEvent(w, &resize);
        w->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    if (QLayout* layout = w->layout()) layout->activate();
}

}  // namespace

// Host calls change controls without the handler hearing of it, as the classic messages do.
class QuietScope {
public:
    // A counter and not a flag, because scopes nest: when one quiet call makes another, the inner
    // scope's end must not let notifications through before the outer one is done.
    explicit QuietScope(QtDialogHost& host) : host_(host) { ++host_.quiet_; }
    ~QuietScope() { --host_.quiet_; }
    // A copy would lower the counter a second time for a single raise.
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    QtDialogHost& host_;
};

QtDialogHost::QtDialogHost(QtPlatform& platform, const DialogTemplate& dialog,
                           DialogHandler& handler)
    : platform_(platform), dialog_(dialog), handler_(handler) {
    // Must exist before the builder runs, since the callbacks it installs take weak copies of this
    // pointer.
    self_ = std::make_shared<QtDialogHost*>(this);
    client_ = new QWidget();
    client_->setObjectName(QStringLiteral("client-%1").arg(dialog.id));
    client_->setProperty(kBuiltProperty, true);
    // Needed before Build, which scales the template's pixel sizes by it.
    scale_ = HintScale(client_->font());
    // All records are in place before the builder starts, because it holds references to them
    // while it recurses; a vector growing during the build would move them.
    items_.reserve(dialog.controls.size());
    for (const ControlTemplate& t : dialog.controls) {
        Item item;
        item.tmpl = t;
        items_.push_back(std::move(item));
    }
    {
        // Keeps signals raised while the controls are filled from calling the handler on a host
        // that is still under construction.
        QuietScope quiet(*this);
        QtDialogBuilder(*this, self_).Build(client_);
    }
    window_ = new QtWindow(client_);
    window_->SetId(dialog.id);
}

// The shared pointer is cleared before anything is torn down, so an event set off by destroying
// the window or hiding the client finds no host to call. The widgets themselves are deleted later,
// from the event loop.
QtDialogHost::~QtDialogHost() {
    *self_ = nullptr;
    if (window_) window_->Destroy();
    window_ = nullptr;
    // The widgets may be in the middle of delivering the event that closed the dialog.
    if (client_) {
        client_->hide();
        client_->deleteLater();
    }
}

Window* QtDialogHost::AsWindow() {
    return window_;
}

void QtDialogHost::StandInForItem(int id, Window& window) {
    Item* item = Find(id);
    auto& standIn = static_cast<QtWindow&>(window);
    QWidget* w = standIn.Widget();
    if (!item || !w) return;
    // The name goes to the window even if it takes no input. Only windows that take input go on to
    // be recorded and placed in the tab chain.
    if (!item->standInName.isEmpty()) standIn.SetText(FromQString(item->standInName));
    if (!standIn.TakesInput()) return;
    item->standIn = w;
    // Tab reaches it after what takes the focus before the placeholder (a control, or the window
    // over an earlier placeholder); with nothing, before the page's first control.
    QWidget* before = nullptr;
    // The loop overwrites its result until it reaches this item, so what remains is the nearest
    // predecessor. A window already standing over an earlier placeholder counts through its
    // standIn.
    for (const Item& other : items_) {
        if (&other == item) break;
        if (other.standIn) {
            before = other.standIn;
        } else if (TakesFocus(other.tmpl.kind) && other.widget) {
            before = other.widget;
        }
    }
    const std::vector<QWidget*> order = TabOrder();
    // With nothing before it, the widget ahead of the first control in Qt's focus chain is taken,
    // so the window lands directly in front of that control.
    if (!before && !order.empty()) before = order.front()->previousInFocusChain();
    if (before && before != w) QWidget::setTabOrder(before, w);
}

QtDialogHost::Item* QtDialogHost::Find(int id) {
    if (id == -1) return nullptr;
    // Only an item whose widget is still alive is returned, so callers may use the widget without
    // testing it. For duplicated ids that is the first live one.
    for (auto& item : items_)
        if (item.tmpl.id == id && item.widget) return &item;
    return nullptr;
}

const QtDialogHost::Item* QtDialogHost::Find(int id) const {
    // The cast lets both overloads share one search, which itself changes nothing.
    return const_cast<QtDialogHost*>(this)->Find(id);
}

QWidget* QtDialogHost::ItemWidget(int id) const {
    const Item* item = Find(id);
    return item ? item->widget.data() : nullptr;
}

namespace {

bool CanFocus(const QWidget& w) {
    // isHidden is asked instead of isVisible because before the dialog is shown none of its
    // controls is visible, while isHidden tells only of a control hidden in its own right.
    return w.isEnabled() && !w.isHidden() && (w.focusPolicy() & Qt::TabFocus);
}

}  // namespace

// The template says which button is the default: a focused button always reports itself the
// default while it has the focus.
bool QtDialogHost::IsOtherButton(const QWidget& w) const {
    for (const auto& item : items_) {
        if (item.widget != &w) continue;
        // True only for a push button without the default style. A widget that is not one of the
        // template's controls falls through to false.
        return item.tmpl.kind == ControlKind::PushButton && !(item.tmpl.style & kCsDefault);
    }
    return false;
}

bool QtDialogHost::FocusFirst() const {
    QWidget* byDefault = nullptr;
    for (const auto& item : items_) {
        QWidget* w = item.widget;
        if (!TakesFocus(item.tmpl.kind) || !w || !CanFocus(*w)) continue;
        // Push buttons are passed over in favour of the first field that can take the focus. The
        // first usable default button is remembered as a last resort, and other push buttons are
        // never chosen.
        if (item.tmpl.kind == ControlKind::PushButton) {
            if ((item.tmpl.style & kCsDefault) && !byDefault) byDefault = w;
            continue;
        }
        w->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (!byDefault) return false;
    byDefault->setFocus(Qt::TabFocusReason);
    return true;
}

bool QtDialogHost::KeepFocusOffButtons() const {
    if (!client_) return false;
    QWidget* focused = client_->window()->focusWidget();
    // The focus stays where it is if it lies inside this dialog's client and not on a push button
    // other than the default. Otherwise FocusFirst picks a place, and its result says whether
    // there was one.
    if (focused && client_->isAncestorOf(focused) && !IsOtherButton(*focused)) return true;
    return FocusFirst();
}

std::vector<QWidget*> QtDialogHost::TabOrder() const {
    std::vector<QWidget*> order;
    for (const auto& item : items_) {
        if (TakesFocus(item.tmpl.kind) && item.widget) order.push_back(item.widget);
    }
    return order;
}

void QtDialogHost::Notify(int id, int code) {
    // The gate between widgets and handler: while a host call is changing controls, their signals
    // end here, so a handler that sets a text or selection is not called back for its own change.
    if (Quiet()) return;
    handler_.OnCommand(*this, id, code);
}

void QtDialogHost::Settle() const {
    if (!client_) return;
    QWidget* root = client_->window();
    root->ensurePolished();
    // A window not yet shown has not been laid out, so its layout is run and its size fitted here.
    // A visible window keeps the size the user may have given it.
    if (!root->isVisible()) {
        if (root->layout()) root->layout()->activate();
        root->adjustSize();
    }
    DeliverPendingGeometry(root);
    // The root comes first, and findChildren lists a parent ahead of its own children, so each
    // widget is placed before the widgets inside it.
    for (QWidget* w : root->findChildren<QWidget*>()) DeliverPendingGeometry(w);
}

void QtDialogHost::GrowFor(QWidget* control) const {
    if (!client_ || !control) return;
    const QSize need = control->minimumSizeHint();
    // Nothing moves while the content still fits, so a shorter text never shrinks the control or
    // the dialog.
    if (need.width() <= control->width() && need.height() <= control->height()) return;
    // A width the template or the column of labels gave is a floor, not a limit on the text:
    // the layouts would take it for the control's least width and cut the text off.
    if (control->minimumWidth() > 0 && control->minimumWidth() < need.width()) {
        control->setMinimumWidth(need.width());
    }
    QWidget* root = client_->window();
    // Goes from the inside out: an outer layout works out its least size from the inner ones, so
    // those must be recomputed first.
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (QLayout* layout = w->layout()) {
            layout->invalidate();
            layout->activate();
        }
        if (w == root) break;
    }
    // expandedTo takes the larger value for each side, so the window only grows. At 300 by 200
    // with a need of 340 by 180 it becomes 340 by 200.
    const QSize whole = root->minimumSizeHint().expandedTo(root->minimumSize());
    if (whole.width() > root->width() || whole.height() > root->height()) {
        root->resize(root->size().expandedTo(whole));
    }
}

Rect QtDialogHost::ItemRect(int id) const {
    const Item* item = Find(id);
    if (!item || !client_) return {};
    // Positions mean nothing until the layouts have run, and a caller may ask for a rectangle
    // before the dialog is first shown.
    Settle();
    QWidget* w = item->widget;
    const QPoint topLeft = w->mapTo(client_, QPoint(0, 0));
    const Rect r = ToRect(QRect(topLeft, w->size()));
    if (item->tmpl.kind == ControlKind::Placeholder) {
        // Read before the next line adds the entry. The watches are therefore installed once per
        // placeholder, however often its rectangle is asked for.
        const bool watched = placeholderRects_.count(id) != 0;
        placeholderRects_[id] = r;
        if (!watched) {
            // The window created over the placeholder follows it when the layout moves it.
            std::weak_ptr<QtDialogHost*> self = self_;
            // The ancestors up to the client are watched too: when a group box moves, the
            // placeholder inside it gets no move event, yet its place in the client changes.
            for (QWidget* p = w; p && p != client_; p = p->parentWidget()) {
                new EventWatch(p, [self, id](QEvent* event) {
                    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
                        if (auto host = self.lock(); host && *host) (*host)->FollowPlaceholder(id);
                    }
                    return false;
                });
            }
        }
    }
    return r;
}

void QtDialogHost::FollowPlaceholder(int id) {
    auto known = placeholderRects_.find(id);
    const Item* item = Find(id);
    if (known == placeholderRects_.end() || !item || !client_) return;
    QWidget* w = item->widget;
    const Rect now = ToRect(QRect(w->mapTo(client_, QPoint(0, 0)), w->size()));
    const Rect before = known->second;
    // One layout change can bring both a move and a resize event; the second then finds nothing
    // left to do.
    if (now == before) return;
    known->second = now;
    const QRect from(before.left, before.top, before.Width(), before.Height());
    for (QWidget* child : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A window over the placeholder is recognised by lying exactly on the old rectangle
        // without carrying the builder's mark. If the placeholder goes from top 10 to top 30, a
        // window at the old spot goes along, and one placed elsewhere stays.
        if (child->property(kBuiltProperty).isValid() || child->geometry() != from) continue;
        child->setGeometry(now.left, now.top, now.Width(), now.Height());
        child->raise();
    }
}

void QtDialogHost::SetTitle(const std::string& text) {
    // Without a listener the new title is dropped; it is not kept for later.
    if (onTitle) onTitle(ToQString(text));
}

void QtDialogHost::SetItemText(int id, const std::string& text) {
    Item* item = Find(id);
    if (!item) return;
    QuietScope quiet(*this);
    QWidget* w = item->widget;
    const QString s = ToQString(text);
    switch (item->tmpl.kind) {
        case ControlKind::Label:
            item->text = text;
            // Marks are shown only on a label whose mnemonic was given a buddy at build time. The
            // record keeps the text as passed in either way.
            static_cast<QLabel*>(w)->setText(item->hasBuddy ? s : StripMnemonic(s));
            GrowFor(w);
            break;
        case ControlKind::Picture:
            item->text = text;
            // Setting a text on a label replaces its picture, so one that shows a pixmap keeps it
            // and only the record changes.
            if (static_cast<QLabel*>(w)->pixmap().isNull()) static_cast<QLabel*>(w)->setText(s);
            GrowFor(w);
            break;
        case ControlKind::GroupBox:
            static_cast<QGroupBox*>(w)->setTitle(s);
            GrowFor(w);
            break;
        case ControlKind::PushButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            static_cast<QAbstractButton*>(w)->setText(s);
            GrowFor(w);
            break;
        case ControlKind::Edit:
            static_cast<QLineEdit*>(w)->setText(s);
            break;
        case ControlKind::ComboEdit:
            static_cast<QComboBox*>(w)->setEditText(s);
            break;
        case ControlKind::ComboList: {
            auto* combo = static_cast<QComboBox*>(w);
            int found = -1;
            // The comparison ignores case and runs on text in the code page, stopping at the first
            // match. Without a match the index stays -1 and the combo shows no entry.
            for (int i = 0; i < combo->count() && found < 0; ++i)
                if (CompareNoCase(FromQString(combo->itemText(i)), text) == 0) found = i;
            combo->setCurrentIndex(found);
            break;
        }
        case ControlKind::TextBox:
            static_cast<QPlainTextEdit*>(w)->setPlainText(MultiLine(text));
            break;
        case ControlKind::UpDown: {
            bool ok = false;
            const int value = s.trimmed().toInt(&ok);
            // Text that is not a whole number leaves the position as it was.
            if (ok) item->position = value;
            break;
        }
        case ControlKind::ListBox:
        case ControlKind::Placeholder:
            // Neither shows a text of its own; the classic control keeps it unseen.
            item->text = text;
            break;
    }
}

std::string QtDialogHost::ItemText(int id) const {
    const Item* item = Find(id);
    if (!item) return {};
    QWidget* w = item->widget;
    switch (item->tmpl.kind) {
        case ControlKind::Label:
        case ControlKind::Picture:
        case ControlKind::ListBox:
        case ControlKind::Placeholder:
            if (item->tmpl.kind == ControlKind::ListBox) {
                // A list reports its current entry, and only without one the text stored by
                // SetItemText.
                const int current = CurrentIndex(id);
                if (current >= 0) return ItemString(id, current);
            }
            return item->text;
        case ControlKind::GroupBox:
            return FromQString(static_cast<QGroupBox*>(w)->title());
        case ControlKind::PushButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            return FromQString(static_cast<QAbstractButton*>(w)->text());
        case ControlKind::Edit:
            return FromQString(static_cast<QLineEdit*>(w)->text());
        case ControlKind::ComboEdit:
            return FromQString(static_cast<QComboBox*>(w)->currentText());
        case ControlKind::ComboList: {
            auto* combo = static_cast<QComboBox*>(w);
            return combo->currentIndex() >= 0 ? FromQString(combo->currentText()) : std::string();
        }
        case ControlKind::TextBox:
            return FromQString(static_cast<QPlainTextEdit*>(w)->toPlainText());
        case ControlKind::UpDown:
            return std::to_string(item->position);
    }
    return {};
}

void QtDialogHost::CheckItem(int id, bool checked) {
    Item* item = Find(id);
    auto* b = item ? qobject_cast<QAbstractButton*>(item->widget.data()) : nullptr;
    // Push buttons are dropped here too, since they are not checkable.
    if (!b || !b->isCheckable()) return;
    QuietScope quiet(*this);
    // An exclusive group would refuse to let its checked radio go.
    QButtonGroup* group = b->group();
    const bool release = group && group->exclusive() && !checked;
    if (release) group->setExclusive(false);
    b->setChecked(checked);
    if (release) group->setExclusive(true);
}

bool QtDialogHost::IsChecked(int id) const {
    const Item* item = Find(id);
    auto* b = item ? qobject_cast<QAbstractButton*>(item->widget.data()) : nullptr;
    return b && b->isChecked();
}

void QtDialogHost::EnableItem(int id, bool enabled) {
    if (Item* item = Find(id)) item->widget->setEnabled(enabled);
}

bool QtDialogHost::IsEnabled(int id) const {
    const Item* item = Find(id);
    // The control's own state, as the classic call reports it, whatever its group box says.
    return item && !item->widget->testAttribute(Qt::WA_ForceDisabled);
}

void QtDialogHost::ShowItem(int id, bool shown) {
    if (Item* item = Find(id)) item->widget->setVisible(shown);
}

bool QtDialogHost::IsShown(int id) const {
    const Item* item = Find(id);
    // Reports whether the control itself was hidden, so a control counts as shown even before the
    // dialog appears on screen.
    return item && !item->widget->isHidden();
}

void QtDialogHost::SetFocus(int id) {
    if (Item* item = Find(id)) item->widget->setFocus(Qt::OtherFocusReason);
}

void QtDialogHost::SetItemFont(int id, const LogFont& font) {
    Item* item = Find(id);
    if (!item) return;
    LogFont safe = font;
    safe.Sanitize();
    item->widget->setFont(ToQFont(safe));
    FitColumns(*item);
    GrowFor(item->widget);
}

int QtDialogHost::AddItem(int id, const std::string& text, intptr_t data) {
    Item* item = Find(id);
    if (!item) return -1;
    const QString s = ToQString(text);
    // The data travels as a 64-bit integer in the variant; ItemData reads it back the same way.
    const QVariant value = QVariant::fromValue<qlonglong>(static_cast<qlonglong>(data));
    const bool sorted = (item->tmpl.style & kCsSorted) != 0;
    QuietScope quiet(*this);
    if (auto* combo = qobject_cast<QComboBox*>(item->widget.data())) {
        int at = combo->count();
        if (sorted) {
            at = 0;
            // Finds the first entry that sorts after the new one, so equal texts keep the order
            // they were added in. With Apple and Pear present, Banana passes Apple, stops at Pear
            // and goes in at 1.
            while (at < combo->count() &&
                   CompareNoCase(text, FromQString(combo->itemText(at))) >= 0) {
                ++at;
            }
        }
        // Qt selects the first entry put into an empty combo that cannot be edited. The old index
        // and the typed text are saved so both can be restored after the insertion.
        const int before = combo->currentIndex();
        const QString typed = combo->currentText();
        combo->insertItem(at, s, value);
        // Adding an entry selects nothing, as the classic list does.
        if (before < 0) {
            combo->setCurrentIndex(-1);
            // Resetting the index empties the edit field, so the user's typed text has to be put
            // back.
            if (combo->isEditable()) combo->setEditText(typed);
        }
        return at;
    }
    if (auto* list = qobject_cast<QListWidget*>(item->widget.data())) {
        int at = list->count();
        if (sorted) {
            at = 0;
            while (at < list->count() &&
                   CompareNoCase(text, FromQString(list->item(at)->text())) >= 0) {
                ++at;
            }
        }
        auto* entry = new QListWidgetItem(s);
        entry->setData(Qt::UserRole, value);
        // The list owns the entry from here on and deletes it when cleared.
        list->insertItem(at, entry);
        if (item->tmpl.style & kCsMultiColumn) {
            const int width = list->fontMetrics().horizontalAdvance(s);
            // The grid is refitted only when an entry beats the widest so far, which saves doing
            // it for each line of a long list.
            if (width > item->widestEntry) {
                item->widestEntry = width;
                FitColumns(*item);
            }
        }
        return at;
    }
    return -1;
}

void QtDialogHost::ClearItems(int id) {
    Item* item = Find(id);
    if (!item) return;
    QuietScope quiet(*this);
    if (auto* combo = qobject_cast<QComboBox*>(item->widget.data())) {
        const QString typed = combo->currentText();
        combo->clear();
        // Clearing the entries also clears the edit field, though the typed text is not one of
        // them.
        if (combo->isEditable()) combo->setEditText(typed);
    } else if (auto* list = qobject_cast<QListWidget*>(item->widget.data())) {
        list->clear();
        // Lets the next entries set the column width afresh instead of keeping room for one that
        // is gone.
        item->widestEntry = 0;
    }
}

int QtDialogHost::ItemCount(int id) const {
    const Item* item = Find(id);
    if (!item) return 0;
    if (auto* combo = qobject_cast<QComboBox*>(item->widget.data())) return combo->count();
    if (auto* list = qobject_cast<QListWidget*>(item->widget.data())) return list->count();
    return 0;
}

std::string QtDialogHost::ItemString(int id, int index) const {
    const Item* item = Find(id);
    if (!item || index < 0) return {};
    if (auto* combo = qobject_cast<QComboBox*>(item->widget.data())) {
        return index < combo->count() ? FromQString(combo->itemText(index)) : std::string();
    }
    if (auto* list = qobject_cast<QListWidget*>(item->widget.data())) {
        return index < list->count() ? FromQString(list->item(index)->text()) : std::string();
    }
    return {};
}

intptr_t QtDialogHost::ItemData(int id, int index) const {
    const Item* item = Find(id);
    // An unknown id or an index out of range gives 0, which an entry may also carry as its data,
    // so the result alone does not show whether the entry exists.
    if (!item || index < 0) return 0;
    if (auto* combo = qobject_cast<QComboBox*>(item->widget.data())) {
        return index < combo->count() ? static_cast<intptr_t>(combo->itemData(index).toLongLong())
                                      : 0;
    }
    if (auto* list = qobject_cast<QListWidget*>(item->widget.data())) {
        return index < list->count()
                   ? static_cast<intptr_t>(list->item(index)->data(Qt::UserRole).toLongLong())
                   : 0;
    }
    return 0;
}

int QtDialogHost::CurrentIndex(int id) const {
    const Item* item = Find(id);
    if (!item) return -1;
    if (auto* combo = qobject_cast<QComboBox*>(item->widget.data())) return combo->currentIndex();
    if (auto* list = qobject_cast<QListWidget*>(item->widget.data())) {
        // In a multiple selection list this is the row of the cursor, whether or not it is
        // selected; SelectedIndices gives the selection.
        if (item->tmpl.style & kCsMultiSelect) return list->currentRow();
        // Qt puts the cursor on the first entry when the list takes the focus; only a
        // selected entry counts as chosen.
        QListWidgetItem* current = list->currentItem();
        if (current && current->isSelected()) return list->row(current);
        const auto selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.first());
    }
    return -1;
}

void QtDialogHost::SetCurrentIndex(int id, int index) {
    Item* item = Find(id);
    if (!item) return;
    QuietScope quiet(*this);
    if (auto* combo = qobject_cast<QComboBox*>(item->widget.data())) {
        // An index out of range becomes -1 and clears the choice instead of leaving the old one.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    } else if (auto* list = qobject_cast<QListWidget*>(item->widget.data())) {
        const bool valid = index >= 0 && index < list->count();
        if (item->tmpl.style & kCsMultiSelect) {
            // Moves only the cursor. Without NoUpdate the call would also replace the entries the
            // user has selected.
            list->setCurrentRow(valid ? index : -1, QItemSelectionModel::NoUpdate);
        } else if (valid) {
            list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
            list->scrollToItem(list->item(index));
        } else {
            list->clearSelection();
            list->setCurrentRow(-1, QItemSelectionModel::Clear);
        }
    }
}

int QtDialogHost::SelectString(int id, const std::string& text) {
    const int n = ItemCount(id);
    for (int i = 0; i < n; ++i) {
        // The first entry that begins with the text wins, ignoring case. If none does, the current
        // selection is left alone.
        if (StartsWithNoCase(ItemString(id, i), text)) {
            SetCurrentIndex(id, i);
            return i;
        }
    }
    return -1;
}

void QtDialogHost::SetSelected(int id, int index, bool selected) {
    Item* item = Find(id);
    auto* list = item ? qobject_cast<QListWidget*>(item->widget.data()) : nullptr;
    if (!list) return;
    QuietScope quiet(*this);
    // A negative index stands for the whole list; one past the end changes nothing.
    if (index < 0) {
        for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(selected);
    } else if (index < list->count()) {
        list->item(index)->setSelected(selected);
    }
}

std::vector<int> QtDialogHost::SelectedIndices(int id) const {
    std::vector<int> out;
    const Item* item = Find(id);
    auto* list = item ? qobject_cast<QListWidget*>(item->widget.data()) : nullptr;
    if (!list) return out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) out.push_back(i);
    return out;
}

void QtDialogHost::SetTopIndex(int id, int index) {
    Item* item = Find(id);
    auto* list = item ? qobject_cast<QListWidget*>(item->widget.data()) : nullptr;
    if (!list || index < 0 || index >= list->count()) return;
    list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
}

void QtDialogHost::SetColumnWidth(int id, int pixels) {
    Item* item = Find(id);
    if (!item || item->tmpl.kind != ControlKind::ListBox) return;
    // Stored unscaled, since FitColumns applies the scale. Zero, also the result of a negative
    // width, means no width was asked for and the widest entry decides.
    item->columnWidth = std::max(0, pixels);
    FitColumns(*item);
}

// A column is as wide as asked, or as the widest entry when the font in use needs more.
void QtDialogHost::FitColumns(Item& item) {
    auto* list = qobject_cast<QListWidget*>(item.widget.data());
    if (!list || !(item.tmpl.style & kCsMultiColumn)) return;
    if (item.columnWidth == 0 && item.widestEntry == 0) return;
    const QFontMetrics metrics(list->font());
    const int padding = metrics.averageCharWidth() + 2 * list->spacing() + 4;
    // Takes the larger of the two. A width of 100 at a scale of 1.25 gives 125, but a widest entry
    // of 130 with padding of 12 needs 142, so the columns become 142 wide.
    const int width = std::max(static_cast<int>(std::lround(item.columnWidth * scale_)),
                               item.widestEntry + padding);
    list->setGridSize(QSize(width, metrics.height() + 4));
}

void QtDialogHost::SetUpDownRange(int id, int minimum, int maximum) {
    Item* item = Find(id);
    if (!item || item->tmpl.kind != ControlKind::UpDown) return;
    item->rangeMin = minimum;
    item->rangeMax = maximum;
    // The range may be given backwards, such as 100 to 0, and std::clamp needs its bounds in
    // order, so they are sorted here while the record keeps the direction.
    item->position =
        std::clamp(item->position, std::min(minimum, maximum), std::max(minimum, maximum));
}

void QtDialogHost::StepUpDown(int upDownId, int delta) {
    Item* item = Find(upDownId);
    if (!item || item->tmpl.kind != ControlKind::UpDown || Quiet()) return;
    if (item->widget->testAttribute(Qt::WA_ForceDisabled)) return;
    Item* buddy = Find(item->tmpl.buddy);
    auto* edit = buddy ? qobject_cast<QLineEdit*>(buddy->widget.data()) : nullptr;
    if (edit) {
        bool ok = false;
        const int typed = edit->text().trimmed().toInt(&ok);
        // A number typed into the edit takes over as the starting point. If the text does not
        // parse, stepping goes on from the last known position.
        if (ok) item->position = typed;
    }
    // Up moves toward the maximum, which may be the smaller end.
    const int low = std::min(item->rangeMin, item->rangeMax);
    const int high = std::max(item->rangeMin, item->rangeMax);
    // In a range of 100 to 0, Up turns a delta of 1 into -1, so 50 becomes 49.
    const int step = item->rangeMax >= item->rangeMin ? delta : -delta;
    // The clamp also brings a typed number back into range: in 1 to 10, a typed 50 followed by Up
    // becomes 10.
    const int next = std::clamp(item->position + step, low, high);
    item->position = next;
    // Without an edit only the stored position changes and the handler is not told.
    if (!edit) return;
    {
        // The scope closes before the Notify below, which would otherwise be dropped as one of the
        // host's own changes.
        QuietScope quiet(*this);
        edit->setText(QString::number(next));
    }
    // The buddy's text changed, as typing would have changed it.
    Notify(item->tmpl.buddy, kNotifyChange);
}

void QtDialogHost::End(int result) {
    if (ended_) return;
    // Set before the callback, so a second End from inside it does nothing and the first result
    // stands.
    ended_ = true;
    if (onEnd) onEnd(result);
}

}  // namespace nbx
