/*
 * Checks how a property database is read from its line format, written back to it and scrambled on
 * the way. The load tests put bytes into a scratch folder, call LoadProperties and look at the
 * result, the database and what CapturedUi recorded; the save tests fill a database, write it and
 * read the file back. A line is a tag letter, a colon and fields split by backslashes or colons: P
 * opens a property, and U and C give a unit or a constant to the property opened last. A first
 * line that begins with "o:10" says that the lines behind it are scrambled. Loading merges into
 * the database, so tests that need a clean start make a fresh one.
 */
#include "properties/properties_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "properties_test_support.h"

namespace nbx {
namespace {

using testing::CapturedUi;
using testing::PlainFile;
using testing::ReadBytes;
using testing::ScrambledFile;
using testing::ScratchFolder;
using testing::WriteBytes;

// The lines of a saved file after the marker, unscrambled.
std::vector<std::string> SavedLines(const std::string& bytes, std::string* marker = nullptr) {
    std::vector<std::string> lines;
    size_t start = 0;
    bool first = true;
    // One scrambler serves all lines in file order, without a Reset in between, as the addends
    // come from a running sequence.
    LineScrambler scrambler;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // A last line without LF reaches to the end of the bytes.
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (first) {
            // The marker itself is not scrambled, so it is handed out as it stands and does not
            // pass through the scrambler.
            if (marker) *marker = line;
            first = false;
        } else {
            scrambler.Unscramble(line.data(), line.size());
            lines.push_back(line);
        }
        // Steps over the LF. When the file ends in one, start lands on the size and the loop
        // stops, so no empty line is added at the end.
        start = end + 1;
    }
    return lines;
}

// GoogleTest builds a new fixture for each test, so the folder, the recorded warnings and the
// database start out empty every time.
class FileTest : public ::testing::Test {
protected:
    // Loads the bytes from a file in the scratch folder into db.
    bool Load(const std::string& bytes) {
        // A second call in the same test overwrites the file but not db, so its lines are merged
        // into what the first call left.
        WriteBytes(folder / "in.prp", bytes);
        return LoadProperties(db, (folder / "in.prp").c_str());
    }

