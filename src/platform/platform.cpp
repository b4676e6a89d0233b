#include "platform/platform.h"

namespace nbx {

namespace {
Platform* current = nullptr;
}

Platform& ThePlatform() { return *current; }

void SetPlatform(Platform* platform) { current = platform; }

}  // namespace nbx
