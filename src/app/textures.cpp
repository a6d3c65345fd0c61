/*
 * Turns encoded image bytes into a texture scaled to a box. upload_scaled_image runs the chain:
 * decode to RGBA, compute a size that keeps the proportions, resample, then pass the pixels to the
 * installed uploader. Failures travel as nullopt or as an empty image with zero sides, which
 * upload_texture refuses. An uploader must be installed before an upload can succeed.
 */
#include "app/textures.h"

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

#include <algorithm>
#include <climits>
#include <cmath>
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
    // The decoder takes its length as an int, so longer input is refused before the cast could
    // change its value.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    int width = 0;
    int height = 0;
    int channels = 0;
    std::unique_ptr<unsigned char, StbiFree> pixels(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4));
    if (!pixels || width <= 0 || height <= 0) return std::nullopt;
    RgbaImage image;
    const unsigned char* begin = pixels.get();
    // The size_t factors keep the byte count from overflowing int, and the copy lets the decoder's
    // buffer be freed on return.
    image.rgba.assign(begin, begin + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    image.width = width;
    image.height = height;
    return image;
}

ImageSize fit_within(int width, int height, uint32_t box_width, uint32_t box_height) {
    if (width <= 0 || height <= 0) return {};
    // The smaller ratio makes both sides fit, and small images are enlarged too: 400x100 in a
    // 200x200 box gives min(0.5, 2), so 200x50. The lower bound of 1 keeps a very thin image from
    // rounding to nothing.
    const double scale = std::min(static_cast<double>(box_width) / width, static_cast<double>(box_height) / height);
    return {std::max(1, static_cast<int>(std::lround(width * scale))),
            std::max(1, static_cast<int>(std::lround(height * scale)))};
}

RgbaImage resize_image(const RgbaImage& image, ImageSize size) {
    if (image.width <= 0 || image.height <= 0 || size.width <= 0 || size.height <= 0) return {};
    RgbaImage out;
    out.width = size.width;
    out.height = size.height;
    out.rgba.resize(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4);
    constexpr int kAlphaChannel = 3;
    // Naming the alpha channel makes the filter weight colours by alpha, so transparent pixels do
    // not bleed into edges.
    if (!stbir_resize_uint8_generic(image.rgba.data(), image.width, image.height, 0, out.rgba.data(), size.width,
                                    size.height, 0, 4, kAlphaChannel, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM,
                                    STBIR_COLORSPACE_LINEAR, nullptr))
        return {};
    return out;
}

void set_texture_uploader(TextureUploader installed) { uploader() = std::move(installed); }

std::optional<ImTextureID> upload_texture(const RgbaImage& image) {
    if (!uploader() || image.width <= 0 || image.height <= 0) return std::nullopt;
    return uploader()(image);
}

std::optional<SizedTexture> upload_scaled_image(std::span<const unsigned char> bytes, uint32_t box_width,
                                                uint32_t box_height) {
    const std::optional<RgbaImage> image = decode_image(bytes);
    if (!image) return std::nullopt;
    const ImageSize size = fit_within(image->width, image->height, box_width, box_height);
    const RgbaImage scaled = resize_image(*image, size);
    const std::optional<ImTextureID> id = upload_texture(scaled);
    if (!id) return std::nullopt;
    return SizedTexture{*id, ImVec2(static_cast<float>(size.width), static_cast<float>(size.height))};
}

}  // namespace tarrow
