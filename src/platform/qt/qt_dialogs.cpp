// Template dialogs and the property sheet on Qt widgets.
#include "platform/qt/qt_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace nbx {

namespace {

// The dialog's own escape and close box go to the handler, which decides how it ends.
class TemplateDialog : public QDialog {
public:
    using QDialog::QDialog;
    QtDialogHost* host = nullptr;

    void reject() override {
        if (!host) {
            QDialog::reject();
            return;
        }
        host->Handler().OnClose(*host);
        // A dialog must always be closable: a handler that ignores the close ends it as
        // Cancel.
        if (!host->Ended()) host->End(kIdCancel);
    }
};

// Edits report losing the focus, as their notification asks.
class FocusWatch : public QObject {
public:
    FocusWatch(QtDialogHost& host, int id, QObject* parent)
        : QObject(parent), host_(host), id_(id) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) host_.Notify(id_, kNotifyKillFocus);
        return false;
    }

private:
    QtDialogHost& host_;
    int id_;
};

QComboBox* AsCombo(QWidget* w) {
    return qobject_cast<QComboBox*>(w);
}
QListWidget* AsList(QWidget* w) {
    return qobject_cast<QListWidget*>(w);
}

}  // namespace

// ---------------------------------------------------------------- host

QtDialogHost::QtDialogHost(QtPlatform& platform, QWidget* container, const DialogTemplate& dialog,
                           DialogHandler& handler, QDialog* modal)
    : platform_(platform),
      container_(container),
      dialog_(dialog),
      handler_(handler),
      modal_(modal) {
    if (modal_) modal_->setWindowTitle(ToQString(dialog.title ? dialog.title : ""));
    Build();
    window_ = new QtWindow(platform_, container_);
    building_ = false;
}

QtDialogHost::~QtDialogHost() {
    if (window_) window_->Destroy();
}

