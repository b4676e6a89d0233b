// The platform operations on Qt: windows, tooltips, message boxes, clipboard, clocks, menus,
// common dialogs, programs and the event loop with its key translation.
#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <chrono>
#include <ctime>

#include "platform/qt/qt_accessible.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_keys.h"
#include "platform/qt/qt_painter.h"
#include "platform/qt/qt_window.h"

namespace nbx {

namespace {

// Turns the C library's broken-down time into a SystemTime: std::tm counts years from 1900 and
// months from 0, so tm_year 125 with tm_mon 0 becomes year 2025, month 1. The weekday needs no
// shift and stays 0 for Sunday.
SystemTime FromTm(const std::tm& tm, int milliseconds) {
    SystemTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.dayOfWeek = tm.tm_wday;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    // std::tm allows 60 for a leap second; holding it at 59 keeps the field within 0 to 59.
    t.second = std::min(tm.tm_sec, 59);
    t.milliseconds = milliseconds;
    return t;
}

// Seconds and milliseconds come from a single clock reading, so they can't fall on different sides
// of a second boundary. A count of 1700000000123 ms splits into 1700000000 seconds for the
// calendar conversion and 123 ms.
SystemTime Now(bool local) {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    const std::time_t seconds = static_cast<std::time_t>(ms.count() / 1000);
    std::tm tm{};
    if (local) {
        localtime_r(&seconds, &tm);
    } else {
        gmtime_r(&seconds, &tm);
    }
    return FromTm(tm, static_cast<int>(ms.count() % 1000));
}

// "Data (*.dat)|*.dat|All (*.*)|*.*" as Qt's name filters. "*.*" means every file, as it
// does where the filters come from.
QStringList NameFilters(const std::string& filter) {
    // The list alternates description and pattern, so the example above splits into four parts and
    // gives two filters, "Data (*.dat)" and "All (*)".
    QStringList parts = ToQString(filter).split('|');
    QStringList filters;
    // Stepping by pairs drops a last description that has no pattern. An empty filter splits into
    // one empty part, so the result is an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates the patterns within one filter by spaces: "*.dat;*.txt" becomes "*.dat
        // *.txt".
        patterns.replace(';', ' ');
        patterns.replace("*.*", "*");
        QString description = parts[i];
        // Qt reads the patterns from the parentheses, so any already in the description are cut
        // off, with all that follows them, before the converted patterns are added in their own
        // pair.
        const int paren = description.indexOf('(');
        if (paren >= 0) description = description.left(paren).trimmed();
        filters << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return filters;
}

// Paths keep the file system's own bytes, so that the file chosen is the file opened.
std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
QString FromNativePath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

// ---------------------------------------------------------------- key filter

class QtPlatform::KeyFilter : public QObject {
public:
    explicit KeyFilter(QtPlatform& platform) : platform_(platform) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        return platform_.FilterKey(watched, event);
    }

private:
    QtPlatform& platform_;
};

// Sees events for the whole application, and returning true swallows one. A key press is offered
// in turn to the focused input window, the key table, the window menu keys and the Help key;
// whatever none of them takes goes on to Qt.
bool QtPlatform::FilterKey(QObject* target, QEvent* event) {
    const QEvent::Type type = event->type();
    // Qt sends ShortcutOverride ahead of the key press, to ask whether the key should be kept from
    // the shortcuts. Both are needed here: the first claims the key, the second acts on it.
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    QtWindow* const keyWindow = KeyWindow();
    if (!keyWindow || !translator_) return false;
    auto* widget = qobject_cast<QWidget*>(target);
    // An application-wide filter also gets events for objects that are not widgets and for other
    // top-level windows; the key table applies only inside the key window.
    if (!widget || !keyWindow->Widget() || widget->window() != keyWindow->Widget()) return false;
    // Keys typed into a dialog or an open menu are theirs.
    if (ModalActive() || QApplication::activePopupWidget()) return false;

    // Both event types let through above are carried by a QKeyEvent, which the cast relies on.
    auto* key = static_cast<QKeyEvent*>(event);
    const KeyStroke stroke = KeyStrokeFromEvent(*key);
    // A focused window that takes keys hears them before the key table.
    if (type == QEvent::KeyPress) {
        // OnKey is called for the press alone. Calling it for ShortcutOverride too would let the
        // handler hear the same stroke twice.
        if (QtWindow* input = InputWindowOf(widget)) {
            if (WindowHandler* h = input->Handler(); h && h->OnKey(stroke)) return true;
        }
    }
    // The translator answers 0 for a stroke that has no command.
    const int command = translator_(stroke);
    if (type == QEvent::ShortcutOverride) {
        // A key the table takes must not trigger a menu mnemonic first.
        if (command == 0) return false;
        // Accepting makes Qt deliver the stroke as an ordinary key press instead of firing a
        // shortcut; the command itself runs when that press comes through here.
        event->accept();
        return true;
    }
    QtWindow* window = keyWindow;
    WindowHandler* handler = window->Handler();
    // A key of the table is consumed even if the window has no handler, so it never reaches the
    // focused widget as typing.
    if (command != 0) {
        if (handler) handler->OnCommand(command, 0);
        return true;
    }
    // The Menu key and Shift+F10 both ask for the context menu. A key carries no pointer position,
    // so the menu opens at the client area's top left corner.
    const bool menuKey = key->key() == Qt::Key_Menu ||
                         (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        window->ShowWindowMenu(window->Client()->mapToGlobal(QPoint(0, 0)));
        return true;
    }
    if (key->key() == Qt::Key_Help) {
        if (handler) handler->OnHelp();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- tooltips

QtTooltip::QtTooltip() : timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    // Things may have changed between the pointer's entry and the timeout, so the active state,
    // the widget and its text are looked up again before anything is shown.
    QObject::connect(timer_, &QTimer::timeout, this, [this] {
        if (!active_ || !pending_) return;
        const QString* tip = TipOf(pending_.data());
        if (!tip || tip->isEmpty()) return;
        // The tip stays for ten times the delay but at least a second: a delay of 500 gives 5000
        // ms, a delay of 50 gives 1000 ms.
        QToolTip::showText(QCursor::pos(), *tip, pending_, QRect(), std::max(1000, delay_ * 10));
    });
}

QtTooltip::~QtTooltip() = default;

// Looks up a widget's text and drops the entry if its window has gone. The map is keyed by
// address, and a new widget can be given the address of a deleted one, so without the expiry check
// it could inherit a stale tip. The returned pointer leads into the map and holds only until that
// entry is changed or erased.
const QString* QtTooltip::TipOf(QObject* widget) {
    auto it = tools_.find(widget);
    if (it == tools_.end()) return nullptr;
    if (it->second.first.expired()) {
        tools_.erase(it);
        return nullptr;
    }
    return &it->second.second;
}

// Switching off cancels a tip still waiting for its delay as well as one already showing.
void QtTooltip::Activate(bool on) {
    active_ = on;
    if (!on) {
        timer_->stop();
        QToolTip::hideText();
    }
}

void QtTooltip::SetDelay(int milliseconds) {
    delay_ = std::max(0, milliseconds);
}

// Adding a tool a second time only replaces its text, which is why UpdateTipText can simply call
// this.
void QtTooltip::AddTool(Window* button, const std::string& text) {
    auto* window = static_cast<QtWindow*>(button);
    if (!window || !window->Widget()) return;
    QWidget* widget = window->Widget();
    // TipOf also erases an expired entry, so a new widget at a reused address counts as unknown
    // here and gets the filter installed.
    if (!TipOf(widget)) widget->installEventFilter(this);
    tools_[widget] = {window->Liveness(), ToQString(text)};
    widget->setAccessibleDescription(ToQString(text));
}

void QtTooltip::UpdateTipText(Window* button, const std::string& text) {
    AddTool(button, text);
}

// Only Qt's own ToolTip event is swallowed. The others merely start or cancel the delay and still
// reach the widget, so a button goes on reacting to the mouse.
bool QtTooltip::eventFilter(QObject* watched, QEvent* event) {
    if (!TipOf(watched)) return false;
    switch (event->type()) {
        case QEvent::ToolTip:
            return true;  // ours come after our own delay
        case QEvent::Enter:
            if (active_) {
                pending_ = static_cast<QWidget*>(watched);
                // Starting a running timer restarts it, so moving from one tool to another begins
                // the full delay again for the new one.
                timer_->start(delay_);
            }
            break;
        // Leaving, pressing or hiding the widget ends both a pending tip and a visible one.
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            timer_->stop();
            QToolTip::hideText();
            break;
        default:
            break;
    }
    return false;
}

// ---------------------------------------------------------------- platform

QtPlatform::QtPlatform()
    : keyFilter_(std::make_unique<KeyFilter>(*this)),
      separators_(LocaleSeparatorsOf(QLocale::system())) {
    InstallAccessibleFactory();
}

QtPlatform::~QtPlatform() {
    // The application object may already be gone at this point, hence the test of qApp. While it
    // exists, the filter is taken off before the member that owns it is destroyed.
    if (qApp) qApp->removeEventFilter(keyFilter_.get());
}

// Dialogs are parented to the owner's top-level window, even when the owner given is a child deep
// inside it. Without an owner the result is null and the dialog has no parent.
QWidget* QtPlatform::OwnerWidget(Window* owner) const {
    auto* window = static_cast<QtWindow*>(owner);
    if (!window || !window->Widget()) return nullptr;
    return window->Widget()->window();
}

Window* QtPlatform::CreateWindow(WindowKind kind, Window* parent, int id, const Rect& rect,
                                 unsigned style, const std::string& title) {
    auto* p = static_cast<QtWindow*>(parent);
    // Only a main window may be made without a parent; for the other kinds a missing parent yields
    // null.
    if (kind != WindowKind::Main && !p) return nullptr;
    return new QtWindow(kind, p, id, rect, style, title);
}

Tooltip* QtPlatform::CreateTooltip(Window*) {
    // The platform owns the tooltips. Each sits behind its own unique_ptr, so the pointers handed
    // out stay valid when the vector grows.
    tooltips_.push_back(std::make_unique<QtTooltip>());
    return tooltips_.back().get();
}

// The style packs two choices into one number: the low four bits select the buttons and the next
// four the icon. A style of 0x34, for instance, is read as 0x30 for the icon and 0x4 for the
// buttons.
int QtPlatform::MessageBox(Window* owner, const std::string& text, const std::string& caption,
                           unsigned style) {
    QMessageBox box(OwnerWidget(owner));
    GiveProgramIcon(&box);
    // By default Qt guesses the format and would render text that looks like markup as rich text;
    // messages have to appear as written.
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(ToQString(caption));
    box.setText(ToQString(text));
    switch (style & 0xF0) {
        case kMbIconStop:
            box.setIcon(QMessageBox::Critical);
            break;
        case kMbIconQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case kMbIconExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case kMbIconInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    QMessageBox::StandardButtons buttons;
    // The answer for Escape or for closing the box; it also stands in below when no button was
    // clicked.
    QMessageBox::StandardButton escape;
    switch (style & 0xF) {
        case kMbOkCancel:
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
            escape = QMessageBox::Cancel;
            break;
        case kMbYesNoCancel:
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            escape = QMessageBox::Cancel;
            break;
        case kMbYesNo:
            buttons = QMessageBox::Yes | QMessageBox::No;
            escape = QMessageBox::No;
            break;
        case kMbRetryCancel:
            buttons = QMessageBox::Retry | QMessageBox::Cancel;
            escape = QMessageBox::Cancel;
            break;
        default:
            buttons = QMessageBox::Ok;
            escape = QMessageBox::Ok;
            break;
    }
    box.setStandardButtons(buttons);
    box.setEscapeButton(escape);
    EnterModal();
    box.exec();
    LeaveModal();
    QAbstractButton* clicked = box.clickedButton();
    switch (clicked ? box.standardButton(clicked) : escape) {
        case QMessageBox::Cancel:
            return kIdCancel;
        case QMessageBox::Yes:
            return kIdYes;
        case QMessageBox::No:
            return kIdNo;
        case QMessageBox::Retry:
            return kIdRetry;
        default:
            return kIdOk;
    }
}

void QtPlatform::Beep(unsigned) {
    QApplication::beep();
}

bool QtPlatform::SetClipboardText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setText(ToQString(text), QClipboard::Clipboard);
    return true;
}

// When there is no text to fetch the result is false and the caller's string is left as it was.
bool QtPlatform::GetClipboardText(std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText()) return false;
    text = ClipboardTextFromQString(data->text());
    return true;
}

SystemTime QtPlatform::LocalTime() {
    return Now(true);
}

SystemTime QtPlatform::UtcTime() {
    return Now(false);
}

int64_t QtPlatform::UnixSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}

