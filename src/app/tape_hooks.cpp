// The calculator's side of the history tape's panel: whether it shows, where it sits beside or
// below the keypads, and the window growing by its strip and giving it back.
#include <algorithm>

#include "app/calculator.h"
#include "display/display_window.h"
#include "display/tape_panel.h"
#include "engine/tape.h"
#include "resources/menu.h"

namespace nbx {
namespace {

// Between the panel and the keypads, and the margins around it, as Layout leaves them.
constexpr int kTapeGap = 8;
constexpr int kTapeMarginTop = 8;
constexpr int kTapeMarginSide = 8;
constexpr int kTapeMarginBottom = 5;
// Narrower than this the panel shows nothing useful.
constexpr int kSmallestTape = 60;

}  // namespace

int Calculator::TapeExtent(Point calculatorSize) const {
    return view.tapeShown ? TapeStrip(calculatorSize) : 0;
}

int Calculator::TapeStrip(Point calculatorSize) const {
    int size = view.tapeSize;
    // A size the screen cannot hold beside the calculator would push the keypads off it.
    const Rect desk = platform_.DesktopRect();
    if (desk.Width() > 0 && desk.Height() > 0) {
        int frame = 0;
        if (mainWindow) {
            const Rect outer = mainWindow->WindowRect();
            const Rect client = mainWindow->ClientRect();
            frame = settings_.keypadOrientation == 1 ? outer.Height() - client.Height()
                                                     : outer.Width() - client.Width();
        }
        const int room = (settings_.keypadOrientation == 1 ? desk.Height() - calculatorSize.y
                                                           : desk.Width() - calculatorSize.x) -
                         std::max(0, frame) - kTapeGap;
        size = std::min(size, room);
    }
    return size < kSmallestTape ? 0 : size + kTapeGap;
}

Rect Calculator::TakeTapeArea(Rect& client) const {
    const int extent = TapeExtent(KeypadsClientSize());
    if (extent == 0) return {};
    const int size = extent - kTapeGap;
    Rect area;
    if (settings_.keypadOrientation == 1) {
        area = {client.left + kTapeMarginSide, client.bottom - kTapeMarginBottom - size,
                client.right - kTapeMarginSide, client.bottom - kTapeMarginBottom};
        client.bottom -= extent;
    } else {
        area = {client.right - kTapeMarginSide - size, client.top + kTapeMarginTop,
                client.right - kTapeMarginSide, client.bottom - kTapeMarginBottom};
        client.right -= extent;
    }
    return area;
}

void Calculator::PlaceTapePanel(const Rect& area) {
    if (!tapePanel || !mainWindow) return;
    if (!view.tapeShown || area.Width() <= 0 || area.Height() <= 0) {
        if (tapePanel->window()) tapePanel->window()->Show(kSwHide);
        return;
    }
    if (!tapePanel->window()) {
        tapePanel->Create(platform_, kTapePanelName, kStyleInput, area.left, area.top, area.Width(),
                          area.Height(), mainWindow, kTapePanelWindowId);
        if (!tapePanel->window()) return;
    }
    if (display_) {
        tapePanel->SetLook(display_->DisplayLogFont(), display_->BackgroundColour(),
                           display_->AxisTextColour());
    }
    tapePanel->window()->Move(area.left, area.top, area.Width(), area.Height(), true);
    tapePanel->Sync();
    tapePanel->window()->Show(kSwShow);
}

void Calculator::ShowTape(bool shown) {
    const bool was = view.tapeShown != 0;
    const int extent = TapeStrip(KeypadsClientSize());
    view.tapeShown = shown ? 1 : 0;
    // Found: the status line stops naming the tape's key.
    if (shown) view.tapeUsed = 1;
    if (!mainWindow) return;
    mainWindow->CheckMenuItem(kCmdHistoryTape, shown);
    if (was != shown && extent > 0 && !mainWindow->IsMinimised()) {
        // Hiding: the smaller minimum first, or the window could not give the strip back.
        if (!shown) FitWindowToKeypads();
        Rect next = mainWindow->WindowRect();
        const int delta = shown ? extent : -extent;
        if (settings_.keypadOrientation == 1) {
            next.bottom += delta;
        } else {
            next.right += delta;
        }
        // Grown past the screen's edge, the window moves back onto it.
        const Rect desk = platform_.DesktopRect();
        if (desk.Width() > 0 && desk.Height() > 0) {
            next.right = next.left + std::min(next.Width(), desk.Width());
            next.bottom = next.top + std::min(next.Height(), desk.Height());
            next = ShiftedOntoDesk(next, desk);
        }
        mainWindow->Move(next.left, next.top, next.Width(), next.Height(), true);
    }
    Layout(kSizeRestored, 0, 0);
}

}  // namespace nbx
