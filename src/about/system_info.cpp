/*
 * Gathers facts about the machine and turns them into display texts in two separate stages.
 * ReadSystemFacts asks the kernel, hands the contents of a few system files to parsers that work
 * on plain text, and stores the names converted to code page 1252. A source that fails leaves its
 * text empty or its have flag false, and FormatSystemInfo puts fallback words in those gaps. The
 * only state kept between calls is the replaceable source behind CurrentSystemFacts.
 */
#include "about/system_info.h"

#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#include "numtext/code_page.h"

namespace nbx {

namespace {

// Built on first use, so it exists even for a caller that runs during static initialisation. An
// empty function stands for the real reader.
std::function<SystemFacts()>& Source() {
    static std::function<SystemFacts()> source;
    return source;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Calls f(line) for every line of text.
template <typename F>
void ForEachLine(std::string_view text, F f) {
    // Blank lines inside the text are passed on, but a final newline adds no empty line:
    // "a\n\nb\n" gives "a", "" and "b".
    while (!text.empty()) {
        const size_t end = text.find('\n');
        f(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// Proc files report a size of 0, so they are read to their end rather than by size.
std::string ReadWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty text, which the parsers take as nothing found.
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A shell-style value of os-release: quoted with " (backslash escapes) or ', or bare.
std::string Unquote(std::string_view v) {
    v = Trim(v);
    // The size test keeps a lone quote from serving as both the opening and the closing one.
    if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') {
        return std::string(v.substr(1, v.size() - 2));
    }
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
        v = v.substr(1, v.size() - 2);
        std::string out;
        for (size_t i = 0; i < v.size(); ++i) {
            // The backslash is dropped and the character after it kept as it is; a backslash at
            // the very end has nothing to escape and stays.
            if (v[i] == '\\' && i + 1 < v.size()) ++i;
            out += v[i];
        }
        return out;
    }
    return std::string(v);
}

// Rounds down to whole kilobytes: 2047 bytes show as "1 KB".
std::string KiloBytes(uint64_t bytes, const char* suffix) {
    char text[64];
    std::snprintf(text, sizeof text, "%" PRIu64 " KB%s", bytes / 1024, suffix);
    return text;
}

}  // namespace

std::string CpuModelFromCpuInfo(std::string_view cpuInfo) {
    // x86 names its model "model name"; other processors use one of the later keys.
    static constexpr std::string_view kKeys[] = {"model name", "Processor", "cpu model", "cpu",
                                                 "uarch"};
    // One slot for each key, so the order of kKeys decides and not the order of the lines: a "cpu"
    // line above "model name" still loses to it.
    std::string found[std::size(kKeys)];
    ForEachLine(cpuInfo, [&](std::string_view line) {
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) return;
        const std::string_view key = Trim(line.substr(0, colon));
        const std::string_view value = Trim(line.substr(colon + 1));
        for (size_t k = 0; k < std::size(kKeys); ++k) {
            // Only an empty slot is filled, so the first processor listed counts and a blank value
            // does not block a later one.
            if (key == kKeys[k] && found[k].empty()) found[k] = std::string(value);
        }
    });
    for (const std::string& f : found) {
        if (!f.empty()) return f;
    }
    return {};
}

std::string DistributionFromOsRelease(std::string_view osRelease) {
    std::string pretty, name, version;
    ForEachLine(osRelease, [&](std::string_view line) {
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return;
        const std::string_view key = Trim(line.substr(0, eq));
        // A repeated key overwrites the earlier value, as a shell assignment would.
        if (key == "PRETTY_NAME") pretty = Unquote(line.substr(eq + 1));
        if (key == "NAME") name = Unquote(line.substr(eq + 1));
        if (key == "VERSION") version = Unquote(line.substr(eq + 1));
    });
    if (!pretty.empty()) return pretty;
    if (!name.empty() && !version.empty()) return name + " " + version;
    return name;
}

bool AvailableMemoryFromMemInfo(std::string_view memInfo, uint64_t& bytes) {
    bool found = false;
    ForEachLine(memInfo, [&](std::string_view line) {
        constexpr std::string_view kKey = "MemAvailable:";
        // Once a value is found later lines are ignored; bytes is written only on success, so the
        // caller's value survives a failure.
        if (found || line.substr(0, kKey.size()) != kKey) return;
        uint64_t kb = 0;
        bool digits = false;
        for (char c : Trim(line.substr(kKey.size()))) {
            // Stops at the unit after the number: "MemAvailable:  2048 kB" gives 2048, stored as
            // 2097152 bytes.
            if (c < '0' || c > '9') break;
            // Up to this limit, kb * 10 plus a digit of 9 still fits in 64 bits.
            if (kb > (UINT64_MAX - 9) / 10) return;  // a value no machine has
            kb = kb * 10 + static_cast<uint64_t>(c - '0');
            digits = true;
        }
        if (!digits || kb > UINT64_MAX / 1024) return;
        bytes = kb * 1024;
        found = true;
    });
    return found;
}

uint64_t FreeDiskBytes(uint64_t availableBlocks, uint64_t fragmentSize) {
    // A product too large for 64 bits is capped instead of wrapping to a small number. The zero
    // test also guards the division; a fragment size of 0 gives 0 bytes.
    if (fragmentSize != 0 && availableBlocks > UINT64_MAX / fragmentSize) return UINT64_MAX;
    return availableBlocks * fragmentSize;
}

SystemFacts ReadSystemFacts() {
    SystemFacts facts;

    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        // The kernel counts memory in units of mem_unit bytes; a unit of 0 is taken as single
        // bytes.
        const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
        facts.haveMemory = true;
        facts.totalMemoryBytes = static_cast<uint64_t>(info.totalram) * unit;
        // Free memory alone leaves out the caches the kernel hands back on demand; the
        // kernel's own estimate of what a program can still get is the truer figure.
        if (!AvailableMemoryFromMemInfo(ReadWholeFile("/proc/meminfo"),
                                        facts.availableMemoryBytes)) {
            facts.availableMemoryBytes = static_cast<uint64_t>(info.freeram) * unit;
        }
    }