// Takes the position in the owner's client coordinates and returns the chosen item's id without
// sending any command; that is left to the caller. A menu dismissed without a choice gives 0.
int QtPlatform::TrackPopupMenu(Window* owner, const std::vector<MenuItem>& items, int x, int y) {
    auto* window = static_cast<QtWindow*>(owner);
    if (!window || !window->Client()) return 0;
    QMenu menu(window->Client());
    AddMenuItems(&menu, items);
    QAction* chosen = menu.exec(window->Client()->mapToGlobal(QPoint(x, y)));
    return chosen ? chosen->data().toInt() : 0;
}

namespace {

// What the open and save dialogs share once their mode is set: the filters, the default
// extension and starting name, the modal run and the chosen path.
bool RunFileDialog(QtPlatform& platform, QFileDialog& dialog, const FileDialogOptions& options,
                   std::string& path) {
    const QStringList filters = NameFilters(options.filter);
    // With no usable filter the dialog keeps Qt's default and shows all files.
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!options.defaultExtension.empty()) {
        // Qt appends this suffix to a typed name that has none.
        dialog.setDefaultSuffix(ToQString(options.defaultExtension));
    }
    if (!options.initialName.empty()) dialog.selectFile(FromNativePath(options.initialName));
    platform.EnterModal();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    platform.LeaveModal();
    // On cancel the caller's path stays untouched.
    if (!accepted || dialog.selectedFiles().isEmpty()) return false;
    path = NativePath(dialog.selectedFiles().first());
    return true;
}

}  // namespace

