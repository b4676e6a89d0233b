// Every writer that replaces a file (the four settings records and "default.dat" at shutdown,
// a saved .dat and a saved .prp) goes through the atomic write: when that write fails half-way,
// at the flush or at the rename, the previous file is still there, byte for byte, no temporary
// file is left behind, and the next start finds the previous session.
#include <string>
#include <vector>

#include "display/display_window.h"
#include "engine/commands.h"
#include "files/atomic_file.h"
#include "keypad/keypad_window.h"
#include "properties/property_database.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

enum class Writer {
    Mode,
    Display,
    MainKeypad,
    FunctionKeypad,
    DefaultData,
    SavedData,
    SavedProperties
};
enum class Fault { HalfWay, Sync, Rename };

struct Case {
    Writer writer;
    Fault fault;
};

std::string Name(const ::testing::TestParamInfo<Case>& info) {
    static const char* writers[] = {"Mode",        "Display",   "MainKeypad",     "FunctionKeypad",
                                    "DefaultData", "SavedData", "SavedProperties"};
    static const char* faults[] = {"HalfWay", "Sync", "Rename"};
    return std::string(writers[static_cast<int>(info.param.writer)]) +
           faults[static_cast<int>(info.param.fault)];
}

class AtomicWriteFaultTest : public testing::CalculatorFixture,
                             public ::testing::WithParamInterface<Case> {
protected:
    void TearDown() override {
        SetAtomicWriteFaultsForTesting({});
        CalculatorFixture::TearDown();
    }

    std::string Target() const {
        switch (GetParam().writer) {
            case Writer::Mode:
                return SettingsPath("Mode");
            case Writer::Display:
                return SettingsPath("Display");
            case Writer::MainKeypad:
                return SettingsPath("MainKeypad");
            case Writer::FunctionKeypad:
                return SettingsPath("FunctionKeypad");
            case Writer::DefaultData:
                return WorkPath("default.dat");
            case Writer::SavedData:
                return WorkPath("saved.dat");
            case Writer::SavedProperties:
                return WorkPath("saved.prp");
        }
        return {};
    }
    bool SavedFile() const {
        return GetParam().writer == Writer::SavedData ||
               GetParam().writer == Writer::SavedProperties;
    }

    // A session different in everything the writers write.
    void ChangeEverything() {
        Key(kCmdAllClear);
        Keys("9*9=");
        Key(kCmdMemoryInput);
        Key(kCmdModeHexadecimal);
        calc->Display().SetDecimalFormat(calc->Display().Format().decimalFormat, 6);
        calc->MainKeys().SetTooltipDelay(calc->MainKeys().TooltipDelay() + 250);
        calc->FunctionKeys().SetTooltipDelay(calc->FunctionKeys().TooltipDelay() + 350);
        if (GetParam().writer == Writer::SavedProperties) {
            Database().AddProperty("hardening\\test")->AddUnit("widget", 2.5, 0);
        }
    }

    // Runs the writer under test: the shutdown for the records and "default.dat", else the
    // save command with the target picked in its file dialog.
    void RunWriter() {
        if (!SavedFile()) {
            Close();
            return;
        }
        platform.fileAnswers.push_back(Target());
        Key(GetParam().writer == Writer::SavedData ? kCmdSaveData : kCmdSaveProperties);
    }

    AtomicWriteFaults FaultFor(size_t oldSize) const {
        AtomicWriteFaults f;
        switch (GetParam().fault) {
            case Fault::HalfWay:
                f.failWriteAfterBytes = static_cast<long>(oldSize / 2);
                break;
            case Fault::Sync:
                f.failSync = true;
                break;
            case Fault::Rename:
                f.failRename = true;
                break;
        }
        return f;
    }

    static bool HasTemporary(const std::string& folder) {
        for (const std::string& name : testing::TempFolder::List(folder)) {
            if (name.find(".tmp-") != std::string::npos) return true;
        }
        return false;
    }
};

TEST_P(AtomicWriteFaultTest, FailedWriteLeavesThePreviousFileWhole) {
    // The previous file: a clean write of the first session.
    Keys("5");
    Key(kCmdMemoryInput);
    if (SavedFile()) RunWriter();
    Close();
    const std::vector<uint8_t> previous = ReadFile(Target());
    ASSERT_FALSE(previous.empty());

    // A second session that fails to write.
    Launch();
    ChangeEverything();
    SetAtomicWriteFaultsForTesting(FaultFor(previous.size()));
    // The closing save asks whether to try again: close without it.
    if (!SavedFile()) platform.boxAnswers.push_back(kIdCancel);
    RunWriter();
    SetAtomicWriteFaultsForTesting({});
    EXPECT_EQ(ReadFile(Target()), previous);
    EXPECT_FALSE(HasTemporary(config.Path() + "/Ondrel/Numbrix"));
    EXPECT_FALSE(HasTemporary(work.Path()));
    ASSERT_FALSE(platform.boxes.empty()) << "the user is told the save failed";
    if (SavedFile()) {
        Close();
    } else {
        const std::string file = Target().substr(Target().rfind('/') + 1);
        EXPECT_NE(platform.boxes.back().text.find("\"" + file + "\""), std::string::npos)
            << platform.boxes.back().text;
    }

    // The next start finds the first session, and a write that works replaces the file.
    Launch();
    if (GetParam().writer == Writer::DefaultData) {
        EXPECT_EQ(Shown(), "5.");
    }
    if (GetParam().writer == Writer::Mode) {
        EXPECT_EQ(calc->GetEngine().Memory(0), 5);
    }
    ChangeEverything();
    RunWriter();
    EXPECT_NE(ReadFile(Target()), previous) << "the writer does write what changed";
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (Writer w : {Writer::Mode, Writer::Display, Writer::MainKeypad, Writer::FunctionKeypad,
                     Writer::DefaultData, Writer::SavedData, Writer::SavedProperties}) {
        for (Fault f : {Fault::HalfWay, Fault::Sync, Fault::Rename}) cases.push_back({w, f});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachWriter, AtomicWriteFaultTest, ::testing::ValuesIn(AllCases()), Name);

}  // namespace
}  // namespace nbx
