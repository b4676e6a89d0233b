// Facts about the machine the calculator runs on, for the system information dialog and the
// About dialog's platform line. The facts come from the running system itself (sysinfo,
// /proc/meminfo, /proc/cpuinfo, uname, /etc/os-release, statvfs); tests may replace the
// source with fixed facts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace nbx {

struct SystemFacts {
    bool haveMemory = false;
    uint64_t availableMemoryBytes = 0;
    uint64_t totalMemoryBytes = 0;
    std::string processor;      // the processor's model name; empty when unknown
    std::string systemName;     // the kernel's name ("Linux"); empty when unknown
    std::string systemRelease;  // the kernel's release
    std::string distribution;   // the distribution's own name and version; may be empty
    bool haveDisk = false;
    uint64_t freeDiskBytes = 0;  // for the current directory, as an unprivileged user
};

// Reads the facts of this machine. Texts are Windows-1252.
SystemFacts ReadSystemFacts();
// The facts the dialogs show: ReadSystemFacts unless a test has set a source.
SystemFacts CurrentSystemFacts();
// Replaces the source of CurrentSystemFacts; an empty function restores the real one.
void SetSystemFactsSource(std::function<SystemFacts()> source);

// The dialog's value texts.
struct SystemInfoTexts {
    std::string cpuType;
    std::string cpuMode;
    std::string coprocessor;
    std::string availableMemory;
    std::string totalMemory;
    std::string diskSpace;
    std::string operatingSystem;
};
constexpr const char* kUnavailable = "Unavailable";
SystemInfoTexts FormatSystemInfo(const SystemFacts& facts);

// The name the running system goes by in the About dialog ("Linux"), never empty.
std::string RunningSystemName(const SystemFacts& facts);

// --- the readers' parsing, exposed for tests ---
// The first "model name" (or the nearest field other processors use) of /proc/cpuinfo text.
std::string CpuModelFromCpuInfo(std::string_view cpuInfo);
// PRETTY_NAME of os-release text, else NAME and VERSION joined; quotes and escapes removed.
std::string DistributionFromOsRelease(std::string_view osRelease);
// MemAvailable of /proc/meminfo text in bytes; false when the line is missing.
bool AvailableMemoryFromMemInfo(std::string_view memInfo, uint64_t& bytes);
// Free space from statvfs fields, in 64 bits so that no disk size overflows.
uint64_t FreeDiskBytes(uint64_t availableBlocks, uint64_t fragmentSize);

}  // namespace nbx
