// numbrix-cli's input: arbitrary lines of key text, in an arbitrary precedence and number
// mode, through one session. Nothing may crash, every line is either computed or refused with
// a reason, and what is printed is one line for a value or a row a line for an array.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/session.h"
#include "fuzz_check.h"
#include "properties/factory_database.h"
#include "properties/property_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace nbx;
    using namespace nbx::cli;
    static const bool built = [] {
        AddFactoryContents(Database());
        return true;
    }();
    (void)built;
    FuzzedDataProvider in(data, size);
    RunOptions options;
    options.keys = true;
    options.precedence = static_cast<PrecedenceMode>(in.ConsumeIntegralInRange(0, 2));
    constexpr NumberMode kModes[] = {kDecimal, kBinary, kOctal, kHexadecimal, kBaseN};
    options.mode = kModes[in.ConsumeIntegralInRange(0, 4)];
    options.base = in.ConsumeIntegralInRange(2, 36);
    Session session(options);
    for (int line = 0; line < 8 && in.remaining_bytes() > 0; ++line) {
        const std::string keys = in.ConsumeRandomLengthString(200);
        const Outcome out = session.Calculate(keys, "line");
        NBX_FUZZ_CHECK(out.status >= 0 && out.status <= 2);
        if (out.status == 2) NBX_FUZZ_CHECK(!out.errors.empty());
        if (out.status == 0) NBX_FUZZ_CHECK(!out.output.empty() && out.errors.empty());
        for (const std::string& l : out.output) NBX_FUZZ_CHECK(l.find('\n') == std::string::npos);
    }
    return 0;
}
