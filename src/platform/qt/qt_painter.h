// Painting on QPainter and the program's own artwork.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "platform/platform.h"

class QPainter;
class QWidget;

namespace nbx {

// The program's icons (2 and 140) and bitmaps, drawn when the desktop theme has none.
QIcon ProgramIcon();
// Gives a top-level window the program icon as its own.
void GiveProgramIcon(QWidget* window);
// The same for the windows of the start: they get the icon once the main window is on the
// screen.
void GiveProgramIconWhenShown(QWidget* window);
// After the main window's first paint (at the latest half a second into the event loop), once:
// deletes the windows of the start that went, looks for the desktop theme's own program icon,
// gives the icon to the windows waiting for it and makes it the application's.
void MainWindowOnScreen();
// Hides a top-level window at once and deletes it after the main window's first paint (from the
// event loop, once that has been): tearing a window down (its X window and the shared memory of
// its backing store) takes a millisecond that the main window's first frame need not wait for.
void DeleteOnceMainWindowOnScreen(QWidget* window);
QPixmap ProgramPixmap(int resourceId, int width, int height);

// The painter interface on a QPainter: lines without antialiasing, text in the selected
// font and colour, an optional opaque text background as the classic device context has.
class QtPainter : public Painter {
public:
    QtPainter(QPainter& painter, const Rect& paintRect);
    void FillRect(const Rect& rect, Colour colour) override;
    void SetPen(Colour colour, int width) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetFont(const LogFont& font) override;
    void SetTextColour(Colour colour) override;
    void SetTransparentText(bool transparent) override;
    int DrawText(const char* text, int length, Rect& rect, unsigned format) override;
    Point TextExtent(const char* text, int length) override;
    void SetWindowOrigin(int x, int y) override;
    Rect PaintRect() const override { return paintRect_; }
    void DrawIcon(int x, int y, int iconId, int size) override;
    void DrawBitmap(const Rect& rect, int bitmapId) override;
    Colour GetSystemColour(SystemColour which) const override;

private:
    QPainter& p_;
    Rect paintRect_;
    Point pos_;
    Colour pen_ = kBlack;
    int penWidth_ = 1;
    Colour textColour_ = kBlack;
    bool transparent_ = false;
};

}  // namespace nbx
