// Windows on Qt widgets: a top-level frame holding the menu bar and the client area, self-drawn
// child windows, push buttons and scroll bars. Each widget forwards its events to the window
// object, which passes them to the handler bound to it.
#include "platform/qt/qt_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>

#include "platform/qt/qt_accessible.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_keys.h"
#include "platform/qt/qt_painter.h"

namespace nbx {

namespace {

unsigned MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    unsigned keys = 0;
    if (buttons & Qt::LeftButton) keys |= kMkLeft;
    if (buttons & Qt::RightButton) keys |= kMkRight;
    if (modifiers & Qt::ShiftModifier) keys |= kMkShift;
    if (modifiers & Qt::ControlModifier) keys |= kMkControl;
    return keys;
}

// With NUMBRIX_REPORT_FIRST_PAINT=1 the start-up benchmark (bench/startup) hears when the main
// window's first paint began ("paint-begin <CLOCK_REALTIME ns>" on stderr; Qt delivers it
// before the children draw) and when that first frame was done ("first-paint <ns>": every
// child drawn and the frame sent, on the event loop's next turn).
void StampFirstPaint(const char* what) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "%s %lld\n", what,
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stderr);
}

void ReportFirstPaint() {
    static bool reported = false;
    if (reported) return;
    reported = true;
    const char* wanted = std::getenv("NUMBRIX_REPORT_FIRST_PAINT");
    if (!wanted || std::strcmp(wanted, "1") != 0) return;
    StampFirstPaint("paint-begin");
    QTimer::singleShot(0, qApp, [] { StampFirstPaint("first-paint"); });
}

}  // namespace

// ---------------------------------------------------------------- widgets