    ScratchFolder folder;
    CapturedUi ui;
    PropertyDatabase db;
};

// The units cover the three forms a line may take: name alone, name with factor, and name with
// factor and offset. The plain, the scrambled and the corrupt test share these lines, so a
// difference between them comes from the encoding.
const std::vector<std::string> kHandWritten = {
    "P:distance\\length",
    "U:m",
    "U:ft\\0.3048",
    "P:temperature",
    "U:K",
    "U:C\\1\\-273.15",
    "C:absolute zero\\0",
    "C:boiling\\373.15",
};

TEST_F(FileTest, AHandWrittenPlainFileLoads) {
    ASSERT_TRUE(Load(PlainFile(kHandWritten)));
    EXPECT_TRUE(ui.warnings.empty());
    ASSERT_EQ(db.Count(), 2);
    // The first part of "distance\length" is enough to find the property, while Name() gives back
    // the whole text.
    Property* distance = db.FindProperty("distance");
    ASSERT_NE(distance, nullptr);
    EXPECT_STREQ(distance->Name(), "distance\\length");
    ASSERT_EQ(distance->UnitCount(), 2);
    // No line names a current unit: the first unit a new property receives takes that place.
    EXPECT_STREQ(distance->CurrentUnit()->Name(), "m");
    EXPECT_DOUBLE_EQ(distance->FindUnit("ft")->factor, 0.3048);
    EXPECT_EQ(distance->FindUnit("ft")->offset, 0);
    Property* temperature = db.FindProperty("temperature");
    ASSERT_NE(temperature, nullptr);
    EXPECT_DOUBLE_EQ(temperature->FindUnit("C")->factor, 1);
    EXPECT_DOUBLE_EQ(temperature->FindUnit("C")->offset, -273.15);
    ASSERT_EQ(temperature->ConstantCount(), 2);
    EXPECT_EQ(temperature->FindConstant("absolute zero")->value, 0);
    EXPECT_DOUBLE_EQ(temperature->FindConstant("boiling")->value, 373.15);
    EXPECT_EQ(ui.waitOn, 1);
    EXPECT_EQ(ui.waitOff, 1);
}

// Must give the same result as the plain file, since only the encoding differs.
TEST_F(FileTest, TheSameLinesScrambledBehindAMarkerLoadToo) {
    ASSERT_TRUE(Load(ScrambledFile(kHandWritten)));
    EXPECT_TRUE(ui.warnings.empty());
    ASSERT_EQ(db.Count(), 2);
    EXPECT_DOUBLE_EQ(db.FindProperty("temperature")->FindUnit("C")->offset, -273.15);
}

TEST_F(FileTest, APlainFileBehindAMarkerIsCorrupt) {
    // The marker has 4 + 23 = 27 characters, as many as a saved one. It makes the load unscramble
    // lines that were never scrambled, so the first of them already turns into nonsense and no
    // property is added.
    std::vector<std::string> lines = {"o:10abcdefghijklmnopqrstuvw"};
    lines.insert(lines.end(), kHandWritten.begin(), kHandWritten.end());
    EXPECT_FALSE(Load(PlainFile(lines)));
    EXPECT_TRUE(ui.WarnedCorrupt());
    EXPECT_EQ(db.Count(), 0);
    // The cursor is back to the arrow before the warning.
    EXPECT_EQ(ui.waitOn, 1);
    EXPECT_EQ(ui.waitOff, 1);
}

TEST_F(FileTest, MissingOrUnreadableFilesFailSilently) {
    EXPECT_FALSE(LoadProperties(db, (folder / "absent.prp").c_str()));
    EXPECT_FALSE(LoadProperties(db, folder.Path().c_str()));  // a folder
    EXPECT_FALSE(LoadProperties(db, nullptr));
    EXPECT_TRUE(ui.warnings.empty());
    // The wait cursor was never shown, so a file that cannot be used is turned away before that
    // point.
    EXPECT_EQ(ui.waitOn, 0);
}

TEST_F(FileTest, EmptyFilesAndEmptyFirstLinesLoadNothingSuccessfully) {
    // Carriage returns are dropped before a line is judged, so "\r\r\r\n" is an empty line too. An
    // empty line ends the load as a success, which is why the P:x behind it never appears.
    const std::string cases[] = {"", "\n", "\r\n", "\r\r\r\nP:x\nU:m\n", "\nP:x\n"};
    for (const std::string& bytes : cases) {
        EXPECT_TRUE(Load(bytes));
        EXPECT_EQ(db.Count(), 0);
    }
    EXPECT_TRUE(ui.warnings.empty());
}

// One file per case; what the named property holds afterwards.
struct LineCase {
    const char* title;
    std::vector<std::string> lines;
    bool ok;
    int properties;
    std::string unitName;  // a unit of property "p" to check, "" for none
    double factor;
    double offset;
    int unitCount;  // of "p"; -1 when "p" must not exist
};

// Each entry is loaded plain and scrambled. A failed load still keeps what came before the bad
// line, so the corrupt cases expect unit "a" as well.
TEST_F(FileTest, LineRules) {
    // Zero is replaced only as a factor: "U:a\0\5" gives factor 1 and offset 5. In "U:a\\:2\::\3"
    // each run of separators counts as one, which leaves the fields a, 2 and 3.
    const LineCase cases[] = {
        {"zero factor becomes one", {"P:p", "U:a\\0\\5"}, true, 1, "a", 1, 5, 1},
        {"zero factor in scientific form", {"P:p", "U:a\\0.e0"}, true, 1, "a", 1, 0, 1},
        {"missing factor and offset", {"P:p", "U:a"}, true, 1, "a", 1, 0, 1},
        {"missing offset", {"P:p", "U:a\\2.5"}, true, 1, "a", 2.5, 0, 1},
        {"runs of separators count as one", {"P:p", "U:a\\\\:2\\::\\3"}, true, 1, "a", 2, 3, 1},
        {"colons split too", {"P:p", "U:a:2:3"}, true, 1, "a", 2, 3, 1},
        {"leading separators vanish", {"P:p", "U:\\\\a\\2"}, true, 1, "a", 2, 0, 1},
        {"extra fields are ignored", {"P:p", "U:a\\2\\3\\4\\5"}, true, 1, "a", 2, 3, 1},
        {"a nameless unit line is ignored", {"P:p", "U:", "U:\\\\"}, true, 1, "", 0, 0, 0},
        {"units before the first property are ignored",
         {"U:a\\2", "C:c\\1", "P:p", "U:b"},
         true,
         1,
         "b",
         1,
         0,
         1},
        {"lower-case tags are ignored", {"P:p", "u:a\\2", "x:junk", "U:b"}, true, 1, "b", 1, 0, 1},
        {"digit tags are ignored", {"P:p", "7:seven", "U:b\\4"}, true, 1, "b", 4, 0, 1},
        {"tags are case-sensitive", {"p:p", "U:a"}, true, 0, "", 0, 0, -1},
        {"a leading space is corrupt", {"P:p", "U:a", " U:b"}, false, 1, "a", 1, 0, 1},
        {"a tag without a colon is corrupt", {"P:p", "U:a", "Ub"}, false, 1, "a", 1, 0, 1},
        {"a lone tag is corrupt", {"P:p", "U:a", "U"}, false, 1, "a", 1, 0, 1},
        {"punctuation is corrupt", {"#:p"}, false, 0, "", 0, 0, -1},
        {"an empty line ends the load", {"P:p", "U:a", "", "U:b", "P:q"}, true, 1, "a", 1, 0, 1},
        {"a repeated unit is updated", {"P:p", "U:a\\2", "U:a\\3\\1"}, true, 1, "a", 3, 1, 1},
        {"a bare name resets a unit to factor 1 and offset 0",
         {"P:p", "U:a\\2\\3", "U:a"},
         true,
         1,
         "a",
         1,
         0,
         1},
        {"a repeated property is merged",
         {"P:p\\x", "U:a", "P:p\\y", "U:b"},
         true,
         1,
         "b",
         1,
         0,
         2},
    };
    for (const LineCase& c : cases) {
        for (bool scrambled : {false, true}) {
            SCOPED_TRACE(std::string(c.title) + (scrambled ? " (scrambled)" : " (plain)"));
            // A new database for each pass, as the plain pass would otherwise leave its units
            // behind and hide a failure of the scrambled one.
            PropertyDatabase fresh;
            ui.warnings.clear();
            WriteBytes(folder / "case.prp",
                       scrambled ? ScrambledFile(c.lines) : PlainFile(c.lines));
            EXPECT_EQ(LoadProperties(fresh, (folder / "case.prp").c_str()), c.ok);
            // Checks both directions: the warning must appear when the load fails and must stay
            // away when it succeeds.
            EXPECT_EQ(ui.WarnedCorrupt(), !c.ok);
            EXPECT_EQ(fresh.Count(), c.properties);
            Property* p = fresh.FindProperty("p", true);
            // There is no unit to look at when "p" must be missing, so the pass ends here.
            if (c.unitCount < 0) {
                EXPECT_EQ(p, nullptr);
                continue;
            }
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->UnitCount(), c.unitCount);
            // With no name given, the unit count was the last thing to check.
            if (c.unitName.empty()) continue;
            Unit* u = p->FindUnit(c.unitName.c_str(), true);
            ASSERT_NE(u, nullptr);
            EXPECT_DOUBLE_EQ(u->factor, c.factor);
            EXPECT_DOUBLE_EQ(u->offset, c.offset);
        }
    }
}

