// The history tape file over arbitrary bytes: a started calculator loads it (or keeps it as it
// is, when it is no tape), every line is recalled into the display, and the lines written out
// again and read back are the same lines with the same exact values.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/commands.h"
#include "engine/tape.h"
#include "fuzz_support.h"

namespace {

bool SameValue(bool hasA, double a, bool hasB, double b) {
    if (hasA != hasB) return false;
    if (!hasA) return true;
    // A NaN's payload and sign are not part of the text form.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One calculator for every input: starting one per input would leave little time for the
    // tape itself.
    static std::unique_ptr<nbx::fuzz::HeadlessSession> session = [] {
        auto s = std::make_unique<nbx::fuzz::HeadlessSession>();
        NBX_FUZZ_CHECK(s->Launch());
        return s;
    }();
    nbx::Calculator& c = *session->TheCalculator();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = nbx::fuzz::WorkFile("tape.txt");
    nbx::fuzz::WriteBytes(path, bytes);

    nbx::Tape& tape = c.GetEngine().HistoryTape();
    const nbx::Tape::ReadResult read = tape.Load(path);
    NBX_FUZZ_CHECK(read.outcome == nbx::Tape::ReadResult::Loaded ||
                   read.outcome == nbx::Tape::ReadResult::NotATape);
    NBX_FUZZ_CHECK(tape.Kept() == (read.outcome != nbx::Tape::ReadResult::Loaded));
    NBX_FUZZ_CHECK(tape.Kept() == !nbx::IsTapeText(bytes));
    NBX_FUZZ_CHECK(!tape.Kept() || tape.Count() == 0);
    NBX_FUZZ_CHECK(tape.Count() <= nbx::kTapeLines);

    for (int i = 0; i < tape.Count(); ++i) {
        NBX_FUZZ_CHECK(tape.Line(i).size() <= nbx::kTapeLineMax);
        NBX_FUZZ_CHECK(!tape.Result(i).empty());
        c.RecallTapeLine(i);
        // A recalled overflow leaves the error state, which refuses the next recall.
        c.ExecuteCommand(nbx::kCmdAllClear, 0);
    }
    NBX_FUZZ_CHECK(session->Pump());

    // The lines as this session would have made them, written and read back.
    nbx::Tape copy;
    for (int i = 0; i < tape.Count(); ++i) {
        double value = 0;
        const bool has = tape.Value(i, value);
        copy.Add(tape.Line(i), has ? &value : nullptr);
    }
    const std::string again = nbx::fuzz::WorkFile("again.txt");
    std::remove(again.c_str());
    NBX_FUZZ_CHECK(copy.Save(again));
    nbx::Tape back;
    const nbx::Tape::ReadResult reread = back.Load(again);
    NBX_FUZZ_CHECK(reread.outcome == (tape.Count() == 0 ? nbx::Tape::ReadResult::Missing
                                                        : nbx::Tape::ReadResult::Loaded));
    NBX_FUZZ_CHECK(back.Count() == tape.Count());
    for (int i = 0; i < tape.Count(); ++i) {
        NBX_FUZZ_CHECK(back.Line(i) == tape.Line(i));
        double a = 0;
        double b = 0;
        const bool hasA = tape.Value(i, a);
        const bool hasB = back.Value(i, b);
        NBX_FUZZ_CHECK(SameValue(hasA, a, hasB, b));
    }
    return 0;
}
