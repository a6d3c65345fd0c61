/*
 * Checks image decoding by itself, then texture uploading, which works only while a FrameHarness
 * is alive to supply the upload hook.
 */
#include "app/textures.h"

#include <gtest/gtest.h>

#include "app/embedded_data.h"
#include "gui/frame_harness.h"

namespace tarrow {
namespace {

TEST(Textures, DecodesEmbeddedArtworkAndRefusesJunk) {
    const auto logo = decode_image(embedded::logo());
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->rgba.size(), static_cast<size_t>(logo->width) * logo->height * 4);
    // The first four bytes match a PNG signature and the rest do not, so a check of the opening
    // letters alone would let this through.
    const unsigned char junk[] = {0x89, 'P', 'N', 'G', 0, 1, 2};
    EXPECT_FALSE(decode_image(junk).has_value());
    EXPECT_FALSE(decode_image({}).has_value());
}

TEST(Textures, UploadsGoThroughTheInstalledHook) {
    const RgbaImage image{std::vector<unsigned char>(2 * 3 * 4, 255), 2, 3};
    EXPECT_FALSE(upload_texture(image).has_value());  // no window, no hook
    {
        // The inner block sets the harness's lifetime: its end must take the hook away, or the
        // last upload would succeed.
        testing::FrameHarness harness;
        const auto first = upload_texture(image);
        const auto second = upload_texture(image);
        ASSERT_TRUE(first && second);
        EXPECT_NE(*first, *second);
        ASSERT_EQ(harness.uploaded_textures().size(), 2u);
        EXPECT_EQ(harness.uploaded_textures()[0].width, 2);
        EXPECT_EQ(harness.uploaded_textures()[0].height, 3);
        EXPECT_FALSE(upload_texture(RgbaImage{}).has_value());
    }
    EXPECT_FALSE(upload_texture(image).has_value());
}

}  // namespace
}  // namespace tarrow
