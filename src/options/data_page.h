// The Data page of the options sheet: load and save the calculation data and the properties
// file at once; the network update settings, which the page carries but does not show.
#pragma once

#include <memory>

#include "framework/property_page.h"

namespace nbx {

class ModePage;
class NetworkUpdater;
class Engine;
struct ShellSettings;

class DataPage : public PropertyPage {
public:
    static constexpr int kTemplateId = 222;
    DataPage();
    ~DataPage() override;

    void Attach(DialogHost& page) override;
    void OnDestroy() override;
    bool OnCommand(int id, int notification) override;
    int OnApply() override;

    // What this page edits and works on; bound when the sheet opens.
    ShellSettings* settings = nullptr;
    Engine* engine = nullptr;
    // Shows the loaded dimensions, so that applying it keeps them.
    ModePage* modePage = nullptr;
    // Where a network update still running when the page closes reports.
    Window* mainWindow = nullptr;

private:
    // The "Network Update" button's fetch; it outlives the page window, whose box then goes
    // to the main window.
    std::unique_ptr<NetworkUpdater> networkUpdate_;
};

}  // namespace nbx
