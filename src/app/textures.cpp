#include "app/textures.h"

#include <stb/stb_image.h>

#include <climits>
#include <memory>

namespace tarrow {

namespace {

struct StbiFree {
    void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};

TextureUploader& uploader() {
    static TextureUploader installed;
    return installed;
}

}  // namespace

std::optional<RgbaImage> decode_image(std::span<const unsigned char> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    int width = 0;
    int height = 0;
    int channels = 0;
    std::unique_ptr<unsigned char, StbiFree> pixels(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4));
    if (!pixels || width <= 0 || height <= 0) return std::nullopt;
    RgbaImage image;
    const unsigned char* begin = pixels.get();
    image.rgba.assign(begin, begin + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    image.width = width;
    image.height = height;
    return image;
}

void set_texture_uploader(TextureUploader installed) { uploader() = std::move(installed); }

std::optional<ImTextureID> upload_texture(const RgbaImage& image) {
    if (!uploader() || image.width <= 0 || image.height <= 0) return std::nullopt;
    return uploader()(image);
}

}  // namespace tarrow
