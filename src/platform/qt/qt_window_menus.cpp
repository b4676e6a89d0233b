// The main window's menus on Qt: the menu bar, built when first shown, and the window menu of
// our own that stands in for the title-bar menu.
#include "platform/qt/qt_window.h"

#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <functional>

#include "platform/qt/qt_convert.h"

namespace nbx {

void AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items,
                  const std::function<void(int)>& chosen) {
    for (const MenuItem& item : items) {
        if (item.text.empty() && item.command == 0 && item.children.empty()) {
            menu->addSeparator();
        } else if (!item.children.empty()) {
            QMenu* sub = menu->addMenu(ToQString(item.text));
            sub->setEnabled(item.enabled);
            AddMenuItems(sub, item.children, chosen);
        } else {
            QAction* action = menu->addAction(ToQString(item.text));
            action->setEnabled(item.enabled);
            action->setData(item.command);
            action->setCheckable(item.checkable);
            action->setChecked(item.checked);
            if (!chosen) continue;
            const int command = item.command;
            QObject::connect(action, &QAction::triggered, menu,
                             [chosen, command] { chosen(command); });
        }
    }
}

void QtWindow::SetMenuBar(const std::vector<MenuItem>& menu) {
    if (kind_ != WindowKind::Main || !widget_) return;
    if (menuBar_) {
        menuBar_->hide();
        menuBar_->deleteLater();
        menuBar_ = nullptr;
    }
    pendingMenu_ = menu;
    if (menuAttached_) BuildMenuBar();
    LayoutFrame();
    DeliverSize();
}

void QtWindow::BuildMenuBar() {
    if (menuBar_ || pendingMenu_.empty() || !widget_) return;
    menuBar_ = new QMenuBar(widget_);
    menuBar_->setNativeMenuBar(false);
    auto chosen = [this, life = Liveness()](int command) {
        if (!life.expired() && handler_) handler_->OnCommand(command, 0);
    };
    for (const MenuItem& popup : pendingMenu_) {
        QMenu* sub = menuBar_->addMenu(ToQString(popup.text));
        sub->setEnabled(popup.enabled);
        AddMenuItems(sub, popup.children, chosen);
    }
    pendingMenu_.clear();
    menuBar_->setVisible(menuAttached_);
}

QMenuBar* QtWindow::MenuBarWidget() {
    BuildMenuBar();
    return menuBar_;
}

void QtWindow::AttachMenuBar(bool attached) {
    if (kind_ != WindowKind::Main) return;
    if (attached == menuAttached_) return;
    menuAttached_ = attached;
    if (attached) BuildMenuBar();
    if (menuBar_) menuBar_->setVisible(attached);
    LayoutFrame();
    DeliverSize();
}

// The title-bar menu belongs to the window manager on Linux and cannot be extended, so the
// additions live in a window menu of our own with the same items and Close, opened from the
// keyboard with the Menu key or Shift+F10 (the right button is the options sheet's).
void QtWindow::AddSystemMenuItems(const std::vector<MenuItem>& items) {
    auto close = std::find_if(systemMenu_.begin(), systemMenu_.end(),
                              [](const MenuItem& m) { return m.command == kWindowCloseCommand; });
    systemMenu_.insert(close, items.begin(), items.end());
}

// The window menu is made from systemMenu_ each time it opens; the menu bar's actions, once
// made, are checked where they are.
void QtWindow::CheckMenuItem(int command, bool checked) {
    if (kind_ != WindowKind::Main) return;
    CheckMenuItems(pendingMenu_, command, checked);
    CheckMenuItems(systemMenu_, command, checked);
    if (!menuBar_) return;
    for (QAction* action : menuBar_->findChildren<QAction*>()) {
        if (action->isCheckable() && action->data().toInt() == command) action->setChecked(checked);
    }
}

void QtWindow::SetMenuItemKey(int command, const std::string& key) {
    if (kind_ != WindowKind::Main || key.empty()) return;
    NameMenuItemKeys(pendingMenu_, command, key);
    NameMenuItemKeys(systemMenu_, command, key);
    if (!menuBar_) return;
    for (QAction* action : menuBar_->findChildren<QAction*>()) {
        if (action->data().toInt() != command) continue;
        const QString text = action->text();
        action->setText(text.left(text.indexOf(u'\t')) + u'\t' + ToQString(key));
    }
}

void QtWindow::EnableMenuItem(int command, bool enabled) {
    if (kind_ != WindowKind::Main) return;
    EnableMenuItems(pendingMenu_, command, enabled);
    EnableMenuItems(systemMenu_, command, enabled);
    if (!menuBar_) return;
    for (QAction* action : menuBar_->findChildren<QAction*>()) {
        if (!action->menu() && action->data().toInt() == command) action->setEnabled(enabled);
    }
}

void QtWindow::ShowWindowMenu(const QPoint& globalPosition) {
    if (!widget_) return;
    QMenu menu(widget_);
    const Life life = Liveness();
    int picked = 0;
    AddMenuItems(&menu, systemMenu_, [&picked](int command) { picked = command; });
    menu.exec(globalPosition);
    if (!picked || life.expired()) return;
    // The additions are calculator commands; what the calculator does not handle is the
    // window's own (Close).
    const bool handled = handler_ && handler_->OnCommand(picked, 0);
    if (!handled && picked == kWindowCloseCommand && !life.expired()) RequestClose();
}

}  // namespace nbx
