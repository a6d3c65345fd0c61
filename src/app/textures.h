#pragma once
// Images on screen: decoded from PNG bytes into 8-bit RGBA, then handed to
// the GPU through one hook. The window installs an OpenGL uploader; the
// headless frames install a fake that hands out ids, so drawing code never
// knows which one it talks to.

#include <imgui.h>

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

// Makes a texture of the image and returns its id; nullopt when it cannot.
using TextureUploader = std::function<std::optional<ImTextureID>(const RgbaImage&)>;

// Installs the uploader (an empty function removes it).
void set_texture_uploader(TextureUploader uploader);

// The installed uploader's answer; nullopt when none is installed.
std::optional<ImTextureID> upload_texture(const RgbaImage& image);

}  // namespace tarrow
