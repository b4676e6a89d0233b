// The whole calculator in a locale that writes 1,5: the comma key types the decimal point and
// paste takes the locale's numbers; in the classic locale both stay as they were. The locale
// comes from the back-end (here the headless one's separators), as the Qt one reads it.
#include <string>

#include "engine/commands.h"
#include "unit/support/calculator_fixture.h"

namespace nbx::testing {
namespace {

constexpr NumberSeparators kGerman{',', '.'};
constexpr NumberSeparators kFrench{',', '\xA0'};

class LocaleInputTest : public CalculatorEnvironment {
protected:
    void LaunchIn(const NumberSeparators& separators) {
        platform.separators = separators;
        Launch();
    }
    // Each character as a US keyboard's key press gives it: its key and what it types.
    void Type(const std::string& text) {
        for (const char c : text) {
            KeyStroke key;
            key.character = static_cast<unsigned char>(c);
            switch (c) {
                case ',':
                    key.virtualKey = 0xBC;
                    break;
                case '.':
                    key.virtualKey = 0xBE;
                    break;
                case '=':
                    key.virtualKey = 0xBB;
                    break;
                case '*':
                    key.virtualKey = '8';
                    key.shift = true;
                    break;
                default:
                    key.virtualKey = static_cast<unsigned char>(c);
                    break;
            }
            platform.PressKey(key);
        }
    }
    // Pastes clip and commits it with =; the value then on top.
    double PasteAndCommit(const std::string& clip) {
        platform.clipboard = clip;
        Key(kCmdPaste);
        Key(kCmdEquals);
        return Top();
    }
};

TEST_F(LocaleInputTest, TheCommaTypesThePointWhereTheLocaleWritesOne) {
    LaunchIn(kGerman);
    Type("2,5*2=");
    EXPECT_EQ(Top(), 5);
    EXPECT_EQ(Shown(), "5.");
    // The point still types the point, and the display keeps the classic form.
    Type("1.5*3=");
    EXPECT_EQ(Shown(), "4.5");
    Type("0,25=");
    EXPECT_EQ(Top(), 0.25);
}

TEST_F(LocaleInputTest, TheCommaTypesNothingInTheClassicLocale) {
    LaunchIn({});
    Type("2,5*2=");
    EXPECT_EQ(Top(), 50);
    Type("1.5*3=");
    EXPECT_EQ(Shown(), "4.5");
}

TEST_F(LocaleInputTest, PasteTakesTheLocalesNumbersBesideTheClassicOnes) {
    LaunchIn(kGerman);
    EXPECT_EQ(PasteAndCommit("1.234,5"), 1234.5);
    EXPECT_EQ(PasteAndCommit("1234,5"), 1234.5);
    EXPECT_EQ(PasteAndCommit("12,345"), 12.345);
    // The classic form keeps its meaning.
    EXPECT_EQ(PasteAndCommit("1.234"), 1.234);
    EXPECT_EQ(PasteAndCommit("1,234.5"), 1234.5);
    EXPECT_TRUE(platform.beeps.empty());
    // Not a number in either form: refused, the value stays.
    EXPECT_EQ(PasteAndCommit("1.23,4"), 1234.5);
    EXPECT_EQ(platform.beeps.size(), 1u);
}

TEST_F(LocaleInputTest, PasteTakesFrenchGroupsOfSpaces) {
    LaunchIn(kFrench);
    EXPECT_EQ(PasteAndCommit("1 234,5"), 1234.5);
    EXPECT_EQ(PasteAndCommit("1\xA0"
                             "234\xA0"
                             "567,25"),
              1234567.25);
    EXPECT_TRUE(platform.beeps.empty());
}

TEST_F(LocaleInputTest, PasteInTheClassicLocaleIsAsBefore) {
    LaunchIn({});
    EXPECT_EQ(PasteAndCommit("1,234.5"), 1234.5);
    EXPECT_EQ(PasteAndCommit("12,345"), 12345);
    for (const char* refused : {"1.234,5", "1234,5", "1 234,5"}) {
        EXPECT_EQ(PasteAndCommit(refused), 12345) << refused;
    }
    EXPECT_EQ(platform.beeps.size(), 3u);
}

}  // namespace
}  // namespace nbx::testing