    struct utsname names {};
    const bool haveNames = uname(&names) == 0;
    facts.processor = Utf8ToCp1252(CpuModelFromCpuInfo(ReadWholeFile("/proc/cpuinfo")));
    if (haveNames) {
        // Without a model name from cpuinfo, the machine's hardware name, such as "x86_64", stands
        // in.
        if (facts.processor.empty()) facts.processor = Utf8ToCp1252(names.machine);
        facts.systemName = Utf8ToCp1252(names.sysname);
        facts.systemRelease = Utf8ToCp1252(names.release);
    }

    std::string osRelease = ReadWholeFile("/etc/os-release");
    if (osRelease.empty()) osRelease = ReadWholeFile("/usr/lib/os-release");
    facts.distribution = Utf8ToCp1252(DistributionFromOsRelease(osRelease));

    struct statvfs disk {};
    if (statvfs(".", &disk) == 0) {
        // f_bavail counts blocks of f_frsize bytes; f_bsize serves only when that field is 0.
        const uint64_t fragment = disk.f_frsize ? disk.f_frsize : disk.f_bsize;
        facts.haveDisk = true;
        facts.freeDiskBytes = FreeDiskBytes(static_cast<uint64_t>(disk.f_bavail), fragment);
    }
    return facts;
}

SystemFacts CurrentSystemFacts() {
    return Source() ? Source()() : ReadSystemFacts();
}

void SetSystemFactsSource(std::function<SystemFacts()> source) {
    Source() = std::move(source);
}

SystemInfoTexts FormatSystemInfo(const SystemFacts& facts) {
    SystemInfoTexts t;
    t.cpuType = facts.processor.empty() ? "Unknown" : facts.processor;
    // This text and the next are fixed; no fact feeds them.
    t.cpuMode = "Enhanced";
    t.coprocessor = "Present";
    t.availableMemory =
        facts.haveMemory ? KiloBytes(facts.availableMemoryBytes, " Free") : kUnavailable;
    t.totalMemory = facts.haveMemory ? KiloBytes(facts.totalMemoryBytes, "") : kUnavailable;
    t.diskSpace = facts.haveDisk ? KiloBytes(facts.freeDiskBytes, " Free") : kUnavailable;

    // The running system by its own name: the distribution, then the kernel and release.
    std::string kernel = facts.systemName;
    // A release without a kernel name is dropped. With distribution "Name 1", kernel "Linux" and
    // release "6.1" the line reads "Name 1, Linux 6.1".
    if (!kernel.empty() && !facts.systemRelease.empty()) kernel += " " + facts.systemRelease;
    if (!facts.distribution.empty() && !kernel.empty()) {
        t.operatingSystem = facts.distribution + ", " + kernel;
    } else if (!facts.distribution.empty()) {
        t.operatingSystem = facts.distribution;
    } else if (!kernel.empty()) {
        t.operatingSystem = kernel;
    } else {
        t.operatingSystem = kUnavailable;
    }
    return t;
}

std::string RunningSystemName(const SystemFacts& facts) {
    return facts.systemName.empty() ? "Linux" : facts.systemName;
}

}  // namespace nbx
