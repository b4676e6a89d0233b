// The Data page of the options sheet: load and save the calculation data and the properties
// file at once; the network update settings, which the page carries but does not show.
#pragma once

#include "framework/property_page.h"

namespace nbx {

class Calculator;

class DataPage : public PropertyPage {
public:
    static constexpr int kTemplateId = 222;
    DataPage();

    void Attach(DialogHost& page) override;
    bool OnCommand(int id, int notification) override;
    int OnApply() override;

    Calculator* calculator = nullptr;
};

}  // namespace nbx
