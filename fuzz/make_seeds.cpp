// Writes the seeds that come from the program itself: the settings records and "default.dat"
// a clean run writes at shutdown, and a data file of a small array. Usage: make_seeds CORPUS
#include <cstdio>
#include <filesystem>
#include <string>

#include "display/display_window.h"
#include "engine/commands.h"
#include "engine/value_stack.h"
#include "fuzz_support.h"

namespace {

// A failed read ends the program with status 1. Read runs as an argument of Put, so this happens
// before Put starts: no seed is written for that file, while seeds already written stay.
std::string Read(const std::string& path) {
    std::string bytes;
    if (!nbx::ReadWholeFile(path, bytes, 1 << 20)) {
        std::fprintf(stderr, "make_seeds: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return bytes;
}

// Creates the target's folder when it is missing and accepts one that exists. A write that fails
// aborts inside WriteBytes, so there is no result to check.
void Put(const std::string& corpus, const std::string& target, const std::string& name,
         const std::string& bytes) {
    std::filesystem::create_directories(corpus + "/" + target);
    nbx::fuzz::WriteBytes(corpus + "/" + target + "/" + name, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
        return 2;
    }
    // Must come before ScratchFolder, which changes the current directory: a relative "corpus"
    // resolved later would land in the scratch folder and be removed with it at exit.
    const std::string corpus = std::filesystem::absolute(argv[1]).string();
    const std::string& scratch = nbx::fuzz::ScratchFolder();
    nbx::fuzz::ForgetFiles();
    {
        nbx::fuzz::HeadlessSession session;
        if (!session.Launch()) return 1;
        static constexpr int kKeys[] = {'2', '+', '3', '=', nbx::kCmdMemoryInput};
        for (int command : kKeys) {
            session.TheCalculator()->ExecuteCommand(command, 0);
        }
        // The records and "default.dat" are written on closing, so the reads below must wait until
        // this session has ended.
        session.Close();
    }
    const std::string settings = scratch + "/config/Ondrel/Numbrix/";
    // The first byte of a record seed picks the record (see fuzz_settings_record.cpp).
    const char* names[] = {"Mode", "Display", "MainKeypad", "FunctionKeypad"};
    // The order of names must match kRecords in the fuzz target. For i = 2 the seed starts with
    // byte 0x02, which picks "MainKeypad"; its top bit is clear, so the target brings the rest to
    // the record's exact size.
    for (int i = 0; i < 4; ++i) {
        Put(corpus, "settings_record", std::string("clean-") + names[i],
            std::string(1, static_cast<char>(i)) + Read(settings + names[i]));
    }
    Put(corpus, "load_data", "clean-default.dat", Read(scratch + "/work/default.dat"));

    // Without this the second session would start from the records and data file the first one
    // left.
    nbx::fuzz::ForgetFiles();
    {
        nbx::fuzz::HeadlessSession session;
        if (!session.Launch()) return 1;
        int32_t dims[2] = {3, 2};
        nbx::Calculator& c = *session.TheCalculator();
        // The display is told of the 3 x 2 array only once the engine has accepted it, so the two
        // agree on the shape.
        if (c.GetEngine().SetDimensions(dims, 2)) c.Display().SetArrayDimensions(dims, 2);
        for (int command : {'7', '+', '2', '='}) c.ExecuteCommand(command, 0);
        session.Close();
    }
    Put(corpus, "load_data", "array-3x2.dat", Read(scratch + "/work/default.dat"));
    return 0;
}
