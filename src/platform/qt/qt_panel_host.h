// A modeless dialog whose controls are only labels, pictures and placeholders (the splash,
// shown while the program starts): one window that paints its texts and pictures itself, at
// the places the layouts of a built dialog would give them, with no child widget or layout to
// make, polish and lay out before it can show. Child windows created over placeholders are
// ordinary child windows of it.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/qt/qt_dialog_window.h"

class QPainter;
class QPaintEvent;
class QResizeEvent;

namespace nbx {

class QtPlatform;
class QtWindow;
class QtPanelHost;

// Whether a template is one the panel host shows.
bool PaintsItself(const DialogTemplate& dialog);

class PanelWindow : public QtDialogWindow {
public:
    explicit PanelWindow(QtPanelHost* host) : QtDialogWindow(nullptr), host_(host) {}
    // The host is going; the window may still get events until it is deleted.
    void Detach() { host_ = nullptr; }
    bool Painted() const { return painted_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QtPanelHost* host_;
    bool painted_ = false;
};

class QtPanelHost : public DialogHost {
public:
    QtPanelHost(const DialogTemplate& dialog, DialogHandler& handler);
    ~QtPanelHost() override;
    QtPanelHost(const QtPanelHost&) = delete;
    QtPanelHost& operator=(const QtPanelHost&) = delete;

    QtDialogWindow* Dialog() const { return window_; }
    const DialogTemplate& Template() const { return dialog_; }
    DialogHandler& Handler() const { return handler_; }
    bool Ended() const { return ended_; }
    // From now on nothing reaches the handler (the dialog is going away).
    void Silence() { silenced_ = true; }
    std::function<void(int)> onEnd;

    Window* AsWindow() override;
    bool HasItem(int id) const override { return Find(id) != nullptr; }
    Rect ItemRect(int id) const override;
    void SetTitle(const std::string& text) override;
    void SetItemText(int id, const std::string& text) override;
    std::string ItemText(int id) const override;
    void CheckItem(int, bool) override {}
    bool IsChecked(int) const override { return false; }
    void EnableItem(int id, bool enabled) override;
    bool IsEnabled(int id) const override;
    void ShowItem(int id, bool shown) override;
    bool IsShown(int id) const override;
    void SetFocus(int) override {}  // nothing here takes the focus
    void SetItemFont(int id, const LogFont& font) override;
    int AddItem(int, const std::string&, intptr_t) override { return -1; }
    void ClearItems(int) override {}
    int ItemCount(int) const override { return 0; }
    std::string ItemString(int, int) const override { return {}; }
    intptr_t ItemData(int, int) const override { return 0; }
    int CurrentIndex(int) const override { return -1; }
    void SetCurrentIndex(int, int) override {}
    int SelectString(int, const std::string&) override { return -1; }
    void SetSelected(int, int, bool) override {}
    std::vector<int> SelectedIndices(int) const override { return {}; }
    void SetTopIndex(int, int) override {}
    void SetColumnWidth(int, int) override {}
    void SetUpDownRange(int, int, int) override {}
    void End(int result) override;

    // --- for the window ---
    QSize Hint() const;
    void Paint(QPainter& painter, const QRect& area) const;
    // The window changed size: the rows spread over it as a layout would spread them.
    void Resized() { Changed(); }
    // Enter with no OK button on the panel is OK, as a built dialog sends it.
    void Enter();

private:
    struct Item {
        ControlTemplate tmpl;
        std::string text;
        bool shown = true;
        bool keepsPlace = true;
        bool enabled = true;
        bool wraps = false;
        bool hasFont = false;
        QFont font;
        mutable QPixmap image;  // pictures: made on the first paint or measure
        mutable QRect rect;
    };

    Item* Find(int id);
    const Item* Find(int id) const { return const_cast<QtPanelHost*>(this)->Find(id); }

    static bool HasImage(const Item& item);
    const QPixmap& Image(const Item& item) const;
    QFont FontOf(const Item& item) const;
    // A label drops its mnemonic marks (nothing here takes the focus); a picture without an
    // image shows its text as it is.
    static QString Shown(const Item& item);
    static int TextFlags(const Item& item);
    // The scale needs the font, which is resolved only when the panel is first measured: the
    // window can be made meanwhile.
    int Scaled(int pixels) const;

    // What a control asks for, as its widget in a built dialog would.
    QSize Natural(const Item& item) const;

    void Changed();

    // The windows created over a placeholder move with it.
    void FollowPlaceholders();

    // Rows in ascending order, controls of a row side by side in template order, the margins
    // and spacing of the style's layouts; a leading label column when labels lead rows.
    void Arrange() const;

    const DialogTemplate& dialog_;
    DialogHandler& handler_;
    PanelWindow* window_ = nullptr;
    QtWindow* wrapper_ = nullptr;
    std::vector<Item> items_;
    mutable std::map<int, Rect> placeholderRects_;
    mutable QSize hint_;
    mutable bool arranged_ = false;
    mutable double scale_ = 0;  // 0 until first needed
    bool ended_ = false;
    bool silenced_ = false;
};

}  // namespace nbx
