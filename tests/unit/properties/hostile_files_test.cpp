// Files from elsewhere must never crash or hang the load, nor spoil what was merged before.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "properties/factory_database.h"
#include "properties/properties_file.h"
#include "properties_test_support.h"

namespace nbx {
namespace {

using testing::CapturedUi;
using testing::PlainFile;
using testing::ScrambledFile;
using testing::ScratchFolder;
using testing::WriteBytes;

// The seed fixes the sequence, and the standard fixes what mt19937 yields for it, so a case that
// fails once gets the same bytes in the next run. One draw gives one byte, its low eight bits.
std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Random bytes after a valid start, so that the load has to get past the first line.
std::string ValidStartThen(const std::string& tail) {
    // The second line gives the property unit "u" with factor 2, which
    // NeverCrashHangOrSpoilEarlierContents looks up again after the load. The closing LF makes the
    // tail begin a line of its own.
    return "P:prefix\nU:u\\2\n" + tail;
}

struct HostileCase {
    const char* title;
    std::string bytes;
};

std::vector<HostileCase> HostileCases() {
    std::vector<HostileCase> cases;
    cases.push_back({"random bytes", RandomBytes(4096, 1)});
    cases.push_back({"random bytes after a valid start", ValidStartThen(RandomBytes(4096, 2))});
    // Behind a first line of "o:10" the rest is taken as scrambled, so these bytes are unscrambled
    // before they are parsed.
    cases.push_back({"random bytes behind the marker", "o:10\n" + RandomBytes(4096, 3)});
    cases.push_back({"10 MB of random bytes", RandomBytes(10 * 1024 * 1024, 4)});
    cases.push_back(
        {"10 MB after a valid start", ValidStartThen(RandomBytes(10 * 1024 * 1024, 5))});
    // No line end follows the x characters. The reader cuts a line at 99 characters, so the
    // remainder starts a new line "xxx...", which has no colon behind its first letter and is
    // corrupt.
    cases.push_back(
        {"a line of 10 000 characters", ValidStartThen("P:" + std::string(10000, 'x'))});
    cases.push_back(
        {"10 000 characters of tag lines", ValidStartThen(std::string(10000, 'U') + "\nU:v\n")});
    // The length is passed because a string built from the bare literal would stop at the first
    // NUL. U, colon, a, NUL, b, backslash, 3 and LF make 8.
    cases.push_back({"NUL bytes", ValidStartThen(std::string("U:a\0b\\3\n", 8) +
                                                 std::string(500, '\0') + "U:c\n")});
    cases.push_back({"a NUL tag", ValidStartThen(std::string("\0:x\n", 4))});
    cases.push_back(
        {"NULs behind the marker", "o:10\n" + std::string(2000, '\0') + RandomBytes(2000, 6)});
    cases.push_back({"separators only", ValidStartThen("U:\\\\::\\:\\\nC::::\\\\\n")});
    // 1e999 and 9e9999 lie beyond the range of a double, and "nan" and "inf" are words that the C
    // library's number parsers accept. The loop over all units in the test still demands finite
    // values.
    cases.push_back({"numbers out of range",
                     ValidStartThen("U:big\\1e999\\-1e999\nU:nan\\nan\\inf\nC:huge\\9e9999\n"
                                    "U:junk\\abc\\def\n")});
    // 10 MB of valid-looking short lines: it must merge them all without a hang.
    std::string many = "P:many\n";
    // The size ends the loop, not i. Names run from u0 to u49 and factors from 1 to 7, so more
    // than a million lines keep updating the same 50 units; i = 52 gives "U:u2\4".
    for (int i = 0; many.size() < 10 * 1024 * 1024; ++i) {
        many += "U:u" + std::to_string(i % 50) + "\\" + std::to_string(i % 7 + 1) + "\n";
    }
    cases.push_back({"10 MB of unit lines", many});
    return cases;
}

TEST(HostileFiles, NeverCrashHangOrSpoilEarlierContents) {
    ScratchFolder folder;
    CapturedUi ui;
    const std::string path = folder / "hostile.prp";
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.title);
        PropertyDatabase db;
        AddFactoryContents(db);
        // Both pointers are taken before the load and compared after it, so a merge that replaced
        // the objects by equal ones would fail too.
        Property* angle = db.FindProperty("angle");
        Unit* deg = angle->FindUnit("deg");
        WriteBytes(path, c.bytes);
        ui.warnings.clear();
        const bool ok = LoadProperties(db, path.c_str());
        // Either a clean end or the one warning, and the cursor back to the arrow.
        EXPECT_EQ(ok, ui.warnings.empty());
        if (!ok) {
            EXPECT_TRUE(ui.WarnedCorrupt());
        }
        // Only the warnings are cleared between cases. The two counters run on through the whole
        // loop, so they are compared with each other and not with 1.
        EXPECT_EQ(ui.waitOn, ui.waitOff);
        // Nothing built in was removed, and the units the program leans on are sound.
        ASSERT_GE(db.Count(), 13);
        EXPECT_EQ(db.FindProperty("angle"), angle);
        EXPECT_EQ(angle->FindUnit("deg"), deg);
        // Compared exactly, since a load that does not name this unit must not touch its factor at
        // all.
        EXPECT_EQ(deg->factor, 0.0174532925199433);
        for (int i = 0; i < db.Count(); ++i) {
            Property* p = db.At(i);
            for (int u = 0; u < p->UnitCount(); ++u) {
                const Unit* unit = p->UnitAt(u);
                EXPECT_NE(unit->factor, 0.0);
                EXPECT_TRUE(std::isfinite(unit->factor));
                EXPECT_TRUE(std::isfinite(unit->offset));
            }
            if (p->UnitCount() > 0) {
                // The current unit has to be found in the property's own list, whatever the load
                // added to it.
                EXPECT_GE(p->UnitIndex(p->CurrentUnit()), 0);
            }
        }
        // What a valid start merged survives whatever follows.
        if (c.bytes.rfind("P:prefix\n", 0) == 0) {
            Property* prefix = db.FindProperty("prefix", true);
            // ASSERT leaves the test at once, which keeps the lines below from following a null
            // pointer.
            ASSERT_NE(prefix, nullptr);
            ASSERT_NE(prefix->FindUnit("u", true), nullptr);
            EXPECT_EQ(prefix->FindUnit("u")->factor, 2);
        }
    }
}

