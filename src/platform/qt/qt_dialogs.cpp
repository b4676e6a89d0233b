// Template dialogs, the splash and the property sheet on Qt widgets.
#include "platform/qt/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/code_page.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_x11_picture.h"

namespace nbx {

namespace {

// Marks the widgets the builder made, so that windows created over placeholders can be told
// apart from them.
constexpr char kBuiltProperty[] = "nbxBuilt";

// The templates' size hints were measured with the classic 13-pixel dialog font; a larger font
// scales them so nothing is cut off. They never shrink.
double HintScale(const QFont& font) {
    const QFontMetricsF metrics(font);
    return std::max(1.0, metrics.height() / 13.0);
}

QString MultiLine(const std::string& text) {
    QString s = ToQString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

bool HasMnemonic(const QString& text) {
    return !QKeySequence::mnemonic(text).isEmpty();
}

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

// The spin arrows of an up-down control, as tall as the edit they drive.
class UpDownArrows : public QWidget {
public:
    explicit UpDownArrows(QWidget* parent) : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (QToolButton** b : {&up, &down}) {
            *b = new QToolButton(this);
            (*b)->setArrowType(b == &up ? Qt::UpArrow : Qt::DownArrow);
            (*b)->setAutoRepeat(true);
            (*b)->setFocusPolicy(Qt::NoFocus);
            (*b)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            (*b)->setProperty(kBuiltProperty, true);
            column->addWidget(*b);
        }
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const int height = buddy ? buddy->sizeHint().height() : 2 * extent;
        return {extent + 2, height};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    QPointer<QLineEdit> buddy;
};

// An empty area of a given size that a self-drawn window is placed over.
class PlaceholderWidget : public QWidget {
public:
    PlaceholderWidget(QSize hint, QWidget* parent) : QWidget(parent), hint_(hint) {}
    QSize sizeHint() const override { return hint_; }
    QSize minimumSizeHint() const override { return hint_; }

private:
    QSize hint_;
};

bool IsButton(ControlKind k) {
    return k == ControlKind::PushButton || k == ControlKind::CheckBox ||
           k == ControlKind::RadioButton;
}

// Controls that take the keyboard focus, in the classic tab order.
bool TakesFocus(ControlKind k) {
    return k != ControlKind::Label && k != ControlKind::GroupBox && k != ControlKind::Picture &&
           k != ControlKind::Placeholder && k != ControlKind::UpDown;
}

bool ExpandsAcross(ControlKind k) {
    return k == ControlKind::Edit || k == ControlKind::ComboList || k == ControlKind::ComboEdit ||
           k == ControlKind::ListBox || k == ControlKind::TextBox || k == ControlKind::GroupBox;
}

// A digits-only field with a width of its own keeps it: counts and sizes do not need the
// whole row.
bool IsSizedNumber(const ControlTemplate& t) {
    return t.kind == ControlKind::Edit && (t.style & kCsNumber) && t.width > 0;
}

Rect ToRect(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

// Sends the move and resize events that Qt keeps back until a widget is first shown, so the
// layouts of hidden widgets (group boxes, tabs) place their children now.
void DeliverPendingGeometry(QWidget* w) {
    if (w->testAttribute(Qt::WA_PendingMoveEvent)) {
        QMoveEvent move(w->pos(), w->pos());
        QCoreApplication::sendEvent(w, &move);
        w->setAttribute(Qt::WA_PendingMoveEvent, false);
    }
    if (w->testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent resize(w->size(), QSize());
        QCoreApplication::sendEvent(w, &resize);
        w->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    if (QLayout* layout = w->layout()) layout->activate();
}

}  // namespace

QString StripMnemonic(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

// Host calls change controls without the handler hearing of it, as the classic messages do.
class QuietScope {
public:
    explicit QuietScope(QtDialogHost& host) : host_(host) { ++host_.quiet_; }
    ~QuietScope() { --host_.quiet_; }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    QtDialogHost& host_;
};

// ---------------------------------------------------------------- building

// Puts a template's controls into Qt layouts: a vertical layout per group (the dialog or a
// group box), a horizontal layout per row, rows in ascending order, controls of a row in
// template order.
class QtDialogBuilder {
public:
    QtDialogBuilder(QtDialogHost& host, std::shared_ptr<QtDialogHost*> self)
        : host_(host), items_(host.items_), self_(std::move(self)) {}

    void Build(QWidget* client) {
        built_.assign(items_.size(), false);
        for (size_t i = 0; i < items_.size(); ++i) {
            const ControlTemplate& t = items_[i].tmpl;
            if (t.kind == ControlKind::UpDown) {
                const int edit = IndexOf(t.buddy);
                if (edit >= 0 && items_[edit].tmpl.kind == ControlKind::Edit &&
                    !upDownOf_.count(edit)) {
                    upDownOf_[edit] = static_cast<int>(i);
                }
            }
        }
        auto* layout = new QVBoxLayout(client);
        BuildGroup(client, layout, 0);
        // Controls whose groups name each other in a circle still get a place.
        std::vector<size_t> left;
        for (size_t i = 0; i < items_.size(); ++i)
            if (!built_[i]) left.push_back(i);
        if (!left.empty()) AddRows(client, layout, left);
        AssignBuddies();
        SetTabOrder();
    }

private:
    int IndexOf(int id) const {
        if (id == -1 || id == 0) return -1;
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].tmpl.id == id) return static_cast<int>(i);
        return -1;
    }

    // The group box a control sits in; 0 (the dialog) when it names none that exists.
    int GroupOf(size_t i) const {
        const int g = items_[i].tmpl.group;
        if (g == 0 || g == items_[i].tmpl.id) return 0;
        const int at = IndexOf(g);
        return at >= 0 && items_[at].tmpl.kind == ControlKind::GroupBox ? g : 0;
    }

    bool IsAttachedUpDown(size_t i) const {
        for (const auto& [edit, upDown] : upDownOf_)
            if (upDown == static_cast<int>(i)) return true;
        return false;
    }

    bool ExpandsDown(size_t i, int depth = 0) const {
        const ControlTemplate& t = items_[i].tmpl;
        switch (t.kind) {
            case ControlKind::ListBox:
            case ControlKind::TextBox:
                return true;
            case ControlKind::Placeholder:
                return t.height <= 0;
            case ControlKind::GroupBox:
                if (depth > static_cast<int>(items_.size())) return false;
                for (size_t j = 0; j < items_.size(); ++j)
                    if (j != i && GroupOf(j) == t.id && ExpandsDown(j, depth + 1)) return true;
                return false;
            default:
                return false;
        }
    }

    void BuildGroup(QWidget* parent, QVBoxLayout* layout, int group) {
        std::vector<size_t> members;
        for (size_t i = 0; i < items_.size(); ++i)
            if (!built_[i] && GroupOf(i) == group && !IsAttachedUpDown(i)) members.push_back(i);
        AddRows(parent, layout, members);
    }

    void AddRows(QWidget* parent, QVBoxLayout* layout, std::vector<size_t> members) {
        std::stable_sort(members.begin(), members.end(), [&](size_t a, size_t b) {
            return items_[a].tmpl.row < items_[b].tmpl.row;
        });
        bool anyStretch = false;
        std::vector<QWidget*> leadingLabels;
        for (size_t first = 0; first < members.size();) {
            size_t last = first;
            while (last < members.size() &&
                   items_[members[last]].tmpl.row == items_[members[first]].tmpl.row) {
                ++last;
            }
            auto* row = new QHBoxLayout();
            bool allPushButtons = true;
            bool across = false;
            bool down = false;
            for (size_t k = first; k < last; ++k) {
                const size_t i = members[k];
                if (built_[i]) continue;  // a group box reached twice in a circle
                built_[i] = true;
                const ControlTemplate& t = items_[i].tmpl;
                QWidget* w = Make(i, parent);
                if (k == first && last - first > 1 && t.kind == ControlKind::Label) {
                    leadingLabels.push_back(w);
                }
                allPushButtons = allPushButtons && t.kind == ControlKind::PushButton;
                const bool wide = (ExpandsAcross(t.kind) && !IsSizedNumber(t)) ||
                                  (t.kind == ControlKind::Placeholder && t.width <= 0);
                across = across || wide;
                down = down || ExpandsDown(i);
                row->addWidget(w, wide ? 1 : 0);
            }
            // Buttons line up on the right as a dialog's buttons do; short controls on the left.
            if (allPushButtons) {
                row->insertStretch(0, 1);
            } else if (!across) {
                row->addStretch(1);
            }
            layout->addLayout(row, down ? 1 : 0);
            anyStretch = anyStretch || down;
            first = last;
        }
        if (!anyStretch) layout->addStretch(1);
        // Labels that lead their rows form one column, so the fields after them line up.
        int labelWidth = 0;
        for (QWidget* label : leadingLabels)
            labelWidth = std::max(labelWidth, label->sizeHint().width());
        for (QWidget* label : leadingLabels) label->setMinimumWidth(labelWidth);
    }

    QWidget* Make(size_t i, QWidget* parent) {
        QtDialogHost::Item& item = items_[i];
        const ControlTemplate& t = item.tmpl;
        const int id = t.id;
        const QString text = ToQString(t.text ? t.text : "");
        std::weak_ptr<QtDialogHost*> self = self_;
        auto notify = [self](int control, int code) {
            if (auto p = self.lock(); p && *p) (*p)->Notify(control, code);
        };
        QWidget* w = nullptr;
        QWidget* outer = nullptr;  // what goes into the layout when it is not w itself
        switch (t.kind) {
            case ControlKind::Label: {
                auto* label = new QLabel(parent);
                label->setTextFormat(Qt::PlainText);
                label->setText(StripMnemonic(text));  // the buddy pass puts the marks back
                if (text.size() > 60) label->setWordWrap(true);
                item.text = t.text ? t.text : "";
                w = label;
                break;
            }
            case ControlKind::GroupBox: {
                auto* box = new QGroupBox(text, parent);
                auto* inner = new QVBoxLayout(box);
                w = box;
                BuildGroup(box, inner, id);
                break;
            }
            case ControlKind::PushButton: {
                auto* b = new QPushButton(text, parent);
                b->setAutoDefault(true);
                if (t.style & kCsDefault) b->setDefault(true);
                w = b;
                break;
            }
            case ControlKind::CheckBox:
                w = new QCheckBox(text, parent);
                break;
            case ControlKind::RadioButton: {
                auto* b = new QRadioButton(text, parent);
                QButtonGroup*& group = host_.radioGroups_[GroupOf(i)];
                if (!group) {
                    group = new QButtonGroup(host_.client_);
                    group->setExclusive(true);
                }
                group->addButton(b);
                w = b;
                break;
            }
            case ControlKind::Edit: {
                auto* edit = new QLineEdit(text, parent);
                if (t.style & kCsReadOnly) edit->setReadOnly(true);
                if (t.style & kCsPassword) edit->setEchoMode(QLineEdit::Password);
                if (t.style & kCsNumber) {
                    edit->setValidator(new QRegularExpressionValidator(
                        QRegularExpression(QStringLiteral("[0-9]*")), edit));
                }
                QObject::connect(edit, &QLineEdit::textEdited, edit,
                                 [notify, id] { notify(id, kNotifyChange); });
                WatchFocus(edit, id);
                w = edit;
                if (auto it = upDownOf_.find(static_cast<int>(i)); it != upDownOf_.end()) {
                    // The arrows sit flush against the field they drive.
                    auto* pair = new QWidget(parent);
                    pair->setProperty(kBuiltProperty, true);
                    auto* h = new QHBoxLayout(pair);
                    h->setContentsMargins(0, 0, 0, 0);
                    h->setSpacing(0);
                    edit->setParent(pair);
                    h->addWidget(edit, 1);
                    const size_t u = static_cast<size_t>(it->second);
                    built_[u] = true;
                    QWidget* arrows = MakeUpDown(u, pair, edit);
                    h->addWidget(arrows);
                    outer = pair;
                    const int upDownId = items_[u].tmpl.id;
                    std::weak_ptr<QtDialogHost*> weak = self_;
                    new EventWatch(edit, [weak, upDownId](QEvent* event) {
                        if (event->type() != QEvent::KeyPress) return false;
                        const int key = static_cast<QKeyEvent*>(event)->key();
                        if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
                        if (auto p = weak.lock(); p && *p) {
                            (*p)->StepUpDown(upDownId, key == Qt::Key_Up ? 1 : -1);
                        }
                        return true;
                    });
                }
                break;
            }
            case ControlKind::ComboList:
            case ControlKind::ComboEdit: {
                auto* combo = new QComboBox(parent);
                combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
                if (t.kind == ControlKind::ComboEdit) {
                    combo->setEditable(true);
                    // The list is the program's: Enter must not add the typed text to it, and
                    // typing completes nothing by itself.
                    combo->setInsertPolicy(QComboBox::NoInsert);
                    combo->setCompleter(nullptr);
                    combo->setEditText(text);
                    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                                     [notify, id] { notify(id, kNotifyChange); });
                    WatchFocus(combo->lineEdit(), id);
                }
                QObject::connect(combo, &QComboBox::activated, combo,
                                 [notify, id] { notify(id, kNotifySelChange); });
                w = combo;
                break;
            }
            case ControlKind::ListBox: {
                auto* list = new QListWidget(parent);
                list->setSelectionMode((t.style & kCsMultiSelect)
                                           ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::SingleSelection);
                if (t.style & kCsMultiColumn) {
                    // Column lists hold entries padded with spaces into columns of text.
                    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
                    list->setFlow(QListView::TopToBottom);
                    list->setWrapping(true);
                    list->setResizeMode(QListView::Adjust);
                    list->setUniformItemSizes(true);
                    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                    // Always there, so the rows per column never change as columns come and go.
                    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                }
                QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                                 [notify, id] { notify(id, kNotifySelChange); });
                QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                                 [notify, id] { notify(id, kNotifyDblClick); });
                w = list;
                break;
            }
            case ControlKind::UpDown:
                w = MakeUpDown(i, parent, nullptr);
                break;
            case ControlKind::Placeholder: {
                const QFontMetrics metrics(parent->font());
                const int width = t.width > 0 ? Scaled(t.width) : 20 * metrics.averageCharWidth();
                const int height = t.height > 0 ? Scaled(t.height) : 4 * metrics.height();
                auto* area = new PlaceholderWidget(QSize(width, height), parent);
                area->setSizePolicy(t.width > 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                                    t.height > 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding);
                w = area;
                break;
            }
            case ControlKind::Picture: {
                auto* label = new QLabel(parent);
                label->setTextFormat(Qt::PlainText);
                if (t.resource != 0) {
                    const int icon = parent->style()->pixelMetric(QStyle::PM_LargeIconSize);
                    const int width = t.width > 0 ? t.width : icon;
                    const int height = t.height > 0 ? t.height : icon;
                    label->setPixmap(ProgramPixmap(t.resource, width, height));
                } else {
                    label->setText(text);
                }
                item.text = t.text ? t.text : "";
                w = label;
                break;
            }
            case ControlKind::TextBox: {
                auto* box = new QPlainTextEdit(parent);
                box->setReadOnly(true);
                box->setPlainText(MultiLine(t.text ? t.text : ""));
                w = box;
                break;
            }
        }
        if (IsButton(t.kind)) {
            QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, w,
                             [notify, id] { notify(id, kNotifyClicked); });
        }
        item.widget = w;
        if (id != -1) w->setObjectName(QString::number(id));
        w->setProperty(kBuiltProperty, true);
        if (t.kind != ControlKind::Placeholder && t.kind != ControlKind::Picture) {
            if (t.width > 0) w->setMinimumWidth(Scaled(t.width));
            if (IsSizedNumber(t)) w->setMaximumWidth(Scaled(t.width));
            if (t.height > 0) w->setMinimumHeight(Scaled(t.height));
        }
        if (t.style & kCsDisabled) w->setEnabled(false);
        if (t.style & kCsHidden) {
            w->setVisible(false);
        } else {
            // A shown control hidden later keeps its place, so the dialog does not jump.
            QSizePolicy policy = w->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            w->setSizePolicy(policy);
        }
        return outer ? outer : w;
    }

    QWidget* MakeUpDown(size_t i, QWidget* parent, QLineEdit* buddy) {
        QtDialogHost::Item& item = items_[i];
        auto* arrows = new UpDownArrows(parent);
        arrows->buddy = buddy;
        const int id = item.tmpl.id;
        std::weak_ptr<QtDialogHost*> self = self_;
        QObject::connect(arrows->up, &QToolButton::clicked, arrows, [self, id] {
            if (auto p = self.lock(); p && *p) (*p)->StepUpDown(id, 1);
        });
        QObject::connect(arrows->down, &QToolButton::clicked, arrows, [self, id] {
            if (auto p = self.lock(); p && *p) (*p)->StepUpDown(id, -1);
        });
        if (item.widget.isNull()) {
            item.widget = arrows;
            arrows->setObjectName(QString::number(id));
            arrows->setProperty(kBuiltProperty, true);
            if (item.tmpl.style & kCsDisabled) arrows->setEnabled(false);
            if (item.tmpl.style & kCsHidden) {
                arrows->setVisible(false);
            } else {
                QSizePolicy policy = arrows->sizePolicy();
                policy.setRetainSizeWhenHidden(true);
                arrows->setSizePolicy(policy);
            }
        }
        return arrows;
    }

    void WatchFocus(QWidget* field, int id) {
        std::weak_ptr<QtDialogHost*> self = self_;
        new EventWatch(field, [self, id](QEvent* event) {
            if (event->type() != QEvent::FocusOut) return false;
            // A field's own context menu or a combo's list does not take it away.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) return false;
            if (auto p = self.lock(); p && *p) (*p)->Notify(id, kNotifyKillFocus);
            return false;
        });
    }

    // A label's mnemonic moves the focus to the next control that takes it, as the classic
    // dialog's tab order does; with none, the marks are not shown.
    void AssignBuddies() {
        for (size_t i = 0; i < items_.size(); ++i) {
            QtDialogHost::Item& item = items_[i];
            if (item.tmpl.kind != ControlKind::Label) continue;
            auto* label = qobject_cast<QLabel*>(item.widget.data());
            const QString text = ToQString(item.text);
            if (!label || !HasMnemonic(text)) continue;
            for (size_t j = i + 1; j < items_.size(); ++j) {
                if (!TakesFocus(items_[j].tmpl.kind) || !items_[j].widget) continue;
                label->setText(text);
                label->setBuddy(items_[j].widget);
                item.hasBuddy = true;
                break;
            }
        }
    }

    void SetTabOrder() {
        QWidget* previous = nullptr;
        for (QWidget* w : host_.TabOrder()) {
            if (previous) QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }

    int Scaled(int pixels) const { return static_cast<int>(std::lround(pixels * host_.scale_)); }

    QtDialogHost& host_;
    std::vector<QtDialogHost::Item>& items_;
    std::shared_ptr<QtDialogHost*> self_;
    std::vector<bool> built_;
    std::map<int, int> upDownOf_;  // index of an edit -> index of the up-down driving it
};