TEST_F(FileTest, ConstantLines) {
    struct Case {
        std::string line;
        const char* name;  // nullptr: no constant
        double value;
    };
    // Unlike a unit's factor, a missing value stays 0 and is not raised to 1. A line without a
    // name adds no constant, yet the load goes on and succeeds.
    const Case cases[] = {
        {"C:g\\9.81", "g", 9.81},   {"C:g", "g", 0},
        {"C:g::\\\\6.5", "g", 6.5}, {"C:big\\6.02204531e23", "big", 6.02204531e+23},
        {"C:", nullptr, 0},         {"C:\\", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        PropertyDatabase fresh;
        WriteBytes(folder / "c.prp", PlainFile({"P:p", c.line}));
        EXPECT_TRUE(LoadProperties(fresh, (folder / "c.prp").c_str()));
        Property* p = fresh.FindProperty("p");
        ASSERT_NE(p, nullptr);
        if (!c.name) {
            EXPECT_EQ(p->ConstantCount(), 0);
            continue;
        }
        ASSERT_EQ(p->ConstantCount(), 1);
        EXPECT_STREQ(p->ConstantAt(0)->Name(), c.name);
        EXPECT_DOUBLE_EQ(p->ConstantAt(0)->value, c.value);
    }
}

TEST_F(FileTest, CarriageReturnsAreDroppedWherever) {
    // The returns stand inside a name, before a tag, in front of a line end and inside a number.
    // Taken out, "-27\r3.15" reads as -273.15, and "\rU:K" begins with its tag again.
    ASSERT_TRUE(Load("P:te\rmp\r\n\rU:K\r\r\nU:C\\1\\-27\r3.15\r\n"));
    Property* p = db.FindProperty("temp");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->UnitCount(), 2);
    EXPECT_DOUBLE_EQ(p->FindUnit("C")->offset, -273.15);
}

