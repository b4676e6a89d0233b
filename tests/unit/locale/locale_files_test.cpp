// Every file the calculator keeps reads the same in any locale: written with the C library set
// to one locale (as Qt sets it from the environment) and read with it set to another, the tape,
// the settings records, default.dat and a .prp file give back every value to the last bit.
#include <cctype>
#include <clocale>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/tape.h"
#include "properties/properties_file.h"
#include "unit/support/calculator_fixture.h"

namespace nbx::testing {
namespace {

struct LocalePair {
    const char* writer;
    const char* reader;
};

void PrintTo(const LocalePair& pair, std::ostream* out) {
    *out << pair.writer << " -> " << pair.reader;
}

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class LocaleFilesTest : public CalculatorEnvironment,
                        public ::testing::WithParamInterface<LocalePair> {
protected:
    void SetUp() override {
        CalculatorEnvironment::SetUp();
        if (const char* now = std::setlocale(LC_ALL, nullptr)) saved_ = now;
    }
    void TearDown() override {
        std::setlocale(LC_ALL, saved_.c_str());
        CalculatorEnvironment::TearDown();
    }
    // Sets the C library's locale; false when this machine does not have it.
    static bool Use(const char* name) {
        if (!std::setlocale(LC_ALL, name)) return false;
        // A comma locale must really write the comma, or the test would prove nothing.
        const bool wantsComma = std::strcmp(name, "C") != 0;
        return std::strcmp(std::localeconv()->decimal_point, wantsComma ? "," : ".") == 0;
    }
    std::string TapePath() const { return data.Path() + "/Ondrel/Numbrix/tape.txt"; }

private:
    std::string saved_ = "C";
};

// How to have the locales: scripts/install-deps.sh test makes them when run as root.
#define USE_OR_SKIP(name)                                                                  \
    if (!Use(name)) {                                                                      \
        GTEST_SKIP() << "the locale " << name                                              \
                     << " is not installed (localedef -i de_DE -f UTF-8 de_DE.UTF-8, and " \
                        "likewise fr_FR)";                                                 \
    }

TEST_P(LocaleFilesTest, TapeRecordsAndDataFileKeepEveryValue) {
    const double third = 1.0 / 3.0;
    USE_OR_SKIP(GetParam().writer);
    Launch();
    // 1/3 on the tape, in a memory (the Mode record) and as the working value (default.dat).
    Keys("1/3=");
    Key(kCmdMemoryInput);
    ASSERT_EQ(calc->GetEngine().HistoryTape().Count(), 1);
    Close();
    const std::vector<uint8_t> tapeBytes = ReadFile(TapePath());
    const std::vector<uint8_t> modeBytes = ReadFile(SettingsPath("Mode"));
    const std::vector<uint8_t> dataBytes = ReadFile(WorkPath("default.dat"));
    ASSERT_FALSE(tapeBytes.empty());
    const std::string tapeText(tapeBytes.begin(), tapeBytes.end());
    EXPECT_NE(tapeText.find("\t0x1.5555555555555p-2\n"), std::string::npos) << tapeText;

    USE_OR_SKIP(GetParam().reader);
    Launch();
    double value = 0;
    ASSERT_TRUE(calc->GetEngine().HistoryTape().Value(0, value))
        << "the exact value of the tape's line was lost";
    EXPECT_TRUE(SameBits(value, third));
    EXPECT_TRUE(SameBits(Top(), third));
    EXPECT_TRUE(SameBits(calc->GetEngine().Memory(0), third));
    Close();
    // Read back and saved again, every file holds what it held.
    EXPECT_EQ(ReadFile(TapePath()), tapeBytes);
    EXPECT_EQ(ReadFile(SettingsPath("Mode")), modeBytes);
    EXPECT_EQ(ReadFile(WorkPath("default.dat")), dataBytes);
}

TEST_P(LocaleFilesTest, PropertiesFileReadsTheSame) {
    USE_OR_SKIP(GetParam().writer);
    PropertyDatabase written;
    Property* length = written.AddProperty("length");
    length->AddUnit("m", 1, 0);
    length->AddUnit("ell", 1.143, 0);
    length->AddUnit("odd", 1.0 / 3.0, 0.25);
    length->AddConstant("span", 0.2286);
    const std::string path = WorkPath("written.prp");
    ASSERT_TRUE(SaveProperties(written, path.c_str()));
    const std::vector<uint8_t> bytes = ReadFile(path);

    // What the file's 15 digits give in the classic locale, which every locale must give.
    PropertyDatabase reference;
    ASSERT_TRUE(Use("C"));
    ASSERT_TRUE(LoadProperties(reference, path.c_str()));
    const Property* classic = reference.FindProperty("length");
    ASSERT_NE(classic, nullptr);

    USE_OR_SKIP(GetParam().reader);
    PropertyDatabase read;
    ASSERT_TRUE(LoadProperties(read, path.c_str()));
    const Property* again = read.FindProperty("length");
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->UnitCount(), 3);
    for (const char* name : {"m", "ell", "odd"}) {
        EXPECT_TRUE(SameBits(again->FindUnit(name)->factor, classic->FindUnit(name)->factor));
        EXPECT_TRUE(SameBits(again->FindUnit(name)->offset, classic->FindUnit(name)->offset));
    }
    EXPECT_TRUE(SameBits(again->FindConstant("span")->value, classic->FindConstant("span")->value));
    const std::string rewritten = WorkPath("rewritten.prp");
    ASSERT_TRUE(SaveProperties(read, rewritten.c_str()));
    EXPECT_EQ(ReadFile(rewritten), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    WrittenInOneReadInAnother, LocaleFilesTest,
    ::testing::Values(LocalePair{"de_DE.UTF-8", "C"}, LocalePair{"C", "de_DE.UTF-8"},
                      LocalePair{"fr_FR.UTF-8", "C"}, LocalePair{"C", "fr_FR.UTF-8"},
                      LocalePair{"de_DE.UTF-8", "de_DE.UTF-8"}),
    [](const auto& info) {
        std::string name = std::string(info.param.writer) + "_to_" + info.param.reader;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

}  // namespace
}  // namespace nbx::testing
