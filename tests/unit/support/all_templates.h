// Every dialog template the resources declare, for the tests that walk them all, and the ids
// src/resources/templates.h declares, read from the header itself, so that a test can tell
// when a new template is missing from the list.
#pragma once

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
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

inline std::string TemplatesHeaderPath() {
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/src/resources/templates.h";
}

// The ids of the declared kTemplate<id> objects; empty when the header cannot be read.
inline std::set<int> DeclaredTemplateIds() {
    std::ifstream in(TemplatesHeaderPath());
    std::stringstream text;
    text << in.rdbuf();
    const std::string header = text.str();
    const std::regex declaration(R"(DialogTemplate\s+kTemplate(\d+)\s*;)");
    std::set<int> ids;
    for (auto it = std::sregex_iterator(header.begin(), header.end(), declaration);
         it != std::sregex_iterator(); ++it) {
        ids.insert(std::stoi((*it)[1].str()));
    }
    return ids;
}

}  // namespace nbx