// The client area of the main window and every self-drawn child window. It fills its own
// background rather than through its palette: a palette set on a widget is resolved anew for
// each child, so every push button below it would get a palette of its own, and the style,
// which keys its cache of drawn button bevels by the palette, would draw each one from scratch.
class ClientWidget : public QWidget {
public:
    ClientWidget(QtWindow* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void Detach() { owner_ = nullptr; }
    QtWindow* Owner() const { return owner_; }
    void SetBackground(const QColor& colour) {
        if (colour == background_) return;
        background_ = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QRect r = event->rect();
        painter.fillRect(r, background_);
        if (!owner_ || !owner_->Handler()) return;
        painter.setRenderHint(QPainter::Antialiasing, false);
        QtPainter p(painter, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        owner_->Handler()->OnPaint(p);
        if (owner_->Kind() == WindowKind::Main && !painted_) {
            painted_ = true;
            ReportFirstPaint();
            // Once the window is on the screen.
            QTimer::singleShot(0, qApp, [] { MainWindowOnScreen(); });
        }
    }
    void resizeEvent(QResizeEvent*) override {
        if (owner_) owner_->DeliverSize();
    }
    void mousePressEvent(QMouseEvent* event) override { Button(event, true); }
    void mouseReleaseEvent(QMouseEvent* event) override { Button(event, false); }
    void mouseMoveEvent(QMouseEvent*) override {
        if (owner_ && owner_->Handler()) owner_->Handler()->OnInputActivity();
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        // The right button is the window's own business (options, the display's menu); the
        // keyboard's menu key opens the window menu of the main window.
        event->accept();
        if (owner_ && owner_->Kind() == WindowKind::Main &&
            event->reason() == QContextMenuEvent::Keyboard) {
            owner_->ShowWindowMenu(mapToGlobal(QPoint(0, 0)));
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (owner_ && owner_->Handler()) owner_->Handler()->OnInputActivity();
        // A window of the main window hears its keys from the key filter, before the key
        // table; one in a dialog (a colour swatch) hears them here, before the dialog does.
        QtWindow* input = InputOwner();
        if (input && !InMainWindow(*input) && input->Handler() &&
            input->Handler()->OnKey(KeyStrokeFromEvent(*event))) {
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    // Qt's default turns the second press of a double click into a press; it stays one, and
    // the double click follows it.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        Button(event, true);
        if (event->button() != Qt::LeftButton || !owner_ || !owner_->Handler()) return;
        const QPoint pos = event->position().toPoint();
        owner_->Handler()->OnDoubleClick(MouseKeys(event->buttons(), event->modifiers()), pos.x(),
                                         pos.y());
    }
    void wheelEvent(QWheelEvent* event) override {
        if (!InputOwner() || !owner_->Handler()) {
            QWidget::wheelEvent(event);
            return;
        }
        event->accept();
        // One line for each notch (120 eighths of a degree); touchpads add up to notches.
        wheelRest_ += event->angleDelta().y();
        const QtWindow::Life life = owner_->Liveness();
        while ((wheelRest_ >= 120 || wheelRest_ <= -120) && !life.expired() && owner_->Handler()) {
            const bool up = wheelRest_ > 0;
            wheelRest_ += up ? -120 : 120;
            owner_->Handler()->OnScroll(true, up ? kSbLineUp : kSbLineDown, 0, nullptr);
        }
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        if (InputOwner() && owner_->Handler()) owner_->Handler()->OnFocus(true);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        if (InputOwner() && owner_->Handler()) owner_->Handler()->OnFocus(false);
    }

public:
    // The window when it takes keys (kStyleInput), else null.
    QtWindow* InputOwner() const { return owner_ && owner_->TakesInput() ? owner_ : nullptr; }

private:
    static bool InMainWindow(const Window& window) {
        for (const Window* w = &window; w; w = w->Parent()) {
            if (w->Kind() == WindowKind::Main) return true;
        }
        return false;
    }
    void Button(QMouseEvent* event, bool down) {
        event->accept();
        if (!owner_ || !owner_->Handler()) return;
        MouseButton which;
        if (event->button() == Qt::LeftButton) {
            which = MouseButton::Left;
        } else if (event->button() == Qt::RightButton) {
            which = MouseButton::Right;
        } else {
            owner_->Handler()->OnInputActivity();
            return;
        }
        const QPoint pos = event->position().toPoint();
        owner_->Handler()->OnMouseButton(
            which, down, MouseKeys(event->buttons(), event->modifiers()), pos.x(), pos.y());
    }
    QtWindow* owner_;
    QColor background_{Qt::white};
    bool painted_ = false;
    int wheelRest_ = 0;
};

QtWindow* InputWindowOf(QWidget* widget) {
    auto* client = dynamic_cast<ClientWidget*>(widget);
    return client ? client->InputOwner() : nullptr;
}

// The top-level frame: the menu bar on top, the client area below.
class FrameWidget : public QWidget {
public:
    explicit FrameWidget(QtWindow* owner) : QWidget(nullptr), owner_(owner) {}
    void Detach() { owner_ = nullptr; }
    QtWindow* Owner() const { return owner_; }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (!owner_) return;
        owner_->LayoutFrame();
        if (owner_->Handler()) owner_->Handler()->OnInputActivity();
    }
    void moveEvent(QMoveEvent*) override {
        if (owner_ && owner_->Handler()) owner_->Handler()->OnInputActivity();
    }
    void closeEvent(QCloseEvent* event) override {
        // The window goes through the calculator's own close path, never Qt's.
        event->ignore();
        if (owner_) owner_->RequestClose();
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange && owner_) owner_->Invalidate(true);
        QWidget::changeEvent(event);
    }

private:
    QtWindow* owner_;
};

OwnWidget OwnWidgetKind(const QObject* object, QtWindow** owner) {
    if (const auto* client = dynamic_cast<const ClientWidget*>(object)) {
        if (owner) *owner = client->Owner();
        return OwnWidget::Client;
    }
    if (const auto* frame = dynamic_cast<const FrameWidget*>(object)) {
        if (owner) *owner = frame->Owner();
        return OwnWidget::Frame;
    }
    if (owner) *owner = nullptr;
    return OwnWidget::None;
}

// A push button that takes only the left button, as a classic button does: other buttons
// neither press it nor reach the window below. Its face is never cut off: a face too long for
// the button at the font asked for is drawn smaller, down to a size still easy to read.
class ButtonWidget : public QPushButton {
public:
    using QPushButton::QPushButton;

    void SetFace(const QString& text) {
        setText(text);
        Fit();
    }
    void SetRequestedFont(const QFont& font) {
        requested_ = font;
        haveRequested_ = true;
        Fit();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QPushButton::resizeEvent(event);
        Fit();
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            event->accept();
            return;
        }
        QPushButton::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            event->accept();
            return;
        }
        QPushButton::mouseReleaseEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }

private:
    // Free pixels between the face and the edges of the area the style draws it in.
    static constexpr int kFaceMargin = 2;
    static constexpr int kReadablePixels = 9;

