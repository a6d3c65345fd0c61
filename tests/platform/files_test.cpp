#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "support/test_env.h"

namespace tarrow {
namespace {

using testing::read_text;
using testing::TempDir;
using testing::write_text;
namespace fs = std::filesystem;

mode_t mode_of(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

ino_t inode_of(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

fs::path write_and_return(const fs::path& path, const std::string& text = "") {
    write_text(path, text);
    return path;
}

size_t entries_in(const fs::path& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(Utf8, AcceptsOnlyWellFormedText) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ascii", true},
        {"K\xC3\xB6ln \xE2\x86\x92 \xF0\x9F\x8E\xA7", true},  // two-, three- and four-byte forms
        {"\xEF\xBB\xBF{}", true},                             // a byte-order mark is valid UTF-8
        {"\xFF", false},
        {"\xC3", false},                 // cut short
        {"\xC0\xAF", false},             // overlong '/'
        {"\xE0\x80\xAF", false},         // overlong three-byte form
        {"\xED\xA0\x80", false},         // surrogate
        {"\xF4\x90\x80\x80", false},     // above U+10FFFF
        {"ok\x80", false},               // stray continuation byte
        {"\xE2\x82", false},             // truncated at end of text
    };
    for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << ::testing::PrintToString(c.bytes);
}

TEST(Utf8, DisplayPathReplacesInvalidBytes) {
    EXPECT_EQ(display_path("/tmp/K\xC3\xB6ln.trwc"), "/tmp/K\xC3\xB6ln.trwc");
    EXPECT_EQ(display_path("/tmp/a\xFF" "b.trwc"), "/tmp/a\xEF\xBF\xBD" "b.trwc");
}

constexpr uint64_t kLimit = 1 << 20;

TEST(ReadFile, ReportsTheSystemsErrorText) {
    TempDir dir;
    write_text(dir / "latin1.trwc", "{\"name\": \"K\xF6ln\"}");

    auto missing = read_utf8_file(dir / "missing.trwc", kLimit);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "No such file or directory");

    auto latin1 = read_utf8_file(dir / "latin1.trwc", kLimit);
    ASSERT_FALSE(latin1);
    EXPECT_EQ(latin1.error(), "stream did not contain valid UTF-8");

    // The raw reader still returns the bytes.
    auto bytes = read_file_bytes(dir / "latin1.trwc", kLimit);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes.value(), "{\"name\": \"K\xF6ln\"}");
}

// A pipe without a writer would block the read for ever, a device never ends
// and an oversized file exhausts memory: each is refused before reading.
TEST(ReadFile, RefusesWhatIsNoRegularFileOrTooLarge) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.trwc").c_str(), 0600), 0);
    write_text(dir / "at_limit.trwc", std::string(1024, ' '));
    write_text(dir / "above_limit.trwc", std::string(1025, ' '));
    // Sparse: a file of 1 GiB that takes no room.
    fs::resize_file(write_and_return(dir / "huge.trwc"), uint64_t{1} << 30);

    const struct {
        fs::path path;
        uint64_t limit;
        std::string error;
    } cases[] = {
        {dir.path(), kLimit, "Is a directory"},
        {dir / "pipe.trwc", kLimit, "Not a regular file"},
        {"/dev/zero", kLimit, "Not a regular file"},
        {dir / "above_limit.trwc", 1024, "File is larger than 1024 bytes"},
        {dir / "huge.trwc", kLimit, "File is larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        const auto read = read_file_bytes(c.path, c.limit);
        ASSERT_FALSE(read) << c.path;
        EXPECT_EQ(read.error(), c.error) << c.path;
    }
    const auto at_limit = read_utf8_file(dir / "at_limit.trwc", 1024);
    ASSERT_TRUE(at_limit) << at_limit.error();
    EXPECT_EQ(at_limit->size(), 1024u);
}

// The bytes as they are, with the room after them that a parser asks for;
// also from a file that holds more than its size says, as files under /proc
// do (a file growing while it is read takes the same way).
TEST(ReadFile, ReadsTheWholeFileWithTheSpareCapacityAskedFor) {
    TempDir dir;
    std::vector<fs::path> files;
    for (const size_t size : {size_t{0}, size_t{1}, size_t{1024}, size_t{200000}}) {
        std::string bytes(size, ' ');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
        files.push_back(dir / ("f" + std::to_string(size)));
        write_text(files.back(), bytes);
    }
    const fs::path proc = "/proc/self/cmdline";
    ASSERT_EQ(fs::file_size(proc), 0u);
    files.push_back(proc);
    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (path == proc) {
            ASSERT_FALSE(expected.empty());
        }
        for (const size_t spare : {size_t{0}, size_t{64}}) {
            const auto read = read_file_bytes(path, kLimit, spare);
            ASSERT_TRUE(read) << path << ": " << read.error();
            EXPECT_EQ(read.value(), expected) << path;
            EXPECT_GE(read->capacity() - read->size(), spare) << path;
        }
    }
    // The limit holds for the file alone.
    const auto at_limit = read_file_bytes(files[2], 1024, 64);
    ASSERT_TRUE(at_limit) << at_limit.error();
    EXPECT_EQ(at_limit->size(), 1024u);
}

