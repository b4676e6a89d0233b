// A template's controls as Qt widgets in Qt layouts.
#include "platform/qt/qt_dialog_builder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_dialog_support.h"
#include "platform/qt/qt_painter.h"

namespace nbx {

namespace {

// Turns a host's item records into live widgets and wires them back to the host. Build pairs
// up-downs with their edits, then lays out from group 0: BuildGroup gathers members, AddRows
// splits them into rows, and Make creates each widget, calling BuildGroup again for a group box.
// Buddies, names and tab order come last because they look across widgets that must already exist.
// Two tables keyed by index in items_ are shared along the way: built_ marks controls already
// made, and upDownOf_ links edits to arrows. Callbacks hold a weak pointer to the host's own
// pointer, so a widget that outlives the host reports to nobody.
bool HasMnemonic(const QString& text) {
    return !QKeySequence::mnemonic(text).isEmpty();
}

// The spin arrows of an up-down control, as tall as the edit they drive.
class UpDownArrows : public QWidget {
public:
    explicit UpDownArrows(QWidget* parent) : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Looping over the addresses of the two members lets one body fill both and still tell
        // them apart for the arrow. Without focus of their own, the arrows leave the caret in the
        // edit when clicked; the ignored size policies let the column split the height between
        // them.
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
        // With a buddy the arrows take the edit's preferred height; alone they are two scroll bar
        // widths high. An extent of 16, for example, gives 18 by 32.
        const int height = buddy ? buddy->sizeHint().height() : 2 * extent;
        return {extent + 2, height};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    // Used for the height alone; stepping finds the edit through the template's buddy id. The
    // pointer clears itself if the edit is deleted, and sizeHint then falls back to the height
    // without a buddy.
    QPointer<QLineEdit> buddy;
};

// An empty area of a given size that a self-drawn window is placed over.
class PlaceholderWidget : public QWidget {
public:
    PlaceholderWidget(QSize hint, QWidget* parent) : QWidget(parent), hint_(hint) {}
    QSize sizeHint() const override { return hint_; }
    // The minimum equals the hint, so a placeholder free to expand may grow but is not squeezed
    // below its starting size by the layout.
    QSize minimumSizeHint() const override { return hint_; }

private:
    QSize hint_;
};

// A list's or a text's scroll bars are controls of their own to a reader: they are called after
// what they scroll.
void NameScrollBars(QWidget* w, const QString& name) {
    // Widgets that do not scroll are passed over, so callers may hand in any control without
    // checking its kind.
    auto* area = qobject_cast<QAbstractScrollArea*>(w);
    if (!area) return;
    area->horizontalScrollBar()->setAccessibleName(name);
    area->verticalScrollBar()->setAccessibleName(name);
}

// Make casts the widget straight to QAbstractButton when this is true, so a kind added here must
// be built as a class derived from it.
bool IsButton(ControlKind k) {
    return k == ControlKind::PushButton || k == ControlKind::CheckBox ||
           k == ControlKind::RadioButton;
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

}  // namespace

// Runs once, on a client that has no layout yet. The up-down pairs must be known before the first
// group is built, because BuildGroup leaves attached arrows out and Make builds them together with
// their edit.
void QtDialogBuilder::Build(QWidget* client) {
    built_.assign(items_.size(), false);
    for (size_t i = 0; i < items_.size(); ++i) {
        const ControlTemplate& t = items_[i].tmpl;
        if (t.kind == ControlKind::UpDown) {
            const int edit = IndexOf(t.buddy);
            // Only the first up-down that names an edit is attached to it. A later one naming the
            // same edit, or one whose buddy is missing or no edit, is laid out as a control of its
            // own.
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
    // If box 10 names 20 as its group and box 20 names 10, neither is reached from group 0. Both
    // are still unbuilt here and go straight into the client's layout.
    if (!left.empty()) AddRows(client, layout, left);
    // Mnemonic buddies go first because NameControls gives a label a buddy only where it has none
    // yet.
    AssignBuddies();
    NameControls();
    SetTabOrder();
}

int QtDialogBuilder::IndexOf(int id) const {
    // Neither value can be looked up: 0 stands for the dialog itself in GroupOf, and -1 is the id
    // of controls that get no object name. For a duplicated id the first control in template order
    // wins.
    if (id == -1 || id == 0) return -1;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].tmpl.id == id) return static_cast<int>(i);
    return -1;
}

// The group box a control sits in; 0 (the dialog) when it names none that exists.
int QtDialogBuilder::GroupOf(size_t i) const {
    const int g = items_[i].tmpl.group;
    // A box that names itself as its group would otherwise be its own member and never be reached
    // from the dialog, so it counts as lying in the dialog.
    if (g == 0 || g == items_[i].tmpl.id) return 0;
    const int at = IndexOf(g);
    return at >= 0 && items_[at].tmpl.kind == ControlKind::GroupBox ? g : 0;
}

bool QtDialogBuilder::IsAttachedUpDown(size_t i) const {
    // The map is keyed by edit, so finding an up-down means walking its values.
    for (const auto& [edit, upDown] : upDownOf_)
        if (upDown == static_cast<int>(i)) return true;
    return false;
}

bool QtDialogBuilder::ExpandsDown(size_t i, int depth) const {
    const ControlTemplate& t = items_[i].tmpl;
    switch (t.kind) {
        case ControlKind::ListBox:
        case ControlKind::TextBox:
            return true;
        case ControlKind::Placeholder:
            // A placeholder with no height of its own takes whatever height is left over.
            return t.height <= 0;
        case ControlKind::GroupBox:
            // Nested boxes can be no deeper than there are items, so a greater depth means the
            // groups run in a circle. Without this stop the recursion would not end.
            if (depth > static_cast<int>(items_.size())) return false;
            // A group box grows downward as soon as one of its members does, at whatever nesting;
            // otherwise a list inside it would get no share of the spare height.
            for (size_t j = 0; j < items_.size(); ++j)
                if (j != i && GroupOf(j) == t.id && ExpandsDown(j, depth + 1)) return true;
            return false;
        default:
            return false;
    }
}

void QtDialogBuilder::BuildGroup(QWidget* parent, QVBoxLayout* layout, int group) {
    std::vector<size_t> members;
    // Collects in template order, which AddRows keeps within each row. The built_ test keeps a box
    // in a circle from being made a second time.
    for (size_t i = 0; i < items_.size(); ++i)
        if (!built_[i] && GroupOf(i) == group && !IsAttachedUpDown(i)) members.push_back(i);
    AddRows(parent, layout, members);
}

void QtDialogBuilder::AddRows(QWidget* parent, QVBoxLayout* layout, std::vector<size_t> members) {
    // The sort must be stable: controls with equal row numbers then stay in template order from
    // left to right. Row numbers only order the rows, so 5, 5 and 20 simply give two lines.
    std::stable_sort(members.begin(), members.end(),
                     [&](size_t a, size_t b) { return items_[a].tmpl.row < items_[b].tmpl.row; });
    bool anyStretch = false;
    std::vector<QWidget*> leadingLabels;
    for (size_t first = 0; first < members.size();) {
        size_t last = first;
        // Finds the end of the run that shares a row. For rows 1, 1, 3 the first pass takes
        // members 0 and 1, the second takes member 2 alone.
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
            // Marked before Make, not after: making a group box recurses into its members, and a
            // circle of groups would otherwise come back to this control and build it again.
            built_[i] = true;
            const ControlTemplate& t = items_[i].tmpl;
            QWidget* w = Make(i, parent);
            // Only a label that opens a row with something after it joins the label column. A
            // label alone in its row is running text, and its length would push all the fields to
            // the right.
            if (k == first && last - first > 1 && t.kind == ControlKind::Label) {
                leadingLabels.push_back(w);
            }
            allPushButtons = allPushButtons && t.kind == ControlKind::PushButton;
            // A wide control gets stretch factor 1 and so a share of the row's spare width; the
            // others stay at their own size. A digits-only edit with a template width is kept out
            // of this.
            const bool wide = (ExpandsAcross(t.kind) && !IsSizedNumber(t)) ||
                              (t.kind == ControlKind::Placeholder && t.width <= 0);
            across = across || wide;
            down = down || ExpandsDown(i);
            row->addWidget(w, wide ? 1 : 0);
        }
        // Buttons line up on the right as a dialog's buttons do; short controls on the left.
        if (allPushButtons) {
            // The stretch goes in front, pushing a row of nothing but push buttons to the right.
            // In other rows without a wide control it goes at the end, and where a wide control
            // exists none is added, since that control takes the spare width.
            row->insertStretch(0, 1);
        } else if (!across) {
            row->addStretch(1);
        }
        layout->addLayout(row, down ? 1 : 0);
        anyStretch = anyStretch || down;
        first = last;
    }
    // If no row can use spare height, an empty stretch at the bottom takes it; otherwise the
    // layout would spread the rows apart.
    if (!anyStretch) layout->addStretch(1);
    // Labels that lead their rows form one column, so the fields after them line up.
    int labelWidth = 0;
    // The widest leading label sets the minimum for all of them: preferred widths of 40, 72 and 55
    // make each at least 72 wide. This runs per group, so boxes do not align with one another.
    for (QWidget* label : leadingLabels)
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    for (QWidget* label : leadingLabels) label->setMinimumWidth(labelWidth);
}

// Returns what belongs in the layout, which for an edit with arrows is a wrapper around both. The
// item's widget is still the control itself, so lookups by id reach the edit and not the wrapper.
QWidget* QtDialogBuilder::Make(size_t i, QWidget* parent) {
    QtDialogHost::Item& item = items_[i];
    const ControlTemplate& t = item.tmpl;
    const int id = t.id;
    const QString text = ToQString(t.text ? t.text : "");
    // The callbacks take copies of this pointer and of the id, never of the builder, which is a
    // temporary in the host's constructor and is gone before the first event arrives.
    std::weak_ptr<QtDialogHost*> self = self_;
    auto notify = [self](int control, int code) {
        // Two things are tested: whether the shared pointer still exists, and whether the host has
        // cleared it in its destructor.
        if (auto p = self.lock(); p && *p) (*p)->Notify(control, code);
    };
    QWidget* w = nullptr;
    QWidget* outer = nullptr;  // what goes into the layout when it is not w itself
    switch (t.kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(parent);
            // Otherwise Qt would guess from the contents whether a text is rich text, and a text
            // that looks like markup would not be shown as written.
            label->setTextFormat(Qt::PlainText);
            label->setText(StripMnemonic(text));  // the buddy pass puts the marks back
            if (text.size() > 60) label->setWordWrap(true);
            // The record keeps the text with its mnemonic marks, as the widget shows it without
            // them. AssignBuddies and ItemText read it from here.
            item.text = t.text ? t.text : "";
            w = label;
            break;
        }
        case ControlKind::GroupBox: {
            auto* box = new QGroupBox(text, parent);
            auto* inner = new QVBoxLayout(box);
            w = box;
            // The box's own layout has to exist before this call, which fills it by coming back
            // through AddRows and Make for each member.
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
            // One button group per group box, or per dialog for radios outside any box, so radios
            // in different rows still exclude each other. The reference writes a newly made group
            // back into the host's map, where the next radio finds it.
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
            // textEdited fires for the user's edits and not for setText, so a text set by the host
            // does not come back as a change.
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
                // The arrows are made right here with their edit, so their record is marked built
                // to keep the later passes from making them again.
                built_[u] = true;
                QWidget* arrows = MakeUpDown(u, pair, edit);
                h->addWidget(arrows);
                outer = pair;
                const int upDownId = items_[u].tmpl.id;
                std::weak_ptr<QtDialogHost*> weak = self_;
                // The Up and Down keys step the value just as the arrows do. Other keys are left
                // to the edit.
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
                // Must come before the lines below: a combo box has no line edit to set text on or
                // connect to until it is editable.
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
            // activated reports a choice made by the user, even when the same entry is picked
            // again, and stays silent when the program changes the index.
            QObject::connect(combo, &QComboBox::activated, combo,
                             [notify, id] { notify(id, kNotifySelChange); });
            w = combo;
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(parent);
            list->setSelectionMode((t.style & kCsMultiSelect) ? QAbstractItemView::ExtendedSelection
                                                              : QAbstractItemView::SingleSelection);
            if (t.style & kCsMultiColumn) {
                // Column lists hold entries padded with spaces into columns of text.
                list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
                // Entries fill a column from top to bottom and go on in the next one to the right,
                // so the list scrolls sideways and needs no vertical bar.
                list->setFlow(QListView::TopToBottom);
                list->setWrapping(true);
                list->setResizeMode(QListView::Adjust);
                list->setUniformItemSizes(true);
                list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                // Always there, so the rows per column never change as columns come and go.
                list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            }
            // Unlike a combo's activated, this signal also fires when the program changes the
            // selection; the host's QuietScope keeps those changes from the handler.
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
            // A missing width or height falls back to 20 average characters or 4 lines of the
            // parent's font. A given size is scaled and fixed by the policy below: 100 at a scale
            // of 1.5 becomes exactly 150.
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
            // Kept even when an icon is shown, since ItemText returns the record's text for a
            // picture.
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
    // Marks the widget as belonging to the template. FollowPlaceholder relies on this to tell the
    // client's own controls from windows laid over a placeholder.
    w->setProperty(kBuiltProperty, true);
    if (t.kind != ControlKind::Placeholder && t.kind != ControlKind::Picture) {
        // Template sizes are floors, so a longer text or a wider row may still enlarge the
        // control. For a sized number field the maximum is set to the same value, which makes the
        // width exact.
        if (t.width > 0) w->setMinimumWidth(Scaled(t.width));
        if (IsSizedNumber(t)) w->setMaximumWidth(Scaled(t.width));
        if (t.height > 0) w->setMinimumHeight(Scaled(t.height));
    }
    if (t.style & kCsDisabled) w->setEnabled(false);
    if (t.style & kCsHidden) {
        // A control hidden from the start does not retain its size and so takes no room in the
        // layout until it is shown.
        w->setVisible(false);
    } else {
        // A shown control hidden later keeps its place, so the dialog does not jump.
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    return outer ? outer : w;
}

QWidget* QtDialogBuilder::MakeUpDown(size_t i, QWidget* parent, QLineEdit* buddy) {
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
    // Arrows attached to an edit do not pass through the end of Make, so the name, the mark and
    // the disabled and hidden styles are applied here. Arrows already recorded for this item are
    // not replaced.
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

void QtDialogBuilder::WatchFocus(QWidget* field, int id) {
    std::weak_ptr<QtDialogHost*> self = self_;
    // The watch returns false on each path, so the field still handles its own focus events.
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
void QtDialogBuilder::AssignBuddies() {
    for (size_t i = 0; i < items_.size(); ++i) {
        QtDialogHost::Item& item = items_[i];
        if (item.tmpl.kind != ControlKind::Label) continue;
        auto* label = qobject_cast<QLabel*>(item.widget.data());
        const QString text = ToQString(item.text);
        if (!label || !HasMnemonic(text)) continue;
        // The search runs forward in template order across rows and groups and stops at the first
        // control that takes the focus. Qt underlines a label's mnemonic only when it has a buddy,
        // so the marked text goes in together with it.
        for (size_t j = i + 1; j < items_.size(); ++j) {
            if (!TakesFocus(items_[j].tmpl.kind) || !items_[j].widget) continue;
            label->setText(text);
            label->setBuddy(items_[j].widget);
            // Tells SetItemText to leave the marks in later texts for this label instead of
            // stripping them.
            item.hasBuddy = true;
            break;
        }
    }
}

// What screen readers call a control: the name its template gives; else the label before it in
// its row; else, for a group's only field beside its push buttons, the group's title. Buttons
// keep their own texts, and the spin arrows are named after the field they drive. Names are
// given, never left to Qt's guess from the nearest group box, which names every field of a
// group alike.
void QtDialogBuilder::NameControls() {
    // Filled from the strongest source to the weakest: template names, then labels, then group
    // titles. The later passes write only where a name is still empty.
    std::vector<QString> names(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        const ControlTemplate& t = items_[i].tmpl;
        if (t.name) names[i] = ToQString(t.name);
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        const ControlTemplate& label = items_[i].tmpl;
        if (label.kind != ControlKind::Label || !label.text || !*label.text) continue;
        for (size_t j = i + 1; j < items_.size(); ++j) {
            const ControlTemplate& t = items_[j].tmpl;
            if (GroupOf(j) != GroupOf(i) || t.row != label.row) continue;
            // Another label ends the search. In a row such as From, edit, To, edit, the first
            // label names the first edit and the second label names the other.
            if (t.kind == ControlKind::Label) break;
            // A placeholder's name goes to the window that will stand for it.
            const bool placeholder = t.kind == ControlKind::Placeholder;
            if (!TakesFocus(t.kind) && !placeholder) continue;
            if (names[j].isEmpty()) names[j] = StripMnemonic(ToQString(label.text)).simplified();
            // Readers that name a drop-down by its value find its label through the buddy.
            auto* shown = qobject_cast<QLabel*>(items_[i].widget.data());
            // A buddy set for the sake of a mnemonic is left alone. One set here does not raise
            // hasBuddy, because this label's text carries no marks to show.
            if (shown && !placeholder && !shown->buddy() && items_[j].widget)
                shown->setBuddy(items_[j].widget);
            break;
        }
    }
    for (size_t g = 0; g < items_.size(); ++g) {
        if (items_[g].tmpl.kind != ControlKind::GroupBox) continue;
        int field = -1;
        bool onlyButtonsBeside = true;
        for (size_t j = 0; j < items_.size(); ++j) {
            if (j == g || GroupOf(j) != items_[g].tmpl.id) continue;
            const ControlKind k = items_[j].tmpl.kind;
            if (k == ControlKind::PushButton || k == ControlKind::UpDown) continue;
            // The first focusable control that is no button becomes the candidate. A second field,
            // a label, a check box or a nested box ends up in the other branch and rules the
            // group's title out as a name.
            if (TakesFocus(k) && !IsButton(k) && field < 0) {
                field = static_cast<int>(j);
            } else {
                onlyButtonsBeside = false;
            }
        }
        if (field >= 0 && onlyButtonsBeside && names[field].isEmpty())
            names[field] = StripMnemonic(ToQString(items_[g].tmpl.text)).simplified();
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        if (names[i].isEmpty() || !items_[i].widget) continue;
        if (items_[i].tmpl.kind == ControlKind::Placeholder) {
            // The placeholder itself is only an empty area, so the name waits in the record until
            // StandInForItem hands it to the window placed there.
            items_[i].standInName = names[i];
            continue;
        }
        items_[i].widget->setAccessibleName(names[i]);
        NameScrollBars(items_[i].widget, names[i]);
        // A drop-down's list is a control of its own to a reader.
        if (auto* combo = qobject_cast<QComboBox*>(items_[i].widget.data())) {
            combo->view()->setAccessibleName(names[i]);
            NameScrollBars(combo->view(), names[i]);
        }
    }
    for (const auto& [edit, upDown] : upDownOf_) {
        auto* arrows = qobject_cast<QWidget*>(items_[upDown].widget.data());
        // UpDownArrows declares no Q_OBJECT, so qobject_cast cannot recognise it and a
        // dynamic_cast is needed.
        auto* pair = dynamic_cast<UpDownArrows*>(arrows);
        if (!pair) continue;
        const QString& field = names[edit];
        pair->up->setAccessibleName(field.isEmpty() ? QStringLiteral("Increase")
                                                    : QStringLiteral("Increase ") + field);
        pair->down->setAccessibleName(field.isEmpty() ? QStringLiteral("Decrease")
                                                      : QStringLiteral("Decrease ") + field);
    }
}

void QtDialogBuilder::SetTabOrder() {
    QWidget* previous = nullptr;
    for (QWidget* w : host_.TabOrder()) {
        // The chain is linked pair by pair from the front: for a, b, c first a to b, then b to c.
        // Windows over placeholders join later, in StandInForItem.
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

}  // namespace nbx