void QtDialogHost::Build() {
    auto* outer = new QVBoxLayout(container_);
    // Controls of one group and row sit side by side; rows stack inside their group.
    std::map<int, QVBoxLayout*> groupLayouts{{0, outer}};
    std::map<std::pair<int, int>, QHBoxLayout*> rows;
    std::map<int, QButtonGroup*> radioGroups;

    auto rowLayout = [&](int group, int row) -> QHBoxLayout* {
        auto key = std::make_pair(group, row);
        auto it = rows.find(key);
        if (it != rows.end()) return it->second;
        QVBoxLayout* parent = groupLayouts.count(group) ? groupLayouts[group] : outer;
        auto* h = new QHBoxLayout();
        parent->addLayout(h);
        rows[key] = h;
        return h;
    };

    for (const ControlTemplate& c : dialog_.controls) {
        const QString text = ToQString(c.text ? c.text : "");
        QWidget* w = nullptr;
        const int id = c.id;
        switch (c.kind) {
            case ControlKind::Label:
                w = new QLabel(text, container_);
                break;
            case ControlKind::GroupBox: {
                auto* box = new QGroupBox(text, container_);
                auto* inner = new QVBoxLayout(box);
                groupLayouts[id] = inner;
                w = box;
                break;
            }
            case ControlKind::PushButton: {
                auto* b = new QPushButton(text, container_);
                b->setAutoDefault(false);
                if (c.style & kCsDefault) b->setDefault(true);
                QObject::connect(b, &QPushButton::clicked, b,
                                 [this, id] { Notify(id, kNotifyClicked); });
                w = b;
                break;
            }
            case ControlKind::CheckBox: {
                auto* b = new QCheckBox(text, container_);
                QObject::connect(b, &QCheckBox::clicked, b,
                                 [this, id] { Notify(id, kNotifyClicked); });
                w = b;
                break;
            }
            case ControlKind::RadioButton: {
                auto* b = new QRadioButton(text, container_);
                QButtonGroup*& group = radioGroups[c.group];
                if (!group) group = new QButtonGroup(container_);
                group->addButton(b);
                QObject::connect(b, &QRadioButton::clicked, b,
                                 [this, id] { Notify(id, kNotifyClicked); });
                w = b;
                break;
            }
            case ControlKind::Edit: {
                auto* e = new QLineEdit(text, container_);
                if (c.style & kCsReadOnly) e->setReadOnly(true);
                if (c.style & kCsPassword) e->setEchoMode(QLineEdit::Password);
                if (c.style & kCsNumber) {
                    e->setValidator(new QRegularExpressionValidator(
                        QRegularExpression(QStringLiteral("[0-9]*")), e));
                }
                QObject::connect(e, &QLineEdit::textChanged, e, [this, id] {
                    if (!building_) Notify(id, kNotifyChange);
                });
                e->installEventFilter(new FocusWatch(*this, id, e));
                w = e;
                break;
            }
            case ControlKind::ComboList:
            case ControlKind::ComboEdit: {
                auto* combo = new QComboBox(container_);
                combo->setEditable(c.kind == ControlKind::ComboEdit);
                QObject::connect(combo, &QComboBox::activated, combo,
                                 [this, id] { Notify(id, kNotifySelChange); });
                if (c.kind == ControlKind::ComboEdit) {
                    QObject::connect(combo, &QComboBox::editTextChanged, combo, [this, id] {
                        if (!building_) Notify(id, kNotifyChange);
                    });
                }
                w = combo;
                break;
            }
            case ControlKind::ListBox: {
                auto* list = new QListWidget(container_);
                list->setSelectionMode((c.style & kCsMultiSelect)
                                           ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::SingleSelection);
                if (c.style & kCsMultiColumn) {
                    list->setFlow(QListView::TopToBottom);
                    list->setWrapping(true);
                }
                if (c.style & kCsNotify) {
                    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this, id] {
                        if (!building_) Notify(id, kNotifySelChange);
                    });
                    QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                                     [this, id] { Notify(id, kNotifyDblClick); });
                }
                w = list;
                break;
            }
            case ControlKind::UpDown: {
                // Two arrows stepping the integer in the buddy edit within the range.
                auto* arrows = new QWidget(container_);
                auto* v = new QVBoxLayout(arrows);
                v->setContentsMargins(0, 0, 0, 0);
                v->setSpacing(0);
                auto* up = new QToolButton(arrows);
                up->setArrowType(Qt::UpArrow);
                up->setAutoRepeat(true);
                auto* down = new QToolButton(arrows);
                down->setArrowType(Qt::DownArrow);
                down->setAutoRepeat(true);
                v->addWidget(up);
                v->addWidget(down);
                QObject::connect(up, &QToolButton::clicked, up, [this, id] { StepUpDown(id, 1); });
                QObject::connect(down, &QToolButton::clicked, down,
                                 [this, id] { StepUpDown(id, -1); });
                ranges_[id] = {0, 100};
                w = arrows;
                break;
            }
            case ControlKind::Placeholder:
                w = new QWidget(container_);
                break;
            case ControlKind::Picture: {
                auto* label = new QLabel(container_);
                const int width = c.width > 0 ? c.width : 32;
                const int height = c.height > 0 ? c.height : 32;
                label->setPixmap(ProgramPixmap(c.resource, width, height));
                w = label;
                break;
            }
            case ControlKind::TextBox: {
                auto* box = new QPlainTextEdit(text, container_);
                box->setReadOnly(true);
                w = box;
                break;
            }
        }
        if (!w) continue;
        if (id != -1) w->setObjectName(QString::number(id));
        if (c.width > 0) w->setMinimumWidth(c.width);
        if (c.height > 0) w->setMinimumHeight(c.height);
        if (c.kind == ControlKind::Placeholder) {
            w->setFixedSize(std::max(1, c.width), std::max(1, c.height));
        }
        w->setEnabled((c.style & kCsDisabled) == 0);
        if (c.style & kCsHidden) w->setVisible(false);
        rowLayout(c.group, c.row)->addWidget(w);
        if (id != -1 && !items_.count(id)) items_[id] = w;
    }
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->activate();
}

QWidget* QtDialogHost::Item(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second;
}

void QtDialogHost::Notify(int id, int code) {
    if (building_ || ended_) return;
    const bool handled = handler_.OnCommand(*this, id, code);
    // OK and Cancel that nobody took end the dialog as their names say.
    if (!handled && modal_ && !ended_ && code == kNotifyClicked &&
        (id == kIdOk || id == kIdCancel)) {
        End(id);
    }
}