TEST(AtomicWrite, ReplacesContentKeepsModeAndLeavesNoTemporaryFile) {
    TempDir dir;
    const fs::path file = dir / "project.trwc";
    write_text(file, "old content that is longer than the new one");
    ::chmod(file.c_str(), 0640);
    const ino_t before = inode_of(file);

    ASSERT_TRUE(write_file_atomic(file, "new"));
    EXPECT_EQ(read_text(file), "new");
    EXPECT_EQ(mode_of(file), 0640u);
    EXPECT_EQ(entries_in(dir.path()), 1u);
    EXPECT_NE(inode_of(file), before) << "a folder that takes new files gets the atomic replacement";
}

TEST(AtomicWrite, AnyLegalFileNameSaves) {
    TempDir dir;
    for (const size_t length : {245u, 255u}) {
        const fs::path file = dir / (std::string(length - 5, 'n') + ".trwc");
        const Status written = write_file_atomic(file, "data");
        ASSERT_TRUE(written) << length << ": " << written.error();
        EXPECT_EQ(read_text(file), "data");
        ASSERT_TRUE(write_file_atomic(file, "again")) << length;
        EXPECT_EQ(read_text(file), "again");
    }
    EXPECT_EQ(entries_in(dir.path()), 2u);
}

// Root may write any file, so the mode bits that the owner set are checked
// as well: a file without any write permission is never replaced.
TEST(AtomicWrite, AReadOnlyFileIsNotReplaced) {
    TempDir dir;
    const fs::path file = write_and_return(dir / "project.trwc", "kept");
    ::chmod(file.c_str(), 0444);

    const Status written = write_file_atomic(file, "new");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "Permission denied");
    EXPECT_EQ(read_text(file), "kept");
    EXPECT_EQ(mode_of(file), 0444u);
    EXPECT_EQ(entries_in(dir.path()), 1u);
}

// A user who may create files in the folder but may not write the file
// itself does not replace it either (run as the unprivileged user).
TEST(AtomicWrite, AFileTheUserMayNotWriteIsNotReplaced) {
    if (!testing::running_as_root()) GTEST_SKIP() << "needs a file of another user";
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    fs::create_directory(dir / "shared");
    testing::give_to_unprivileged_user(dir / "shared");
    const fs::path file = write_and_return(dir / "shared" / "project.trwc", "kept");
    ::chmod(file.c_str(), 0644);  // root's file

    const std::string outcome = testing::as_unprivileged_child([&]() -> std::string {
        const Status written = write_file_atomic(file, "new");
        return written ? "written" : written.error();
    });
    EXPECT_EQ(outcome, "Permission denied");
    EXPECT_EQ(read_text(file), "kept");
    EXPECT_EQ(entries_in(dir / "shared"), 1u);
}

