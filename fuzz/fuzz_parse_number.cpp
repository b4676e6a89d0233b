// ParseNumber over arbitrary text in every number mode and any base, sound or not.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "numtext/exact_number.h"
#include "numtext/locale_number.h"
#include "numtext/number_format.h"
#include "numtext/number_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int32_t mode = in.ConsumeIntegralInRange<int32_t>(-1, 9);
    // Mostly the bases a user can pick, sometimes whatever a damaged record holds.
    const int32_t base = in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(2, 36)
                                          : in.ConsumeIntegral<int32_t>();
    // The locale a paste is read in: German, French, or whatever two bytes come.
    const nbx::NumberSeparators locales[] = {{',', '.'}, {',', '\xA0'}, {'.', ','}};
    const size_t which = in.ConsumeIntegralInRange<size_t>(0, 3);
    const nbx::NumberSeparators separators =
        which < 3 ? locales[which]
                  : nbx::NumberSeparators{in.ConsumeIntegral<char>(), in.ConsumeIntegral<char>()};
    // Exactly as long as the text, so a read past its NUL is caught.
    const std::string text = in.ConsumeRemainingBytesAsString();
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);

    const double value = nbx::ParseNumber(copy.get(), mode, base);
    // The parser never writes into the text it reads.
    NBX_FUZZ_CHECK(std::memcmp(copy.get(), text.c_str(), text.size() + 1) == 0);

    // What was parsed can always be shown again.
    char shown[nbx::kNumberTextSize];
    nbx::FormatNumber(shown, value, mode, 10, 0, nbx::kNormal, base, 0);
    NBX_FUZZ_CHECK(std::strlen(shown) < sizeof shown);

    // A pasted text: when taken, its entry spelling is taken again as itself; it is never
    // much longer than the text (a space after each of two unit marks at most).
    std::string entry;
    if (nbx::ReadWholeNumber(text, mode, base, entry)) {
        NBX_FUZZ_CHECK(!entry.empty() && entry.size() <= text.size() + 2);
        std::string again;
        NBX_FUZZ_CHECK(nbx::ReadWholeNumber(entry, mode, base, again) && again == entry);
    }

    // A number of the locale is a classic decimal number, no longer than the text.
    std::string classic;
    if (nbx::LocaleNumberToClassic(text, separators, classic)) {
        NBX_FUZZ_CHECK(classic.size() <= text.size());
        NBX_FUZZ_CHECK(nbx::ReadWholeNumber(classic, nbx::kDecimal, 10, entry));
    }
    // A paste in the locale gives an entry the mode takes again as itself.
    if (nbx::ReadPastedNumber(text, separators, mode, base, entry)) {
        std::string again;
        NBX_FUZZ_CHECK(nbx::ReadWholeNumber(entry, mode, base, again) && again == entry);
    }
    // An exact number read from a file is written and read back to the same value.
    double exact = 0;
    if (nbx::ReadExactNumber(text, exact)) {
        double back = 0;
        NBX_FUZZ_CHECK(nbx::ReadExactNumber(nbx::ExactNumberText(exact), back));
        NBX_FUZZ_CHECK(std::isnan(exact) ? std::isnan(back)
                                         : std::memcmp(&back, &exact, sizeof back) == 0);
    }

    // The building blocks on their own.
    (void)nbx::ParseDecimal(copy.get());
    (void)nbx::ParseSexagesimal(copy.get());
    (void)nbx::ParseInBase(copy.get(), base);
    return 0;
}
