/*
 * Checks that a write through WriteFileAtomically leaves the whole new file or, on failure, the
 * old one, and also covers ReadWholeFile and the clearing of leftover temporary files. The tests
 * use real files in a TempFolder: they write, read the bytes back, then list the folder or compare
 * inode numbers to tell a replaced file from one written in place. Failures that are hard to bring
 * about on demand are injected through FaultScope. Those faults are set outside the call they
 * affect, so a scope must end before a test expects an ordinary write again.
 */
#include "files/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace nbx {
namespace {

using testing::TempFolder;

// Clears injected faults even when a check fails half-way.
struct FaultScope {
    // In the fault list the first number is how many bytes may be written before the write fails,
    // with -1 for no such failure. The flags after it fail the flush, fail the rename, and refuse
    // temporary files in the folder.
    explicit FaultScope(const AtomicWriteFaults& f) { SetAtomicWriteFaultsForTesting(f); }
    // Sets the faults back to none instead of restoring earlier ones, so scopes must not be
    // nested: the end of an inner one would also clear the outer one's faults.
    ~FaultScope() { SetAtomicWriteFaultsForTesting(AtomicWriteFaults{}); }
};

// Files over 1 MiB (1 << 20 bytes) fail the check. EXPECT is needed here because the ASSERT macros
// return without a value, which does not compile in a function that returns a string.
std::string Read(const std::string& path) {
    std::string out;
    EXPECT_TRUE(ReadWholeFile(path, out, 1 << 20)) << path;
    return out;
}

// Since 31 is odd, any 256 bytes in a row hold each byte value once, NUL included, so code that
// treats the data as text would be caught. Different seeds below 256 differ at every index: seed 1
// starts 1, 32, 63 and seed 2 starts 2, 33, 64.
std::string Pattern(size_t size, int seed) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 31 + seed) & 0xFF);
    return s;
}

// The sizes shrink from 1176 to 92 to 0 bytes, so a tail left over from the longer file before
// would show up in the comparison.
TEST(AtomicFile, CreatesAndReplacesFilesWhole) {
    TempFolder dir;
    const std::string path = dir / "Mode";
    const std::string first = Pattern(1176, 1);
    ASSERT_TRUE(WriteFileAtomically(path, first.data(), first.size()));
    EXPECT_EQ(Read(path), first);
    const std::string second = Pattern(92, 2);
    ASSERT_TRUE(WriteFileAtomically(path, second.data(), second.size()));
    EXPECT_EQ(Read(path), second);
    // A null pointer is allowed with size 0, and the result is an empty file, not a removed one.
    ASSERT_TRUE(WriteFileAtomically(path, nullptr, 0));
    EXPECT_EQ(Read(path), "");
    // No temporary file is left behind.
    EXPECT_EQ(TempFolder::List(dir.Path()), std::vector<std::string>{"Mode"});
}

