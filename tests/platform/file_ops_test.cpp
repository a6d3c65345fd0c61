/*
 * Exercises private file creation, file stamps and removal on real files in a temporary folder.
 * Besides each result, the tests look at what is left on disk, since a refused or failed call must
 * neither alter existing files nor leave new ones.
 */
#include "platform/file_ops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/test_env.h"

namespace tarrow {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(CreatePrivateFile, MakesANewOwnerOnlyFileAndNeverFollowsOrReplaces) {
    TempDir dir;
    const fs::path path = dir / "new.html";
    ASSERT_TRUE(create_private_file(path, "<html>"));
    EXPECT_EQ(testing::read_text(path), "<html>");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // An existing file, and a link planted where the file will be made,
    // are both refused and left as they are.
    auto again = create_private_file(path, "other");
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), "File exists");
    EXPECT_EQ(testing::read_text(path), "<html>");
    const fs::path victim = dir / "victim";
    testing::write_text(victim, "keep");
    fs::create_symlink(victim, dir / "planted.html");
    // Following this link would create "nowhere", so its absence below shows that the link was not
    // followed.
    fs::create_symlink(dir / "nowhere", dir / "dangling.html");
    EXPECT_FALSE(create_private_file(dir / "planted.html", "evil"));
    EXPECT_FALSE(create_private_file(dir / "dangling.html", "evil"));
    EXPECT_EQ(testing::read_text(victim), "keep");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

TEST(CreatePrivateFile, AFailedWriteLeavesNoFile) {
    TempDir dir;
    const fs::path path = dir / "big.html";
    // The 100000 bytes exceed the limit of 4096, so the failure comes while writing, after the
    // file was made, and the partial file has to be removed again.
    auto written = testing::with_file_size_limit(4096, [&] { return create_private_file(path, std::string(100000, 'x')); });
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "File too large");
    EXPECT_FALSE(fs::exists(path));
}

TEST(FileStamp, ChangesWithEveryWriteAndRemovalTakesOnlyRegularFiles) {
    TempDir dir;
    const fs::path path = dir / "out.pdf";
    EXPECT_FALSE(file_stamp(path));
    testing::write_text(path, "one");
    const auto first = file_stamp(path);
    ASSERT_TRUE(first);
    // The length changes from 3 to 5 bytes, so the writes differ even if both fall within one tick
    // of the file's time.
    testing::write_text(path, "three");
    EXPECT_NE(file_stamp(path), first);

    fs::create_directory(dir / "folder");
    fs::create_symlink(path, dir / "link.pdf");
    EXPECT_FALSE(remove_regular_file(dir / "folder"));
    // The link's target is a regular file, but the link itself is what counts.
    EXPECT_FALSE(remove_regular_file(dir / "link.pdf"));
    EXPECT_TRUE(fs::exists(dir / "folder"));
    EXPECT_TRUE(remove_regular_file(path));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(remove_regular_file(path)) << "nothing there is fine";
}

}  // namespace
}  // namespace tarrow
