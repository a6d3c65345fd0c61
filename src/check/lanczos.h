#pragma once
// Resampling an RGBA image with a three-lobed Lanczos filter.

#include "app/textures.h"

namespace tarrow {

// The image scaled to width x height (both above 0). Colours are filtered
// with alpha premultiplied, so transparent pixels lend no colour to their
// neighbours; the overshoot of the filter is clamped.
RgbaImage resize_lanczos3(const RgbaImage& image, int width, int height);

}  // namespace tarrow