bool QtPlatform::OpenFileDialog(Window* owner, const FileDialogOptions& options,
                                std::string& path) {
    QFileDialog dialog(OwnerWidget(owner), ToQString(options.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile lets the user enter a name that does not exist yet, so the caller has to expect one
    // when mustExist is false.
    dialog.setFileMode(options.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    return RunFileDialog(*this, dialog, options, path);
}

bool QtPlatform::SaveFileDialog(Window* owner, const FileDialogOptions& options,
                                std::string& path) {
    QFileDialog dialog(OwnerWidget(owner), ToQString(options.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's option is the negative of ours: asking for the prompt means turning
    // DontConfirmOverwrite off.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.overwritePrompt);
    return RunFileDialog(*this, dialog, options, path);
}

// Qt's font dialog with the colour choice the calculator's pages ask for added below it.
bool QtPlatform::PickFont(Window* owner, LogFont& font, Colour* colour) {
    QDialog dialog(OwnerWidget(owner));
    dialog.setWindowTitle(QStringLiteral("Font"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* fonts = new QFontDialog(&dialog);
    // QFontDialog is a window by default; the plain widget flag lets it sit in this layout as a
    // child. Its own buttons are turned off below because the outer dialog supplies OK and Cancel.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // Kept until after the run, to tell whether the user really changed the family.
    const QFont shown = ToQFont(font);
    fonts->setCurrentFont(shown);
    layout->addWidget(fonts);
    QColor chosenColour = colour ? ToQColor(*colour) : QColor();
    if (colour) {
        auto* pick = new QPushButton(QStringLiteral("&Colour..."), &dialog);
        // Holds chosenColour by reference, so each repaint shows the latest choice.
        auto paintSwatch = [pick, &chosenColour] {
            QPixmap swatch(24, 16);
            swatch.fill(chosenColour);
            pick->setIcon(QIcon(swatch));
        };
        paintSwatch();
        // paintSwatch is copied into the handler because it is local to this block, which has
        // ended by the time a click arrives. The references to dialog and chosenColour hold, since
        // the dialog runs within this function.
        QObject::connect(pick, &QPushButton::clicked, &dialog, [&, paintSwatch] {
            const QColor c = QColorDialog::getColor(chosenColour, &dialog, QStringLiteral("Colour"),
                                                    QColorDialog::DontUseNativeDialog);
            // A cancelled colour dialog returns an invalid colour, and the previous choice stands.
            if (c.isValid()) {
                chosenColour = c;
                paintSwatch();
            }
        });
        layout->addWidget(pick);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    EnterModal();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    LeaveModal();
    if (!accepted) return false;
    const QFont chosen = fonts->currentFont();
    LogFont picked = FromQFont(chosen);
    // The dialog lists installed families; a face name that stood for the one kept ("Arial"
    // for Liberation Sans) stays as the records had it.
    if (chosen.family().compare(shown.family(), Qt::CaseInsensitive) == 0) {
        picked.SetFaceName(font.FaceName());
    }
    // Only these attributes and the face name are written back; anything else in the caller's
    // record keeps its value.
    font.height = picked.height;
    font.weight = picked.weight;
    font.italic = picked.italic;
    font.underline = picked.underline;
    font.strikeOut = picked.strikeOut;
    font.SetFaceName(picked.FaceName());
    if (colour) *colour = FromQColor(chosenColour);
    return true;
}

bool QtPlatform::PickColour(Window* owner, Colour& colour, Colour customColours[16]) {
    // Qt keeps one set of custom colours for the whole application, so the caller's sixteen are
    // loaded before the dialog is made.
    if (customColours) {
        for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, ToQColor(customColours[i]));
    }
    QColorDialog dialog(ToQColor(colour), OwnerWidget(owner));
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    EnterModal();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    LeaveModal();
    // The custom colours are read back before the result is tested, so the caller receives them
    // after a cancel too.
    if (customColours) {
        for (int i = 0; i < 16; ++i) customColours[i] = FromQColor(QColorDialog::customColor(i));
    }
    if (!accepted) return false;
    colour = FromQColor(dialog.selectedColor());
    return true;
}

// Qt stacks override cursors. Each call with true pushes one and a single call with false pops all
// that were pushed here: after two calls with true, one with false restores twice. The count keeps
// override cursors set elsewhere on the stack.
void QtPlatform::SetWaitCursor(bool wait) {
    if (wait) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++waitCursors_;
        return;
    }
    while (waitCursors_ > 0) {
        QApplication::restoreOverrideCursor();
        --waitCursors_;
    }
}

// Each argument is passed on as its own item with no shell in between, so spaces and quotes in a
// path need no escaping. The result tells only whether the program started, not how it ended.
bool QtPlatform::Launch(const std::string& program, const std::vector<std::string>& args) {
    QStringList arguments;
    for (const std::string& a : args) arguments << FromNativePath(a);
    return QProcess::startDetached(FromNativePath(program), arguments);
}

// xdg-open answers at once when it finds no viewer (it exits with an error) and when the
// desktop's own opener hands the file on; with no desktop it runs the viewer itself and waits
// for it. Qt's openUrl only starts xdg-open and so reports success either way: the opener is
// run here and given this long to fail; still running, it has started a viewer.
constexpr int kOpenerVerdictMs = 2000;

bool QtPlatform::OpenDocument(const std::string& path) {
    const QString file = FromNativePath(path);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    // Made on the heap and owned by the application, because the opener may still be running when
    // this function returns.
    auto* process = new QProcess(qApp);
    // The viewer inherits the program's own output, never a pipe that closes with the process.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(opener, {file});
    // Enters the branch if the opener failed to start or ended within the 2000 ms, when there is a
    // verdict to read. An exit code of 0 gives true; a failed start, a crash or any other code
    // gives false.
    if (!process->waitForStarted() || process->waitForFinished(kOpenerVerdictMs)) {
        const bool opened = process->exitStatus() == QProcess::NormalExit &&
                            process->error() == QProcess::UnknownError && process->exitCode() == 0;
        delete process;
        return opened;
    }
    // Still running after the wait, so it counts as success; the process object deletes itself
    // once the opener ends.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return true;
}

int QtPlatform::SystemIconSize() const {
    return QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize)
                                 : 32;
}

// Gives the area over all screens of the virtual desktop, less what panels reserve. Right and
// bottom lie just past the last pixel: 1920 by 1080 at the origin gives {0, 0, 1920, 1080}, where
// QRect's own right() would say 1919.
Rect QtPlatform::DesktopRect() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {0, 0, 1024, 768};
    const QRect g = screen->availableVirtualGeometry();
    return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

// A Wayland compositor places the windows and tells no client where they are.
bool QtPlatform::WindowPositionsKnown() const {
    // Compared by prefix because the platform name has variants such as "wayland-egl".
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

int QtPlatform::Run() {
    // Covers a Quit that came before the loop was started: its code is returned and no loop runs.
    if (quitRequested_) return quitCode_;
    // The windows of the start get their icon at the main window's first paint; one that is
    // never exposed (a window manager that maps it iconic) gets it all the same.
    QTimer::singleShot(500, qApp, [] { MainWindowOnScreen(); });
    return QApplication::exec();
}

void QtPlatform::Quit(int code) {
    quitRequested_ = true;
    quitCode_ = code;
    // With no loop running Run sees the request; Qt's exit would instead end the next loop
    // anyone starts (a dialog's) at once.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(code);
}

// Returns before the command runs; the handler hears it from a later turn of the event loop, once
// the current event has been dealt with.
void QtPlatform::PostCommand(Window* window, int id) {
    auto* w = static_cast<QtWindow*>(window);
    if (!w) return;
    QMetaObject::invokeMethod(
        qApp,
        [life = w->Liveness(), w, id] {
            // The window may be destroyed while the call is queued. The captured life token is
            // tested first, and the raw pointer is used only if the window still exists.
            if (!life.expired() && w->Handler()) w->Handler()->OnCommand(id, 0);
        },
        Qt::QueuedConnection);
}

// Queued so that a handler can ask for its own window to close and still return before the closing
// begins. As with PostCommand, a window that has gone by then is skipped.
void QtPlatform::PostClose(Window* window) {
    auto* w = static_cast<QtWindow*>(window);
    if (!w) return;
    QMetaObject::invokeMethod(
        qApp,
        [life = w->Liveness(), w] {
            if (!life.expired()) w->RequestClose();
        },
        Qt::QueuedConnection);
}

// A queued call on the application object is delivered by the GUI thread's event loop,
// whichever thread queued it.
void QtPlatform::PostTask(std::function<void()> task) {
    QCoreApplication* app = QCoreApplication::instance();
    // An empty function is dropped here, since calling it later from the event loop would throw.
    if (!app || !task) return;
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

// Gates FilterKey: while this is true the key table is out of action. The depth covers the dialogs
// counted by the platform itself, the second test any other modal widget Qt has open.
bool QtPlatform::ModalActive() const {
    return modalDepth_ > 0 || QApplication::activeModalWidget() != nullptr;
}

void QtPlatform::SetKeyTranslator(Window* mainWindow, KeyTranslator translator) {
    // Keeps the window's life token instead of a bare pointer, so a main window that has been
    // destroyed can be recognised. Passing null leaves no key window, and FilterKey then lets
    // every key through.
    keyWindow_ = mainWindow ? static_cast<QtWindow*>(mainWindow)->Liveness() : QtWindow::Life();
    translator_ = std::move(translator);
    // The filter goes in once; later calls only swap the window and translator. If there is no
    // application object yet the flag stays false, and a later call installs it.
    if (qApp && !filterInstalled_) {
        qApp->installEventFilter(keyFilter_.get());
        filterInstalled_ = true;
    }
}

}  // namespace nbx
