// The About dialog's control ids (its doubled icon is kDoubledIconItem of help_art.h).
#pragma once

namespace nbx::about_ids {

constexpr int kNameLine = 131;
constexpr int kVersionLine = 157;
constexpr int kPlatformLine = 1001;
constexpr int kNoticeLine = 156;
constexpr int kSecondNoticeLine = 1000;
constexpr int kMakerButton = 124;
constexpr int kAuthorsButton = 126;
constexpr int kSystemInfoButton = 153;

}  // namespace nbx::about_ids
