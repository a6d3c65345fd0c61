/*
 * Resizes an RGBA image with a three-lobed Lanczos filter, applied along the rows and then down
 * the columns. axis_taps works out the weights once per axis, and every row or column reuses them.
 * Colours are multiplied by alpha before filtering and divided by it at the end, so transparent
 * pixels do not tint their neighbours.
 */
#include "check/lanczos.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tarrow {

namespace {

constexpr double kLobes = 3.0;

double sinc(double x) {
    // The limit at zero is 1, while the formula below would give 0 / 0.
    if (x == 0.0) return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double lanczos(double x) { return std::abs(x) < kLobes ? sinc(x) * sinc(x / kLobes) : 0.0; }

// The source pixels and normalised weights that make one output pixel.
struct Taps {
    // May be negative, and the last tap may lie past the end; the caller clamps each index.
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
        // Maps pixel centres, not corners. From 4 pixels to 2, scale is 2 and output 0 has its
        // centre at 0.5; with a support of 6 its taps run from -5 to 6.
        const double centre = (o + 0.5) * scale - 0.5;
        // Pixels exactly at the support distance are left out, as their weight is zero.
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
        // Weights that add up to 1 keep a flat area at its original value.
        for (double w : weights) t.weights.push_back(static_cast<float>(sum != 0.0 ? w / sum : w));
    }
    return taps;
}

}  // namespace

RgbaImage resize_lanczos3(const RgbaImage& image, int width, int height) {
    const int in_w = image.width;
    const int in_h = image.height;

    // Premultiplied pixels.
    std::vector<float> source(static_cast<size_t>(in_w) * in_h * 4);
    for (size_t p = 0; p < source.size(); p += 4) {
        const float alpha = image.rgba[p + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) source[p + c] = image.rgba[p + c] * alpha;
        // Alpha stays in 0 to 255 and is filtered as a fourth channel.
        source[p + 3] = image.rgba[p + 3];
    }

    // Rows first, then columns; taps outside the image repeat the edge pixel.
    const std::vector<Taps> across = axis_taps(in_w, width);
    // Already at the new width but still at the old height. Values stay unclamped floats, since
    // the filter's negative lobes can overshoot and the second pass still needs them.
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
            const float alpha = std::clamp(sum[3], 0.0f, 255.0f);
            for (int c = 0; c < 3; ++c) {
                // Undoes the premultiplying: colour 50 at alpha 128 was stored as about 25.1, and
                // 25.1 * 255 / 128 gives 50 again. Fully transparent pixels become black, which
                // avoids dividing by zero.
                const float straight = alpha > 0.0f ? sum[c] * 255.0f / alpha : 0.0f;
                *out++ = static_cast<unsigned char>(std::lround(std::clamp(straight, 0.0f, 255.0f)));
            }
            *out++ = static_cast<unsigned char>(std::lround(alpha));
        }
    return result;
}

}  // namespace tarrow
