#pragma once
// The window icon: the first embedded icon image that decodes, else a small
// icon drawn in code.

#include <span>
#include <vector>

#include "ui/embedded_data.h"
#include "ui/textures.h"

namespace tarrow {

using IconImage = RgbaImage;

// The 32 x 32 icon used when no embedded image decodes.
IconImage fallback_window_icon();

// Decodes the images in order and returns the first that decodes as RGBA;
// the fallback icon when none does. Never fails.
IconImage first_decodable_icon(std::span<const embedded::Bytes> images);

// The program's icon: the 256, 128 and 64 pixel icons, then the mascot.
IconImage load_window_icon();

}  // namespace tarrow