void QtDialogHost::StepUpDown(int id, int step) {
    const ControlTemplate* t = Template(id);
    if (!t) return;
    auto* edit = qobject_cast<QLineEdit*>(Item(t->buddy));
    const auto range = ranges_[id];
    const int low = std::min(range.first, range.second);
    const int high = std::max(range.first, range.second);
    if (edit) {
        bool ok = false;
        int value = edit->text().toInt(&ok);
        if (!ok) value = range.first;
        // A range given high-to-low counts the other way, as the classic control does.
        value += range.first <= range.second ? step : -step;
        edit->setText(QString::number(std::clamp(value, low, high)));
    }
}

Rect QtDialogHost::ItemRect(int id) const {
    QWidget* w = Item(id);
    if (!w) return {};
    if (container_->layout()) container_->layout()->activate();
    const QPoint topLeft = w->mapTo(container_, QPoint(0, 0));
    return {topLeft.x(), topLeft.y(), topLeft.x() + w->width(), topLeft.y() + w->height()};
}

void QtDialogHost::SetTitle(const std::string& text) {
    if (modal_) modal_->setWindowTitle(ToQString(text));
}

void QtDialogHost::SetItemText(int id, const std::string& text) {
    QWidget* w = Item(id);
    const QString s = ToQString(text);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(s);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(s);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(s);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(s);
    } else if (auto* c = AsCombo(w)) {
        if (c->isEditable()) {
            c->setEditText(s);
        } else {
            c->setCurrentIndex(c->findText(s));
        }
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        t->setPlainText(s);
    }
}

std::string QtDialogHost::ItemText(int id) const {
    QWidget* w = Item(id);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return FromQString(b->text());
    if (auto* l = qobject_cast<QLabel*>(w)) return FromQString(l->text());
    if (auto* e = qobject_cast<QLineEdit*>(w)) return FromQString(e->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) return FromQString(g->title());
    if (auto* c = AsCombo(w)) return FromQString(c->currentText());
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return FromQString(t->toPlainText());
    if (auto* list = AsList(w)) {
        QListWidgetItem* item = list->currentItem();
        return item ? FromQString(item->text()) : std::string();
    }
    return {};
}

void QtDialogHost::CheckItem(int id, bool checked) {
    if (auto* b = qobject_cast<QAbstractButton*>(Item(id))) {
        // Unchecking one radio of an exclusive group needs the group let go for a moment.
        auto* radio = qobject_cast<QRadioButton*>(b);
        QButtonGroup* group = radio ? radio->group() : nullptr;
        if (group && !checked) group->setExclusive(false);
        b->setChecked(checked);
        if (group && !checked) group->setExclusive(true);
    }
}

bool QtDialogHost::IsChecked(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(Item(id));
    return b && b->isChecked();
}

void QtDialogHost::EnableItem(int id, bool enabled) {
    if (QWidget* w = Item(id)) w->setEnabled(enabled);
}

bool QtDialogHost::IsEnabled(int id) const {
    QWidget* w = Item(id);
    return w && w->isEnabled();
}

void QtDialogHost::ShowItem(int id, bool shown) {
    if (QWidget* w = Item(id)) w->setVisible(shown);
}

bool QtDialogHost::IsShown(int id) const {
    QWidget* w = Item(id);
    return w && !w->isHidden();
}

void QtDialogHost::SetFocus(int id) {
    if (QWidget* w = Item(id)) w->setFocus();
}

void QtDialogHost::SetItemFont(int id, const LogFont& font) {
    if (QWidget* w = Item(id)) w->setFont(ToQFont(font));
}

int QtDialogHost::AddItem(int id, const std::string& text, intptr_t data) {
    const ControlTemplate* t = Template(id);
    const bool sorted = t && (t->style & kCsSorted);
    const QString s = ToQString(text);
    const QVariant value = QVariant::fromValue<qlonglong>(data);
    if (auto* c = AsCombo(Item(id))) {
        int at = c->count();
        if (sorted) {
            at = 0;
            while (at < c->count() &&
                   QString::compare(c->itemText(at), s, Qt::CaseInsensitive) <= 0)
                ++at;
        }
        const QSignalBlocker block(c);
        c->insertItem(at, s, value);
        return at;
    }
    if (auto* list = AsList(Item(id))) {
        int at = list->count();
        if (sorted) {
            at = 0;
            while (at < list->count() &&
                   QString::compare(list->item(at)->text(), s, Qt::CaseInsensitive) <= 0) {
                ++at;
            }
        }
        auto* item = new QListWidgetItem(s);
        item->setData(Qt::UserRole, value);
        const QSignalBlocker block(list);
        list->insertItem(at, item);
        return at;
    }
    return -1;
}