// ---------------------------------------------------------------- dialog window

QtDialogWindow::QtDialogWindow(QWidget* parent) : QDialog(parent) {
    setSizeGripEnabled(false);
}

void QtDialogWindow::Finish(int result) {
    if (finished_) return;
    finished_ = true;
    result_ = result;
    done(result);
}

void QtDialogWindow::reject() {
    if (!finished_ && onCloseRequest) onCloseRequest();
}

void QtDialogWindow::closeEvent(QCloseEvent* event) {
    if (finished_) {
        event->accept();
        return;
    }
    event->ignore();
    if (onCloseRequest) onCloseRequest();
}

void QtDialogWindow::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && onEnter) {
        // A push button with the focus takes Enter itself; anywhere else it means the dialog's
        // default button, whichever button had the focus before.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        if (!focused || !focused->isEnabled() || !focused->isVisible()) {
            event->accept();
            onEnter();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------- host

QtDialogHost::QtDialogHost(QtPlatform& platform, const DialogTemplate& dialog,
                           DialogHandler& handler)
    : platform_(platform), dialog_(dialog), handler_(handler) {
    self_ = std::make_shared<QtDialogHost*>(this);
    client_ = new QWidget();
    client_->setObjectName(QStringLiteral("client-%1").arg(dialog.id));
    client_->setProperty(kBuiltProperty, true);
    scale_ = HintScale(client_->font());
    items_.reserve(dialog.controls.size());
    for (const ControlTemplate& t : dialog.controls) {
        Item item;
        item.tmpl = t;
        items_.push_back(std::move(item));
    }
    {
        QuietScope quiet(*this);
        QtDialogBuilder(*this, self_).Build(client_);
    }
    window_ = new QtWindow(platform_, client_);
    window_->SetId(dialog.id);
}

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

QtDialogHost::Item* QtDialogHost::Find(int id) {
    if (id == -1) return nullptr;
    for (auto& item : items_)
        if (item.tmpl.id == id && item.widget) return &item;
    return nullptr;
}

const QtDialogHost::Item* QtDialogHost::Find(int id) const {
    return const_cast<QtDialogHost*>(this)->Find(id);
}

QWidget* QtDialogHost::ItemWidget(int id) const {
    const Item* item = Find(id);
    return item ? item->widget.data() : nullptr;
}

void QtDialogHost::FocusFirst() const {
    for (QWidget* w : TabOrder()) {
        if (w->isEnabled() && !w->isHidden() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

std::vector<QWidget*> QtDialogHost::TabOrder() const {
    std::vector<QWidget*> order;
    for (const auto& item : items_) {
        if (TakesFocus(item.tmpl.kind) && item.widget) order.push_back(item.widget);
    }
    return order;
}

void QtDialogHost::Notify(int id, int code) {
    if (Quiet()) return;
    handler_.OnCommand(*this, id, code);
}

void QtDialogHost::Settle() const {
    if (!client_) return;
    QWidget* root = client_->window();
    root->ensurePolished();
    if (!root->isVisible()) {
        if (root->layout()) root->layout()->activate();
        root->adjustSize();
    }
    DeliverPendingGeometry(root);
    for (QWidget* w : root->findChildren<QWidget*>()) DeliverPendingGeometry(w);
}

void QtDialogHost::GrowFor(QWidget* control) const {
    if (!client_ || !control) return;
    const QSize need = control->minimumSizeHint();
    if (need.width() <= control->width() && need.height() <= control->height()) return;
    // A width the template or the column of labels gave is a floor, not a limit on the text:
    // the layouts would take it for the control's least width and cut the text off.
    if (control->minimumWidth() > 0 && control->minimumWidth() < need.width()) {
        control->setMinimumWidth(need.width());
    }
    QWidget* root = client_->window();
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (QLayout* layout = w->layout()) {
            layout->invalidate();
            layout->activate();
        }
        if (w == root) break;
    }
    const QSize whole = root->minimumSizeHint().expandedTo(root->minimumSize());
    if (whole.width() > root->width() || whole.height() > root->height()) {
        root->resize(root->size().expandedTo(whole));
    }
}

Rect QtDialogHost::ItemRect(int id) const {
    const Item* item = Find(id);
    if (!item || !client_) return {};
    Settle();
    QWidget* w = item->widget;
    const QPoint topLeft = w->mapTo(client_, QPoint(0, 0));
    const Rect r = ToRect(QRect(topLeft, w->size()));
    if (item->tmpl.kind == ControlKind::Placeholder) {
        const bool watched = placeholderRects_.count(id) != 0;
        placeholderRects_[id] = r;
        if (!watched) {
            // The window created over the placeholder follows it when the layout moves it.
            std::weak_ptr<QtDialogHost*> self = self_;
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
    if (now == before) return;
    known->second = now;
    const QRect from(before.left, before.top, before.Width(), before.Height());
    for (QWidget* child : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->property(kBuiltProperty).isValid() || child->geometry() != from) continue;
        child->setGeometry(now.left, now.top, now.Width(), now.Height());
        child->raise();
    }
}

void QtDialogHost::SetTitle(const std::string& text) {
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
            static_cast<QLabel*>(w)->setText(item->hasBuddy ? s : StripMnemonic(s));
            GrowFor(w);
            break;
        case ControlKind::Picture:
            item->text = text;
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
    const QVariant value = QVariant::fromValue<qlonglong>(static_cast<qlonglong>(data));
    const bool sorted = (item->tmpl.style & kCsSorted) != 0;
    QuietScope quiet(*this);
    if (auto* combo = qobject_cast<QComboBox*>(item->widget.data())) {
        int at = combo->count();
        if (sorted) {
            at = 0;
            while (at < combo->count() &&
                   CompareNoCase(text, FromQString(combo->itemText(at))) >= 0) {
                ++at;
            }
        }
        const int before = combo->currentIndex();
        const QString typed = combo->currentText();
        combo->insertItem(at, s, value);
        // Adding an entry selects nothing, as the classic list does.
        if (before < 0) {
            combo->setCurrentIndex(-1);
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
        list->insertItem(at, entry);
        if (item->tmpl.style & kCsMultiColumn) {
            const int width = list->fontMetrics().horizontalAdvance(s);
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
        if (combo->isEditable()) combo->setEditText(typed);
    } else if (auto* list = qobject_cast<QListWidget*>(item->widget.data())) {
        list->clear();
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
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    } else if (auto* list = qobject_cast<QListWidget*>(item->widget.data())) {
        const bool valid = index >= 0 && index < list->count();
        if (item->tmpl.style & kCsMultiSelect) {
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
    const int width = std::max(static_cast<int>(std::lround(item.columnWidth * scale_)),
                               item.widestEntry + padding);
    list->setGridSize(QSize(width, metrics.height() + 4));
}

void QtDialogHost::SetUpDownRange(int id, int minimum, int maximum) {
    Item* item = Find(id);
    if (!item || item->tmpl.kind != ControlKind::UpDown) return;
    item->rangeMin = minimum;
    item->rangeMax = maximum;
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
        if (ok) item->position = typed;
    }
    // Up moves toward the maximum, which may be the smaller end.
    const int low = std::min(item->rangeMin, item->rangeMax);
    const int high = std::max(item->rangeMin, item->rangeMax);
    const int step = item->rangeMax >= item->rangeMin ? delta : -delta;
    const int next = std::clamp(item->position + step, low, high);
    item->position = next;
    if (!edit) return;
    {
        QuietScope quiet(*this);
        edit->setText(QString::number(next));
    }
    // The buddy's text changed, as typing would have changed it.
    Notify(item->tmpl.buddy, kNotifyChange);
}

void QtDialogHost::End(int result) {
    if (ended_) return;
    ended_ = true;
    if (onEnd) onEnd(result);
}

// ---------------------------------------------------------------- panel

namespace {

// A modeless dialog whose controls are only labels, pictures and placeholders (the splash,
// shown while the program starts): one window that paints its texts and pictures itself, at
// the places the layouts of a built dialog would give them, with no child widget or layout to
// make, polish and lay out before it can show. Child windows created over placeholders are
// ordinary child windows of it.
bool PaintsItself(const DialogTemplate& dialog) {
    for (const ControlTemplate& t : dialog.controls) {
        if (t.kind != ControlKind::Label && t.kind != ControlKind::Picture &&
            t.kind != ControlKind::Placeholder) {
            return false;
        }
    }
    return true;
}

class QtPanelHost;

class PanelWindow : public QtDialogWindow {
public:
    explicit PanelWindow(QtPanelHost* host) : QtDialogWindow(nullptr), host_(host) {}
    // The host is going; the window may still get events until it is deleted.
    void Detach() { host_ = nullptr; }
    bool Painted() const { return painted_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QtPanelHost* host_;
    bool painted_ = false;
};

class QtPanelHost : public DialogHost {
public:
    QtPanelHost(QtPlatform& platform, const DialogTemplate& dialog, DialogHandler& handler)
        : dialog_(dialog), handler_(handler) {
        window_ = new PanelWindow(this);
        window_->setObjectName(QStringLiteral("dialog-%1").arg(dialog.id));
        items_.reserve(dialog.controls.size());
        for (const ControlTemplate& t : dialog.controls) {
            Item item;
            item.tmpl = t;
            item.text = t.text ? t.text : "";
            item.shown = !(t.style & kCsHidden);
            // A control shown at the start keeps its place when hidden, as in a built dialog.
            item.keepsPlace = item.shown;
            item.enabled = !(t.style & kCsDisabled);
            item.wraps = t.kind == ControlKind::Label && ToQString(item.text).size() > 60;
            items_.push_back(std::move(item));
        }
        wrapper_ = new QtWindow(platform, window_);
        wrapper_->SetId(dialog.id);
    }
    ~QtPanelHost() override {
        if (wrapper_) wrapper_->Destroy();
        wrapper_ = nullptr;
        window_->Detach();
    }
    QtPanelHost(const QtPanelHost&) = delete;
    QtPanelHost& operator=(const QtPanelHost&) = delete;

    QtDialogWindow* Dialog() const { return window_; }
    const DialogTemplate& Template() const { return dialog_; }
    DialogHandler& Handler() const { return handler_; }
    bool Ended() const { return ended_; }
    // From now on nothing reaches the handler (the dialog is going away).
    void Silence() { silenced_ = true; }
    std::function<void(int)> onEnd;

    Window* AsWindow() override { return wrapper_; }
    bool HasItem(int id) const override { return Find(id) != nullptr; }
    Rect ItemRect(int id) const override {
        const Item* item = Find(id);
        if (!item) return {};
        Arrange();
        const QRect& r = item->rect;
        const Rect out{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
        if (item->tmpl.kind == ControlKind::Placeholder) placeholderRects_[id] = out;
        return out;
    }
    void SetTitle(const std::string& text) override { window_->setWindowTitle(ToQString(text)); }
    void SetItemText(int id, const std::string& text) override {
        Item* item = Find(id);
        if (!item) return;
        item->text = text;
        // A picture with an image shows the image, whatever its text.
        if (item->tmpl.kind == ControlKind::Placeholder || HasImage(*item)) return;
        Changed();
    }
    std::string ItemText(int id) const override {
        const Item* item = Find(id);
        return item ? item->text : std::string();
    }
    void CheckItem(int, bool) override {}
    bool IsChecked(int) const override { return false; }
    void EnableItem(int id, bool enabled) override {
        if (Item* item = Find(id); item && item->enabled != enabled) {
            item->enabled = enabled;
            window_->update(item->rect);
        }
    }
    bool IsEnabled(int id) const override {
        const Item* item = Find(id);
        return item && item->enabled;
    }
    void ShowItem(int id, bool shown) override {
        if (Item* item = Find(id); item && item->shown != shown) {
            item->shown = shown;
            Changed();
        }
    }
    bool IsShown(int id) const override {
        const Item* item = Find(id);
        return item && item->shown;
    }
    void SetFocus(int) override {}  // nothing here takes the focus
    void SetItemFont(int id, const LogFont& font) override {
        Item* item = Find(id);
        if (!item) return;
        LogFont safe = font;
        safe.Sanitize();
        item->font = ToQFont(safe);
        item->hasFont = true;
        Changed();
    }
    int AddItem(int, const std::string&, intptr_t) override { return -1; }
    void ClearItems(int) override {}
    int ItemCount(int) const override { return 0; }
    std::string ItemString(int, int) const override { return {}; }
    intptr_t ItemData(int, int) const override { return 0; }
    int CurrentIndex(int) const override { return -1; }
    void SetCurrentIndex(int, int) override {}
    int SelectString(int, const std::string&) override { return -1; }
    void SetSelected(int, int, bool) override {}
    std::vector<int> SelectedIndices(int) const override { return {}; }
    void SetTopIndex(int, int) override {}
    void SetColumnWidth(int, int) override {}
    void SetUpDownRange(int, int, int) override {}
    void End(int result) override {
        if (ended_) return;
        ended_ = true;
        if (onEnd) onEnd(result);
    }

    // --- for the window ---
    QSize Hint() const {
        Arrange();
        return hint_;
    }
    void Paint(QPainter& painter, const QRect& area) const {
        Arrange();
        for (const Item& item : items_) {
            if (!item.shown || item.tmpl.kind == ControlKind::Placeholder) continue;
            if (!item.rect.intersects(area)) continue;
            if (HasImage(item)) {
                const QPixmap& pixmap = Image(item);
                const QSize size = pixmap.deviceIndependentSize().toSize();
                const int y = item.rect.y() + (item.rect.height() - size.height()) / 2;
                painter.drawPixmap(QRect(QPoint(item.rect.x(), y), size), pixmap);
                continue;
            }
            QPalette palette = window_->palette();
            if (!item.enabled) palette.setCurrentColorGroup(QPalette::Disabled);
            painter.setFont(FontOf(item));
            window_->style()->drawItemText(&painter, item.rect, TextFlags(item), palette,
                                           item.enabled, Shown(item), QPalette::WindowText);
        }
    }
    // The window changed size: the rows spread over it as a layout would spread them.
    void Resized() { Changed(); }
    // Enter with no OK button on the panel is OK, as a built dialog sends it.
    void Enter() {
        if (!ended_ && !silenced_) handler_.OnCommand(*this, kIdOk, kNotifyClicked);
    }

private:
    struct Item {
        ControlTemplate tmpl;
        std::string text;
        bool shown = true;
        bool keepsPlace = true;
        bool enabled = true;
        bool wraps = false;
        bool hasFont = false;
        QFont font;
        mutable QPixmap image;  // pictures: made on the first paint or measure
        mutable QRect rect;
    };

    Item* Find(int id) {
        if (id == -1) return nullptr;
        for (Item& item : items_)
            if (item.tmpl.id == id) return &item;
        return nullptr;
    }
    const Item* Find(int id) const { return const_cast<QtPanelHost*>(this)->Find(id); }

    static bool HasImage(const Item& item) {
        return item.tmpl.kind == ControlKind::Picture && item.tmpl.resource != 0;
    }
    const QPixmap& Image(const Item& item) const {
        if (item.image.isNull()) {
            const int icon = window_->style()->pixelMetric(QStyle::PM_LargeIconSize);
            item.image =
                ProgramPixmap(item.tmpl.resource, item.tmpl.width > 0 ? item.tmpl.width : icon,
                              item.tmpl.height > 0 ? item.tmpl.height : icon);
        }
        return item.image;
    }
    QFont FontOf(const Item& item) const {
        return item.hasFont ? item.font : QApplication::font("QLabel");
    }
    // A label drops its mnemonic marks (nothing here takes the focus); a picture without an
    // image shows its text as it is.
    static QString Shown(const Item& item) {
        const QString text = ToQString(item.text);
        return item.tmpl.kind == ControlKind::Label ? StripMnemonic(text) : text;
    }
    static int TextFlags(const Item& item) {
        return Qt::AlignLeft | Qt::AlignVCenter | (item.wraps ? Qt::TextWordWrap : 0);
    }
    // The scale needs the font, which is resolved only when the panel is first measured: the
    // window can be made meanwhile.
    int Scaled(int pixels) const {
        if (scale_ <= 0) scale_ = HintScale(window_->font());
        return static_cast<int>(std::lround(pixels * scale_));
    }

    // What a control asks for, as its widget in a built dialog would.
    QSize Natural(const Item& item) const {
        const ControlTemplate& t = item.tmpl;
        if (t.kind == ControlKind::Placeholder) {
            const QFontMetrics metrics(window_->font());
            return {t.width > 0 ? Scaled(t.width) : 20 * metrics.averageCharWidth(),
                    t.height > 0 ? Scaled(t.height) : 4 * metrics.height()};
        }
        if (HasImage(item)) return Image(item).deviceIndependentSize().toSize();
        const QFontMetrics metrics(FontOf(item));
        const QString text = Shown(item);
        // Measured left-aligned, as the label measures itself.
        const int flags = Qt::AlignLeft | (item.wraps ? Qt::TextWordWrap : 0);
        const int minWidth = t.kind == ControlKind::Label && t.width > 0 ? Scaled(t.width) : 0;
        const int minHeight = t.kind == ControlKind::Label && t.height > 0 ? Scaled(t.height) : 0;
        auto measure = [&](int width) {
            return metrics.boundingRect(0, 0, width, 2000, flags, text).size();
        };
        QSize size;
        if (!item.wraps) {
            size = measure(2000);
        } else if (minWidth > 0) {
            size = measure(minWidth);
        } else {
            // A wrapping label without a width tries eighty average characters, then half and a
            // quarter of that while the text still fits in few lines, and then is as tall as
            // its text at the width it chose.
            const int w = 80 * metrics.averageCharWidth();
            size = measure(w);
            if (size.height() < 4 * metrics.lineSpacing() && size.width() > w / 2) {
                size = measure(w / 2);
            }
            if (size.height() < 2 * metrics.lineSpacing() && size.width() > w / 4) {
                size = measure(w / 4);
            }
            size.setHeight(measure(size.width()).height());
        }
        size = size.expandedTo(QSize(minWidth, minHeight));
        return size;
    }

    void Changed() {
        arranged_ = false;
        const QSize hint = Hint();
        // A built dialog grows to show what it holds; it never shrinks by itself.
        window_->setMinimumSize(hint);
        if (window_->isVisible() || window_->testAttribute(Qt::WA_Resized)) {
            window_->resize(window_->size().expandedTo(hint));
        }
        FollowPlaceholders();
        window_->update();
    }

    // The windows created over a placeholder move with it.
    void FollowPlaceholders() {
        for (auto& [id, before] : placeholderRects_) {
            const Item* item = Find(id);
            if (!item) continue;
            const QRect& now = item->rect;
            const QRect from(before.left, before.top, before.Width(), before.Height());
            if (now == from) continue;
            for (QWidget* child : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (child->geometry() != from) continue;
                child->setGeometry(now);
                child->raise();
            }
            before = {now.x(), now.y(), now.x() + now.width(), now.y() + now.height()};
        }
    }

    // Rows in ascending order, controls of a row side by side in template order, the margins
    // and spacing of the style's layouts; a leading label column when labels lead rows.
    void Arrange() const {
        if (arranged_) return;
        arranged_ = true;
        QStyle* style = window_->style();
        QStyleOption asChild;  // the controls sit in a client area, not in the window itself
        const int left = style->pixelMetric(QStyle::PM_LayoutLeftMargin, &asChild);
        const int top = style->pixelMetric(QStyle::PM_LayoutTopMargin, &asChild);
        const int right = style->pixelMetric(QStyle::PM_LayoutRightMargin, &asChild);
        const int bottom = style->pixelMetric(QStyle::PM_LayoutBottomMargin, &asChild);
        int across = style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
        int down = style->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
        if (across < 0)
            across = style->layoutSpacing(QSizePolicy::Label, QSizePolicy::Label, Qt::Horizontal);
        if (down < 0)
            down = style->layoutSpacing(QSizePolicy::Label, QSizePolicy::Label, Qt::Vertical);

        std::vector<size_t> order(items_.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return items_[a].tmpl.row < items_[b].tmpl.row;
        });
        struct Row {
            std::vector<size_t> members;  // those that take room
            int width = 0;
            int height = 0;
            bool wide = false;  // a placeholder without a width takes the rest of the row
            bool tall = false;  // a placeholder without a height takes the rest of the height
        };
        std::vector<Row> rows;
        std::vector<QSize> natural(items_.size());
        std::vector<size_t> leading;
        for (size_t first = 0; first < order.size();) {
            size_t last = first;
            while (last < order.size() &&
                   items_[order[last]].tmpl.row == items_[order[first]].tmpl.row) {
                ++last;
            }
            Row row;
            for (size_t k = first; k < last; ++k) {
                const size_t i = order[k];
                const Item& item = items_[i];
                natural[i] = Natural(item);
                if (k == first && last - first > 1 && item.tmpl.kind == ControlKind::Label) {
                    leading.push_back(i);
                }
                if (!item.shown && !item.keepsPlace) {
                    item.rect = QRect();
                    continue;
                }
                row.members.push_back(i);
                if (item.tmpl.kind == ControlKind::Placeholder) {
                    row.wide = row.wide || item.tmpl.width <= 0;
                    row.tall = row.tall || item.tmpl.height <= 0;
                }
            }
            rows.push_back(std::move(row));
            first = last;
        }
        int column = 0;
        for (size_t i : leading) column = std::max(column, natural[i].width());
        for (size_t i : leading) natural[i].setWidth(column);

        int width = 0;
        int height = 0;
        int shownRows = 0;
        for (Row& row : rows) {
            for (size_t k = 0; k < row.members.size(); ++k) {
                const QSize& size = natural[row.members[k]];
                row.width += size.width() + (k > 0 ? across : 0);
                row.height = std::max(row.height, size.height());
            }
            if (row.members.empty()) continue;
            width = std::max(width, row.width);
            height += row.height + (shownRows > 0 ? down : 0);
            ++shownRows;
        }
        hint_ = QSize(left + width + right, top + height + bottom);

        // The window may be larger than it asks: rows that grow take the extra height, the
        // others keep theirs at the top.
        const QSize area =
            window_->testAttribute(Qt::WA_Resized) ? window_->size().expandedTo(hint_) : hint_;
        const int inner = area.width() - left - right;
        int tallRows = 0;
        for (const Row& row : rows) tallRows += row.tall && !row.members.empty();
        const int extraHeight = area.height() - hint_.height();
        int y = top;
        int tallSeen = 0;
        for (const Row& row : rows) {
            if (row.members.empty()) continue;
            int rowHeight = row.height;
            if (row.tall && tallRows > 0) {
                ++tallSeen;
                rowHeight +=
                    extraHeight / tallRows + (tallSeen == tallRows ? extraHeight % tallRows : 0);
            }
            const int extraWidth = std::max(0, inner - row.width);
            int x = left;
            for (size_t i : row.members) {
                const Item& item = items_[i];
                QSize size = natural[i];
                const bool grows = item.tmpl.kind == ControlKind::Placeholder;
                if (grows && item.tmpl.width <= 0) size.rwidth() += extraWidth;
                if (grows && item.tmpl.height <= 0) size.setHeight(rowHeight);
                // Texts and pictures fill the row's height and centre in it; a fixed area
                // keeps its size at the row's top.
                if (!grows) size.setHeight(rowHeight);
                item.rect = QRect(QPoint(x, y), size);
                x += size.width() + across;
            }
            y += rowHeight + down;
        }
    }

    const DialogTemplate& dialog_;
    DialogHandler& handler_;
    PanelWindow* window_ = nullptr;
    QtWindow* wrapper_ = nullptr;
    std::vector<Item> items_;
    mutable std::map<int, Rect> placeholderRects_;
    mutable QSize hint_;
    mutable bool arranged_ = false;
    mutable double scale_ = 0;  // 0 until first needed
    bool ended_ = false;
    bool silenced_ = false;
};

QSize PanelWindow::sizeHint() const {
    return host_ ? host_->Hint() : QtDialogWindow::sizeHint();
}

void PanelWindow::paintEvent(QPaintEvent* event) {
    painted_ = true;
    if (!host_) return;
    QPainter painter(this);
    host_->Paint(painter, event->rect());
}

void PanelWindow::resizeEvent(QResizeEvent* event) {
    QtDialogWindow::resizeEvent(event);
    if (host_) host_->Resized();
}

}  // namespace

// ---------------------------------------------------------------- platform

namespace {

// While a dialog runs the main window's accelerators stay quiet.
class ModalScope {
public:
    explicit ModalScope(QtPlatform& platform) : platform_(platform) { platform_.EnterModal(); }
    ~ModalScope() { platform_.LeaveModal(); }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    QtPlatform& platform_;
};

QtDialogWindow* MakeDialogWindow(QWidget* owner, QtDialogHost& host, const QString& title) {
    auto* window = new QtDialogWindow(owner);
    window->setObjectName(QStringLiteral("dialog-%1").arg(host.Template().id));
    window->setWindowTitle(title);
    GiveProgramIcon(window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(host.Client());
    QPointer<QtDialogWindow> guard(window);
    host.onEnd = [guard](int result) {
        if (guard) guard->Finish(result);
    };
    host.onTitle = [guard](const QString& text) {
        if (guard) guard->setWindowTitle(text);
    };
    window->onCloseRequest = [&host] {
        if (!host.Ended()) host.Handler().OnClose(host);
    };
    // The buttons were made before the dialog that now holds them: it learns its default
    // button only now, or the first button to take the focus would stay the default for good.
    const ControlTemplate* byDefault = nullptr;
    for (const ControlTemplate& c : host.Template().controls) {
        if (c.kind != ControlKind::PushButton || !(c.style & kCsDefault)) continue;
        if (auto* b = qobject_cast<QPushButton*>(host.ItemWidget(c.id))) {
            b->setDefault(false);
            b->setDefault(true);
            if (!byDefault) byDefault = &c;
        }
    }
    // Enter is the template's default button; with none it is OK, as the classic dialog
    // manager sends it.
    const int enterId = byDefault ? byDefault->id : kIdOk;
    window->onEnter = [&host, enterId] {
        if (host.Ended()) return;
        if (QWidget* ok = host.ItemWidget(enterId)) {
            if (auto* b = qobject_cast<QAbstractButton*>(ok); b && b->isEnabled() && !b->isHidden())
                b->click();
            return;
        }
        host.Notify(kIdOk, kNotifyClicked);
    };
    return window;
}

}  // namespace

QtDialogPlatform::~QtDialogPlatform() {
    while (!modeless_.empty()) DestroyModeless(modeless_.back().host);
}

int QtDialogPlatform::RunDialog(Window* owner, const DialogTemplate& dialog,
                                DialogHandler& handler) {
    if (dialog.id == 0 || !QApplication::instance()) return -1;
    auto host = std::make_unique<QtDialogHost>(platform_, dialog, handler);
    QtDialogWindow* window =
        MakeDialogWindow(platform_.OwnerWidget(owner), *host, ToQString(dialog.title));
    QPointer<QtDialogWindow> guard(window);
    int result = kIdCancel;
    {
        ModalScope modal(platform_);
        host->Settle();
        // The handler may put the focus elsewhere as it fills the controls.
        host->FocusFirst();
        handler.OnInit(*host);
        if (guard && !guard->Finished()) guard->exec();
        // A run that ends without End (the application quitting) counts as Cancel.
        if (guard && guard->Finished()) result = guard->Result();
        host->Silence();
        handler.OnDestroy(*host);
    }
    host.reset();
    delete guard.data();
    return result;
}

namespace {

// A dialog shown while no other window is (the splash) sized and placed before it is made, where
// Qt's show would size and centre it just after: a window moved or resized once made sends a
// configure event back, which Qt answers with four round trips to the X server. The place is
// the one Qt's show gives: centred on the screen, less its guess at a frame not known yet.
bool AloneOnScreen(const QWidget& window) {
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible()) return false;
    }
    return true;
}

void PlaceBeforeShown(QWidget& window) {
    if (!AloneOnScreen(window)) return;
    if (window.testAttribute(Qt::WA_Moved) || window.testAttribute(Qt::WA_WState_Created)) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    if (screen->virtualSiblings().size() > 1) {
        if (QScreen* pointed = QGuiApplication::screenAt(QCursor::pos())) screen = pointed;
    }
    window.adjustSize();
    constexpr int kFrameWidth = 10, kFrameHeight = 40;
    const QRect desk = screen->availableGeometry();
    const QSize size = window.size();
    QPoint at(desk.x() + desk.width() / 2 - size.width() / 2 - kFrameWidth,
              desk.y() + desk.height() / 2 - size.height() / 2 - kFrameHeight);
    at.setX(std::max(desk.x(), std::min(at.x(), desk.right() + 1 - size.width() - kFrameWidth)));
    at.setY(std::max(desk.y(), std::min(at.y(), desk.bottom() + 1 - size.height() - kFrameHeight)));
    window.move(at);
}

// The panel as its window would paint it, shown as a picture the X server draws by itself.
bool ShowAsPicture(QtDialogWindow& window, X11PictureWindow& picture) {
    if (window.devicePixelRatioF() != 1.0) return false;
    QImage* canvas = picture.Canvas(window.size());
    if (!canvas) return false;
    window.render(canvas);
    QPointer<QtDialogWindow> guard(&window);
    return picture.Show(window.pos(), window.windowTitle(), [guard] {
        if (guard && !guard->Finished() && guard->onCloseRequest) guard->onCloseRequest();
    });
}

}  // namespace

DialogHost* QtDialogPlatform::CreateModeless(const DialogTemplate& dialog, DialogHandler& handler) {
    if (!QApplication::instance()) return nullptr;
    Modeless m{};
    m.handler = &handler;
    QtDialogHost* built = nullptr;
    if (PaintsItself(dialog)) {
        auto* panel = new QtPanelHost(platform_, dialog, handler);
        QtDialogWindow* window = panel->Dialog();
        window->setWindowTitle(ToQString(dialog.title));
        GiveProgramIconWhenShown(window);
        QPointer<QtDialogWindow> guard(window);
        panel->onEnd = [this, guard, panel](int result) {
            if (guard) guard->Finish(result);
            // Ended, it leaves the screen, whether its window or its picture shows.
            for (Modeless& m : modeless_) {
                if (m.host == panel) m.picture.reset();
            }
        };
        window->onCloseRequest = [panel] {
            if (!panel->Ended()) panel->Handler().OnClose(*panel);
        };
        window->onEnter = [panel] { panel->Enter(); };
        m.host = panel;
        m.window = window;
        m.silence = [panel] { panel->Silence(); };
    } else {
        built = new QtDialogHost(platform_, dialog, handler);
        m.host = built;
        m.window = MakeDialogWindow(nullptr, *built, ToQString(dialog.title));
        m.silence = [built] { built->Silence(); };
    }
    DialogHost* host = m.host;
    QtDialogWindow* window = m.window;
    // A splash without a caption is a bare panel.
    const bool bare = !dialog.title || !*dialog.title;
    if (bare) window->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // A panel shown while no other window is (the splash) shows on X11 as a picture, which
    // nothing draws into after its start. The atoms its window needs are asked for now, so that
    // the answers have come by the time it shows.
    std::shared_ptr<X11PictureWindow> picture;
    if (!built && AloneOnScreen(*window)) picture = X11PictureWindow::Prepare();
    window->setModal(false);
    modeless_.push_back(std::move(m));
    if (built) {
        built->Settle();
        built->FocusFirst();
    }
    handler.OnInit(*host);
    if (!window->Finished()) {
        // A built dialog's layout keeps it from shrinking below what it holds; so does this.
        if (!built) window->setMinimumSize(window->minimumSizeHint());
        PlaceBeforeShown(*window);
        if (picture && ShowAsPicture(*window, *picture)) {
            for (Modeless& shown : modeless_) {
                if (shown.host == host) shown.picture = picture;
            }
            return host;
        }
        // Not raised: a window just made is on top of its siblings already, and raising it
        // costs five round trips to the X server (the restacking's configure event has Qt ask
        // for the window's position and frame).
        window->show();
        // Painted at once: the program goes on loading before it returns to the event loop.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The panel's first exposure may have painted it already; once is enough.
        auto* panel = dynamic_cast<PanelWindow*>(window);
        if (!panel || !panel->Painted()) window->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return host;
}

void QtDialogPlatform::DestroyModeless(DialogHost* dialogHost) {
    auto it = std::find_if(modeless_.begin(), modeless_.end(),
                           [&](const Modeless& m) { return m.host == dialogHost; });
    if (it == modeless_.end()) return;
    const Modeless m = *it;
    QPointer<QtDialogWindow> window(m.window);
    modeless_.erase(it);
    m.silence();
    m.handler->OnDestroy(*m.host);
    delete m.host;
    if (window) {
        window->MarkFinished();
        DeleteOnceMainWindowOnScreen(window);
    }
}

// ---------------------------------------------------------------- property sheet

namespace {

// The options sheet: one tab per page, each page's window made the first time it is shown.
class Sheet {
public:
    Sheet(QtPlatform& platform, QWidget* owner, const std::string& caption, int iconId,
          const std::vector<SheetPage>& pages)
        : pages_(pages) {
        window = new QtDialogWindow(owner);
        window->setObjectName(QStringLiteral("sheet"));
        window->setWindowTitle(ToQString(caption));
        if (iconId != 0) GiveProgramIcon(window);
        auto* layout = new QVBoxLayout(window);
        tabs_ = new QTabWidget(window);
        tabs_->setObjectName(QStringLiteral("sheet-tabs"));
        layout->addWidget(tabs_, 1);
        auto* buttons = new QHBoxLayout();
        buttons->addStretch(1);
        ok_ = new QPushButton(QStringLiteral("OK"), window);
        cancel_ = new QPushButton(QStringLiteral("Cancel"), window);
        apply_ = new QPushButton(QStringLiteral("&Apply"), window);
        ok_->setObjectName(QStringLiteral("sheet-ok"));
        cancel_->setObjectName(QStringLiteral("sheet-cancel"));
        apply_->setObjectName(QStringLiteral("sheet-apply"));
        ok_->setDefault(true);
        apply_->setEnabled(false);
        for (QPushButton* b : {ok_, cancel_, apply_}) buttons->addWidget(b);
        layout->addLayout(buttons);

        // Every page is built at once so the sheet is as large as its largest page; a page's
        // handler hears of it only when the page is first shown.
        for (const SheetPage& page : pages_) {
            hosts_.push_back(std::make_unique<QtDialogHost>(platform, *page.dialog, *page.handler));
            QtDialogHost& host = *hosts_.back();
            const int index = tabs_->addTab(host.Client(), ToQString(page.title));
            host.onEnd = [this](int result) { Close(result == 1 ? 1 : 0); };
            host.onTitle = [this, index](const QString& text) { tabs_->setTabText(index, text); };
        }
        created_.assign(pages_.size(), false);
        // Tab: the tabs, the controls of the page shown (the hidden pages' are passed over),
        // then the sheet's own buttons.
        QWidget* previous = tabs_;
        for (const auto& host : hosts_) {
            for (QWidget* w : host->TabOrder()) {
                QWidget::setTabOrder(previous, w);
                previous = w;
            }
        }
        for (QPushButton* b : {ok_, cancel_, apply_}) {
            QWidget::setTabOrder(previous, b);
            previous = b;
        }

        QObject::connect(tabs_, &QTabWidget::currentChanged, window, [this](int index) {
            if (switching_ || index < 0) return;
            const int old = current_;
            if (!Leave()) {
                Select(old);
                return;
            }
            Enter(index);
        });
        QObject::connect(ok_, &QPushButton::clicked, window, [this] {
            if (Apply()) Close(1);
        });
        QObject::connect(cancel_, &QPushButton::clicked, window, [this] { Close(0); });
        QObject::connect(apply_, &QPushButton::clicked, window, [this] { Apply(); });
        window->onCloseRequest = [this] { Close(0); };
    }

    ~Sheet() {
        hosts_.clear();
        delete window;
    }

    // Shows page index; false when the page shown now refuses to be left.
    bool ShowPage(int index) {
        if (index == current_) return true;
        if (!Leave()) return false;
        Select(index);
        Enter(index);
        return true;
    }

    int Run(int startPage) {
        const int last = static_cast<int>(pages_.size()) - 1;
        Select(std::clamp(startPage, 0, last));
        hosts_[tabs_->currentIndex()]->Settle();
        Enter(tabs_->currentIndex());
        // The sheet opens with the focus on the page, not on its tabs or buttons.
        hosts_[tabs_->currentIndex()]->FocusFirst();
        if (!window->Finished()) window->exec();
        const int result = window->Finished() ? window->Result() : 0;
        for (size_t i = 0; i < pages_.size(); ++i) {
            hosts_[i]->Silence();
            if (created_[i]) pages_[i].handler->OnDestroy(*hosts_[i]);
        }
        return result;
    }

    QtDialogWindow* window;

private:
    bool Leave() {
        if (current_ < 0 || !created_[current_]) return true;
        return pages_[current_].handler->OnKillActive(*hosts_[current_]);
    }

    void Select(int index) {
        switching_ = true;
        tabs_->setCurrentIndex(index);
        switching_ = false;
    }

    void Enter(int index) {
        QtDialogHost& host = *hosts_[index];
        if (!created_[index]) {
            created_[index] = true;
            host.Settle();
            pages_[index].handler->OnInit(host);
        }
        current_ = index;
        pages_[index].handler->OnSetActive(host);
        // Showing a page marks the sheet changed, as the classic sheet does.
        apply_->setEnabled(true);
    }

    // Every created page in order; the first to refuse is shown and the sheet stays.
    bool Apply() {
        for (size_t i = 0; i < pages_.size(); ++i) {
            if (!created_[i]) continue;
            if (pages_[i].handler->OnApply(*hosts_[i]) != 1) {
                ShowPage(static_cast<int>(i));
                return false;
            }
        }
        apply_->setEnabled(false);
        return true;
    }

    void Close(int result) { window->Finish(result); }

    std::vector<SheetPage> pages_;
    std::vector<std::unique_ptr<QtDialogHost>> hosts_;
    std::vector<bool> created_;
    QTabWidget* tabs_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* apply_;
    int current_ = -1;
    bool switching_ = false;
};

}  // namespace

int QtDialogPlatform::RunPropertySheet(Window* owner, const std::string& caption, int iconId,
                                       const std::vector<SheetPage>& pages, int startPage) {
    if (!QApplication::instance()) return 0;
    std::vector<SheetPage> usable;
    int start = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i].dialog || !pages[i].handler) continue;
        if (static_cast<int>(i) <= startPage) start = static_cast<int>(usable.size());
        usable.push_back(pages[i]);
    }
    if (usable.empty()) return 0;
    ModalScope modal(platform_);
    Sheet sheet(platform_, platform_.OwnerWidget(owner), caption, iconId, usable);
    return sheet.Run(start);
}

}  // namespace nbx
