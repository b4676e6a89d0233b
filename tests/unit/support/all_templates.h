// Every dialog template the resources declare, for the tests that walk them all; each such test
// also checks this list against the declarations in src/resources/templates.h.
#pragma once

#include <vector>

#include "resources/templates.h"

namespace nbx {

inline const std::vector<const DialogTemplate*>& AllTemplates() {
    static const std::vector<const DialogTemplate*> all{
        &kTemplate100, &kTemplate101, &kTemplate105, &kTemplate108, &kTemplate112,
        &kTemplate113, &kTemplate131, &kTemplate132, &kTemplate145, &kTemplate147,
        &kTemplate148, &kTemplate149, &kTemplate150, &kTemplate151, &kTemplate217,
        &kTemplate218, &kTemplate219, &kTemplate220, &kTemplate221, &kTemplate222,
    };
    return all;
}

}  // namespace nbx