TEST(AtomicFile, KeepsThePermissionsOfTheFileItReplaces) {
    TempFolder dir;
    const std::string path = dir / "default.dat";
    ASSERT_TRUE(WriteFileAtomically(path, "old", 3));
    // Set with chmod because the umask does not alter its result. The replacement is a new file,
    // so it has this mode only if the writer carries it over.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(path, "new", 3));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(AtomicFile, AFailureAtAnyStepLeavesTheOldFileByteIdentical) {
    struct Case {
        const char* name;
        AtomicWriteFaults faults;
    };
    // 20497 bytes, a little more than five blocks of 4096, so the faults below strike after 10248
    // bytes, after none and after 20496.
    const size_t newSize = 4096 * 5 + 17;
    const Case cases[] = {
        {"write fails half-way", {static_cast<long>(newSize / 2), false, false}},
        {"write fails at once", {0, false, false}},
        {"write fails one byte short", {static_cast<long>(newSize - 1), false, false}},
        {"flush to disk fails", {-1, true, false}},
        {"rename fails", {-1, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new folder, so the listing below shows only what this case left behind.
        TempFolder dir;
        const std::string path = dir / "default.prp";
        const std::string old = Pattern(3000, 7);
        ASSERT_TRUE(WriteFileAtomically(path, old.data(), old.size()));
        const std::string replacement = Pattern(newSize, 9);
        {
            // The inner block ends the fault before the checks, because the second write of the
            // replacement has to run without it.
            FaultScope scope(c.faults);
            EXPECT_FALSE(WriteFileAtomically(path, replacement.data(), replacement.size()));
        }
        EXPECT_EQ(Read(path), old);
        // The single name proves that the half-written temporary file was removed too, whichever
        // step failed.
        EXPECT_EQ(TempFolder::List(dir.Path()), std::vector<std::string>{"default.prp"});
        // The same write succeeds once the fault is gone.
        ASSERT_TRUE(WriteFileAtomically(path, replacement.data(), replacement.size()));
        EXPECT_EQ(Read(path), replacement);
    }
}

TEST(AtomicFile, AFailedFirstWriteCreatesNothing) {
    TempFolder dir;
    // The fault strikes after 10 of the 16 bytes. With no old file to fall back on, the folder
    // must end up empty, without a partial file under either name.
    FaultScope scope({10, false, false});
    EXPECT_FALSE(WriteFileAtomically(dir / "new", "0123456789abcdef", 16));
    EXPECT_TRUE(TempFolder::List(dir.Path()).empty());
}

TEST(AtomicFile, UnwritableTargetsReturnFalse) {
    TempFolder dir;
    EXPECT_FALSE(WriteFileAtomically(dir / "missing/file", "x", 1));
    EXPECT_FALSE(WriteFileAtomically("", "x", 1));
    EXPECT_FALSE(WriteFileAtomically(dir.Path() + "/", "x", 1));
    // This file has to exist for the next check, which uses it as if it were a folder.
    ASSERT_TRUE(WriteFileAtomically(dir / "plain", "x", 1));
    EXPECT_FALSE(WriteFileAtomically(dir / "plain/file", "x", 1));  // a file as folder
}

TEST(AtomicFile, AReadOnlyFolderTakesAWritableFileInPlaceAndRefusesTheRest) {
    // Run as an ordinary user that owns the folder: root would write into it whatever its
    // mode. The first writes show that only the mode changes what the later ones do.
    TempFolder dir;
    const std::string folder = dir / "ro";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_TRUE(testing::GiveToUnprivileged(folder));
    const std::string writable = folder + "/default.dat";
    const std::string locked = folder + "/Display";
    // Both files must be made while the folder still has mode 0755, and the chmod to 0444 comes
    // last because it needs the file to exist. The && chain folds all steps into the one result
    // that is compared with 1.
    ASSERT_EQ(testing::RunUnprivileged([&] {
                  return WriteFileAtomically(writable, "old bytes", 9) &&
                         WriteFileAtomically(locked, "old bytes", 9) &&
                         chmod(locked.c_str(), 0444) == 0;
              }),
              1);
    struct stat before;
    ASSERT_EQ(stat(writable.c_str(), &before), 0);
    // Without write permission on the folder no name can be added or renamed in it, which rules
    // out a temporary file. Writing into an existing file depends on that file's own mode instead.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    EXPECT_EQ(testing::RunUnprivileged([&] {
                  int error = 0;
                  // The first file still has its write permission and takes the longer text. The
                  // second is 0444 and cannot be opened for writing, and the third would need a
                  // new name in the folder; both give EACCES.
                  return WriteFileAtomically(writable, "new, longer bytes", 17) &&
                         !WriteFileAtomically(locked, "new bytes!", 10, &error) &&
                         error == EACCES && !WriteFileAtomically(folder + "/new", "x", 1, &error) &&
                         error == EACCES;
              }),
              1);
    EXPECT_EQ(Read(writable), "new, longer bytes");
    struct stat after;
    ASSERT_EQ(stat(writable.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "written in place, not replaced";
    EXPECT_EQ(Read(locked), "old bytes");
    // The names are expected in byte order, where capitals sort before small letters, so Display
    // precedes default.dat.
    EXPECT_EQ(TempFolder::List(folder), (std::vector<std::string>{"Display", "default.dat"}));
}

// The same refusal injected, so that it is checked whoever runs the tests (root writes into
// any folder): the file is written in place, shorter or longer, and a new file fails.
TEST(AtomicFile, AFolderThatRefusesTemporaryFilesGetsItsFilesWrittenInPlace) {
    TempFolder dir;
    const std::string path = dir / "Mode";
    const std::string old = Pattern(3000, 4);
    ASSERT_TRUE(WriteFileAtomically(path, old.data(), old.size()));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // Only the fourth flag is set: temporary files are refused, while writing, flushing and
    // renaming work normally.
    FaultScope scope({-1, false, false, true});
    // The file goes from 3000 bytes to 5000, then 10, then 0. Writing in place must also cut the
    // file to its new length: otherwise the 10 byte step would leave 4990 old bytes behind.
    for (size_t size : {size_t{5000}, size_t{10}, size_t{0}}) {
        SCOPED_TRACE(size);
        const std::string replacement = Pattern(size, static_cast<int>(size));
        // Starts at -1 so that the 0 expected below proves a successful call sets it.
        int error = -1;
        ASSERT_TRUE(WriteFileAtomically(path, replacement.data(), replacement.size(), &error));
        EXPECT_EQ(error, 0);
        EXPECT_EQ(Read(path), replacement);
    }
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // The same inode after three writes shows that the file was never exchanged for another. That
    // also keeps its mode, checked next.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    int error = 0;
    // With no file to write into, there is no way around the refusal, so the caller gets EACCES
    // and nothing is created.
    EXPECT_FALSE(WriteFileAtomically(dir / "absent", "x", 1, &error));
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(TempFolder::List(dir.Path()), std::vector<std::string>{"Mode"});
}

TEST(AtomicFile, FailuresGiveTheSystemsReason) {
    TempFolder dir;
    ASSERT_TRUE(WriteFileAtomically(dir / "plain", "x", 1));
    struct Case {
        const char* name;
        std::string path;
        AtomicWriteFaults faults;
        int error;
    };
    // The first two reasons come from injected faults, the full disk after 4 of the 10 bytes. The
    // other cases inject nothing, so their codes come from the paths themselves; "plain" is made
    // above so that one path runs through a regular file.
    const Case cases[] = {
        {"full disk", dir / "file", {4, false, false, false}, ENOSPC},
        {"flush fails", dir / "file", {-1, true, false, false}, EIO},
        {"missing folder", dir / "missing/file", {}, ENOENT},
        {"a file as folder", dir / "plain/file", {}, ENOTDIR},
        {"a folder as file", dir.Path() + "/", {}, EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultScope scope(c.faults);
        int error = 0;
        EXPECT_FALSE(WriteFileAtomically(c.path, "0123456789", 10, &error));
        EXPECT_EQ(error, c.error) << std::strerror(error);
    }
}

// Settings kept in a dotfile repository are links to it: the file at the end of the link gets
// the bytes, replaced atomically in its own folder, and the link stays a link.
TEST(AtomicFile, WritesThroughSymbolicLinks) {
    TempFolder dir;
    // Link and target live in different folders, so a relative link works only if it is resolved
    // from the link's own folder, and a temporary file left in either one can be told apart.
    ASSERT_EQ(mkdir((dir / "dotfiles").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "settings").c_str(), 0755), 0);
    const std::string target = dir / "dotfiles/Mode";
    ASSERT_TRUE(WriteFileAtomically(target, "old", 3));
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string link;
        std::string pointsTo;
    };
    // The order matters: "chained" points to "relative", which the case before it creates. Its
    // write passes through two links before it reaches dotfiles/Mode.
    const Case cases[] = {
        {"absolute link", dir / "settings/absolute", target},
        {"relative link", dir / "settings/relative", "../dotfiles/Mode"},
        {"link to a link", dir / "settings/chained", "relative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(symlink(c.pointsTo.c_str(), c.link.c_str()), 0);
        const std::string bytes = Pattern(1176, static_cast<int>(c.link.size()));
        ASSERT_TRUE(WriteFileAtomically(c.link, bytes.data(), bytes.size()));
        struct stat st;
        // lstat looks at the link itself, whereas the stat below follows a path to the file. Using
        // stat here would report a regular file even with the link intact.
        ASSERT_EQ(lstat(c.link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
        EXPECT_EQ(Read(target), bytes);
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    EXPECT_EQ(TempFolder::List(dir / "dotfiles"), std::vector<std::string>{"Mode"});
    EXPECT_EQ(TempFolder::List(dir / "settings"),
              (std::vector<std::string>{"absolute", "chained", "relative"}));

    // A link whose file does not exist yet creates it; a loop of links is refused.
    ASSERT_EQ(symlink("../dotfiles/Display", (dir / "settings/Display").c_str()), 0);
    // The link dangles at this point, so the write has to create the file where the link points,
    // not in the settings folder.
    ASSERT_TRUE(WriteFileAtomically(dir / "settings/Display", "abc", 3));
    EXPECT_EQ(Read(dir / "dotfiles/Display"), "abc");
    // This link names itself, so following it never reaches a file.
    ASSERT_EQ(symlink("loop", (dir / "settings/loop").c_str()), 0);
    int error = 0;
    EXPECT_FALSE(WriteFileAtomically(dir / "settings/loop", "x", 1, &error));
    EXPECT_EQ(error, ELOOP);

    // Through a link into a folder that refuses new files, the file is written in place.
    FaultScope scope({-1, false, false, true});
    // The target held 1176 bytes, so reading back just these 8 also shows that it was shortened in
    // place.
    ASSERT_TRUE(WriteFileAtomically(dir / "settings/absolute", "in place", 8));
    EXPECT_EQ(Read(target), "in place");
    struct stat st;
    ASSERT_EQ(lstat((dir / "settings/absolute").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A pid that ran and has ended.
pid_t EndedPid() {
    // The child leaves through _exit, which skips the exit handlers and stream buffers it shares
    // with the test program. The parent must wait for it: an ended child that nobody has waited
    // for still counts as an existing process.
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = 0;
    waitpid(pid, &status, 0);
    return pid;
}

// The rules a caller gives: a link is followed to a file of its kind or to none yet; a link to
// another kind of file is refused, or itself replaced; unchanged bytes are not written; the
// pieces make one file.
TEST(AtomicFile, RulesForLinksAndUnchangedBytes) {
    TempFolder folder;
    const std::string other = folder / "other.txt";
    ASSERT_TRUE(WriteFileAtomically(other, "other kind", 10));
    // Decides by content: a file is of the caller's kind if it starts with "ours". One that cannot
    // be read, or is over 100 bytes, is not.
    const auto ours = [](const std::string& target) {
        std::string bytes;
        return ReadWholeFile(target, bytes, 100) && bytes.rfind("ours", 0) == 0;
    };
    // All three pieces make "ours new" and the first two "ours ", so the piece count passed below
    // selects between two different files that both pass the check above.
    const ByteRange pieces[] = {{"ou", 2}, {"rs ", 3}, {"new", 3}};
    ReplaceRules refuse;
    refuse.linkedFileIsOurs = ours;
    // Copied after the check is set, so both rules judge a file alike and differ only in what
    // happens to a link that fails the check.
    ReplaceRules replaceLink = refuse;
    replaceLink.replaceForeignLink = true;

    ASSERT_EQ(symlink("other.txt", (folder / "a").c_str()), 0);
    int error = 0;
    EXPECT_FALSE(WriteFileAtomically(folder / "a", pieces, 3, refuse, &error));
    EXPECT_EQ(error, kForeignFile);
    EXPECT_EQ(FileErrorText(kForeignFile), "the link there leads to a file of another kind");
    // Success here must not touch other.txt: the name "a" stops being a link and becomes a file
    // with the new bytes.
    EXPECT_TRUE(WriteFileAtomically(folder / "a", pieces, 3, replaceLink, &error));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(other, bytes, 100));
    EXPECT_EQ(bytes, "other kind");
    struct stat st;
    ASSERT_EQ(lstat((folder / "a").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link itself was replaced";
    ASSERT_TRUE(ReadWholeFile(folder / "a", bytes, 100));
    EXPECT_EQ(bytes, "ours new");

    // To nothing yet, then to a file of its kind: followed both times.
    ASSERT_EQ(symlink("made.txt", (folder / "b").c_str()), 0);
    // Here made.txt does not exist, so there is nothing to judge and the write creates it. The
    // next write finds "ours new" there, accepts it and shortens it to "ours ".
    EXPECT_TRUE(WriteFileAtomically(folder / "b", pieces, 3, refuse, &error));
    EXPECT_TRUE(WriteFileAtomically(folder / "b", pieces, 2, refuse, &error));
    ASSERT_TRUE(ReadWholeFile(folder / "made.txt", bytes, 100));
    EXPECT_EQ(bytes, "ours ");
    ASSERT_EQ(lstat((folder / "b").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    ReplaceRules keep;
    keep.keepUnchanged = true;
    ASSERT_EQ(stat((folder / "made.txt").c_str(), &st), 0);
    // An ordinary replacement brings in a new file with another inode, so an unchanged number
    // proves that the write was skipped, although the call still reports success.
    const ino_t inode = st.st_ino;
    EXPECT_TRUE(WriteFileAtomically(folder / "made.txt", pieces, 2, keep, &error));
    ASSERT_EQ(stat((folder / "made.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, inode) << "the same bytes were written again";
    // Three pieces differ from the stored "ours ", so this time the file really is replaced.
    EXPECT_TRUE(WriteFileAtomically(folder / "made.txt", pieces, 3, keep, &error));
    ASSERT_EQ(stat((folder / "made.txt").c_str(), &st), 0);
    EXPECT_NE(st.st_ino, inode);
}

TEST(AtomicFile, StaleTemporaryFilesOfEndedWritersAreRemovedAndNothingElse) {
    TempFolder dir;
    const pid_t ended = EndedPid();
    // Signal 0 sends nothing and only tests whether the process exists. The test stops here if the
    // number has already been given to another process.
    ASSERT_NE(kill(ended, 0), 0);
    const std::string dead = std::to_string(ended);
    const std::string live = std::to_string(getpid());
    // A stale name is a non-empty name, ".tmp-", the writer's pid, "-" and eight lowercase hex
    // digits. The third one contains ".tmp-" twice, and only the last one starts the ending.
    const std::vector<std::string> stale = {
        "Mode.tmp-" + dead + "-0123abcd",
        "default.dat.tmp-" + dead + "-ffffffff",
        "a.tmp-b.tmp-" + dead + "-00000000",
    };
    // Each name breaks one part of that form or belongs to a process that still runs. All must
    // survive, since a user's own file could be called something similar.
    const std::vector<std::string> kept = {
        "Mode",
        "Mode.tmp-" + live + "-0123abcd",      // its writer runs
        "Mode.tmp-1-0123abcd",                 // init runs
        "Mode.tmp-" + dead + "-0123abc",       // seven digits
        "Mode.tmp-" + dead + "-0123abcde",     // nine
        "Mode.tmp-" + dead + "-0123ABCD",      // capitals
        "Mode.tmp-0" + dead + "-0123abcd",     // a leading zero
        "Mode.tmp--" + dead + "-0123abcd",     // a sign
        "Mode.tmp-" + dead + "-0123abcd.bak",  // something after
        ".tmp-" + dead + "-0123abcd",          // no name before
        "Mode.tmp-99999999999-0123abcd",       // no such pid
        "Mode.tmp-" + dead + "-0123abcd-x",
    };
    for (const std::string& name : stale) ASSERT_TRUE(WriteFileAtomically(dir / name, "t", 1));
    for (const std::string& name : kept) ASSERT_TRUE(WriteFileAtomically(dir / name, "k", 1));
    // Named as a stale file, but a folder, a link and a file of another user.
    const std::string folderName = "Display.tmp-" + dead + "-0000000a";
    ASSERT_EQ(mkdir((dir / folderName).c_str(), 0755), 0);
    const std::string linkName = "Display.tmp-" + dead + "-0000000b";
    ASSERT_EQ(symlink("Mode", (dir / linkName).c_str()), 0);
    std::vector<std::string> expected = kept;
    expected.push_back(folderName);
    expected.push_back(linkName);
    // Only root can give a file to another user, so this case is left out of both the folder and
    // the expected list for anyone else.
    if (geteuid() == 0) {
        const std::string othersName = "Display.tmp-" + dead + "-0000000c";
        ASSERT_TRUE(WriteFileAtomically(dir / othersName, "o", 1));
        ASSERT_EQ(chown((dir / othersName).c_str(), 65534, 65534), 0);
        expected.push_back(othersName);
    }
    // Sorted because the expected list was put together in another order than the folder listing,
    // which comes back sorted.
    std::sort(expected.begin(), expected.end());

    // The count covers just the removed files, three here. A second run returns 0 since none are
    // left, and so does a folder that does not exist.
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.Path()), static_cast<int>(stale.size()));
    EXPECT_EQ(TempFolder::List(dir.Path()), expected);
    // One of the kept links points to Mode, so this also shows that its target was left alone.
    EXPECT_EQ(Read(dir / "Mode"), "k");
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.Path()), 0);
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir / "missing"), 0);
}

TEST(AtomicFile, ReadWholeFileRefusesWhatItShouldNotRead) {
    TempFolder dir;
    const std::string path = dir / "ten";
    ASSERT_TRUE(WriteFileAtomically(path, "0123456789", 10));
    std::string out = "stale";
    // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9.
    EXPECT_TRUE(ReadWholeFile(path, out, 10));
    EXPECT_EQ(out, "0123456789");
    EXPECT_FALSE(ReadWholeFile(path, out, 9));  // too large
    // A refused read leaves the string empty, so a caller cannot mistake the bytes of an earlier
    // read for this file's.
    EXPECT_EQ(out, "");
    EXPECT_FALSE(ReadWholeFile(dir / "absent", out, 100));
    EXPECT_FALSE(ReadWholeFile(dir.Path(), out, 100));  // a folder
    const std::string fifo = dir / "fifo";
    // An ordinary blocking open of a pipe without a writer would wait forever, so a mistake here
    // shows as a test that hangs.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(ReadWholeFile(fifo, out, 100));  // returns at once instead of blocking
    // Larger than one read buffer.
    const std::string big = Pattern(100000, 3);
    ASSERT_TRUE(WriteFileAtomically(path, big.data(), big.size()));
    // Tests the exact limit again on a file that takes several reads, where the total has to be
    // kept across them.
    EXPECT_TRUE(ReadWholeFile(path, out, big.size()));
    EXPECT_EQ(out, big);
    EXPECT_FALSE(ReadWholeFile(path, out, big.size() - 1));
}

}  // namespace
}  // namespace nbx
