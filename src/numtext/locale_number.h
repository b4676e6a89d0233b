// Numbers written the way the user's locale writes them ("1.234,5" in Germany, "1 234,5" in
// France), read as the classic text every other part of the calculator reads and writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nbx {

// A locale's decimal separator and digit-group separator as Windows-1252 bytes; group '\0'
// when the locale groups no digits. The default is the classic form the display writes.
struct NumberSeparators {
    char decimal = '.';
    char group = ',';
};

// Text that is, apart from white space around it, one decimal number written with these
// separators: an optional sign, digits (in groups of three after a lead of one to three when
// grouped), the decimal separator and a fraction, an optional exponent. classic then holds it
// as "-1234.5E3". A group separator that is a space matches a plain space and the no-break
// space alike. False for anything else, and for separators that cannot tell a number apart (a
// digit, a sign, the exponent mark, or the same byte twice).
bool LocaleNumberToClassic(std::string_view text, const NumberSeparators& separators,
                           std::string& classic);

// A pasted number as ReadWholeNumber takes it, in the classic form or, in the modes whose
// numbers have a fraction, in the locale's own. The classic form comes first, so that what the
// display writes reads back as it was ("1.234" stays 1.234 in Germany), except that where the
// locale writes its decimal separator as a comma, a text with a comma that reads as a number
// of the locale is read the locale's way ("12,345" is 12.345 there, not 12345). Angle and Time
// take the locale's decimal separator in a bare number, without groups.
bool ReadPastedNumber(std::string_view text, const NumberSeparators& separators, int32_t numberMode,
                      int32_t base, std::string& entry);

}  // namespace nbx
