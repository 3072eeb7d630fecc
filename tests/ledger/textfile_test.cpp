/*
 * Checks the text file helpers. SplitTextLines splits on CR, LF or CRLF. WriteLinesAtomic writes
 * every line followed by CRLF, replaces the target and leaves no other file behind, while
 * ReadLines and ReadWholeFile read the result back. Failed writes throw FileError carrying the
 * path and a reason, and leave the old content in place. Folders and files of the book get private
 * modes, and FindLineEnd is checked against a plain byte scan.
 */
#include "ledger/textfile.h"
#include "ledger/fileerror.h"
#include "ledger/folders.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>

using ledger::SplitTextLines;
using Lines = std::vector<std::string>;

namespace {

TEST(TextFile, LineEnds) {
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},
        // A NUL is a byte of its line, not the end of the text.
        {std::string("a\r\nb\0c\r\nd", 9), {"a", std::string("b\0c", 3), "d"}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(SplitTextLines(text), lines);
}

TEST(TextFile, WritesCrLfAfterEveryLineAndReadsBack) {
    testsupport::TempDir dir;
    ledger::WriteLinesAtomic(dir / "f.csv", {"a", "", "b"});
    EXPECT_EQ(testsupport::ReadBytes(dir / "f.csv"), "a\r\n\r\nb\r\n");
    EXPECT_EQ(ledger::ReadLines(dir / "f.csv"), (Lines{"a", "", "b"}));
    // An empty list writes a zero-byte file, not a lone CRLF.
    ledger::WriteLinesAtomic(dir / "f.csv", {});
    EXPECT_EQ(testsupport::ReadBytes(dir / "f.csv"), "");
    // Nothing but the target is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_FALSE(ledger::ReadWholeFile(dir / "missing.csv").has_value());
}

TEST(TextFile, WriteFailureNamesPathAndReasonAndKeepsOldContent) {
    testsupport::TempDir dir;
    // A folder that does not exist.
    try {
        ledger::WriteLinesAtomic(dir / "nofolder" / "x.csv", {"a"});
        FAIL();
    } catch (const ledger::FileError& e) {
        EXPECT_EQ(e.path(), dir / "nofolder" / "x.csv");
        // The reason is the system's message text for the missing folder.
        EXPECT_EQ(e.reason(), "No such file or directory");
    }
    // A read-only folder (root writes anyway, so only checked for other users).
    if (!testsupport::RunningAsRoot()) {
        ledger::WriteLinesAtomic(dir / "kept.csv", {"old"});
        std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        EXPECT_THROW(ledger::WriteLinesAtomic(dir / "kept.csv", {"new"}), ledger::FileError);
        std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        // The refused write did not touch the file, which still holds its earlier line.
        EXPECT_EQ(testsupport::ReadBytes(dir / "kept.csv"), "old\r\n");
    }
    // A folder standing where the file should be.
    std::filesystem::create_directory(dir / "taken.csv");
    EXPECT_THROW(ledger::WriteLinesAtomic(dir / "taken.csv", {"a"}), ledger::FileError);
    EXPECT_THROW(ledger::ReadWholeFile(dir / "taken.csv"), ledger::FileError);
}

// The book is private whatever the umask: new folders 0700, every file written 0600, a file
// that another user could read before included.
TEST(TextFile, FilesAndFoldersOfTheBookArePrivateToTheUser) {
    testsupport::TempDir dir;
    // A 022 umask alone would leave new folders at 0755 and new files at 0644. The checks below
    // show that the helpers set 0700 and 0600 regardless.
    const mode_t mask = ::umask(022);
    ledger::EnsureFolder(dir / "book" / "data");
    ledger::WriteLinesAtomic(dir / "book" / "new.csv", {"y"});
    testsupport::WriteBytes(dir / "p.csv", "x");
    // The file starts out readable by others, and rewriting it must bring it down to 0600.
    std::filesystem::permissions(dir / "p.csv", std::filesystem::perms(0644));
    ledger::WriteLinesAtomic(dir / "p.csv", {"y"});
    ::umask(mask);
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(dir / "book").permissions(), perms(0700));
    EXPECT_EQ(std::filesystem::status(dir / "book" / "data").permissions(), perms(0700));
    EXPECT_EQ(std::filesystem::status(dir / "book" / "new.csv").permissions(), perms(0600));
    EXPECT_EQ(std::filesystem::status(dir / "p.csv").permissions(), perms(0600));
}

}  // namespace

namespace {

TEST(TextFile, LineEndSearchAgreesWithAPlainScan) {
    // The fixed seed makes the same 5000 strings on every run, so a failure repeats.
    std::mt19937 rng(99);
    // CR and LF are mixed with other single bytes to check that only those two end a line.
    const char alphabet[] = {'a', '\r', '\n', '\x8D', '\x8A', ' ', '\x0C', '\x0E'};
    for (int n = 0; n < 5000; ++n) {
        std::string text;
        const size_t length = rng() % 40;
        for (size_t k = 0; k < length; ++k)
            text += alphabet[rng() % sizeof alphabet];
        // Starting positions run up to and including text.size(), where the expected answer is the
        // size itself.
        for (size_t from = 0; from <= text.size(); ++from) {
            size_t plain = from;
            while (plain < text.size() && text[plain] != '\r' && text[plain] != '\n')
                ++plain;
            ASSERT_EQ(ledger::FindLineEnd(text, from), plain) << testing::PrintToString(text);
        }
    }
}

}  // namespace
