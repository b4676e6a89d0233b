// The splash's control ids (its doubled icon is kDoubledIconItem of help_art.h).
#pragma once

namespace nbx::splash_ids {

constexpr int kVersionLine = 157;
constexpr int kNoticeLine = 156;

}  // namespace nbx::splash_ids