TEST_F(FileTest, ALineKeepsNinetyNineCharacters) {
    // 99 characters: the LF behind them is read as an empty line, which ends the load.
    const std::string name97(97, 'n');
    ASSERT_TRUE(Load(PlainFile({"P:" + name97, "U:m"})));
    ASSERT_EQ(db.Count(), 1);
    EXPECT_EQ(std::string(db.At(0)->Name()), name97);
    // The unit line was never reached, although the load counts as a success.
    EXPECT_EQ(db.At(0)->UnitCount(), 0);

    // 98 characters are read whole, and the next line follows.
    PropertyDatabase second;
    // 2 + 96 = 98 characters, so the reader still meets the LF within the same line and takes it
    // as that line's end.
    const std::string name96(96, 'n');
    WriteBytes(folder / "98.prp", PlainFile({"P:" + name96, "U:m"}));
    ASSERT_TRUE(LoadProperties(second, (folder / "98.prp").c_str()));
    EXPECT_EQ(second.At(0)->UnitCount(), 1);

    // A hundredth character starts a line of its own, which is no tagged line.
    PropertyDatabase third;
    // 2 + 98 = 100 characters. The first 99 give a property with a name of 97, and the last n is
    // left as a line without a colon, which is corrupt.
    WriteBytes(folder / "100.prp", PlainFile({"P:" + std::string(98, 'n'), "U:m"}));
    EXPECT_FALSE(LoadProperties(third, (folder / "100.prp").c_str()));
    EXPECT_TRUE(ui.WarnedCorrupt());
    EXPECT_EQ(std::string(third.At(0)->Name()), name97);
}

