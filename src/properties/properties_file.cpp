#include "properties/properties_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files/atomic_file.h"
#include "numtext/number_format.h"
#include "numtext/number_parse.h"

namespace nbx {

namespace {

// The scrambler: a 32-bit shift register seeded with "NBXM". Tap bit 31 keeps the state from
// ever reaching zero (the highest set bit climbs to the tap, and a tap step sets bit 0); the
// mask 0x5B gives a period above 2^27 from this seed and an even spread of the low 7 bits.
constexpr uint32_t kSeed = 0x4E42584Du;
constexpr uint32_t kTapBit = 0x80000000u;
constexpr uint32_t kMask = 0x5Bu;
constexpr size_t kMaxScrambled = 100;

constexpr const char* kMarkerTag = "o:10";
// Scrambled (by a generator of its own) into the marker line's 23-byte tail. Readers ignore it.
constexpr const char* kMarkerTailText = "Numbrix properties 4.52";
constexpr size_t kMarkerTailSize = 23;

constexpr size_t kReadBufferSize = 1024;

constexpr const char* kCorruptText = "Corrupt properties database";
constexpr const char* kWarningCaption = "Warning";

PropertiesFileHooks& Hooks() {
    static PropertiesFileHooks hooks;
    return hooks;
}

void SetWaitCursor(bool wait) {
    if (Hooks().setWaitCursor) Hooks().setWaitCursor(wait);
}

void ShowWarning(const char* text) {
    if (Hooks().showWarning) {
        Hooks().showWarning(text, kWarningCaption);
    } else {
        std::fprintf(stderr, "numbrix: %s: %s\n", kWarningCaption, text);
    }
}

bool IsLineBreakOrNul(unsigned char c) {
    return c == 0 || c == '\n' || c == '\r';
}

bool IsAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string NumberText(double value) {
    char text[kNumberTextSize];
    FormatNumber(text, value, kDecimal, 15, 0, kScientific, 10, 0);
    return text;
}

double NumberValue(const std::string& text) {
    return ParseNumber(text.c_str(), kDecimal, 10);
}

// Builds a tag line whose name is shortened, if need be, so that the whole line is read back
// in one piece. The numbers are never shortened.
std::string TagLine(char tag, const char* name, const std::string& numbers) {
    std::string line;
    line += tag;
    line += ':';
    const size_t room = kMaxWrittenLine - line.size() - numbers.size();
    const size_t nameLength = std::strlen(name);
    line.append(name, nameLength < room ? nameLength : room);
    line += numbers;
    return line;
}

// Scrambles a built line into the output. A byte that would come out as NUL, LF or CR (only
// possible for bytes above 127, or for a line break inside a name) would split the line or
// desynchronise the reader and lose everything after it, so it is written as '?' instead.
void AppendScrambled(std::string& out, const std::string& line, LineScrambler& scrambler) {
    for (size_t i = 0; i < line.size() && i < kMaxScrambled; ++i) {
        const uint8_t addend = scrambler.Next();
        unsigned char plain = static_cast<unsigned char>(line[i]);
        unsigned char scrambled = static_cast<unsigned char>(plain + addend);
        if (IsLineBreakOrNul(plain) || IsLineBreakOrNul(scrambled)) {
            scrambled = static_cast<unsigned char>('?' + addend);
        }
        out += static_cast<char>(scrambled);
    }
    out += '\n';
}

std::string MarkerLine() {
    LineScrambler tailScrambler;
    char tail[kMarkerTailSize + 1];
    std::memcpy(tail, kMarkerTailText, kMarkerTailSize + 1);
    tailScrambler.Scramble(tail, kMarkerTailSize);
    std::string line = kMarkerTag;
    line.append(tail, kMarkerTailSize);
    line += '\n';
    return line;
}

std::string UnitLine(const Unit& unit) {
    std::string numbers;
    if (!(unit.factor == 1.0 && unit.offset == 0.0)) {
        numbers += '\\';
        numbers += NumberText(unit.factor);
        if (unit.offset != 0.0) {
            numbers += '\\';
            numbers += NumberText(unit.offset);
        }
    }
    return TagLine('U', unit.Name(), numbers);
}

std::string ConstantLine(const Constant& constant) {
    return TagLine('C', constant.Name(), "\\" + NumberText(constant.value));
}

// Fields of a U or C line: split at every ':' and '\', runs counting as one, empty fields
// dropped.
std::vector<std::string> SplitFields(const char* text) {
    std::vector<std::string> fields;
    std::string field;
    for (const char* p = text; *p; ++p) {
        if (*p == ':' || *p == '\\') {
            if (!field.empty()) fields.push_back(field);
            field.clear();
        } else {
            field += *p;
        }
    }
    if (!field.empty()) fields.push_back(field);
    return fields;
}

// Reads lines through a fixed buffer: CR dropped anywhere, a line ends at LF (consumed), at
// the end of the file, or once it holds kMaxReadLine characters.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}

    // False on a read error; length 0 at the end of the file.
    bool ReadLine(char* line, size_t& length) {
        length = 0;
        while (length < kMaxReadLine) {
            int c = 0;
            if (!NextByte(c)) return false;
            if (c < 0 || c == '\n') break;
            if (c == '\r') continue;
            line[length++] = static_cast<char>(c);
        }
        line[length] = '\0';
        return true;
    }

private:
    bool NextByte(int& c) {
        if (pos_ == size_) {
            if (atEnd_) {
                c = -1;
                return true;
            }
            ssize_t n;
            do {
                n = read(fd_, buffer_, sizeof buffer_);
            } while (n < 0 && errno == EINTR);
            if (n < 0) return false;
            pos_ = 0;
            size_ = static_cast<size_t>(n);
            if (n == 0) {
                atEnd_ = true;
                c = -1;
                return true;
            }
        }
        c = static_cast<unsigned char>(buffer_[pos_++]);
        return true;
    }

