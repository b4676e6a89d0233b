// FormatNumber over arbitrary doubles and arbitrary display settings, including those a
// damaged "Display" record could bring: the text always fits its buffer and ends in a NUL.
#include <cstring>
#include <memory>

#include "fuzz_support.h"
#include "numtext/number_format.h"
#include "numtext/number_parse.h"

namespace {

// Mostly the settings the options pages allow, sometimes anything at all.
int32_t Setting(FuzzedDataProvider& in, int32_t low, int32_t high) {
    return in.ConsumeIntegralInRange<uint8_t>(0, 7) == 0 ? in.ConsumeIntegral<int32_t>()
                                                         : in.ConsumeIntegralInRange(low, high);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    uint64_t bits = in.ConsumeIntegral<uint64_t>();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    const int32_t mode = Setting(in, 0, 8);
    const int32_t digits = Setting(in, 0, 20);
    const int32_t commas = Setting(in, 0, 1);
    const int32_t decimalFormat = Setting(in, 0, 3);
    const int32_t base = Setting(in, 2, 36);
    const int32_t signedBase = Setting(in, 0, 1);

    // On the heap and exactly as large as callers must provide, so any overrun is caught.
    auto text = std::make_unique<char[]>(nbx::kNumberTextSize);
    std::memset(text.get(), 0x7f, nbx::kNumberTextSize);
    nbx::FormatNumber(text.get(), value, mode, digits, commas, decimalFormat, base, signedBase);
    const size_t length = strnlen(text.get(), nbx::kNumberTextSize);
    NBX_FUZZ_CHECK(length < static_cast<size_t>(nbx::kNumberTextSize));
    NBX_FUZZ_CHECK(length <= 32);

    // The shown text reads back without fault.
    (void)nbx::ParseNumber(text.get(), mode, base);

    char plain[nbx::kNumberTextSize];
    nbx::FormatPlain(plain, value);
    NBX_FUZZ_CHECK(std::strlen(plain) <= 32);
    return 0;
}