    void Fit() {
        if (!haveRequested_) return;
        QStyleOptionButton option;
        option.initFrom(this);
        option.text = text();
        const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        const int roomWidth = area.width() - 2 * kFaceMargin;
        const QString face = text();
        QFont font = requested_;
        int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        const int floor = std::min(pixels, kReadablePixels);
        for (; pixels > floor; --pixels) {
            font.setPixelSize(pixels);
            const QFontMetrics metrics(font);
            if (metrics.horizontalAdvance(face) <= roomWidth && metrics.height() <= area.height())
                break;
        }
        font.setPixelSize(std::max(pixels, floor));
        if (font != this->font()) setFont(font);
    }

    QFont requested_;
    bool haveRequested_ = false;
};

// ---------------------------------------------------------------- window

QtWindow::QtWindow(WindowKind kind, QtWindow* parent, int id, const Rect& rect, unsigned style,
                   const std::string& title)
    : kind_(kind), parent_(parent), id_(id), text_(title) {
    QWidget* parentClient = parent ? parent->Client() : nullptr;
    switch (kind) {
        case WindowKind::Main: {
            auto* frame = new FrameWidget(this);
            widget_ = frame;
            auto* client = new ClientWidget(this, frame);
            client_ = client;
            client->setFocusPolicy(Qt::StrongFocus);
            frame->setWindowTitle(ToQString(title));
            frame->setAttribute(Qt::WA_QuitOnClose, false);
            frame->setGeometry(rect.left, rect.top, std::max(1, rect.Width()),
                               std::max(1, rect.Height()));
            SetBackgroundColour(kBlack);
            systemMenu_.push_back(WindowCloseItem());
            LayoutFrame();
            break;
        }
        case WindowKind::Generic: {
            auto* client = new ClientWidget(this, parentClient);
            widget_ = client;
            client_ = client;
            SetBackgroundColour(kLightGrey);
            if (style & kStyleInput) {
                takesInput_ = true;
                client->setFocusPolicy(Qt::StrongFocus);
            }
            break;
        }
        case WindowKind::Button:
        case WindowKind::CornerBox: {
            auto* button = new ButtonWidget(ToQString(title), parentClient);
            widget_ = button;
            client_ = button;
            // The corner between the display's scroll bars is a blank button.
            if (kind == WindowKind::CornerBox)
                button->setAccessibleName(QStringLiteral("blank corner"));
            QObject::connect(button, &QPushButton::clicked, button, [this, life = Liveness()] {
                if (!life.expired()) DeliverClick();
            });
            break;
        }
        case WindowKind::ScrollBar: {
            auto* bar = new QScrollBar((style & kStyleVertical) ? Qt::Vertical : Qt::Horizontal,
                                       parentClient);
            bar->setRange(0, 100);
            bar->setPageStep(10);
            widget_ = bar;
            client_ = bar;
            // Readers call a bar by its title: what it scrolls.
            bar->setAccessibleName(ToQString(title));
            QObject::connect(bar, &QAbstractSlider::actionTriggered, bar,
                             [this, life = Liveness()](int action) {
                                 if (!life.expired()) DeliverScroll(action);
                             });
            QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this, life = Liveness()] {
                if (!life.expired()) DeliverScroll(-1);
            });
            break;
        }
    }
    if (kind != WindowKind::Main) {
        widget_->setGeometry(rect.left, rect.top, std::max(0, rect.Width()),
                             std::max(0, rect.Height()));
        widget_->setVisible((style & kStyleVisible) != 0);
    }
    if (parent) parent->children_.push_back(this);
}

QtWindow::QtWindow(QWidget* existing)
    : kind_(WindowKind::Generic),
      parent_(nullptr),
      id_(0),
      widget_(existing),
      client_(existing),
      wrapped_(true) {}

