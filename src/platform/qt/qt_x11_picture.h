// A top-level X window that shows a fixed picture, with no Qt window behind it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace nbx {

// The X server draws the window from its background, so showing it waits for no reply and no
// paint, and no event comes back for the program to handle. The splash shows this way: a Qt
// window costs the start five round trips to the X server while it is made and mapped, and the
// pointer's entering it two more.
class X11PictureWindow {
public:
    // How the pixels reach the server: through shared memory where the connection allows it,
    // or always through the connection (what a remote display gets).
    enum class Upload { Fastest, ThroughConnection };
    // Null when the application does not run on X11. The atoms the window needs are asked for
    // now and read when it is shown, by when the replies have come.
    static std::unique_ptr<X11PictureWindow> Prepare(Upload upload = Upload::Fastest);
    ~X11PictureWindow();
    X11PictureWindow(const X11PictureWindow&) = delete;
    X11PictureWindow& operator=(const X11PictureWindow&) = delete;

    // Room for the picture, `size` device pixels, for the caller to draw into before it shows:
    // memory the X server maps itself, when it can, so that the pixels go to it without being
    // copied. Null, and nothing can show, when the screen's pixels are not 32-bit true colour.
    QImage* Canvas(QSize size);
    // Shows what was drawn on the canvas at `at` on the screen, as Qt shows a dialog of that
    // caption: framed, or a bare splash when the caption is empty; it takes no keyboard focus.
    // The frame's close command calls onClose.
    bool Show(QPoint at, const QString& title, std::function<void()> onClose);
    // The X window, 0 before it is shown.
    uint32_t Id() const;

private:
    struct Parts;
    explicit X11PictureWindow(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace nbx
