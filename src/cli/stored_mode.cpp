// The engine's rows of the Mode record at the offsets the window's field table gives them.
// The record's other rows are the window's own and are not read.
#include "cli/stored_mode.h"

#include <cstdlib>
#include <cstring>

#include "properties/property_database.h"

namespace nbx::cli {
namespace {

// The record is little-endian whatever the machine.
uint32_t Load32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{static_cast<uint8_t>(b[at + i])} << (8 * i);
    return v;
}
int32_t Int32At(const std::string& b, size_t at) {
    return static_cast<int32_t>(Load32(b, at));
}
double DoubleAt(const std::string& b, size_t at) {
    const uint64_t bits = uint64_t{Load32(b, at)} | (uint64_t{Load32(b, at + 4)} << 32);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
int32_t Within(int32_t value, int32_t low, int32_t high, int32_t fallback) {
    return value < low || value > high ? fallback : value;
}

constexpr size_t kNameField = 32;

}  // namespace

std::string StoredModePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return {};
        base = std::string(home) + "/.config";
    }
    return base + "/Ondrel/Numbrix/Mode";
}

bool ApplyStoredMode(const std::string& b, Engine& e) {
    if (b.size() != static_cast<size_t>(kStoredModeSize)) return false;
    e.errorBeep = Int32At(b, 12);
    e.numberMode = Within(Int32At(b, 24), kDecimal, kTime, kDecimal);
    e.baseN = Within(Int32At(b, 28), 3, 36, 10);
    e.precedenceMode = Within(Int32At(b, 32), kAsEntered, kRpn, kAlgebraic);
    for (int k = 0; k < 10; ++k) e.memories[k] = DoubleAt(b, 304 + 8 * static_cast<size_t>(k));
    e.sumX = DoubleAt(b, 384);
    e.sumX2 = DoubleAt(b, 392);
    e.maxX = DoubleAt(b, 400);
    e.minX = DoubleAt(b, 408);
    e.stack->rates.bank = DoubleAt(b, 416);
    e.stack->rates.discount = DoubleAt(b, 424);
    e.npvPeriod = Int32At(b, 432);
    e.cashFlowNpv = DoubleAt(b, 440);
    e.count = Int32At(b, 456);
    // The unit's name, up to its NUL within the field.
    const std::string name(b.data() + 988, strnlen(b.data() + 988, kNameField));
    if (Property* angle = Database().FindProperty("angle", true)) {
        if (Unit* unit = angle->FindUnit(name.c_str(), true)) angle->currentUnit = unit;
    }
    return true;
}

}  // namespace nbx::cli
