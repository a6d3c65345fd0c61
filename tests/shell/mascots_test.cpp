/*
 * Picks a mascot from buzz counts, then loads the pictures through the frame harness, which
 * records each upload, so a repeated load can be told from a first one by the number of uploads.
 */
#include "check/mascots.h"

#include <gtest/gtest.h>

#include "shell/frame_harness.h"

namespace tarrow {
namespace {

TEST(Mascots, ChosenFromTheCounts) {
    struct Case {
        BuzzCounts counts;
        Mascot want;
    };
    // With 3 assignments, one failure outweighs two verified; 3 of 3 verified is Happy, while 1
    // verified and 2 skipped is only Listen. Nothing but skips stays Normal.
    const Case cases[] = {
        {{.total = 0}, Mascot::Normal},
        {{.total = 3, .verified = 2, .failed = 1}, Mascot::Worry},
        {{.total = 3, .verified = 3}, Mascot::Happy},
        {{.total = 3, .verified = 1, .skipped = 2}, Mascot::Listen},
        {{.total = 3, .skipped = 3}, Mascot::Normal},
        {{.total = 2}, Mascot::Normal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_mascot(c.counts), c.want)
            << c.counts.total << " " << c.counts.verified << " " << c.counts.failed << " " << c.counts.skipped;
}

TEST(Mascots, EachPictureIsDecodedOnceAt72Pixels) {
    testing::FrameHarness h;
    load_mascot_textures(h.app);
    // The second call finds the four fields filled, so the count stays at 4.
    load_mascot_textures(h.app);
    ASSERT_EQ(h.uploaded_textures().size(), 4u);
    for (const auto& t : h.uploaded_textures()) {
        EXPECT_EQ(t.width, 72);
        EXPECT_EQ(t.height, 72);
    }
    // Loading order: happy, listen, worry, normal.
    EXPECT_EQ(h.app.mascot_happy_texture, h.uploaded_textures()[0].id);
    EXPECT_EQ(h.app.mascot_normal_texture, h.uploaded_textures()[3].id);

    // A field that is still empty is tried again.
    h.app.mascot_worry_texture.reset();
    load_mascot_textures(h.app);
    EXPECT_EQ(h.uploaded_textures().size(), 5u);
    EXPECT_EQ(h.app.mascot_worry_texture, h.uploaded_textures()[4].id);

    // Three bytes are no picture: decoding must report failure.
    const unsigned char junk[] = {1, 2, 3};
    EXPECT_FALSE(decode_mascot_texture(junk));
}

}  // namespace
}  // namespace tarrow
