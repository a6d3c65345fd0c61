/*
 * Compares five embedded fonts with the font files installed on the system, and checks that eight
 * embedded images start as PNG data. The font test needs those files under
 * /usr/share/fonts/truetype and fails where one is missing.
 */
#include "ui/embedded_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace tarrow {
namespace {

// Gives an empty vector when the file cannot be opened.
std::vector<unsigned char> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedData, FontsAreTheInstalledFilesByteForByte) {
    const std::filesystem::path dir = "/usr/share/fonts/truetype";
    const struct {
        embedded::Bytes data;
        std::filesystem::path file;
    } cases[] = {
        {embedded::dejavu_sans(), dir / "dejavu/DejaVuSans.ttf"},
        {embedded::dejavu_sans_bold(), dir / "dejavu/DejaVuSans-Bold.ttf"},
        {embedded::dejavu_sans_oblique(), dir / "dejavu/DejaVuSans-Oblique.ttf"},
        {embedded::dejavu_sans_mono(), dir / "dejavu/DejaVuSansMono.ttf"},
        {embedded::material_icons(), dir / "material-design-icons-iconfont/MaterialIcons-Regular.ttf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        const auto expected = read_file(c.file);
        // Without this, a missing file would match embedded data that is empty too.
        ASSERT_FALSE(expected.empty());
        // With both ends given, std::equal also compares the lengths, so cut-off or extra data
        // fails.
        EXPECT_TRUE(std::equal(c.data.begin(), c.data.end(), expected.begin(), expected.end()));
    }
}

TEST(EmbeddedData, ImagesArePngFiles) {
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const embedded::Bytes images[] = {embedded::icon_256(),      embedded::icon_128(),     embedded::icon_64(),
                                      embedded::tarrow_normal(), embedded::tarrow_happy(), embedded::tarrow_listen(),
                                      embedded::tarrow_worry(),  embedded::logo()};
    for (const embedded::Bytes image : images) {
        // The comparison below reads eight bytes from the image without checking its end, so the
        // size has to be tested first.
        ASSERT_GT(image.size(), sizeof signature);
        EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), image.begin()));
    }
}

}  // namespace
}  // namespace tarrow
