// A child window that the calculator paints and drives itself, bound to one object whose
// virtual operations receive the window's events.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace nbx {

class DialogHost;

class GenericWindow : public WindowHandler {
public:
    GenericWindow() = default;
    // Destroys the window if one exists.
    ~GenericWindow() override;
    GenericWindow(const GenericWindow&) = delete;
    GenericWindow& operator=(const GenericWindow&) = delete;

    // Creates the window (WindowKind::Generic) on platform and binds it. Events that arrive
    // while the window is being created find no object and get the default handling; OnCreate
    // runs once when the window exists and is bound. Returns the window, or null when none
    // could be made (then OnCreate does not run). A window that already exists is destroyed
    // first.
    virtual Window* Create(Platform& platform, const char* title, unsigned style, int x, int y,
                           int width, int height, Window* parent, int id);
    virtual void Show(int showCommand);
    // Destroys the window if one exists; the window becomes null. The object may be created again.
    virtual void Destroy();
    // Creates the window as a visible child of the dialog exactly over the dialog's item
    // itemId (a placeholder that stays underneath), with control id itemId and no title; it
    // stands for the item (DialogHost::StandInForItem). Null, with nothing created, when the
    // dialog has no such item.
    virtual Window* CreateOverItem(Platform& platform, int itemId, DialogHost& dialog);

    // --- event slots; the defaults do nothing ---
    bool OnCommand(int id, intptr_t argument) override;
    void OnSize(int sizeType, int width, int height) override;
    virtual void OnCreate();
    void OnPaint(Painter& painter) override;
    virtual void OnLButtonDown(unsigned keys, int x, int y);
    virtual void OnLButtonUp(unsigned keys, int x, int y);
    virtual void OnRButtonDown(unsigned keys, int x, int y);
    virtual void OnRButtonUp(unsigned keys, int x, int y);
    virtual void OnVScroll(int code, int position, Window* scrollBar);
    virtual void OnHScroll(int code, int position, Window* scrollBar);

    // --- routing of the platform's events to the slots above ---
    void OnMouseButton(MouseButton button, bool down, unsigned keys, int x, int y) final;
    void OnScroll(bool vertical, int code, int position, Window* bar) final;
    // The window went away (also when its parent was destroyed): forget it. A class that
    // overrides this must call the base.
    void OnDestroy() override;

    // The bound window; null while no window exists.
    Window* window() const { return window_; }
    // The window system the window was made on; only while the window exists.
    Platform& platform() const { return *platform_; }

protected:
    // CreateOverItem with the window's style (kStyleVisible and more).
    Window* CreateOverItemStyled(Platform& platform, int itemId, DialogHost& dialog,
                                 unsigned style);

private:
    Window* window_ = nullptr;
    Platform* platform_ = nullptr;
};

}  // namespace nbx
