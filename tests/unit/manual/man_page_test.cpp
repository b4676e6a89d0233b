// The installed man page against the accelerator table: every key is in it, the text is plain
// ASCII roff that reads the same in any locale, and the template's markers are filled in.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "keys/accelerators.h"
#include "numtext/code_page.h"
#include "properties/factory_database.h"

namespace nbx {
namespace {

std::string ReadManPage() {
    std::ifstream in(std::string(NBX_FIXTURES) + "/../../data/numbrix.1", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The key as the page writes it: bold, minus signs escaped, a typed character in quotes.
std::string ManKey(const Accelerator& a) {
    std::string name;
    for (char c : Cp1252ToUtf8(KeyName(a)))
        name += c == '-' ? std::string("\\-") : std::string(1, c);
    const std::string key = a.kind == Accelerator::Character ? "\\(oq\\fB" + name + "\\fR\\(cq"
                                                             : "\\fB" + name + "\\fR";
    // A key that gives its command only at times says when, after the key.
    switch (a.when) {
        case KeyCondition::kCtrlCHyperbolic:
            return key + " (\\fBCtrl+C copies\\fR off)";
        case KeyCondition::kCtrlCCopies:
            return key + " (\\fBCtrl+C copies\\fR on)";
        case KeyCondition::kInArray:
            return key + " (in an array)";
        case KeyCondition::kDecimalComma:
            return key + " (in a locale that writes 1,5)";
        default:
            return key;
    }
}

class ManPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        page = ReadManPage();
        ASSERT_FALSE(page.empty()) << "data/numbrix.1 is missing";
        const size_t from = page.find("\n.SH KEYS\n");
        const size_t to = page.find("\n.SH FILES\n");
        ASSERT_NE(from, std::string::npos);
        ASSERT_NE(to, std::string::npos);
        keys = page.substr(from, to - from);
    }
    std::string page;
    std::string keys;
};

TEST_F(ManPageTest, ListsEveryKeyOfTheTableOnce) {
    std::multiset<std::string> listed;
    // A key line follows .TP: the command's keys, separated by commas.
    const std::regex item("\n\\.TP\n([^\n]*)\n");
    for (auto it = std::sregex_iterator(keys.begin(), keys.end(), item);
         it != std::sregex_iterator(); ++it) {
        const std::string line = (*it)[1];
        size_t start = 0;
        while (start <= line.size()) {
            const size_t comma = line.find(", ", start);
            listed.insert(line.substr(start, comma == std::string::npos ? comma : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 2;
        }
    }
    for (const Accelerator& a : AcceleratorTable()) {
        EXPECT_EQ(listed.count(ManKey(a)), 1u) << ManKey(a) << " for command " << a.command;
    }
    EXPECT_EQ(listed.size(), static_cast<size_t>(kAcceleratorCount));
}

TEST_F(ManPageTest, PlainRoffWithEveryMarkerFilledIn) {
    for (unsigned char c : page) EXPECT_LT(c, 0x80) << "a byte beyond ASCII";
    EXPECT_EQ(page.find("@KEYBOARD@"), std::string::npos);
    EXPECT_EQ(page.find("@VERSION@"), std::string::npos);
    EXPECT_NE(page.find("\"Numbrix " + std::string(kProductVersionText) + "\""), std::string::npos);
    // No HTML of the manual's descriptions came through.
    for (const char* html : {"<sup>", "&amp;", "&#39;", "&quot;", "<kbd"}) {
        EXPECT_EQ(page.find(html), std::string::npos) << html;
    }
    // Every request line is one the man macros know.
    const std::set<std::string> known = {".TH", ".SH", ".SS", ".TP", ".PP", ".B",  ".BR",
                                         ".I",  ".IR", ".RB", ".RI", ".UR", ".UE", ".\\\""};
    const std::regex request("(^|\n)(\\.[A-Z]+|\\.\\\\\")");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), request);
         it != std::sregex_iterator(); ++it) {
        EXPECT_TRUE(known.count((*it)[2])) << (*it)[2];
    }
}

}  // namespace
}  // namespace nbx