TEST_F(FileTest, LoadingMergesWithoutDeleting) {
    Property* t = db.AddProperty("temperature");
    t->AddUnit("K", 1, 0);
    t->AddUnit("C", 1, -273.15);
    t->AddUnit("F", 0.555556, -459.67);
    t->AddConstant("zero", 0);
    Unit* f = t->FindUnit("F");
    // F is neither the first unit here nor named in the file, so a load that reset the current
    // unit would show.
    t->SetCurrentUnit(f);
    Property* angle = db.AddProperty("angle");
    angle->AddUnit("radians", 1, 0);

    // Known names are updated in place and new ones go to the end: "Re" becomes the fourth unit of
    // temperature and "extra" the third property.
    ASSERT_TRUE(Load(PlainFile({"P:temperature", "U:K", "U:C\\2", "U:Re\\0.555556", "C:zero\\5",
                                "C:new\\7", "P:extra", "U:x\\3"})));
    ASSERT_EQ(db.Count(), 3);
    // Compares addresses: the load has to update the existing objects, as pointers held elsewhere
    // must stay good.
    EXPECT_EQ(db.At(0), t);
    EXPECT_EQ(db.At(1), angle);
    EXPECT_STREQ(db.At(2)->Name(), "extra");
    ASSERT_EQ(t->UnitCount(), 4);
    EXPECT_STREQ(t->UnitAt(3)->Name(), "Re");
    // "C" got the file's factor and its offset (missing in the file, so 0).
    EXPECT_EQ(t->FindUnit("C")->factor, 2);
    EXPECT_EQ(t->FindUnit("C")->offset, 0);
    EXPECT_EQ(t->FindUnit("F")->offset, -459.67);
    // Although the file lists K first, F stays current. The first unit of a file becomes current
    // only in a property that had none, as "extra" shows below.
    EXPECT_EQ(t->CurrentUnit(), f);
    EXPECT_EQ(t->FindConstant("zero")->value, 5);
    EXPECT_EQ(t->FindConstant("new")->value, 7);
    EXPECT_STREQ(db.At(2)->CurrentUnit()->Name(), "x");
}

TEST_F(FileTest, ACorruptLineKeepsWhatCameBefore) {
    const std::vector<std::string> lines = {"P:p", "U:a\\2", "C:c\\3", "P:q",
                                            "U:b", "*bad",   "U:late", "P:r"};
    for (bool scrambled : {false, true}) {
        PropertyDatabase fresh;
        ui.warnings.clear();
        WriteBytes(folder / "c.prp", scrambled ? ScrambledFile(lines) : PlainFile(lines));
        EXPECT_FALSE(LoadProperties(fresh, (folder / "c.prp").c_str()));
        EXPECT_TRUE(ui.WarnedCorrupt());
        // Only p and q exist. The load stopped at "*bad", so neither the unit "late" nor the
        // property "r" behind it was read.
        ASSERT_EQ(fresh.Count(), 2);
        EXPECT_EQ(fresh.FindProperty("p")->FindUnit("a")->factor, 2);
        EXPECT_EQ(fresh.FindProperty("p")->FindConstant("c")->value, 3);
        EXPECT_EQ(fresh.FindProperty("q")->UnitCount(), 1);
    }
}

// Scramble and Unscramble work in place and return how many bytes they went through. They stop at
// NUL, LF or CR, and after 100 bytes at the latest.
TEST(Scrambler, RoundTripsAndStopsAtLineEnds) {
    struct Case {
        std::string line;
        size_t scrambled;  // bytes changed
    };
    // "P:distance\length" has 2 + 8 + 1 + 6 = 17 characters and is changed to its end, while "U:a"
    // followed by a NUL or a line end gives 3.
    const Case cases[] = {
        {"P:distance\\length", 17},
        {std::string("U:a\0b", 5), 3},
        {"U:a\nb", 3},
        {"U:a\rb", 3},
        {std::string(150, 'x'), 100},
        {"", 0},
    };
    for (const Case& c : cases) {
        std::string text = c.line;
        LineScrambler writer;
        EXPECT_EQ(writer.Scramble(text.data(), text.size()), c.scrambled);
        // What lies behind the stopping point must be left exactly as it was.
        EXPECT_EQ(text.substr(c.scrambled), c.line.substr(c.scrambled));
        // Only the longer texts have to look different. An empty text cannot, and nothing is
        // claimed for those of 3 bytes.
        if (c.scrambled > 4) {
            EXPECT_NE(text, c.line);
        }
        // A second scrambler, because the reader must start from the same seed as the writer. The
        // first has already moved on in its sequence and would subtract other numbers.
        LineScrambler reader;
        // The counts must agree: a scrambled byte that equalled a line end would stop the reader
        // early and leave the rest unreadable.
        EXPECT_EQ(reader.Unscramble(text.data(), text.size()), c.scrambled);
        EXPECT_EQ(text, c.line);
    }
}

