// The panel host: a dialog of texts and pictures that paints itself.
#include "platform/qt/qt_panel_host.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_dialog_support.h"
#include "platform/qt/qt_painter.h"
#include "platform/qt/qt_window.h"

namespace nbx {

// True only when each control is a label, a picture or a placeholder; the first of another kind
// settles it as false. A dialog without controls also counts as painting itself.
bool PaintsItself(const DialogTemplate& dialog) {
    for (const ControlTemplate& t : dialog.controls) {
        if (t.kind != ControlKind::Label && t.kind != ControlKind::Picture &&
            t.kind != ControlKind::Placeholder) {
            return false;
        }
    }
    return true;
}

// Copies the template's controls into items_, in template order, and sets up one window for all of
// them; no control gets a widget here. From then on the setters change an item and call Changed,
// Arrange works out the rectangles, and Paint draws from them.
QtPanelHost::QtPanelHost(const DialogTemplate& dialog, DialogHandler& handler)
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
        // Decided once, from the template's text with its mnemonic marks still in: 60 characters
        // stay on one line, 61 wrap. SetItemText leaves the flag as it is.
        item.wraps = t.kind == ControlKind::Label && ToQString(item.text).size() > 60;
        items_.push_back(std::move(item));
    }
    wrapper_ = new QtWindow(window_);
    wrapper_->SetId(dialog.id);
}

// The wrapper goes first, while the window still has its host. PanelWindow's overrides test host_
// before using it, so the window may outlive this object.
QtPanelHost::~QtPanelHost() {
    if (wrapper_) wrapper_->Destroy();
    wrapper_ = nullptr;
    window_->Detach();
}

Window* QtPanelHost::AsWindow() {
    return wrapper_;
}

