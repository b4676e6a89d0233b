/*
 * Edits the network update settings: Attach fills the controls from them and OnApply writes them
 * back. The buttons act at once and do not wait for Apply. A network update therefore starts with
 * the address now in the field, applied or not, and its updater changes owner when the page window
 * goes.
 */
#include "options/data_page.h"

#include <algorithm>
#include <cstring>

#include "dialogs/file_dialogs.h"
#include "engine/engine.h"
#include "net/network_update.h"
#include "options/mode_page.h"
#include "options/shell_settings.h"
#include "resources/data_page_ids.h"
#include "resources/templates.h"

namespace nbx {

namespace {

using namespace data_page_ids;

// One less than updateUrl holds, which leaves room for the closing NUL.
constexpr size_t kUrlMax = 255;

std::string UrlOf(const DialogHost& page) {
    std::string url = page.ItemText(kUrlField);
    if (url.size() > kUrlMax) url.resize(kUrlMax);
    return url;
}

}  // namespace

DataPage::DataPage() : PropertyPage(&kTemplate222, "Data") {}

DataPage::~DataPage() = default;

void DataPage::OnDestroy() {
    // The updater exists only once its button was clicked; until now it reported to this page's
    // window, which is going away.
    if (networkUpdate_) networkUpdate_->SetOwner(mainWindow);
}

void DataPage::Attach(DialogHost& page) {
    PropertyPage::Attach(page);
    const ShellSettings& c = *settings;
    page.CheckItem(kAutoUpdate, c.autoUpdate != 0);
    page.SetItemText(kUrlField, std::string(c.updateUrl, strnlen(c.updateUrl, kUrlMax)));
    SetItemUnsigned(kIntervalField, c.updateIntervalDays);
}

bool DataPage::OnCommand(int id, int notification) {
    if (notification != kNotifyClicked) return false;
    Window* owner = host()->AsWindow();
    switch (id) {
        case kSaveData:
            if (engine) ShowSaveDataDialog(WindowSystem(), owner, engine->Stack());
            return true;
        case kLoadData:
            // Applying the Mode page afterwards must keep the loaded dimensions.
            if (engine && ShowLoadDataDialog(WindowSystem(), owner, *engine) && modePage)
                modePage->ShowDimensions();
            return true;
        case kSaveProperties:
            SavePropertiesFile(WindowSystem(), owner);
            return true;
        case kLoadProperties:
            LoadPropertiesFile(WindowSystem(), owner);
            return true;
        case kNetworkUpdate:
            // Built on the first click and kept, so later clicks start the same updater again.
            if (!networkUpdate_) networkUpdate_ = std::make_unique<NetworkUpdater>(WindowSystem());
            networkUpdate_->Start(owner, UrlOf(*host()));
            return true;
        default:
            return false;
    }
}

int DataPage::OnApply() {
    ShellSettings& c = *settings;
    const DialogHost& page = *host();
    c.autoUpdate = page.IsChecked(kAutoUpdate) ? 1 : 0;
    const std::string url = UrlOf(page);
    // Clearing the whole array first supplies the closing NUL and leaves no tail of a longer old
    // address.
    std::memset(c.updateUrl, 0, sizeof c.updateUrl);
    std::memcpy(c.updateUrl, url.data(), std::min(url.size(), sizeof c.updateUrl - 1));
    c.updateIntervalDays = ItemUnsigned(kIntervalField);
    return 1;
}

}  // namespace nbx