// A saved file is cut into lines before it is unscrambled, so a break produced by the scrambling
// would split one line in two and spoil the load.
TEST(Scrambler, PrintableTextNeverScramblesIntoALineBreak) {
    LineScrambler scrambler;
    for (int round = 0; round < 2000; ++round) {
        std::string line;
        // Characters 32 to 126 are 95 in all, below the limit of 100, so each of them is
        // scrambled. The scrambler is kept through the rounds, so they meet different addends.
        for (int c = 32; c < 127; ++c) line += static_cast<char>(c);
        scrambler.Scramble(line.data(), line.size());
        for (char c : line) {
            EXPECT_NE(c, '\0');
            EXPECT_NE(c, '\n');
            EXPECT_NE(c, '\r');
        }
    }
}

TEST(Scrambler, AddendsStayBelow128AndTheSeedRepeats) {
    LineScrambler a;
    LineScrambler b;
    for (int i = 0; i < 10000; ++i) {
        // Two scramblers that were never reset against each other must stay in step, or a file
        // written by one could not be read by another.
        const uint8_t x = a.Next();
        EXPECT_LT(x, 128);
        EXPECT_EQ(x, b.Next());
    }
    uint8_t first = 0;
    // After 10000 steps, Reset has to bring back the very first addend, the one a new scrambler
    // starts with.
    a.Reset();
    first = a.Next();
    LineScrambler c;
    EXPECT_EQ(first, c.Next());
}

// Adds a database that mixes entries to be written with entries the save must pass over. Of its
// four properties three reach the file.
class SaveTest : public FileTest {
protected:
    void SetUp() override {
        Property* t = db.AddProperty("temperature");
        t->AddUnit("K", 1, 0);
        t->AddUnit("C", 1, -273.15);
        t->AddUnit("F", 0.555556, -459.67);
        // F was added last but is made current, so the order in the file must differ from the
        // order in the database.
        t->SetCurrentUnit(t->FindUnit("F"));
        Property* d = db.AddProperty("distance\\length");
        d->AddUnit("m", 1, 0);
        d->AddUnit("ft", 0.3048, 0);
        d->AddUnit("", 5, 0);  // nameless: not written
        d->AddConstant("Earth radius", 6371000);
        d->AddConstant("", 1);  // nameless: not written
        Property* empty = db.AddProperty("empty");
        empty->AddConstant("lost", 1);  // no units: the property is not written
        Property* v = db.AddProperty("velocity");
        v->AddUnit("m/s", 1, 0);
        v->AddConstant("stored", 2.5e-7);
        v->AddConstant("Random Number", 0);
    }
};

