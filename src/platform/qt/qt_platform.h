// The real window system: the platform interface on Qt 6 Widgets. Geometry is in the records'
// pixels and Qt scales it for the screen.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/qt_window.h"

class QTimer;

namespace nbx {

class DialogPlatform;

// Tooltips with their own delay: Qt's tooltip event is swallowed and the tip shown when the
// pointer has rested on a tool for the delay.
class QtTooltip : public QObject, public Tooltip {
public:
    QtTooltip();
    ~QtTooltip() override;
    void Activate(bool on) override;
    void SetDelay(int milliseconds) override;
    void AddTool(Window* button, const std::string& text) override;
    void UpdateTipText(Window* button, const std::string& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tip of a tool whose window still exists, else null (and a dead tool is dropped).
    const QString* TipOf(QObject* widget);
    bool active_ = true;
    int delay_ = 500;
    // A tool whose window is gone is ignored (its widget may linger until deleted later).
    std::unordered_map<QObject*, std::pair<QtWindow::Life, QString>> tools_;
    QTimer* timer_;
    QPointer<QWidget> pending_;
};

class QtPlatform : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    Window* CreateWindow(WindowKind kind, Window* parent, int id, const Rect& rect, unsigned style,
                         const std::string& title) override;
    Tooltip* CreateTooltip(Window* owner) override;
    int MessageBox(Window* owner, const std::string& text, const std::string& caption,
                   unsigned style) override;
    void Beep(unsigned type) override;
    bool SetClipboardText(const std::string& text) override;
    bool GetClipboardText(std::string& text) override;
    SystemTime LocalTime() override;
    SystemTime UtcTime() override;
    int64_t UnixSeconds() override;
    int TrackPopupMenu(Window* owner, const std::vector<MenuItem>& items, int x, int y) override;
    bool OpenFileDialog(Window* owner, const FileDialogOptions& options,
                        std::string& path) override;
    bool SaveFileDialog(Window* owner, const FileDialogOptions& options,
                        std::string& path) override;
    bool PickFont(Window* owner, LogFont& font, Colour* colour) override;
    bool PickColour(Window* owner, Colour& colour, Colour customColours[16]) override;
    void SetWaitCursor(bool wait) override;
    bool Launch(const std::string& program, const std::vector<std::string>& args) override;
    bool OpenDocument(const std::string& path) override;
    int SystemIconSize() const override;
    Rect DesktopRect() const override;
    bool WindowPositionsKnown() const override;
    NumberSeparators LocaleSeparators() const override { return separators_; }
    int Run() override;
    void Quit(int code) override;
    void PostCommand(Window* window, int id) override;
    void PostClose(Window* window) override;
    void PostTask(std::function<void()> task) override;
    bool ModalActive() const override;
    void SetKeyTranslator(Window* mainWindow, KeyTranslator translator) override;

    // --- for the back-end ---
    // The widget a dialog owned by owner is parented to (null: none).
    QWidget* OwnerWidget(Window* owner) const;
    // Counts the modal loops the back-end runs itself (message boxes, pickers, dialogs).
    void EnterModal() { ++modalDepth_; }
    void LeaveModal() { --modalDepth_; }
    // Every key press of the application passes here first.
    bool FilterKey(QObject* target, QEvent* event);
    QtWindow* KeyWindow() const {
        const auto window = keyWindow_.lock();
        return window ? *window : nullptr;
    }

private:
    class KeyFilter;
    std::vector<std::unique_ptr<QtTooltip>> tooltips_;
    int modalDepth_ = 0;
    QtWindow::Life keyWindow_;
    KeyTranslator translator_;
    std::unique_ptr<KeyFilter> keyFilter_;
    NumberSeparators separators_;
    int waitCursors_ = 0;
    bool filterInstalled_ = false;
    bool quitRequested_ = false;
    int quitCode_ = 0;
};

// Whether a window system can be reached; when not, why (one line for the user).
bool DisplayAvailable(std::string& why);

// The program on Qt: the display check, the application object and the back-end, then run
// (the calculator's start-up and event loop); returns the exit code.
int RunQtProgram(int argc, char** argv, int (*run)(Platform& platform, DialogPlatform& dialogs));

}  // namespace nbx