Rect QtPanelHost::ItemRect(int id) const {
    const Item* item = Find(id);
    if (!item) return {};
    Arrange();
    const QRect& r = item->rect;
    // Right and bottom lie one past the last pixel, unlike QRect::right(): x 10 and width 50 give
    // 60, not 59.
    const Rect out{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
    // Remembers where the caller was told the placeholder is, so that FollowPlaceholders can find
    // the child put there and move it along. Placeholders nobody asked about are not followed.
    if (item->tmpl.kind == ControlKind::Placeholder) placeholderRects_[id] = out;
    return out;
}

void QtPanelHost::SetItemText(int id, const std::string& text) {
    Item* item = Find(id);
    if (!item) return;
    // Stored before the early return, so ItemText gives back the new text even when nothing on the
    // screen changes.
    item->text = text;
    // A picture with an image shows the image, whatever its text.
    if (item->tmpl.kind == ControlKind::Placeholder || HasImage(*item)) return;
    Changed();
}

std::string QtPanelHost::ItemText(int id) const {
    const Item* item = Find(id);
    return item ? item->text : std::string();
}

void QtPanelHost::EnableItem(int id, bool enabled) {
    if (Item* item = Find(id); item && item->enabled != enabled) {
        item->enabled = enabled;
        // The enabled state changes colours but no sizes, so repainting the item's own rectangle
        // is enough and the layout stands.
        window_->update(item->rect);
    }
}

bool QtPanelHost::IsEnabled(int id) const {
    const Item* item = Find(id);
    return item && item->enabled;
}

void QtPanelHost::ShowItem(int id, bool shown) {
    if (Item* item = Find(id); item && item->shown != shown) {
        item->shown = shown;
        // An item that was shown at the start keeps its room and just stops being painted; one
        // that started hidden gains or loses its room, which can move the others.
        Changed();
    }
}

bool QtPanelHost::IsShown(int id) const {
    const Item* item = Find(id);
    return item && item->shown;
}

void QtPanelHost::SetItemFont(int id, const LogFont& font) {
    Item* item = Find(id);
    if (!item) return;
    LogFont safe = font;
    // The caller's font is const, so a copy is sanitized before it becomes a QFont.
    safe.Sanitize();
    item->font = ToQFont(safe);
    item->hasFont = true;
    Changed();
}

void QtPanelHost::End(int result) {
    if (ended_) return;
    // Set before the callback, so an End called from inside onEnd returns at once and only the
    // first result is reported.
    ended_ = true;
    if (onEnd) onEnd(result);
}

void QtPanelHost::SetTitle(const std::string& text) {
    window_->setWindowTitle(ToQString(text));
}

QSize QtPanelHost::Hint() const {
    Arrange();
    return hint_;
}

void QtPanelHost::Paint(QPainter& painter, const QRect& area) const {
    Arrange();
    for (const Item& item : items_) {
        if (!item.shown || item.tmpl.kind == ControlKind::Placeholder) continue;
        // Rectangles outside the area to repaint are skipped. An item without room has an empty
        // rectangle and fails this test too.
        if (!item.rect.intersects(area)) continue;
        if (HasImage(item)) {
            const QPixmap& pixmap = Image(item);
            // Size in layout units, not device pixels: a 64-pixel image with ratio 2 is drawn 32
            // wide. In a row 40 high it then starts 4 below the top.
            const QSize size = pixmap.deviceIndependentSize().toSize();
            const int y = item.rect.y() + (item.rect.height() - size.height()) / 2;
            painter.drawPixmap(QRect(QPoint(item.rect.x(), y), size), pixmap);
            continue;
        }
        QPalette palette = window_->palette();
        // The palette's group selects the greyed WindowText colour that drawItemText looks up.
        if (!item.enabled) palette.setCurrentColorGroup(QPalette::Disabled);
        painter.setFont(FontOf(item));
        window_->style()->drawItemText(&painter, item.rect, TextFlags(item), palette, item.enabled,
                                       Shown(item), QPalette::WindowText);
    }
}

// Acts as a click on OK, though no such button exists among the items. Nothing is sent once the
// dialog has ended or while it is silenced.
void QtPanelHost::Enter() {
    if (!ended_ && !silenced_) handler_.OnCommand(*this, kIdOk, kNotifyClicked);
}

QtPanelHost::Item* QtPanelHost::Find(int id) {
    // -1 names no item, so a control with that id cannot be reached through the setters. For other
    // ids the first match in template order wins.
    if (id == -1) return nullptr;
    for (Item& item : items_)
        if (item.tmpl.id == id) return &item;
    return nullptr;
}

// A picture whose resource is 0 counts as text: it is measured and painted like a label, but keeps
// its mnemonic marks.
bool QtPanelHost::HasImage(const Item& item) {
    return item.tmpl.kind == ControlKind::Picture && item.tmpl.resource != 0;
}

const QPixmap& QtPanelHost::Image(const Item& item) const {
    // Made on first use and kept in the item, since both measuring and painting ask for it. A
    // missing width or height falls back to the style's large icon size.
    if (item.image.isNull()) {
        const int icon = window_->style()->pixelMetric(QStyle::PM_LargeIconSize);
        item.image = ProgramPixmap(item.tmpl.resource, item.tmpl.width > 0 ? item.tmpl.width : icon,
                                   item.tmpl.height > 0 ? item.tmpl.height : icon);
    }
    return item.image;
}

QFont QtPanelHost::FontOf(const Item& item) const {
    return item.hasFont ? item.font : QApplication::font("QLabel");
}

QString QtPanelHost::Shown(const Item& item) {
    const QString text = ToQString(item.text);
    return item.tmpl.kind == ControlKind::Label ? StripMnemonic(text) : text;
}

int QtPanelHost::TextFlags(const Item& item) {
    return Qt::AlignLeft | Qt::AlignVCenter | (item.wraps ? Qt::TextWordWrap : 0);
}

int QtPanelHost::Scaled(int pixels) const {
    // Zero or less means not worked out yet; the factor is then kept. With a scale of 1.25, 50
    // pixels become 62.5 and round to 63.
    if (scale_ <= 0) scale_ = HintScale(window_->font());
    return static_cast<int>(std::lround(pixels * scale_));
}

// The size an item asks for before Arrange stretches it. Template sizes are exact for placeholders
// but only a minimum for labels.
QSize QtPanelHost::Natural(const Item& item) const {
    const ControlTemplate& t = item.tmpl;
    if (t.kind == ControlKind::Placeholder) {
        const QFontMetrics metrics(window_->font());
        return {t.width > 0 ? Scaled(t.width) : 20 * metrics.averageCharWidth(),
                t.height > 0 ? Scaled(t.height) : 4 * metrics.height()};
    }
    // The image's real size counts, not the template's: ProgramPixmap makes icons by the smaller
    // side, so 48 by 32 asks for a 32-pixel icon.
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
        // With 7-pixel average characters w is 560. A text of two 16-pixel lines, 500 wide, passes
        // (32 < 64, 500 > 280) and is measured again at 280. If it then takes four lines, 64 is
        // not below 32 and the quarter width is not tried.
        if (size.height() < 4 * metrics.lineSpacing() && size.width() > w / 2) {
            size = measure(w / 2);
        }
        if (size.height() < 2 * metrics.lineSpacing() && size.width() > w / 4) {
            size = measure(w / 4);
        }
        // The measured width can be narrower than the width offered, and the text may break
        // differently there, so the height is taken again at the final width.
        size.setHeight(measure(size.width()).height());
    }
    size = size.expandedTo(QSize(minWidth, minHeight));
    return size;
}

