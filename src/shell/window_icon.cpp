/*
 * Picks the window icon by trying embedded images in order, ending at one painted pixel by pixel,
 * so a caller gets an image even when no decoding succeeds.
 */
#include "shell/window_icon.h"

namespace tarrow {

IconImage fallback_window_icon() {
    constexpr int kSize = 32;
    IconImage icon;
    icon.width = kSize;
    icon.height = kSize;
    icon.rgba.reserve(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Pixels 0, 1, 30 and 31 form a border two wide; 8 to 23 form a centred 16 x 16
            // square.
            const bool frame = x < 2 || x > 29 || y < 2 || y > 29;
            const bool centre = x >= 8 && x <= 23 && y >= 8 && y <= 23;
            unsigned char r = 70, g = 110, b = 160;
            if (frame) {
                r = 60, g = 80, b = 120;
            } else if (centre) {
                r = 80, g = 150, b = 200;
            }
            icon.rgba.insert(icon.rgba.end(), {r, g, b, 255});
        }
    }
    return icon;
}

IconImage first_decodable_icon(std::span<const embedded::Bytes> images) {
    // An image that fails to decode is skipped; an empty list goes straight to the fallback.
    for (const embedded::Bytes image : images)
        if (auto icon = decode_image(image)) return std::move(*icon);
    return fallback_window_icon();
}

IconImage load_window_icon() {
    const embedded::Bytes images[] = {embedded::icon_256(), embedded::icon_128(), embedded::icon_64(),
                                      embedded::tarrow_normal()};
    return first_decodable_icon(images);
}

}  // namespace tarrow
