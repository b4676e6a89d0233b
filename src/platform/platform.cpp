#include "platform/platform.h"

#include "platform/dialog.h"

namespace nbx {

namespace {
Platform* current = nullptr;
}  // namespace

Platform& ThePlatform() {
    return *current;
}

void SetPlatform(Platform* platform) {
    current = platform;
}

MenuItem WindowCloseItem() {
    return {"C&lose", kWindowCloseCommand, true, {}};
}

void CheckMenuItems(std::vector<MenuItem>& items, int command, bool checked) {
    for (MenuItem& item : items) {
        if (item.command == command && item.checkable) item.checked = checked;
        CheckMenuItems(item.children, command, checked);
    }
}

}  // namespace nbx
