// The desktop's opener as the Qt back-end runs it: an xdg-open that finds no viewer is a
// failure the help launcher hears of, not a success because the opener started.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/qt/qt_platform.h"
#include "unit/platform/temp_folder.h"

namespace nbx {
namespace {

class OpenDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        setenv("PATH", (folder.Path() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    // An xdg-open that notes its arguments and then runs body.
    void Opener(const std::string& body) {
        const std::string script = folder / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (folder / "args")
                              << "'\n"
                              << body << "\n";
        chmod(script.c_str(), 0755);
    }
    std::string Arguments() const {
        std::ifstream in(folder / "args");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    testing::TempFolder folder;
    std::string savedPath;
    QtPlatform platform;
};

TEST_F(OpenDocumentTest, TheOpenersVerdictIsTheAnswer) {
    struct Case {
        const char* body;
        bool opened;
    };
    const Case cases[] = {
        {"exit 0", true},
        // xdg-open's "no method available for opening".
        {"exit 3", false},
        {"exit 2", false},
        {"kill -9 $$", false},
        // Still running after its time: it waits for the viewer it started.
        {"sleep 4", true},
    };
    const std::string manual = folder / "the manual.htm";
    for (const Case& c : cases) {
        Opener(c.body);
        EXPECT_EQ(platform.OpenDocument(manual), c.opened) << c.body;
        EXPECT_EQ(Arguments(), manual + "\n") << c.body;
    }
}

}  // namespace
}  // namespace nbx