TEST(HostileFiles, ScrambledRandomLinesAfterValidOnes) {
    ScratchFolder folder;
    CapturedUi ui;
    std::vector<std::string> lines = {"P:kept", "U:k\\3"};
    std::mt19937 generator(7);
    for (int i = 0; i < 200; ++i) {
        std::string line;
        // The sum runs from 32 to 126, the printable characters. At 90 characters a line stays
        // below the reader's limit of 99 and is not split.
        for (int n = 0; n < 90; ++n) line += static_cast<char>(32 + generator() % 95);
        lines.push_back(line);
    }
    WriteBytes(folder / "s.prp", ScrambledFile(lines));
    PropertyDatabase db;
    // The result is not checked: what random lines amount to does not matter here, only that the
    // two lines ahead of them were merged.
    LoadProperties(db, (folder / "s.prp").c_str());
    ASSERT_NE(db.FindProperty("kept", true), nullptr);
    EXPECT_EQ(db.FindProperty("kept")->FindUnit("k")->factor, 3);
}

TEST(HostileFiles, NonRegularFilesAreRefused) {
    ScratchFolder folder;
    CapturedUi ui;
    PropertyDatabase db;
    const std::string fifo = folder / "fifo.prp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO without a writer would block a plain open for ever; /dev/zero never ends.
    const std::string paths[] = {"/dev/null", "/dev/zero", folder.Path(), fifo};
    // An empty regular file loads successfully, so the refusal of /dev/null shows that the kind of
    // file counts and not just its contents. The refusal is silent, like that of a missing file.
    for (const std::string& path : paths) EXPECT_FALSE(LoadProperties(db, path.c_str())) << path;
    EXPECT_TRUE(ui.warnings.empty());
    EXPECT_EQ(db.Count(), 0);
}

}  // namespace
}  // namespace nbx
