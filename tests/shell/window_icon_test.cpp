/*
 * Checks what the window icon code returns: the drawn fallback, the choice among candidate images
 * and the program's own icon. The fallback is compared pixel by pixel through pixel(), the others
 * mainly by size. first_decodable_icon is fed broken data in several forms, and where nothing
 * decodes its result must equal the fallback.
 */
#include "shell/window_icon.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace tarrow {
namespace {

std::array<int, 4> pixel(const IconImage& icon, int x, int y) {
    // Rows lie one after another, four bytes a pixel: in a 32 wide image (1, 15) starts at (15 *
    // 32 + 1) * 4 = 1924.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(icon.width) + static_cast<size_t>(x)) * 4;
    return {icon.rgba[at], icon.rgba[at + 1], icon.rgba[at + 2], icon.rgba[at + 3]};
}

TEST(WindowIcon, FallbackIsAFramedSquareOnBlue) {
    const IconImage icon = fallback_window_icon();
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    ASSERT_EQ(icon.rgba.size(), 32u * 32u * 4u);
    const std::array<int, 4> frame{60, 80, 120, 255};
    const std::array<int, 4> centre{80, 150, 200, 255};
    const std::array<int, 4> field{70, 110, 160, 255};
    // The points sit on both sides of the edges: x = 1 is frame and 2 field, 7 is field and 8
    // centre, 23 centre and 24 field.
    const struct {
        int x, y;
        std::array<int, 4> rgba;
    } cases[] = {
        {0, 0, frame},   {1, 15, frame},   {30, 15, frame},  {15, 31, frame},  {31, 31, frame},
        {2, 2, field},   {29, 29, field},  {7, 8, field},    {24, 24, field},  {8, 24, field},
        {8, 8, centre},  {23, 23, centre}, {8, 23, centre},  {15, 15, centre},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pixel(icon, c.x, c.y), c.rgba) << "pixel (" << c.x << ", " << c.y << ")";
    }
}

TEST(WindowIcon, FirstImageThatDecodesWins) {
    const unsigned char garbage[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    // A real image cut after 64 bytes. The 64 pixel icon stands before the 128 one, so the
    // expected width shows that order decides, not size.
    const embedded::Bytes truncated = embedded::icon_256().first(64);
    const embedded::Bytes images[] = {garbage, embedded::Bytes{}, truncated, embedded::icon_64(),
                                      embedded::icon_128()};
    const IconImage icon = first_decodable_icon(images);
    EXPECT_EQ(icon.width, 64);
    EXPECT_EQ(icon.height, 64);
    EXPECT_EQ(icon.rgba.size(), 64u * 64u * 4u);
}

TEST(WindowIcon, NothingDecodableGivesTheFallback) {
    const unsigned char garbage[] = {0x89, 'P', 'N', 'G', 0, 0, 0, 0};
    const embedded::Bytes images[] = {garbage, embedded::icon_128().first(40)};
    const IconImage icon = first_decodable_icon(images);
    EXPECT_EQ(icon.rgba, fallback_window_icon().rgba);
    EXPECT_EQ(first_decodable_icon({}).rgba, fallback_window_icon().rgba);
}

TEST(WindowIcon, ProgramIconIsTheLargestEmbeddedImage) {
    const IconImage icon = load_window_icon();
    EXPECT_EQ(icon.width, 256);
    EXPECT_EQ(icon.height, 256);
    EXPECT_EQ(icon.rgba.size(), 256u * 256u * 4u);
}

}  // namespace
}  // namespace tarrow
