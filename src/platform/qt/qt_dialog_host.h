// The controls of a template on Qt: real widgets in Qt layouts (one vertical layout per group,
// one horizontal layout per row), each control named by its id. The controls live in a client
// widget wrapped by a QtWindow, so child windows created over a placeholder and message boxes
// owned by the dialog work as they do for any other window.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"

class QButtonGroup;

namespace nbx {

class QtPlatform;
class QtWindow;

// The controls of one template, reached by id.
class QtDialogHost : public DialogHost {
public:
    // Builds the controls into a new client widget; the caller places Client() in a dialog
    // or a tab and sets onEnd.
    QtDialogHost(QtPlatform& platform, const DialogTemplate& dialog, DialogHandler& handler);
    ~QtDialogHost() override;
    QtDialogHost(const QtDialogHost&) = delete;
    QtDialogHost& operator=(const QtDialogHost&) = delete;

    Window* AsWindow() override;
    bool HasItem(int id) const override { return Find(id) != nullptr; }
    Rect ItemRect(int id) const override;
    void SetTitle(const std::string& text) override;
    void SetItemText(int id, const std::string& text) override;
    std::string ItemText(int id) const override;
    void CheckItem(int id, bool checked) override;
    bool IsChecked(int id) const override;
    void EnableItem(int id, bool enabled) override;
    bool IsEnabled(int id) const override;
    void ShowItem(int id, bool shown) override;
    bool IsShown(int id) const override;
    void SetFocus(int id) override;
    void SetItemFont(int id, const LogFont& font) override;
    int AddItem(int id, const std::string& text, intptr_t data) override;
    void ClearItems(int id) override;
    int ItemCount(int id) const override;
    std::string ItemString(int id, int index) const override;
    intptr_t ItemData(int id, int index) const override;
    int CurrentIndex(int id) const override;
    void SetCurrentIndex(int id, int index) override;
    int SelectString(int id, const std::string& text) override;
    void SetSelected(int id, int index, bool selected) override;
    std::vector<int> SelectedIndices(int id) const override;
    void SetTopIndex(int id, int index) override;
    void SetColumnWidth(int id, int pixels) override;
    void SetUpDownRange(int id, int minimum, int maximum) override;
    void StandInForItem(int id, Window& window) override;
    void End(int result) override;

    // --- for the back-end ---
    QWidget* Client() const { return client_; }
    QWidget* ItemWidget(int id) const;
    // The widgets that take the focus, in the template's order: the order Tab visits them.
    std::vector<QWidget*> TabOrder() const;
    // Gives the focus to the first control that takes it, as a dialog opens, passing over push
    // buttons other than the default: a focused button takes Enter, which must mean the default
    // until the user moves onto another button. With nothing else, the default button; false
    // when not even that (a sheet's page then leaves the focus to the sheet's OK).
    bool FocusFirst() const;
    // After the handler filled the controls: a focus it left on a push button not the default
    // (disabling the focused control moves the focus on) goes back to where FocusFirst puts it.
    bool KeepFocusOffButtons() const;
    // A push button of this dialog other than its template's default.
    bool IsOtherButton(const QWidget& w) const;
    const DialogTemplate& Template() const { return dialog_; }
    DialogHandler& Handler() const { return handler_; }
    bool Ended() const { return ended_; }
    // What End and SetTitle do for the dialog or sheet that shows this host.
    std::function<void(int)> onEnd;
    std::function<void(const QString&)> onTitle;
    // From now on no control event reaches the handler (the dialog is going away).
    void Silence() { silenced_ = true; }
    // Lays every control out now, so that item rectangles are right before the first show.
    void Settle() const;
    // A control whose new text or font no longer fits makes its dialog as large as it needs.
    void GrowFor(QWidget* control) const;

    // Control events, as the handler receives them.
    void Notify(int id, int code);
    void StepUpDown(int upDownId, int delta);
    // A placeholder or one of its containers moved: what was created over it follows.
    void FollowPlaceholder(int id);

    struct Item {
        ControlTemplate tmpl;
        QPointer<QWidget> widget;
        std::string text;           // labels: the text with its mnemonic marks, as set
        QString standInName;        // placeholders: what readers call the window over it
        QPointer<QWidget> standIn;  // placeholders: the window over it that takes the focus
        bool hasBuddy = false;
        int rangeMin = 0;  // up-down
        int rangeMax = 100;
        int position = 0;
        int columnWidth = 0;  // multi-column lists: the asked width at the template's font
        int widestEntry = 0;  // multi-column lists: the widest entry on the screen
    };

private:
    friend class QtDialogBuilder;
    Item* Find(int id);
    const Item* Find(int id) const;
    void FitColumns(Item& item);
    bool Quiet() const { return quiet_ > 0 || silenced_ || ended_; }

    QtPlatform& platform_;
    const DialogTemplate& dialog_;
    DialogHandler& handler_;
    // Shared with the widgets' callbacks, which fall silent once the host is gone.
    std::shared_ptr<QtDialogHost*> self_;
    QtWindow* window_ = nullptr;
    QPointer<QWidget> client_;
    std::vector<Item> items_;
    std::map<int, QButtonGroup*> radioGroups_;
    // Where each placeholder was when its rectangle was last given out.
    mutable std::map<int, Rect> placeholderRects_;
    int quiet_ = 0;  // the host itself is changing controls: no notifications
    bool silenced_ = false;
    bool ended_ = false;
    double scale_ = 1.0;  // the template's pixel hints at the font in use
    friend class QuietScope;
};

}  // namespace nbx