// Needed after any change that can affect sizes or places. Hint arranges anew at once because
// arranged_ was cleared first, and FollowPlaceholders needs those new rectangles.
void QtPanelHost::Changed() {
    arranged_ = false;
    const QSize hint = Hint();
    // A built dialog grows to show what it holds; it never shrinks by itself.
    window_->setMinimumSize(hint);
    // A window neither shown nor sized yet is left alone: resizing would set WA_Resized, and
    // Arrange would then go by that size instead of the hint. Otherwise 300 by 200 with a hint of
    // 340 by 180 becomes 340 by 200.
    if (window_->isVisible() || window_->testAttribute(Qt::WA_Resized)) {
        window_->resize(window_->size().expandedTo(hint));
    }
    FollowPlaceholders();
    window_->update();
}

// Reads item rectangles without arranging, so Arrange must have run. A child belongs to a
// placeholder when its geometry equals the rectangle last handed out; one placed elsewhere stays
// put.
void QtPanelHost::FollowPlaceholders() {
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
        // The next move compares against this, so it must match the geometry the children have
        // just been given.
        before = {now.x(), now.y(), now.x() + now.width(), now.y() + now.height()};
    }
}

// Computes hint_ and each item's rectangle, and does nothing until arranged_ is cleared again. It
// groups items into rows, measures them, adds up the hint, then places them in the window's actual
// size.
void QtPanelHost::Arrange() const {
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
    // A negative metric means the style has no single spacing and wants to be asked per pair of
    // control types.
    if (across < 0)
        across = style->layoutSpacing(QSizePolicy::Label, QSizePolicy::Label, Qt::Horizontal);
    if (down < 0) down = style->layoutSpacing(QSizePolicy::Label, QSizePolicy::Label, Qt::Vertical);

    std::vector<size_t> order(items_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices, so items_ keeps its order; stable, so controls of one row stay in template
    // order. Rows 2, 1, 2 give the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return items_[a].tmpl.row < items_[b].tmpl.row; });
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
    // Each pass takes one run of equal row numbers. Gaps do not matter: rows 0, 0, 3 make two
    // rows.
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
            // Hidden items are measured too, since a hidden leading label still counts towards the
            // common column width.
            natural[i] = Natural(item);
            if (k == first && last - first > 1 && item.tmpl.kind == ControlKind::Label) {
                leading.push_back(i);
            }
            if (!item.shown && !item.keepsPlace) {
                // Takes no room; the empty rectangle replaces any place the item had while shown.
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
    // Labels that begin a row of several controls share the widest one's width, so what follows
    // them lines up: 60 and 95 both become 95.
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
        // A row whose items all take no room adds neither height nor a gap.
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
    // Never negative, because the area is at least the hint. Without a growing row it stays empty
    // at the bottom.
    const int extraHeight = area.height() - hint_.height();
    int y = top;
    int tallSeen = 0;
    for (const Row& row : rows) {
        if (row.members.empty()) continue;
        int rowHeight = row.height;
        if (row.tall && tallRows > 0) {
            ++tallSeen;
            // The last growing row takes the remainder, so no pixel is lost: 10 extra over three
            // rows gives 3, 3 and 4.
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

QSize PanelWindow::sizeHint() const {
    return host_ ? host_->Hint() : QtDialogWindow::sizeHint();
}

void PanelWindow::paintEvent(QPaintEvent* event) {
    // Noted even when the host is gone, before the early return.
    painted_ = true;
    if (!host_) return;
    QPainter painter(this);
    host_->Paint(painter, event->rect());
}

// Arrange places items by the window's size, so the host has to hear of each change.
void PanelWindow::resizeEvent(QResizeEvent* event) {
    QtDialogWindow::resizeEvent(event);
    if (host_) host_->Resized();
}

}  // namespace nbx
