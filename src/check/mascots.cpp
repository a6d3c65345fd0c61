#include "check/mascots.h"

#include "app/textures.h"
#include "check/lanczos.h"

namespace tarrow {

namespace {

struct MascotPicture {
    std::optional<ImTextureID> App::*field;
    embedded::Bytes (*bytes)();
};

// In loading order.
constexpr MascotPicture kPictures[] = {
    {&App::mascot_happy_texture, embedded::tarrow_happy},
    {&App::mascot_listen_texture, embedded::tarrow_listen},
    {&App::mascot_worry_texture, embedded::tarrow_worry},
    {&App::mascot_normal_texture, embedded::tarrow_normal},
};

const std::optional<ImTextureID>& texture_of(const App& app, Mascot mascot) {
    switch (mascot) {
        case Mascot::Happy: return app.mascot_happy_texture;
        case Mascot::Listen: return app.mascot_listen_texture;
        case Mascot::Worry: return app.mascot_worry_texture;
        case Mascot::Normal: break;
    }
    return app.mascot_normal_texture;
}

}  // namespace

Mascot choose_mascot(const BuzzCounts& counts) {
    if (counts.failed > 0) return Mascot::Worry;
    if (counts.total > 0 && counts.verified == counts.total) return Mascot::Happy;
    if (counts.verified > 0) return Mascot::Listen;
    return Mascot::Normal;
}

std::optional<ImTextureID> decode_mascot_texture(embedded::Bytes image) {
    const std::optional<RgbaImage> decoded = decode_image(image);
    if (!decoded) return std::nullopt;
    return upload_texture(resize_lanczos3(*decoded, kMascotSize, kMascotSize));
}

void load_mascot_textures(App& app) {
    for (const MascotPicture& picture : kPictures) {
        std::optional<ImTextureID>& texture = app.*picture.field;
        if (!texture) texture = decode_mascot_texture(picture.bytes());
    }
}

void show_buzz_mascot(const App& app, const BuzzCounts& counts) {
    const std::optional<ImTextureID>& texture = texture_of(app, choose_mascot(counts));
    if (texture) ImGui::Image(*texture, ImVec2(kMascotSize, kMascotSize));
}

}  // namespace tarrow
