// The texts and the font of the Help menu's dialogs.
#pragma once

#include <string>

#include "files/log_font.h"
#include "properties/factory_database.h"

namespace nbx {

constexpr const char* kAboutProductName = "Numbrix";
// One version text for the About dialog, the splash and the "Numbrix Version" constant.
constexpr const char* kAboutVersion = kProductVersionText;

// The notices and credits (Windows-1252: 0xA9 is the copyright sign).
constexpr const char* kCopyrightNotice = "Copyright \xA9 Ondrel Ltd. All rights reserved.";
constexpr const char* kLicenceNotice = "This program is protected by copyright law.";
constexpr const char* kMakerPostalAddress = "Ondrel Ltd., The Old Mill, Cambridge, England";
// The address the package names as its maintainer, so users reach the same people.
constexpr const char* kMakerElectronicAddress = "numbrix@ondrel.com";
constexpr const char* kAuthorsLine1 = "Numbrix was designed and written";
constexpr const char* kAuthorsLine2 = "by the engineers of Ondrel Ltd.";
constexpr const char* kAuthorsLine3 = "Thanks to everyone who tested it.";

// The dialogs' font: Arial of the given character height (negative), variable pitch, Swiss
// family, every other field 0.
inline LogFont AboutFont(int height) {
    LogFont font = LogFont::Make(height, 0, "Arial");
    font.pitchAndFamily = 0x22;
    return font;
}

}  // namespace nbx
