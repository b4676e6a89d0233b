/*
 * Binds one platform window to one object and hands the window's events to that object's virtual
 * slots. Create makes the window, attaches the object as its handler and then runs OnCreate; mouse
 * and scroll events are sorted by button, direction or axis into separate slots. The state that
 * matters is window_: it is set only once creation has succeeded, and OnDestroy clears it, so a
 * window that went away with its parent is not destroyed a second time.
 */
#include "framework/generic_window.h"

#include "platform/dialog.h"

namespace nbx {

GenericWindow::~GenericWindow() {
    if (!window_) return;
    // The derived parts are gone: nothing may reach them while the window goes.
    Window* window = window_;
    window_ = nullptr;
    // Detached first, unlike in Destroy(), where the handler stays bound and OnDestroy still runs.
    window->SetHandler(nullptr);
    window->Destroy();
}

Window* GenericWindow::Create(Platform& platform, const char* title, unsigned style, int x, int y,
                              int width, int height, Window* parent, int id) {
    // The old window goes even if creating the new one then fails.
    Destroy();
    Window* window =
        platform.CreateWindow(WindowKind::Generic, parent, id, Rect{x, y, x + width, y + height},
                              style, title ? title : "");
    if (!window) return nullptr;
    // Bound only now: whatever the window system sent while creating it got default handling.
    platform_ = &platform;
    window_ = window;
    window->SetHandler(this);
    OnCreate();
    // window_ and not the local pointer: if OnCreate destroyed the window again, the caller gets
    // null.
    return window_;
}

void GenericWindow::Show(int showCommand) {
    if (window_) window_->Show(showCommand);
}

void GenericWindow::Destroy() {
    if (!window_) return;
    Window* window = window_;
    window->Destroy();  // OnDestroy clears window_
    window_ = nullptr;
}

Window* GenericWindow::CreateOverItem(Platform& platform, int itemId, DialogHost& dialog) {
    return CreateOverItemStyled(platform, itemId, dialog, kStyleVisible);
}

Window* GenericWindow::CreateOverItemStyled(Platform& platform, int itemId, DialogHost& dialog,
                                            unsigned style) {
    if (!dialog.HasItem(itemId)) return nullptr;
    const Rect r = dialog.ItemRect(itemId);
    Window* window = Create(platform, "", style, r.left, r.top, r.Width(), r.Height(),
                            dialog.AsWindow(), itemId);
    // OnCreate has already run inside Create, so it cannot yet count on the window standing for
    // the item.
    if (window) dialog.StandInForItem(itemId, *window);
    return window;
}

bool GenericWindow::OnCommand(int, intptr_t) {
    return false;
}
void GenericWindow::OnSize(int, int, int) {}
void GenericWindow::OnCreate() {}
void GenericWindow::OnPaint(Painter&) {}
void GenericWindow::OnLButtonDown(unsigned, int, int) {}
void GenericWindow::OnLButtonUp(unsigned, int, int) {}
void GenericWindow::OnRButtonDown(unsigned, int, int) {}
void GenericWindow::OnRButtonUp(unsigned, int, int) {}
void GenericWindow::OnVScroll(int, int, Window*) {}
void GenericWindow::OnHScroll(int, int, Window*) {}

void GenericWindow::OnMouseButton(MouseButton button, bool down, unsigned keys, int x, int y) {
    // Every button other than Left ends in the right-button slots.
    if (button == MouseButton::Left) {
        down ? OnLButtonDown(keys, x, y) : OnLButtonUp(keys, x, y);
    } else {
        down ? OnRButtonDown(keys, x, y) : OnRButtonUp(keys, x, y);
    }
}

void GenericWindow::OnScroll(bool vertical, int code, int position, Window* bar) {
    vertical ? OnVScroll(code, position, bar) : OnHScroll(code, position, bar);
}

void GenericWindow::OnDestroy() {
    window_ = nullptr;
}

}  // namespace nbx