void QtDialogHost::ClearItems(int id) {
    if (auto* c = AsCombo(Item(id))) {
        const QSignalBlocker block(c);
        c->clear();
    } else if (auto* list = AsList(Item(id))) {
        const QSignalBlocker block(list);
        list->clear();
    }
}

int QtDialogHost::ItemCount(int id) const {
    if (auto* c = AsCombo(Item(id))) return c->count();
    if (auto* list = AsList(Item(id))) return list->count();
    return 0;
}

std::string QtDialogHost::ItemString(int id, int index) const {
    if (auto* c = AsCombo(Item(id))) {
        return index >= 0 && index < c->count() ? FromQString(c->itemText(index)) : std::string();
    }
    if (auto* list = AsList(Item(id))) {
        return index >= 0 && index < list->count() ? FromQString(list->item(index)->text())
                                                   : std::string();
    }
    return {};
}

intptr_t QtDialogHost::ItemData(int id, int index) const {
    if (auto* c = AsCombo(Item(id))) {
        return index >= 0 && index < c->count()
                   ? static_cast<intptr_t>(c->itemData(index).toLongLong())
                   : 0;
    }
    if (auto* list = AsList(Item(id))) {
        return index >= 0 && index < list->count()
                   ? static_cast<intptr_t>(list->item(index)->data(Qt::UserRole).toLongLong())
                   : 0;
    }
    return 0;
}

int QtDialogHost::CurrentIndex(int id) const {
    if (auto* c = AsCombo(Item(id))) return c->currentIndex();
    if (auto* list = AsList(Item(id))) {
        QListWidgetItem* item = list->currentItem();
        return item && item->isSelected() ? list->row(item) : -1;
    }
    return -1;
}

void QtDialogHost::SetCurrentIndex(int id, int index) {
    if (auto* c = AsCombo(Item(id))) {
        const QSignalBlocker block(c);
        c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
    } else if (auto* list = AsList(Item(id))) {
        const QSignalBlocker block(list);
        if (index >= 0 && index < list->count()) {
            list->setCurrentRow(index);
        } else {
            list->clearSelection();
            list->setCurrentRow(-1);
        }
    }
}

int QtDialogHost::SelectString(int id, const std::string& text) {
    const QString s = ToQString(text);
    const int n = ItemCount(id);
    for (int i = 0; i < n; ++i) {
        if (ToQString(ItemString(id, i)).startsWith(s, Qt::CaseInsensitive)) {
            SetCurrentIndex(id, i);
            return i;
        }
    }
    return -1;
}

void QtDialogHost::SetSelected(int id, int index, bool selected) {
    if (auto* list = AsList(Item(id))) {
        if (index < 0 || index >= list->count()) return;
        const QSignalBlocker block(list);
        list->item(index)->setSelected(selected);
    }
}

std::vector<int> QtDialogHost::SelectedIndices(int id) const {
    std::vector<int> out;
    if (auto* list = AsList(Item(id))) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected()) out.push_back(i);
    }
    return out;
}

void QtDialogHost::SetTopIndex(int id, int index) {
    if (auto* list = AsList(Item(id))) {
        if (index >= 0 && index < list->count()) {
            list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
        }
    }
}

void QtDialogHost::SetColumnWidth(int id, int pixels) {
    if (auto* list = AsList(Item(id))) {
        list->setGridSize(QSize(std::max(1, pixels), list->fontMetrics().height() + 2));
    }
}

void QtDialogHost::SetUpDownRange(int id, int minimum, int maximum) {
    if (Template(id) && Template(id)->kind == ControlKind::UpDown) ranges_[id] = {minimum, maximum};
}

void QtDialogHost::End(int result) {
    if (ended_) return;
    ended_ = true;
    result_ = result;
    if (modal_) modal_->done(result);
}

// ---------------------------------------------------------------- platform

QtDialogPlatform::~QtDialogPlatform() = default;

int QtDialogPlatform::RunDialog(Window* owner, const DialogTemplate& dialog,
                                DialogHandler& handler) {
    if (dialog.id == 0) return -1;
    TemplateDialog qdialog(platform_.OwnerWidget(owner));
    QtDialogHost host(platform_, &qdialog, dialog, handler, &qdialog);
    qdialog.host = &host;
    platform_.EnterModal();
    handler.OnInit(host);
    if (!host.Ended()) qdialog.exec();
    handler.OnDestroy(host);
    qdialog.host = nullptr;
    platform_.LeaveModal();
    return host.Result();
}

