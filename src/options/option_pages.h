// The option pages the calculator itself owns (Mode, Layout, Data). For now they carry what
// the calculator needs of them before the options sheet exists: the title the sheet opens
// on and the template each page is built from. Their controls come with the options sheet.
#pragma once

namespace nbx {

class ModePage {
public:
    static constexpr int kTemplateId = 108;
    const char* title = "Mode";
};

class LayoutPage {
public:
    static constexpr int kTemplateId = 150;
    const char* title = "Layout";
};

class DataPage {
public:
    static constexpr int kTemplateId = 222;
    const char* title = "Data";
};

}  // namespace nbx
