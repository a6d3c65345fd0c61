#pragma once
// Images on screen: decoded from PNG bytes into 8-bit RGBA, then handed to
// the GPU through one hook. The window installs an OpenGL uploader; the
// headless frames install a fake that hands out ids, so drawing code never
// knows which one it talks to.

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tarrow {

// 8-bit RGBA pixels, rows from the top, four bytes a pixel.
struct RgbaImage {
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
};

// Decodes PNG (or any format the decoder knows) into RGBA; nullopt when the
// bytes do not decode.
std::optional<RgbaImage> decode_image(std::span<const unsigned char> bytes);

struct ImageSize {
    int width = 0;
    int height = 0;
};

// The largest size, at least 1 x 1, that fits the box and keeps the image's
// proportions (rounded to whole pixels).
ImageSize fit_within(int width, int height, uint32_t box_width, uint32_t box_height);

// The image scaled to the given size with a three-lobed Lanczos filter,
// colour weighted by alpha so that transparent pixels leave no fringe and the
// filter's overshoot clamped; an empty image when either image is empty.
RgbaImage resize_image(const RgbaImage& image, ImageSize size);

// Makes a texture of the image and returns its id; nullopt when it cannot.
using TextureUploader = std::function<std::optional<ImTextureID>(const RgbaImage&)>;

// Installs the uploader (an empty function removes it).
void set_texture_uploader(TextureUploader uploader);

// The installed uploader's answer; nullopt when none is installed.
std::optional<ImTextureID> upload_texture(const RgbaImage& image);

// A texture with the size it is drawn at.
struct SizedTexture {
    ImTextureID id = nullptr;
    ImVec2 size;
};

// Decodes the bytes, scales the image to fit the box and uploads it;
// nullopt when it does not decode or cannot be uploaded.
std::optional<SizedTexture> upload_scaled_image(std::span<const unsigned char> bytes, uint32_t box_width,
                                                uint32_t box_height);

}  // namespace tarrow
