// The built-in properties, units and constants, and the start-up merge of the user's file.
#pragma once

#include "properties/property_database.h"

namespace nbx {

// The product's version text, shown as the "Numbrix Version" constant.
#ifdef NUMBRIX_VERSION_TEXT
constexpr const char* kProductVersionText = NUMBRIX_VERSION_TEXT;
#else
constexpr const char* kProductVersionText = "4.52";
#endif

// Appends the built-in contents to the database (no look-up for duplicates, so it is meant for
// an empty one), then merges "default.prp", or "factory.prp" when that cannot be loaded, from
// the current directory.
void BuildFactoryDatabase(PropertyDatabase& database);
void BuildFactoryDatabase();  // the process-wide database

// Only the built-in contents, without any file; for tools and tests.
void AddFactoryContents(PropertyDatabase& database);

// The computed constants of "dimensionless\number": the running system's version as
// major + minor / 100 (from uname), named after the system ("Linux Version"); and the product's.
std::string SystemVersionName();
double SystemVersionValue();
double ProductVersionValue();

}  // namespace nbx
