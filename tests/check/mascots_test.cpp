/*
 * Tests picture scaling and the choice and loading of mascots. The scaling tests build small RGBA
 * images in memory, four bytes per pixel row by row, and check properties that hold for any size
 * instead of stored output. The mascot tests map check counts to a picture and load the textures
 * into a frame harness, whose list of uploads shows how often a picture was really decoded.
 */
#include "check/mascots.h"

#include <gtest/gtest.h>

#include "check/lanczos.h"
#include "gui/frame_harness.h"

namespace tarrow {
namespace {

RgbaImage image(int width, int height, std::vector<unsigned char> rgba) {
    return RgbaImage{std::move(rgba), width, height};
}

TEST(Lanczos, SameSizeGivesTheSameImage) {
    RgbaImage in{{}, 5, 3};
    // Varied bytes, so that a shifted or blurred pixel shows up. The next loop then makes each
    // pixel opaque, which keeps alpha from affecting the colours.
    for (int i = 0; i < 5 * 3 * 4; ++i) in.rgba.push_back(static_cast<unsigned char>(i * 37 % 256 | 3));
    for (size_t p = 3; p < in.rgba.size(); p += 4) in.rgba[p] = 255;
    EXPECT_EQ(resize_lanczos3(in, 5, 3).rgba, in.rgba);
}

TEST(Lanczos, FlatColourStaysFlatAtAnySize) {
    const RgbaImage in{std::vector<unsigned char>(7 * 7 * 4, 0), 7, 7};
    RgbaImage flat = in;
    for (size_t p = 0; p < flat.rgba.size(); p += 4) {
        flat.rgba[p] = 200;
        flat.rgba[p + 1] = 30;
        flat.rgba[p + 2] = 90;
        flat.rgba[p + 3] = 128;
    }
    // Shrinking, mixed, enlarging and a single pixel. The filter weights must add up to one at the
    // borders too, else the flat colour would drift; the alpha of 128 also shows that weighting by
    // alpha is undone exactly.
    for (const auto& [w, h] : {std::pair{3, 3}, std::pair{2, 5}, std::pair{12, 9}, std::pair{1, 1}}) {
        const RgbaImage out = resize_lanczos3(flat, w, h);
        ASSERT_EQ(out.width, w);
        ASSERT_EQ(out.height, h);
        ASSERT_EQ(out.rgba.size(), static_cast<size_t>(w * h * 4));
        for (size_t p = 0; p < out.rgba.size(); p += 4)
            EXPECT_EQ((std::vector<int>{out.rgba[p], out.rgba[p + 1], out.rgba[p + 2], out.rgba[p + 3]}),
                      (std::vector<int>{200, 30, 90, 128}))
                << w << "x" << h << " pixel " << p / 4;
    }
}

TEST(Lanczos, MirroredInputGivesMirroredOutput) {
    // A ramp in red, six pixels wide, halved: the filter must sit centred
    // on each output pixel, else one side would be favoured.
    const RgbaImage ramp = image(6, 1, {0, 0, 0, 255, 40, 0, 0, 255, 90, 0, 0, 255,
                                        160, 0, 0, 255, 220, 0, 0, 255, 255, 0, 0, 255});
    RgbaImage mirrored = ramp;
    for (int x = 0; x < 6; ++x)
        for (int c = 0; c < 4; ++c) mirrored.rgba[x * 4 + c] = ramp.rgba[(5 - x) * 4 + c];
    const RgbaImage a = resize_lanczos3(ramp, 3, 1);
    const RgbaImage b = resize_lanczos3(mirrored, 3, 1);
    // Output pixel x must equal pixel 2 - x of the mirrored run, so 0 pairs with 2 and the middle
    // with itself.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(a.rgba[x * 4], b.rgba[(2 - x) * 4]) << x;
    // Two equal flat results would also pass the mirror check, so the ramp must still rise.
    EXPECT_LT(a.rgba[0], a.rgba[4]);
    EXPECT_LT(a.rgba[4], a.rgba[8]);
}

TEST(Lanczos, TransparentPixelsLendNoColour) {
    // Opaque red beside fully transparent green: every pixel that shows at
    // all shows red.
    std::vector<unsigned char> rgba;
    for (int x = 0; x < 8; ++x) {
        const bool red = x < 4;
        rgba.insert(rgba.end(), {static_cast<unsigned char>(red ? 255 : 0), static_cast<unsigned char>(red ? 0 : 255),
                                 0, static_cast<unsigned char>(red ? 255 : 0)});
    }
    // Eight pixels become three, so the middle one straddles the edge at x = 4 and mixes both
    // halves.
    const RgbaImage out = resize_lanczos3(image(8, 1, rgba), 3, 1);
    for (size_t p = 0; p < out.rgba.size(); p += 4) {
        // With zero alpha the colour is invisible, so its value is left open.
        if (out.rgba[p + 3] == 0) continue;
        EXPECT_EQ(out.rgba[p + 1], 0) << "pixel " << p / 4;
    }
    EXPECT_EQ(out.rgba[3], 255);
    // Index 11 is the alpha of the third pixel (2 * 4 + 3). It must be exactly 0, though the
    // filter can overshoot at a hard edge.
    EXPECT_EQ(out.rgba[11], 0);
}

TEST(Mascots, ChosenFromTheCounts) {
    struct Case {
        BuzzCounts counts;
        Mascot want;
    };
    // A failure outweighs verified items, as in the second row. Happy needs all of them verified;
    // one verified with two skipped gives Listen, and with none verified or failed it stays
    // Normal.
    const Case cases[] = {
        {{.total = 0}, Mascot::Normal},
        {{.total = 3, .verified = 2, .failed = 1}, Mascot::Worry},
        {{.total = 3, .verified = 3}, Mascot::Happy},
        {{.total = 3, .verified = 1, .skipped = 2}, Mascot::Listen},
        {{.total = 3, .skipped = 3}, Mascot::Normal},
        {{.total = 2}, Mascot::Normal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_mascot(c.counts), c.want) << c.counts.total << " " << c.counts.verified << " "
                                                   << c.counts.failed << " " << c.counts.skipped;
}

TEST(Mascots, EachPictureIsDecodedOnceAt72Pixels) {
    testing::FrameHarness h;
    load_mascot_textures(h.app);
    // The second call must find the fields filled and upload nothing, so four textures are
    // expected and not eight.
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
    // Only the emptied field is loaded again: one more upload, not four.
    EXPECT_EQ(h.uploaded_textures().size(), 5u);
    EXPECT_EQ(h.app.mascot_worry_texture, h.uploaded_textures()[4].id);

    // Bytes that are no image must give an empty result.
    const unsigned char junk[] = {1, 2, 3};
    EXPECT_FALSE(decode_mascot_texture(junk));
}

}  // namespace
}  // namespace tarrow