DialogHost* QtDialogPlatform::CreateModeless(const DialogTemplate& dialog, DialogHandler& handler) {
    Modeless m;
    m.widget = std::make_unique<QWidget>(nullptr, Qt::SplashScreen);
    m.host = std::make_unique<QtDialogHost>(platform_, m.widget.get(), dialog, handler, nullptr);
    m.widget->setWindowTitle(ToQString(dialog.title ? dialog.title : ""));
    handler.OnInit(*m.host);
    m.widget->show();
    DialogHost* host = m.host.get();
    modeless_.push_back(std::move(m));
    return host;
}

void QtDialogPlatform::DestroyModeless(DialogHost* host) {
    auto it = std::find_if(modeless_.begin(), modeless_.end(),
                           [&](const Modeless& m) { return m.host.get() == host; });
    if (it == modeless_.end()) return;
    it->host->Handler().OnDestroy(*it->host);
    it->host.reset();
    it->widget->hide();
    it->widget.release()->deleteLater();
    modeless_.erase(it);
}

int QtDialogPlatform::RunPropertySheet(Window* owner, const std::string& caption, int,
                                       const std::vector<SheetPage>& pages, int startPage) {
    if (pages.empty()) return 0;
    QDialog sheet(platform_.OwnerWidget(owner));
    sheet.setWindowTitle(ToQString(caption));
    sheet.setWindowIcon(ProgramIcon());
    auto* layout = new QVBoxLayout(&sheet);
    auto* tabs = new QTabWidget(&sheet);
    layout->addWidget(tabs);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, &sheet);
    layout->addWidget(buttons);
    QPushButton* apply = buttons->button(QDialogButtonBox::Apply);
    apply->setEnabled(false);

    std::vector<QWidget*> containers;
    std::vector<std::unique_ptr<QtDialogHost>> hosts(pages.size());
    for (const SheetPage& page : pages) {
        auto* container = new QWidget();
        containers.push_back(container);
        tabs->addTab(container, ToQString(page.title));
    }
    int current = -1;
    bool switching = false;
    auto show = [&](int index) -> bool {
        if (index == current) return true;
        if (current >= 0 && hosts[current] &&
            !pages[current].handler->OnKillActive(*hosts[current])) {
            return false;
        }
        if (!hosts[index] && pages[index].dialog && pages[index].handler) {
            hosts[index] = std::make_unique<QtDialogHost>(
                platform_, containers[index], *pages[index].dialog, *pages[index].handler, nullptr);
            pages[index].handler->OnInit(*hosts[index]);
        }
        current = index;
        if (hosts[index]) pages[index].handler->OnSetActive(*hosts[index]);
        apply->setEnabled(true);
        return true;
    };
    auto applyAll = [&]() -> bool {
        for (size_t i = 0; i < pages.size(); ++i) {
            if (!hosts[i]) continue;
            if (pages[i].handler->OnApply(*hosts[i]) != 1) {
                switching = true;
                tabs->setCurrentIndex(static_cast<int>(i));
                switching = false;
                show(static_cast<int>(i));
                return false;
            }
        }
        apply->setEnabled(false);
        return true;
    };
    QObject::connect(tabs, &QTabWidget::currentChanged, &sheet, [&](int index) {
        if (switching || index < 0) return;
        if (!show(index)) {
            switching = true;
            tabs->setCurrentIndex(current);
            switching = false;
        }
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &sheet, [&] {
        if (applyAll()) sheet.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
    QObject::connect(apply, &QPushButton::clicked, &sheet, [&] { applyAll(); });

    const int start = std::clamp(startPage, 0, static_cast<int>(pages.size()) - 1);
    switching = true;
    tabs->setCurrentIndex(start);
    switching = false;
    show(start);
    platform_.EnterModal();
    const int result = sheet.exec() == QDialog::Accepted ? 1 : 0;
    platform_.LeaveModal();
    for (size_t i = 0; i < pages.size(); ++i)
        if (hosts[i]) pages[i].handler->OnDestroy(*hosts[i]);
    hosts.clear();
    return result;
}

}  // namespace nbx