// A folder that takes no new file: an existing file is written in place; a
// new one cannot be made. Run as the unprivileged user, whom the folder's
// mode refuses (root would pass it).
TEST(AtomicWrite, AFolderWithoutRoomForNewFilesGetsItsFileWrittenInPlace) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const fs::path folder = dir / "locked";
    fs::create_directory(folder);
    const fs::path file = write_and_return(folder / "project.trwc", "old content, longer than the new");
    testing::give_to_unprivileged_user(file);
    testing::give_to_unprivileged_user(folder);
    ::chmod(folder.c_str(), 0555);
    const ino_t before = inode_of(file);

    for (const std::string& text : {std::string("short"), std::string(100, 'x')}) {
        const std::string outcome = testing::as_unprivileged_child([&]() -> std::string {
            const Status written = write_file_atomic(file, text);
            return written ? "" : written.error();
        });
        EXPECT_EQ(outcome, "");
        EXPECT_EQ(read_text(file), text);
        EXPECT_EQ(inode_of(file), before);
    }
    EXPECT_EQ(entries_in(folder), 1u);

    const std::string fresh = testing::as_unprivileged_child([&]() -> std::string {
        const Status written = write_file_atomic(folder / "fresh.trwc", "x");
        return written ? "written" : written.error();
    });
    EXPECT_EQ(fresh, "Permission denied");

    // Writing in place under a size limit claims the room first: the write
    // fails and the old text is whole.
    const std::string limited = testing::as_unprivileged_child([&]() -> std::string {
        return testing::with_file_size_limit(200, [&]() -> std::string {
            const Status written = write_file_atomic(file, std::string(4096, 'y'));
            return written ? "written" : written.error();
        });
    });
    EXPECT_EQ(limited, "File too large");
    EXPECT_EQ(read_text(file), std::string(100, 'x'));
}

TEST(AtomicWrite, NewFileGetsTheDefaultMode) {
    TempDir dir;
    const mode_t old_mask = ::umask(027);
    const Status written = write_file_atomic(dir / "fresh.trwc", "x");
    ::umask(old_mask);
    ASSERT_TRUE(written);
    EXPECT_EQ(mode_of(dir / "fresh.trwc"), 0640u);
}

TEST(AtomicWrite, WritesThroughASymbolicLink) {
    TempDir dir;
    fs::create_directory(dir / "real");
    write_text(dir / "real" / "project.trwc", "old");
    fs::create_symlink("real/project.trwc", dir / "link.trwc");

    ASSERT_TRUE(write_file_atomic(dir / "link.trwc", "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.trwc"));
    EXPECT_EQ(read_text(dir / "real" / "project.trwc"), "new");
}

TEST(AtomicWrite, FailuresLeaveTheOriginalUntouched) {
    TempDir dir;
    fs::create_directory(dir / "in_the_way.trwc");
    auto in_the_way = write_file_atomic(dir / "in_the_way.trwc", "data");
    ASSERT_FALSE(in_the_way);
    EXPECT_EQ(in_the_way.error(), "Is a directory");

    auto no_folder = write_file_atomic(dir / "missing" / "x.trwc", "data");
    ASSERT_FALSE(no_folder);
    EXPECT_EQ(no_folder.error(), "No such file or directory");
    EXPECT_EQ(entries_in(dir.path()), 1u);
}

// The size limit's signal would end the program; writing ignores it, so the
// limit is an ordinary error.
TEST(AtomicWrite, AFullDiskKeepsTheOldFileByteIdentical) {
    TempDir dir;
    const fs::path file = dir / "project.trwc";
    const std::string original = "{\n  \"name\": \"Main Studio\"\n}";
    write_text(file, original);

    const Status written =
        testing::with_file_size_limit(8, [&] { return write_file_atomic(file, std::string(4096, 'x')); });
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "File too large");
    EXPECT_EQ(read_text(file), original);
    EXPECT_EQ(entries_in(dir.path()), 1u);
}

TEST(TempDirectory, FollowsTmpdir) {
    {
        testing::ScopedEnv tmp("TMPDIR", "/var/tmp/elsewhere");
        EXPECT_EQ(temp_directory(), fs::path("/var/tmp/elsewhere"));
    }
    testing::ScopedEnv unset("TMPDIR", std::nullopt);
    EXPECT_EQ(temp_directory(), fs::path("/tmp"));
}

}  // namespace
}  // namespace tarrow
