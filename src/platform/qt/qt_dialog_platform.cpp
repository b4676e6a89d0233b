// Running template dialogs, modeless dialogs and the property sheet on Qt.
#include "platform/qt/qt_dialog_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_dialog_window.h"
#include "platform/qt/qt_painter.h"
#include "platform/qt/qt_panel_host.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_property_sheet.h"
#include "platform/qt/qt_x11_picture.h"

namespace nbx {

namespace {

// While a dialog runs the main window's accelerators stay quiet.
class ModalScope {
public:
    explicit ModalScope(QtPlatform& platform) : platform_(platform) { platform_.EnterModal(); }
    ~ModalScope() { platform_.LeaveModal(); }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    QtPlatform& platform_;
};

// The window manager draws the title and cuts it to the window ("Edit na...rty ...."): the
// dialog is made at least as wide as the title in a bold face of its font, with room for the
// icon and the three buttons beside it.
void FitTitle(QWidget& window, QWidget& client, const QString& title) {
    QFont font = window.font();
    font.setBold(true);
    const int bar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    const int need = QFontMetrics(font).horizontalAdvance(title) + 4 * bar;
    // Only ever wider: a minimum below what the controls need would let them be squeezed.
    if (need > client.minimumSizeHint().width() && need > client.minimumWidth())
        client.setMinimumWidth(need);
}

QtDialogWindow* MakeDialogWindow(QWidget* owner, QtDialogHost& host, const QString& title) {
    auto* window = new QtDialogWindow(owner);
    window->setObjectName(QStringLiteral("dialog-%1").arg(host.Template().id));
    window->setWindowTitle(title);
    FitTitle(*window, *host.Client(), title);
    GiveProgramIcon(window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(host.Client());
    QPointer<QtDialogWindow> guard(window);
    host.onEnd = [guard](int result) {
        if (guard) guard->Finish(result);
    };
    host.onTitle = [guard, &host](const QString& text) {
        if (!guard) return;
        guard->setWindowTitle(text);
        FitTitle(*guard, *host.Client(), text);
    };
    window->onCloseRequest = [&host] {
        if (!host.Ended()) host.Handler().OnClose(host);
    };
    // The buttons were made before the dialog that now holds them: it learns its default
    // button only now, or the first button to take the focus would stay the default for good.
    const ControlTemplate* byDefault = nullptr;
    for (const ControlTemplate& c : host.Template().controls) {
        if (c.kind != ControlKind::PushButton || !(c.style & kCsDefault)) continue;
        if (auto* b = qobject_cast<QPushButton*>(host.ItemWidget(c.id))) {
            b->setDefault(false);
            b->setDefault(true);
            if (!byDefault) byDefault = &c;
        }
    }
    // Enter is the template's default button; with none it is OK, as the classic dialog
    // manager sends it.
    const int enterId = byDefault ? byDefault->id : kIdOk;
    window->onEnter = [&host, enterId] {
        if (host.Ended()) return;
        if (QWidget* ok = host.ItemWidget(enterId)) {
            if (auto* b = qobject_cast<QAbstractButton*>(ok); b && b->isEnabled() && !b->isHidden())
                b->click();
            return;
        }
        host.Notify(kIdOk, kNotifyClicked);
    };
    return window;
}

}  // namespace

QtDialogPlatform::~QtDialogPlatform() {
    while (!modeless_.empty()) DestroyModeless(modeless_.back().host);
}

int QtDialogPlatform::RunDialog(Window* owner, const DialogTemplate& dialog,
                                DialogHandler& handler) {
    if (dialog.id == 0 || !QApplication::instance()) return -1;
    auto host = std::make_unique<QtDialogHost>(platform_, dialog, handler);
    QtDialogWindow* window =
        MakeDialogWindow(platform_.OwnerWidget(owner), *host, ToQString(dialog.title));
    QPointer<QtDialogWindow> guard(window);
    int result = kIdCancel;
    {
        ModalScope modal(platform_);
        host->Settle();
        // The handler may put the focus elsewhere as it fills the controls.
        host->FocusFirst();
        handler.OnInit(*host);
        if (guard && !guard->Finished()) {
            host->KeepFocusOffButtons();
            guard->exec();
        }
        // A run that ends without End (the application quitting) counts as Cancel.
        if (guard && guard->Finished()) result = guard->Result();
        host->Silence();
        handler.OnDestroy(*host);
    }
    host.reset();
    delete guard.data();
    return result;
}

namespace {

// A dialog shown while no other window is (the splash) sized and placed before it is made, where
// Qt's show would size and centre it just after: a window moved or resized once made sends a
// configure event back, which Qt answers with four round trips to the X server. The place is
// the one Qt's show gives: centred on the screen, less its guess at a frame not known yet.
bool AloneOnScreen(const QWidget& window) {
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible()) return false;
    }
    return true;
}

void PlaceBeforeShown(QWidget& window) {
    if (!AloneOnScreen(window)) return;
    if (window.testAttribute(Qt::WA_Moved) || window.testAttribute(Qt::WA_WState_Created)) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    if (screen->virtualSiblings().size() > 1) {
        if (QScreen* pointed = QGuiApplication::screenAt(QCursor::pos())) screen = pointed;
    }
    window.adjustSize();
    constexpr int kFrameWidth = 10, kFrameHeight = 40;
    const QRect desk = screen->availableGeometry();
    const QSize size = window.size();
    QPoint at(desk.x() + desk.width() / 2 - size.width() / 2 - kFrameWidth,
              desk.y() + desk.height() / 2 - size.height() / 2 - kFrameHeight);
    at.setX(std::max(desk.x(), std::min(at.x(), desk.right() + 1 - size.width() - kFrameWidth)));
    at.setY(std::max(desk.y(), std::min(at.y(), desk.bottom() + 1 - size.height() - kFrameHeight)));
    window.move(at);
}

// The panel as its window would paint it, shown as a picture the X server draws by itself.
bool ShowAsPicture(QtDialogWindow& window, X11PictureWindow& picture) {
    if (window.devicePixelRatioF() != 1.0) return false;
    QImage* canvas = picture.Canvas(window.size());
    if (!canvas) return false;
    window.render(canvas);
    QPointer<QtDialogWindow> guard(&window);
    return picture.Show(window.pos(), window.windowTitle(), [guard] {
        if (guard && !guard->Finished() && guard->onCloseRequest) guard->onCloseRequest();
    });
}

}  // namespace

