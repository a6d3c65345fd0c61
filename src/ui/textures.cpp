/*
 * Takes encoded image bytes to a texture at its drawn size: upload_scaled_image() decodes them,
 * picks a size for the box, resamples and hands the pixels to the installed uploader, and a failed
 * decode or upload ends the chain with nullopt. Resampling runs in two passes, across and then
 * down, each driven by a table of filter weights from axis_taps(). The uploader is the only state
 * kept between calls, so it must be installed before the first upload.
 */
#include "ui/textures.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace tarrow {

namespace {

struct StbiFree {
    void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};

// Built on the first call, so it is ready even for code that runs during static initialisation;
// empty until one is installed.
TextureUploader& uploader() {
    static TextureUploader installed;
    return installed;
}

// Resampling with a three-lobed Lanczos filter.
constexpr double kLobes = 3.0;

double sinc(double x) {
    if (x == 0.0) return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double lanczos(double x) { return std::abs(x) < kLobes ? sinc(x) * sinc(x / kLobes) : 0.0; }

// The source pixels and normalised weights that make one output pixel.
struct Taps {
    // May be negative, and the last weight may fall past the end of the axis; resize_image()
    // clamps each position.
    int first = 0;
    std::vector<float> weights;
};

// One set of taps per output position along an axis of `in` pixels scaled to
// `out`. When shrinking, the filter widens with the scale so that every
// source pixel contributes.
std::vector<Taps> axis_taps(int in, int out) {
    const double scale = static_cast<double>(in) / out;
    const double stretch = std::max(scale, 1.0);
    const double support = kLobes * stretch;
    std::vector<Taps> taps(static_cast<size_t>(out));
    for (int o = 0; o < out; ++o) {
        // Pixel centres lie at half positions. For in = 4 and out = 2, scale is 2 and support 6,
        // so output 0 has its centre at 0.5 and takes sources -5 to 6.
        const double centre = (o + 0.5) * scale - 0.5;
        // The + 1 here and the - 1 below leave out positions exactly at the edge of the support,
        // where the filter is zero.
        const int first = static_cast<int>(std::floor(centre - support)) + 1;
        const int last = static_cast<int>(std::ceil(centre + support)) - 1;
        Taps& t = taps[static_cast<size_t>(o)];
        t.first = first;
        std::vector<double> weights;
        double sum = 0.0;
        for (int i = first; i <= last; ++i) {
            weights.push_back(lanczos((i - centre) / stretch));
            sum += weights.back();
        }
        // Weights that add up to 1 keep an evenly coloured area at its value.
        for (double w : weights) t.weights.push_back(static_cast<float>(sum != 0.0 ? w / sum : w));
    }
    return taps;
}

}  // namespace

std::optional<RgbaImage> decode_image(std::span<const unsigned char> bytes) {
    // The decoder takes the length as an int.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels gets the file's own count and is
    // not used. The pointer frees the pixels on every return.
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

ImageSize fit_within(int width, int height, uint32_t box_width, uint32_t box_height) {
    if (width <= 0 || height <= 0) return {};
    // The smaller ratio fits both sides: 200 x 100 in a 64 x 64 box gives 0.32, so 64 x 32. Small
    // images are enlarged as well.
    const double scale = std::min(static_cast<double>(box_width) / width, static_cast<double>(box_height) / height);
    return {std::max(1, static_cast<int>(std::lround(width * scale))),
            std::max(1, static_cast<int>(std::lround(height * scale)))};
}

RgbaImage resize_image(const RgbaImage& image, ImageSize size) {
    if (image.width <= 0 || image.height <= 0 || size.width <= 0 || size.height <= 0) return {};
    const int width = size.width;
    const int height = size.height;
    const int in_w = image.width;
    const int in_h = image.height;

    // Premultiplied pixels.
    std::vector<float> source(static_cast<size_t>(in_w) * in_h * 4);
    // Colour is multiplied by alpha as a fraction: 200 at alpha 128 is stored as about 100.4. The
    // loop relies on rgba holding four bytes for each pixel.
    for (size_t p = 0; p < source.size(); p += 4) {
        const float alpha = image.rgba[p + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) source[p + c] = image.rgba[p + c] * alpha;
        source[p + 3] = image.rgba[p + 3];
    }

    // Rows first, then columns; taps outside the image repeat the edge pixel.
    const std::vector<Taps> across = axis_taps(in_w, width);
    std::vector<float> rows(static_cast<size_t>(width) * in_h * 4, 0.0f);
    for (int y = 0; y < in_h; ++y) {
        const float* in_row = source.data() + static_cast<size_t>(y) * in_w * 4;
        float* out = rows.data() + static_cast<size_t>(y) * width * 4;
        for (const Taps& t : across) {
            float sum[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const float* in = in_row + std::clamp(t.first + static_cast<int>(k), 0, in_w - 1) * 4;
                for (int c = 0; c < 4; ++c) sum[c] += t.weights[k] * in[c];
            }
            for (int c = 0; c < 4; ++c) *out++ = sum[c];
        }
    }

    const std::vector<Taps> down = axis_taps(in_h, height);
    RgbaImage result{std::vector<unsigned char>(static_cast<size_t>(width) * height * 4), width, height};
    unsigned char* out = result.rgba.data();
    for (const Taps& t : down)
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const int sy = std::clamp(t.first + static_cast<int>(k), 0, in_h - 1);
                const float* in = rows.data() + (static_cast<size_t>(sy) * width + x) * 4;
                for (int c = 0; c < 4; ++c) sum[c] += t.weights[k] * in[c];
            }
            // The filter's negative lobes can push sums below 0 or above 255.
            const float alpha = std::clamp(sum[3], 0.0f, 255.0f);
            for (int c = 0; c < 3; ++c) {
                // Undoes the premultiplying: 100.4 at alpha 128 is 200 again. Zero alpha gives
                // black instead of a division by zero.
                const float straight = alpha > 0.0f ? sum[c] * 255.0f / alpha : 0.0f;
                *out++ = static_cast<unsigned char>(std::lround(std::clamp(straight, 0.0f, 255.0f)));
            }
            *out++ = static_cast<unsigned char>(std::lround(alpha));
        }
    return result;
}

void set_texture_uploader(TextureUploader installed) { uploader() = std::move(installed); }

std::optional<ImTextureID> upload_texture(const RgbaImage& image) {
    // Calling an empty std::function would throw.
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