TEST_F(SaveTest, WritesTheMarkerAndEveryLineInOrder) {
    const std::string path = folder / "out.prp";
    ASSERT_TRUE(SaveProperties(db, path.c_str()));
    const std::string bytes = ReadBytes(path);
    std::string marker;
    const std::vector<std::string> lines = SavedLines(bytes, &marker);
    // With its LF the marker line takes 28 bytes, the size of a file that holds nothing else.
    EXPECT_EQ(marker.size(), 27u);
    EXPECT_EQ(marker.substr(0, 4), "o:10");
    // A CR would be dropped on loading. LF needs no check, as SavedLines already cut the marker
    // there.
    for (char c : marker) {
        EXPECT_NE(c, '\0');
        EXPECT_NE(c, '\r');
    }
    // Trailing defaults are left out: K has factor 1 and offset 0 and is written as a bare name,
    // and ft lacks its offset. C needs its factor of 1 written because an offset follows it. A
    // constant keeps its value even when it is 0. Numbers are in scientific form, so 0.3048
    // becomes 3.048e-1.
    const std::vector<std::string> expected = {
        "P:temperature",
        "U:F\\5.55556e-1\\-4.5967e2",  // the current unit first
        "U:K",
        "U:C\\1.e0\\-2.7315e2",
        "P:distance\\length",
        "U:m",
        "U:ft\\3.048e-1",
        "C:Earth radius\\6.371e6",
        "P:velocity",
        "U:m/s",
        "C:stored\\2.5e-7",
        "C:Random Number\\0.e0",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_EQ(bytes.back(), '\n');
    // Scrambled: none of the plain text shows.
    EXPECT_EQ(bytes.find("temperature"), std::string::npos);
    EXPECT_EQ(ui.waitOn, 1);
    EXPECT_EQ(ui.waitOff, 1);
}

// The file has no line for the current unit. It survives because the save writes that unit first
// and the load makes the first unit of a new property current. A load into a filled database would
// keep the units chosen there.
TEST_F(SaveTest, ReloadingIntoAnEmptyDatabaseRestoresCurrentUnitsAndSavingAgainIsIdentical) {
    const std::string first = folder / "first.prp";
    const std::string second = folder / "second.prp";
    ASSERT_TRUE(SaveProperties(db, first.c_str()));
    PropertyDatabase copy;
    ASSERT_TRUE(LoadProperties(copy, first.c_str()));
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_STREQ(copy.FindProperty("temperature")->CurrentUnit()->Name(), "F");
    EXPECT_EQ(copy.FindProperty("empty", true), nullptr);
    ASSERT_TRUE(SaveProperties(copy, second.c_str()));
    // Equal bytes also require the marker to be the same in each save and the copy to keep the
    // order F, K, C.
    EXPECT_EQ(ReadBytes(first), ReadBytes(second));
}

TEST_F(SaveTest, FailuresLeaveTheOldFileWhole) {
    const std::string path = folder / "keep.prp";
    WriteBytes(path, "old contents\n");
    // A database without properties is refused, and the refusal must come before the old file is
    // touched.
    PropertyDatabase empty;
    EXPECT_FALSE(SaveProperties(empty, path.c_str()));
    EXPECT_EQ(ReadBytes(path), "old contents\n");

    AtomicWriteFaults faults;
    // The limit of 40 lies beyond the 28 bytes of the marker line, so the write breaks off among
    // the property lines.
    faults.failWriteAfterBytes = 40;
    SetAtomicWriteFaultsForTesting(faults);
    EXPECT_FALSE(SaveProperties(db, path.c_str()));
    // The faults hold until they are replaced, so they are cleared before any later save. The
    // check above is an EXPECT, which does not leave the test and skip this line.
    SetAtomicWriteFaultsForTesting(AtomicWriteFaults{});
    EXPECT_EQ(ReadBytes(path), "old contents\n");
    // The cursor is back to the arrow after a failure too.
    EXPECT_EQ(ui.waitOn, ui.waitOff);

    EXPECT_FALSE(SaveProperties(db, (folder / "no such folder/x.prp").c_str()));
    EXPECT_FALSE(SaveProperties(db, ""));
    EXPECT_FALSE(SaveProperties(db, nullptr));
}

TEST_F(SaveTest, ADatabaseOfPropertiesWithoutUnitsSavesOnlyTheMarker) {
    PropertyDatabase bare;
    // Unlike an empty database this one may be saved, since it holds a property, even though that
    // property has no units and is not written.
    bare.AddProperty("nothing")->AddConstant("x", 1);
    const std::string path = folder / "bare.prp";
    ASSERT_TRUE(SaveProperties(bare, path.c_str()));
    const std::string bytes = ReadBytes(path);
    // 27 characters of marker and one LF.
    EXPECT_EQ(bytes.size(), 28u);
    PropertyDatabase back;
    EXPECT_TRUE(LoadProperties(back, path.c_str()));
    EXPECT_EQ(back.Count(), 0);
}

TEST_F(SaveTest, LongNamesAreShortenedToLinesThatReadBackWhole) {
    PropertyDatabase big;
    // All three names are longer than a line can hold, so each kind of line, P, U and C, has to be
    // shortened.
    Property* p = big.AddProperty(std::string(120, 'p').c_str());
    p->AddUnit(std::string(120, 'u').c_str(), 2.5, -1.25);
    p->AddConstant(std::string(130, 'c').c_str(), 6.02204531e+23);
    // Shows that no line before it ran over. A line of 99 characters would make the reader see an
    // empty line next and end the load before "after".
    big.AddProperty("after")->AddUnit("m", 1, 0);
    const std::string path = folder / "long.prp";
    ASSERT_TRUE(SaveProperties(big, path.c_str()));
    for (const std::string& line : SavedLines(ReadBytes(path))) {
        EXPECT_LE(line.size(), kMaxWrittenLine);
    }
    PropertyDatabase back;
    ASSERT_TRUE(LoadProperties(back, path.c_str()));
    EXPECT_TRUE(ui.warnings.empty());
    ASSERT_EQ(back.Count(), 2);
    Property* q = back.At(0);
    // "P:" and 96 letters make 98 characters, the longest line that is read whole together with
    // its line end.
    EXPECT_EQ(std::string(q->Name()), std::string(96, 'p'));
    ASSERT_EQ(q->UnitCount(), 1);
    // The name is cut and not the numbers, so factor and offset come back exactly.
    EXPECT_EQ(q->UnitAt(0)->factor, 2.5);
    EXPECT_EQ(q->UnitAt(0)->offset, -1.25);
    ASSERT_EQ(q->ConstantCount(), 1);
    EXPECT_DOUBLE_EQ(q->ConstantAt(0)->value, 6.02204531e+23);
    EXPECT_EQ(back.At(1)->UnitCount(), 1);
}

TEST_F(SaveTest, NamesWithHighBytesNeverBreakTheFile) {
    // Every byte above 127, in names of both properties and units: a scrambled byte that
    // would read as a line end is written as '?' instead, so later lines survive.
    PropertyDatabase high;
    // The start takes the values 128, 160, 192 and 224. That gives four names of 33 characters,
    // which together hold every byte from 128 to 255.
    for (int start = 128; start < 256; start += 32) {
        std::string name = "h";
        for (int c = start; c < start + 32; ++c) name += static_cast<char>(c);
        Property* p = high.AddProperty(name.c_str());
        p->AddUnit(name.c_str(), 2, 0);
    }
    Property* last = high.AddProperty("last");
    last->AddUnit("m", 1, 0);
    last->AddConstant("kept", 42);
    const std::string path = folder / "high.prp";
    ASSERT_TRUE(SaveProperties(high, path.c_str()));
    PropertyDatabase back;
    ASSERT_TRUE(LoadProperties(back, path.c_str()));
    EXPECT_TRUE(ui.warnings.empty());
    // Four properties and "last". The names themselves are not compared, because some of their
    // bytes may have been replaced by '?'.
    ASSERT_EQ(back.Count(), 5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back.At(i)->UnitCount(), 1);
    ASSERT_NE(back.FindProperty("last"), nullptr);
    EXPECT_EQ(back.FindProperty("last")->FindConstant("kept")->value, 42);
}

TEST_F(SaveTest, ProcessWideOverloadsUseTheSharedDatabase) {
    // This database belongs to the whole process and not to the fixture, so it is cleared before
    // use and again at the end to keep its contents out of other tests.
    PropertyDatabase& shared = Database();
    shared.Clear();
    shared.AddProperty("shared")->AddUnit("u", 3, 0);
    const std::string path = folder / "shared.prp";
    ASSERT_TRUE(SaveProperties(path.c_str()));
    // Emptied between save and load, so the factor of 3 checked below can only come from the file.
    shared.Clear();
    ASSERT_TRUE(LoadProperties(path.c_str()));
    ASSERT_NE(shared.FindProperty("shared"), nullptr);
    EXPECT_EQ(shared.FindProperty("shared")->FindUnit("u")->factor, 3);
    shared.Clear();
}

}  // namespace
}  // namespace nbx
