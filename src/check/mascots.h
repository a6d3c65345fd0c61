#pragma once
// The mascot pictures beside the Buzz Out headings: worried when something
// failed, happy when everything is verified, listening while verification
// is under way, neutral before anything has been verified.

#include <imgui.h>

#include <cstdint>
#include <optional>

#include "app/app.h"
#include "check/buzz_queue.h"
#include "ui/embedded_data.h"

namespace tarrow {

enum class Mascot : uint8_t { Happy, Listen, Worry, Normal };

// Side of the square texture made from each picture in pixels, and of the
// picture on screen in points.
inline constexpr int kMascotSize = 72;

Mascot choose_mascot(const BuzzCounts& counts);

// Decodes a picture, scales it to kMascotSize and uploads it; none when the
// bytes do not decode (or no uploader is installed).
std::optional<ImTextureID> decode_mascot_texture(embedded::Bytes image);

// Fills every empty mascot texture of the App (happy, listen, worry, normal);
// once all four are there it does nothing.
void load_mascot_textures(App& app);

// Draws the picture chosen from the counts; nothing, and no space taken,
// while that texture is missing.
void show_buzz_mascot(const App& app, const BuzzCounts& counts);

}  // namespace tarrow
