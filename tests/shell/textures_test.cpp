/*
 * Checks the path of an image from embedded bytes to decoded RGBA pixels and on to an uploaded
 * texture, and separately the scaling of images. Pixels are four bytes each, row by row, and a
 * decoder or upload that cannot do its work returns an empty optional instead of throwing.
 * Uploading depends on shared state: it works while a FrameHarness is alive, because the hook is
 * installed for that time. The scaling tests need no window and compare bytes directly.
 */
#include "ui/textures.h"

#include <gtest/gtest.h>

#include "shell/frame_harness.h"
#include "ui/embedded_data.h"

namespace tarrow {
namespace {

TEST(Textures, DecodesEmbeddedArtworkAndRefusesJunk) {
    const auto logo = decode_image(embedded::logo());
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->rgba.size(), static_cast<size_t>(logo->width) * logo->height * 4);
    // The bytes begin like a PNG file and then break off, so a decoder that trusts the first few
    // bytes alone would be caught.
    const unsigned char junk[] = {0x89, 'P', 'N', 'G', 0, 1, 2};
    EXPECT_FALSE(decode_image(junk).has_value());
    EXPECT_FALSE(decode_image({}).has_value());
}

TEST(Textures, UploadsGoThroughTheInstalledHook) {
    // Width and height differ, so swapped sides would show in the recorded upload. Two by three
    // pixels make 24 bytes.
    const RgbaImage image{std::vector<unsigned char>(2 * 3 * 4, 255), 2, 3};
    EXPECT_FALSE(upload_texture(image).has_value());  // no window, no hook
    {
        // The inner scope sets the lifetime of the hook: uploads fail before it, succeed inside it
        // and fail again once the harness is destroyed.
        testing::FrameHarness harness;
        const auto first = upload_texture(image);
        const auto second = upload_texture(image);
        ASSERT_TRUE(first && second);
        // Uploading the same image twice gives two textures; nothing is shared by content.
        EXPECT_NE(*first, *second);
        ASSERT_EQ(harness.uploaded_textures().size(), 2u);
        EXPECT_EQ(harness.uploaded_textures()[0].width, 2);
        EXPECT_EQ(harness.uploaded_textures()[0].height, 3);
        // An image without pixels is refused even with the hook in place.
        EXPECT_FALSE(upload_texture(RgbaImage{}).has_value());
    }
    EXPECT_FALSE(upload_texture(image).has_value());
}

// Scaling with a three-lobed Lanczos filter, on tiny images.
RgbaImage image(int width, int height, std::vector<unsigned char> rgba) {
    return RgbaImage{std::move(rgba), width, height};
}

TEST(ResizeImage, SameSizeGivesTheSameImage) {
    RgbaImage in{{}, 5, 3};
    // The formula spreads the values so that a shifted or mixed-up pixel would be noticed; for i =
    // 10 it gives 370 % 256 = 114, and with the low bits set 115. The next loop then makes the
    // pixels opaque, so that weighting by alpha plays no part.
    for (int i = 0; i < 5 * 3 * 4; ++i) in.rgba.push_back(static_cast<unsigned char>(i * 37 % 256 | 3));
    for (size_t p = 3; p < in.rgba.size(); p += 4) in.rgba[p] = 255;
    EXPECT_EQ(resize_image(in, {5, 3}).rgba, in.rgba);
}

TEST(ResizeImage, FlatColourStaysFlatAtAnySize) {
    const RgbaImage in{std::vector<unsigned char>(7 * 7 * 4, 0), 7, 7};
    RgbaImage flat = in;
    for (size_t p = 0; p < flat.rgba.size(); p += 4) {
        flat.rgba[p] = 200;
        flat.rgba[p + 1] = 30;
        flat.rgba[p + 2] = 90;
        // A partly transparent alpha means that weighting colours by alpha, and undoing it
        // afterwards, must give back the exact values.
        flat.rgba[p + 3] = 128;
    }
    // The sizes cover shrinking, enlarging, a changed aspect ratio and a single pixel. The filter
    // weights have to add up to one in each of them, or the flat colour would drift.
    for (const auto& [w, h] : {std::pair{3, 3}, std::pair{2, 5}, std::pair{12, 9}, std::pair{1, 1}}) {
        const RgbaImage out = resize_image(flat, {w, h});
        ASSERT_EQ(out.width, w);
        ASSERT_EQ(out.height, h);
        ASSERT_EQ(out.rgba.size(), static_cast<size_t>(w * h * 4));
        for (size_t p = 0; p < out.rgba.size(); p += 4)
            EXPECT_EQ((std::vector<int>{out.rgba[p], out.rgba[p + 1], out.rgba[p + 2], out.rgba[p + 3]}),
                      (std::vector<int>{200, 30, 90, 128}))
                << w << "x" << h << " pixel " << p / 4;
    }
}

TEST(ResizeImage, MirroredInputGivesMirroredOutput) {
    // A ramp in red, six pixels wide, halved: the filter must sit centred
    // on each output pixel, else one side would be favoured.
    const RgbaImage ramp = image(6, 1, {0, 0, 0, 255, 40, 0, 0, 255, 90, 0, 0, 255,
                                        160, 0, 0, 255, 220, 0, 0, 255, 255, 0, 0, 255});
    // Whole pixels are swapped, with their four channels kept in order.
    RgbaImage mirrored = ramp;
    for (int x = 0; x < 6; ++x)
        for (int c = 0; c < 4; ++c) mirrored.rgba[x * 4 + c] = ramp.rgba[(5 - x) * 4 + c];
    const RgbaImage a = resize_image(ramp, {3, 1});
    const RgbaImage b = resize_image(mirrored, {3, 1});
    ASSERT_EQ(a.rgba.size(), 12u);
    ASSERT_EQ(b.rgba.size(), 12u);
    // Red of output pixel x must equal red of the pixel at the mirrored place: for x = 0, byte 0
    // against byte 8. The two checks after the loop make sure the ramp still rises, which a
    // uniform result would not.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(a.rgba[x * 4], b.rgba[(2 - x) * 4]) << x;
    EXPECT_LT(a.rgba[0], a.rgba[4]);
    EXPECT_LT(a.rgba[4], a.rgba[8]);
}

TEST(ResizeImage, TransparentPixelsLendNoColour) {
    // Opaque red beside fully transparent green: every pixel that shows at
    // all shows red.
    std::vector<unsigned char> rgba;
    for (int x = 0; x < 8; ++x) {
        const bool red = x < 4;
        rgba.insert(rgba.end(), {static_cast<unsigned char>(red ? 255 : 0), static_cast<unsigned char>(red ? 0 : 255),
                                 0, static_cast<unsigned char>(red ? 255 : 0)});
    }
    // Eight pixels onto three puts the border between the halves inside the middle output pixel,
    // so the filter has to mix both sides there.
    const RgbaImage out = resize_image(image(8, 1, rgba), {3, 1});
    ASSERT_EQ(out.rgba.size(), 12u);
    for (size_t p = 0; p < out.rgba.size(); p += 4) {
        // A pixel with alpha 0 is invisible, so its colour does not matter.
        if (out.rgba[p + 3] == 0) continue;
        EXPECT_EQ(out.rgba[p + 1], 0) << "pixel " << p / 4;
    }
    // Bytes 3 and 11 are the alpha of the left and right pixel. The filter has negative lobes that
    // can push a sum beyond the range, so exact ends also need the results kept within 0 to 255.
    EXPECT_EQ(out.rgba[3], 255);
    EXPECT_EQ(out.rgba[11], 0);
}

}  // namespace
}  // namespace tarrow
