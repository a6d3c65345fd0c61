#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/utf8.h"
#include "../support/test_env.h"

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

TEST(ReadFile, ReportsTheSystemsErrorText) {
    TempDir dir;
    write_text(dir / "latin1.trwc", "{\"name\": \"K\xF6ln\"}");

    auto missing = read_utf8_file(dir / "missing.trwc");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "No such file or directory");

    auto folder = read_utf8_file(dir.path());
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error(), "Is a directory");

    auto latin1 = read_utf8_file(dir / "latin1.trwc");
    ASSERT_FALSE(latin1);
    EXPECT_EQ(latin1.error(), "stream did not contain valid UTF-8");

    // The raw reader still returns the bytes.
    auto bytes = read_file_bytes(dir / "latin1.trwc");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes.value(), "{\"name\": \"K\xF6ln\"}");
}

TEST(AtomicWrite, ReplacesContentKeepsModeAndLeavesNoTemporaryFile) {
    TempDir dir;
    const fs::path file = dir / "project.trwc";
    write_text(file, "old content that is longer than the new one");
    ::chmod(file.c_str(), 0640);

    ASSERT_TRUE(write_file_atomic(file, "new"));
    EXPECT_EQ(read_text(file), "new");
    EXPECT_EQ(mode_of(file), 0640u);
    EXPECT_EQ(entries_in(dir.path()), 1u);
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