DialogHost* QtDialogPlatform::CreateModeless(const DialogTemplate& dialog, DialogHandler& handler) {
    if (!QApplication::instance()) return nullptr;
    Modeless m{};
    m.handler = &handler;
    QtDialogHost* built = nullptr;
    if (PaintsItself(dialog)) {
        auto* panel = new QtPanelHost(dialog, handler);
        QtDialogWindow* window = panel->Dialog();
        window->setWindowTitle(ToQString(dialog.title));
        GiveProgramIconWhenShown(window);
        QPointer<QtDialogWindow> guard(window);
        panel->onEnd = [this, guard, panel](int result) {
            if (guard) guard->Finish(result);
            // Ended, it leaves the screen, whether its window or its picture shows.
            for (Modeless& m : modeless_) {
                if (m.host == panel) m.picture.reset();
            }
        };
        window->onCloseRequest = [panel] {
            if (!panel->Ended()) panel->Handler().OnClose(*panel);
        };
        window->onEnter = [panel] { panel->Enter(); };
        m.host = panel;
        m.window = window;
        m.silence = [panel] { panel->Silence(); };
    } else {
        built = new QtDialogHost(platform_, dialog, handler);
        m.host = built;
        m.window = MakeDialogWindow(nullptr, *built, ToQString(dialog.title));
        m.silence = [built] { built->Silence(); };
    }
    DialogHost* host = m.host;
    QtDialogWindow* window = m.window;
    // A splash without a caption is a bare panel.
    const bool bare = !dialog.title || !*dialog.title;
    if (bare) window->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // A panel shown while no other window is (the splash) shows on X11 as a picture, which
    // nothing draws into after its start. The atoms its window needs are asked for now, so that
    // the answers have come by the time it shows.
    std::shared_ptr<X11PictureWindow> picture;
    if (!built && AloneOnScreen(*window)) picture = X11PictureWindow::Prepare();
    window->setModal(false);
    modeless_.push_back(std::move(m));
    if (built) {
        built->Settle();
        built->FocusFirst();
    }
    handler.OnInit(*host);
    if (!window->Finished()) {
        // A built dialog's layout keeps it from shrinking below what it holds; so does this.
        if (!built) window->setMinimumSize(window->minimumSizeHint());
        PlaceBeforeShown(*window);
        if (picture && ShowAsPicture(*window, *picture)) {
            for (Modeless& shown : modeless_) {
                if (shown.host == host) shown.picture = picture;
            }
            return host;
        }
        // Not raised: a window just made is on top of its siblings already, and raising it
        // costs five round trips to the X server (the restacking's configure event has Qt ask
        // for the window's position and frame).
        window->show();
        // Painted at once: the program goes on loading before it returns to the event loop.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The panel's first exposure may have painted it already; once is enough.
        auto* panel = dynamic_cast<PanelWindow*>(window);
        if (!panel || !panel->Painted()) window->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return host;
}

void QtDialogPlatform::DestroyModeless(DialogHost* dialogHost) {
    auto it = std::find_if(modeless_.begin(), modeless_.end(),
                           [&](const Modeless& m) { return m.host == dialogHost; });
    if (it == modeless_.end()) return;
    const Modeless m = *it;
    QPointer<QtDialogWindow> window(m.window);
    modeless_.erase(it);
    m.silence();
    m.handler->OnDestroy(*m.host);
    delete m.host;
    if (window) {
        window->MarkFinished();
        DeleteOnceMainWindowOnScreen(window);
    }
}

int QtDialogPlatform::RunPropertySheet(Window* owner, const std::string& caption, int iconId,
                                       const std::vector<SheetPage>& pages, int startPage) {
    if (!QApplication::instance()) return 0;
    std::vector<SheetPage> usable;
    int start = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i].dialog || !pages[i].handler) continue;
        if (static_cast<int>(i) <= startPage) start = static_cast<int>(usable.size());
        usable.push_back(pages[i]);
    }
    if (usable.empty()) return 0;
    ModalScope modal(platform_);
    QtPropertySheet sheet(platform_, platform_.OwnerWidget(owner), caption, iconId, usable);
    return sheet.Run(start);
}

Platform& QtDialogPlatform::WindowSystem() {
    return platform_;
}

}  // namespace nbx