QtWindow::~QtWindow() = default;

void QtWindow::Destroy() {
    if (destroying_) return;
    destroying_ = true;
    // The window hears of its end before its children do, as the window system tells it.
    if (WindowHandler* h = handler_) {
        handler_ = nullptr;
        h->OnDestroy();
    }
    while (!children_.empty()) children_.back()->Destroy();
    for (auto& [timerId, timer] : timers_) {
        timer->stop();
        timer->deleteLater();
    }
    timers_.clear();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    life_.reset();
    if (widget_ && !wrapped_) {
        if (auto* frame = dynamic_cast<FrameWidget*>(widget_.data())) frame->Detach();
        if (auto* client = dynamic_cast<ClientWidget*>(client_)) client->Detach();
        widget_->hide();
        widget_->disconnect();
        // With no reader listening Qt's cache of accessible interfaces does not hear of a widget
        // that went, and would hand its interface to the next widget at the same address.
        if (!QAccessible::isActive()) {
            if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget_))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
        }
        widget_->deleteLater();
    }
    delete this;
}

void QtWindow::Move(int x, int y, int width, int height, bool repaint) {
    if (!widget_) return;
    widget_->setGeometry(x, y, std::max(kind_ == WindowKind::Main ? 1 : 0, width),
                         std::max(kind_ == WindowKind::Main ? 1 : 0, height));
    if (kind_ == WindowKind::Main) LayoutFrame();
    // The new size is told at once, as the classic window system does, even while hidden.
    DeliverSize();
    if (repaint) client_->update();
}

Rect QtWindow::ClientRect() const {
    if (!client_) return {};
    return {0, 0, client_->width(), client_->height()};
}

