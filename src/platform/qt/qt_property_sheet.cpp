// The property sheet: pages in tabs, each page's handler told as it is first shown, entered,
// left and applied.
#include "platform/qt/qt_property_sheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_painter.h"
#include "platform/qt/qt_platform.h"

namespace nbx {

QtPropertySheet::QtPropertySheet(QtPlatform& platform, QWidget* owner, const std::string& caption,
                                 int iconId, const std::vector<SheetPage>& pages)
    : pages_(pages) {
    window = new QtDialogWindow(owner);
    window->setObjectName(QStringLiteral("sheet"));
    window->setWindowTitle(ToQString(caption));
    if (iconId != 0) GiveProgramIcon(window);
    auto* layout = new QVBoxLayout(window);
    tabs_ = new QTabWidget(window);
    tabs_->setObjectName(QStringLiteral("sheet-tabs"));
    layout->addWidget(tabs_, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    ok_ = new QPushButton(ToQString(kSheetButtonTexts[0]), window);
    cancel_ = new QPushButton(ToQString(kSheetButtonTexts[1]), window);
    apply_ = new QPushButton(ToQString(kSheetButtonTexts[2]), window);
    ok_->setObjectName(QStringLiteral("sheet-ok"));
    cancel_->setObjectName(QStringLiteral("sheet-cancel"));
    apply_->setObjectName(QStringLiteral("sheet-apply"));
    ok_->setDefault(true);
    apply_->setEnabled(false);
    for (QPushButton* b : {ok_, cancel_, apply_}) buttons->addWidget(b);
    layout->addLayout(buttons);

    // Every page is built at once so the sheet is as large as its largest page; a page's
    // handler hears of it only when the page is first shown.
    for (const SheetPage& page : pages_) {
        hosts_.push_back(std::make_unique<QtDialogHost>(platform, *page.dialog, *page.handler));
        QtDialogHost& host = *hosts_.back();
        const int index = tabs_->addTab(host.Client(), ToQString(page.title));
        host.onEnd = [this](int result) { Close(result == 1 ? 1 : 0); };
        host.onTitle = [this, index](const QString& text) { tabs_->setTabText(index, text); };
    }
    created_.assign(pages_.size(), false);
    // Tab: the tabs, the controls of the page shown (the hidden pages' are passed over),
    // then the sheet's own buttons.
    QWidget* previous = tabs_;
    for (const auto& host : hosts_) {
        for (QWidget* w : host->TabOrder()) {
            QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
    for (QPushButton* b : {ok_, cancel_, apply_}) {
        QWidget::setTabOrder(previous, b);
        previous = b;
    }

    QObject::connect(tabs_, &QTabWidget::currentChanged, window, [this](int index) {
        if (switching_ || index < 0) return;
        const int old = current_;
        if (!Leave()) {
            Select(old);
            return;
        }
        Enter(index);
        // Turning the page moves a focus that was on the page before onto the new page's first
        // control, once the tabs are done; a button there would take Enter, which must stay OK.
        QMetaObject::invokeMethod(
            window,
            [this, index] {
                if (current_ != index) return;
                QWidget* focused = window->focusWidget();
                if (!focused || !hosts_[index]->IsOtherButton(*focused)) return;
                if (!hosts_[index]->FocusFirst()) ok_->setFocus(Qt::TabFocusReason);
            },
            Qt::QueuedConnection);
    });
    QObject::connect(ok_, &QPushButton::clicked, window, [this] {
        if (Apply()) Close(1);
    });
    QObject::connect(cancel_, &QPushButton::clicked, window, [this] { Close(0); });
    QObject::connect(apply_, &QPushButton::clicked, window, [this] { Apply(); });
    window->onCloseRequest = [this] { Close(0); };
}

QtPropertySheet::~QtPropertySheet() {
    hosts_.clear();
    delete window;
}

bool QtPropertySheet::ShowPage(int index) {
    if (index == current_) return true;
    if (!Leave()) return false;
    Select(index);
    Enter(index);
    return true;
}

int QtPropertySheet::Run(int startPage) {
    const int last = static_cast<int>(pages_.size()) - 1;
    Select(std::clamp(startPage, 0, last));
    hosts_[tabs_->currentIndex()]->Settle();
    Enter(tabs_->currentIndex());
    // The sheet opens with the focus on the page, not on its tabs or buttons; a page of push
    // buttons only (Data) leaves it on OK, so that Enter is OK there too.
    if (!hosts_[tabs_->currentIndex()]->FocusFirst()) ok_->setFocus(Qt::TabFocusReason);
    if (!window->Finished()) window->exec();
    const int result = window->Finished() ? window->Result() : 0;
    for (size_t i = 0; i < pages_.size(); ++i) {
        hosts_[i]->Silence();
        if (created_[i]) pages_[i].handler->OnDestroy(*hosts_[i]);
    }
    return result;
}

bool QtPropertySheet::Leave() {
    if (current_ < 0 || !created_[current_]) return true;
    return pages_[current_].handler->OnKillActive(*hosts_[current_]);
}

void QtPropertySheet::Select(int index) {
    switching_ = true;
    tabs_->setCurrentIndex(index);
    switching_ = false;
}

void QtPropertySheet::Enter(int index) {
    QtDialogHost& host = *hosts_[index];
    if (!created_[index]) {
        created_[index] = true;
        host.Settle();
        pages_[index].handler->OnInit(host);
    }
    current_ = index;
    pages_[index].handler->OnSetActive(host);
    // Showing a page marks the sheet changed, as the classic sheet does.
    apply_->setEnabled(true);
}

bool QtPropertySheet::Apply() {
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (!created_[i]) continue;
        if (pages_[i].handler->OnApply(*hosts_[i]) != 1) {
            ShowPage(static_cast<int>(i));
            return false;
        }
    }
    apply_->setEnabled(false);
    return true;
}

}  // namespace nbx
