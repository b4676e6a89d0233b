// The dialog templates that src/resources/templates.h declares, read from the header itself,
// so that a test can tell when a new template is missing from its own list.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace nbx {

inline std::string TemplatesHeaderPath() {
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/src/resources/templates.h";
}

// The ids of the declared kTemplate<id> objects; empty when the header cannot be read.
inline std::set<int> DeclaredTemplateIds() {
    std::ifstream in(TemplatesHeaderPath());
    std::stringstream text;
    text << in.rdbuf();
    std::set<int> declared;
    const QRegularExpression declaration(QStringLiteral("DialogTemplate\\s+kTemplate(\\d+)\\s*;"));
    auto matches = declaration.globalMatch(QString::fromStdString(text.str()));
    while (matches.hasNext()) declared.insert(matches.next().captured(1).toInt());
    return declared;
}

}  // namespace nbx
