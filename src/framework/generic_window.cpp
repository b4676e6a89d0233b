#include "framework/generic_window.h"

#include "platform/dialog.h"

namespace nbx {

GenericWindow::~GenericWindow() {
    if (!hwnd) return;
    // The derived parts are gone: nothing may reach them while the window goes.
    Window* window = hwnd;
    hwnd = nullptr;
    window->SetHandler(nullptr);
    window->Destroy();
}

Window* GenericWindow::Create(const char* title, unsigned style, int x, int y, int width,
                              int height, Window* parent, int id) {
    Destroy();
    Window* window =
        ThePlatform().CreateWindow(WindowKind::Generic, parent, id,
                                   Rect{x, y, x + width, y + height}, style, title ? title : "");
    if (!window) return nullptr;
    // Bound only now: whatever the window system sent while creating it got default handling.
    hwnd = window;
    window->SetHandler(this);
    OnCreate();
    return hwnd;
}

void GenericWindow::Show(int showCommand) {
    if (hwnd) hwnd->Show(showCommand);
}

void GenericWindow::Destroy() {
    if (!hwnd) return;
    Window* window = hwnd;
    window->Destroy();  // OnDestroy clears hwnd
    hwnd = nullptr;
}

Window* GenericWindow::CreateOverItem(int itemId, DialogHost& dialog) {
    if (!dialog.HasItem(itemId)) return nullptr;
    const Rect r = dialog.ItemRect(itemId);
    return Create("", kStyleVisible, r.left, r.top, r.Width(), r.Height(), dialog.AsWindow(),
                  itemId);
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
    hwnd = nullptr;
}

}  // namespace nbx