    int fd_;
    char buffer_[kReadBufferSize];
    size_t pos_ = 0;
    size_t size_ = 0;
    bool atEnd_ = false;
};

// A non-finite factor or offset would turn every conversion through the unit into an error,
// so like a zero factor it falls back to the neutral value.
double SoundFactor(double factor) {
    return (factor == 0.0 || !std::isfinite(factor)) ? 1.0 : factor;
}
double SoundOffset(double offset) {
    return std::isfinite(offset) ? offset : 0.0;
}

// Merges one tagged line. The tag has been checked.
void MergeLine(PropertyDatabase& database, const char* line, Property*& current, bool& scrambled) {
    const char* text = line + 2;
    switch (line[0]) {
        case 'P':
            current = database.AddProperty(text);
            break;
        case 'U': {
            if (!current) break;
            const std::vector<std::string> fields = SplitFields(text);
            // A line without a name has nothing to add to.
            if (fields.empty()) break;
            const double factor = fields.size() > 1 ? SoundFactor(NumberValue(fields[1])) : 1.0;
            const double offset = fields.size() > 2 ? SoundOffset(NumberValue(fields[2])) : 0.0;
            current->AddUnit(fields[0].c_str(), factor, offset);
            break;
        }
        case 'C': {
            if (!current) break;
            const std::vector<std::string> fields = SplitFields(text);
            if (fields.empty()) break;
            const double value = fields.size() > 1 ? NumberValue(fields[1]) : 0.0;
            current->AddConstant(fields[0].c_str(), value);
            break;
        }
        case 'o':
            scrambled = true;
            break;
        default:
            // Other tags are reserved and skipped.
            break;
    }
}

}  // namespace

void SetPropertiesFileHooks(PropertiesFileHooks hooks) {
    Hooks() = std::move(hooks);
}

void LineScrambler::Reset() {
    state_ = kSeed;
}

uint8_t LineScrambler::Next() {
    if (state_ & kTapBit) {
        state_ = ((state_ ^ kMask) << 1) | 1u;
    } else {
        state_ <<= 1;
    }
    return static_cast<uint8_t>(state_ & 0x7Fu);
}

size_t LineScrambler::Scramble(char* line, size_t length) {
    size_t i = 0;
    for (; i < length && i < kMaxScrambled; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (IsLineBreakOrNul(c)) break;
        line[i] = static_cast<char>(static_cast<unsigned char>(c + Next()));
    }
    return i;
}

size_t LineScrambler::Unscramble(char* line, size_t length) {
    size_t i = 0;
    for (; i < length && i < kMaxScrambled; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (IsLineBreakOrNul(c)) break;
        line[i] = static_cast<char>(static_cast<unsigned char>(c - Next()));
    }
    return i;
}

bool SaveProperties(PropertyDatabase& database, const char* fileName) {
    if (!fileName || !*fileName) return false;
    // Refusing here leaves any existing file as it was, rather than replacing it with an
    // empty one and then reporting a failure.
    if (database.Count() == 0) return false;

    SetWaitCursor(true);
    LineScrambler scrambler;
    std::string out = MarkerLine();
    for (int i = 0; i < database.Count(); ++i) {
        const Property& property = *database.At(i);
        if (property.UnitCount() == 0) continue;
        AppendScrambled(out, TagLine('P', property.Name(), ""), scrambler);
        // The current unit first, so that a property the load creates gets it back as current.
        const Unit* current = property.CurrentUnit();
        if (property.UnitIndex(current) < 0) current = nullptr;
        if (current && *current->Name()) AppendScrambled(out, UnitLine(*current), scrambler);
        for (int u = 0; u < property.UnitCount(); ++u) {
            const Unit* unit = property.UnitAt(u);
            if (unit == current || !*unit->Name()) continue;
            AppendScrambled(out, UnitLine(*unit), scrambler);
        }
        for (int c = 0; c < property.ConstantCount(); ++c) {
            const Constant* constant = property.ConstantAt(c);
            // A nameless constant would be read back named after its value.
            if (!*constant->Name()) continue;
            AppendScrambled(out, ConstantLine(*constant), scrambler);
        }
    }
    const bool ok = WriteFileAtomically(fileName, out.data(), out.size());
    SetWaitCursor(false);
    return ok;
}

bool SaveProperties(const char* fileName) {
    return SaveProperties(Database(), fileName);
}

bool LoadProperties(PropertyDatabase& database, const char* fileName) {
    if (!fileName) return false;
    // O_NONBLOCK so that a FIFO in the file's place cannot hang the start-up; only regular
    // files are read.
    const int fd = open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }

    SetWaitCursor(true);
    LineScrambler scrambler;
    LineReader reader(fd);
    bool scrambled = false;
    Property* current = nullptr;
    bool ok = true;
    char line[kMaxReadLine + 1];
    for (;;) {
        size_t length = 0;
        if (!reader.ReadLine(line, length)) {
            ok = false;
            break;
        }
        if (length == 0) break;
        if (scrambled) scrambler.Unscramble(line, length);
        if (!IsAsciiAlnum(static_cast<unsigned char>(line[0])) || line[1] != ':') {
            SetWaitCursor(false);
            ShowWarning(kCorruptText);
            close(fd);
            return false;
        }
        MergeLine(database, line, current, scrambled);
    }
    close(fd);
    SetWaitCursor(false);
    return ok;
}

bool LoadProperties(const char* fileName) {
    return LoadProperties(Database(), fileName);
}

}  // namespace nbx