Rect QtWindow::WindowRect() const {
    if (!widget_) return {};
    const QRect g = widget_->geometry();
    return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

Rect QtWindow::NormalRect() const {
    if (!widget_) return {};
    if (kind_ != WindowKind::Main) return WindowRect();
    QRect g = widget_->normalGeometry();
    if (g.isEmpty()) g = widget_->geometry();
    return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

void QtWindow::Show(int showCommand) {
    if (!widget_) return;
    if (kind_ != WindowKind::Main) {
        widget_->setVisible(showCommand != kSwHide);
        return;
    }
    switch (showCommand) {
        case kSwHide:
            widget_->hide();
            break;
        case kSwShowMinimized:
            widget_->showMinimized();
            break;
        case kSwShowNormal:
            widget_->showNormal();
            break;
        default:
            if (!widget_->isVisible()) widget_->show();
            break;
    }
}

bool QtWindow::IsVisible() const {
    return widget_ && !widget_->isHidden();
}

bool QtWindow::IsMinimised() const {
    return widget_ && widget_->isMinimized();
}

void QtWindow::Invalidate(bool) {
    if (client_) client_->update();
}

void QtWindow::InvalidateRect(const Rect& rect, bool) {
    if (client_) client_->update(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

void QtWindow::SetText(const std::string& text) {
    text_ = text;
    if (!widget_) return;
    if (kind_ == WindowKind::Main) {
        widget_->setWindowTitle(ToQString(text));
    } else if (auto* face = dynamic_cast<ButtonWidget*>(widget_.data())) {
        face->SetFace(ToQString(text));
        if (kind_ == WindowKind::Button) UpdateAccessibleText();
    } else if (auto* button = qobject_cast<QPushButton*>(widget_.data())) {
        button->setText(ToQString(text));
        if (kind_ == WindowKind::Button) UpdateAccessibleText();
    } else if (kind_ == WindowKind::Generic) {
        UpdateAccessibleText();
    } else if (kind_ == WindowKind::ScrollBar) {
        widget_->setAccessibleName(ToQString(text));
    }
}

void QtWindow::SetFont(const LogFont& font) {
    if (auto* face = dynamic_cast<ButtonWidget*>(widget_.data())) {
        face->SetRequestedFont(ToQFont(font));
    } else if (widget_) {
        widget_->setFont(ToQFont(font));
    }
}

void QtWindow::SetBackgroundColour(Colour colour) {
    if (auto* client = dynamic_cast<ClientWidget*>(client_)) {
        client->SetBackground(ToQColor(colour));
    }
}

void QtWindow::SetTopmost(bool topmost) {
    if (kind_ != WindowKind::Main || !widget_) return;
    const bool now = widget_->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (now == topmost) {
        widget_->raise();
        return;
    }
    const bool shown = widget_->isVisible();
    widget_->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    // Changing a window's flags takes it off the screen; it comes back where it was.
    if (shown) widget_->show();
    widget_->raise();
}

void QtWindow::SetAccessibleText(const std::string& text) {
    if (accessibleRole_ == AccessibleRole::Text && text != accessibleText_) {
        const QString before = ToQString(accessibleText_);
        accessibleText_ = text;
        TellAccessibleTextChanged(*this, before, ToQString(accessibleText_));
    } else {
        accessibleText_ = text;
    }
    UpdateAccessibleText();
}

void QtWindow::SetAccessibleDescription(const std::string& text) {
    if (accessibleDescription_ == text) return;
    accessibleDescription_ = text;
    UpdateAccessibleText();
}

void QtWindow::AccessibleItemsChanged() {
    if (accessibleRole_ == AccessibleRole::List) TellAccessibleItemsChanged(*this);
}

// A screen reader names a key by what it does (its tooltip), not by its label ("x²", "÷"),
// and a key without a face as blank; the display is named by the text it shows.
void QtWindow::UpdateAccessibleText() {
    if (!widget_) return;
    if (kind_ == WindowKind::Button) {
        const bool blank = text_.empty();
        const std::string& name = accessibleText_.empty() ? text_ : accessibleText_;
        widget_->setAccessibleName(blank ? QStringLiteral("blank key") : ToQString(name));
        widget_->setAccessibleDescription(blank ? QString() : ToQString(accessibleText_));
        return;
    }
    widget_->setAccessibleDescription(ToQString(accessibleDescription_.value_or(accessibleText_)));
    // A window with a title is named by it and described by its text (the tape panel and its
    // selected line); the display and the status line are named by what they show.
    if (kind_ == WindowKind::Generic) {
        widget_->setAccessibleName(ToQString(text_.empty() ? accessibleText_ : text_));
    }
}

void QtWindow::SetFocus() {
    if (client_) client_->setFocus(Qt::OtherFocusReason);
}

bool QtWindow::HasFocus() const {
    return client_ && client_->hasFocus();
}

void QtWindow::SetScrollRange(int minimum, int maximum, bool) {
    auto* bar = qobject_cast<QScrollBar*>(widget_.data());
    if (!bar) return;
    const bool was = settingScroll_;
    settingScroll_ = true;
    bar->setRange(minimum, std::max(minimum, maximum));
    scrollPos_ = std::clamp(scrollPos_, bar->minimum(), bar->maximum());
    bar->setValue(scrollPos_);
    settingScroll_ = was;
}

void QtWindow::SetScrollPos(int position, bool) {
    auto* bar = qobject_cast<QScrollBar*>(widget_.data());
    if (!bar) return;
    const bool was = settingScroll_;
    settingScroll_ = true;
    scrollPos_ = std::clamp(position, bar->minimum(), bar->maximum());
    bar->setValue(scrollPos_);
    settingScroll_ = was;
}

int QtWindow::ScrollPos() const {
    return scrollPos_;
}

int QtWindow::ScrollMax() const {
    auto* bar = qobject_cast<QScrollBar*>(widget_.data());
    return bar ? bar->maximum() : 0;
}

unsigned QtWindow::SetTimer(unsigned id, unsigned milliseconds) {
    auto it = timers_.find(id);
    QTimer* timer;
    if (it != timers_.end()) {
        timer = it->second;
    } else {
        timer = new QTimer();
        QObject::connect(timer, &QTimer::timeout, timer, [this, life = Liveness(), id] {
            if (!life.expired() && handler_) handler_->OnTimer(static_cast<int>(id));
        });
        timers_[id] = timer;
    }
    timer->start(static_cast<int>(std::min<unsigned>(milliseconds, INT32_MAX)));
    return id;
}

void QtWindow::KillTimer(unsigned id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    // A timer may be killed from its own tick: it goes once the tick has returned.
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
}

void QtWindow::SetMinimumClientSize(int width, int height) {
    if (kind_ != WindowKind::Main || !widget_) return;
    width = std::max(0, width);
    height = std::max(0, height);
    int menuHeight = 0;
    if (menuBar_ && menuAttached_) {
        const int forWidth = menuBar_->heightForWidth(std::max(width, widget_->width()));
        menuHeight = forWidth > 0 ? forWidth : menuBar_->sizeHint().height();
    }
    widget_->setMinimumSize(width, height + menuHeight);
}

// On Wayland without the compositor's decorations Qt draws the frame: a 14-pixel title centred
// over the window, three 18-pixel buttons 5 pixels apart and 8 from the right edge, the title
// clipped 5 pixels before them. A centred title clears them when the window is its width plus
// twice the buttons' room.
constexpr int kOwnFrameButtonsRoom = 3 * 18 + 2 * 5 + 8 + 5;
constexpr int kOwnFrameTitlePixels = 14;

int QtWindow::TitleFrameWidth() const {
    if (kind_ != WindowKind::Main || !widget_) return 0;
    if (!QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) return 0;
    const QWindow* handle = widget_->windowHandle();
    // The compositor's own frame (or none) leaves the window without margins.
    if (!handle) return 0;
    const QMargins frame = handle->frameMargins();
    if (frame.isNull()) return 0;
    QFont font = QGuiApplication::font();
    font.setPixelSize(kOwnFrameTitlePixels);
    const int title = QFontMetrics(font).horizontalAdvance(widget_->windowTitle());
    return std::max(0, title + 2 * kOwnFrameButtonsRoom - frame.left() - frame.right());
}

void QtWindow::SetIcon(int) {
    if (widget_ && kind_ == WindowKind::Main) GiveProgramIconWhenShown(widget_);
}

void QtWindow::RequestClose() {
    const Life life = Liveness();
    if (handler_) handler_->OnClose();
    if (!life.expired()) Destroy();
}

void QtWindow::LayoutFrame() {
    if (kind_ != WindowKind::Main || !widget_ || !client_) return;
    const int width = widget_->width();
    const int height = widget_->height();
    int menuHeight = 0;
    if (menuBar_ && menuAttached_) {
        menuHeight =
            std::min(height, menuBar_->heightForWidth(width) > 0 ? menuBar_->heightForWidth(width)
                                                                 : menuBar_->sizeHint().height());
        menuBar_->setGeometry(0, 0, width, menuHeight);
    }
    client_->setGeometry(0, menuHeight, width, std::max(0, height - menuHeight));
}

void QtWindow::DeliverSize() {
    if (!client_) return;
    const QSize size = client_->size();
    if (size == deliveredSize_) return;
    deliveredSize_ = size;
    if (handler_) {
        handler_->OnSize(IsMinimised() ? kSizeMinimized : kSizeRestored, size.width(),
                         size.height());
    }
}

void QtWindow::DeliverScroll(int action) {
    auto* bar = qobject_cast<QScrollBar*>(widget_.data());
    if (!bar || settingScroll_ || !parent_ || !parent_->handler_) return;
    const bool vertical = bar->orientation() == Qt::Vertical;
    int code;
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            code = kSbLineDown;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            code = kSbLineUp;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = kSbPageDown;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = kSbPageUp;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = kSbTop;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = kSbBottom;
            break;
        case QAbstractSlider::SliderMove:
            code = kSbThumbTrack;
            break;
        case -1:
            code = kSbThumbPosition;
            break;
        default:
            return;
    }
    const int position = bar->sliderPosition();
    const Life life = Liveness();
    settingScroll_ = true;
    parent_->handler_->OnScroll(vertical, code, position, this);
    if (code == kSbThumbPosition && !life.expired()) {
        parent_->handler_->OnScroll(vertical, kSbEndScroll, position, this);
    }
    if (life.expired()) return;
    // The owner decides where the bar stands; Qt's own move is taken back.
    bar->setSliderPosition(scrollPos_);
    settingScroll_ = false;
}

void QtWindow::DeliverClick() {
    if (parent_ && parent_->handler_) parent_->handler_->OnCommand(id_, 0);
}

}  // namespace nbx
