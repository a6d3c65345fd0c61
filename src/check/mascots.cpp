/*
 * Picks one of four pictures from the Buzz Out counts and draws its texture. The kPictures table
 * ties a Mascot value to an App field, the embedded bytes and a texture name, so loading and
 * drawing share the same rows. A picture shows up once load_mascot_textures has filled its field.
 */
#include "check/mascots.h"

#include "ui/scale.h"
#include "ui/textures.h"
#include "ui/widgets.h"

namespace tarrow {

namespace {

struct MascotPicture {
    std::optional<ImTextureID> App::*field;
    embedded::Bytes (*bytes)();
    const char* texture_name;
};

// In loading order, which is also the order of Mascot.
constexpr MascotPicture kPictures[] = {
    {&App::mascot_happy_texture, embedded::tarrow_happy, "tarrow-happy"},
    {&App::mascot_listen_texture, embedded::tarrow_listen, "tarrow-listen"},
    {&App::mascot_worry_texture, embedded::tarrow_worry, "tarrow-worry"},
    {&App::mascot_normal_texture, embedded::tarrow_normal, "tarrow-normal"},
};

// The enum value is the index, so a new Mascot needs its row at the same position.
const MascotPicture& picture_of(Mascot mascot) { return kPictures[static_cast<size_t>(mascot)]; }

}  // namespace

// The order sets the precedence: of 10, 9 verified and 1 failed give Worry, 4 verified and none
// failed give Listen.
Mascot choose_mascot(const BuzzCounts& counts) {
    if (counts.failed > 0) return Mascot::Worry;
    // Without the test of total, empty counts (0 == 0) would come out as Happy.
    if (counts.total > 0 && counts.verified == counts.total) return Mascot::Happy;
    if (counts.verified > 0) return Mascot::Listen;
    return Mascot::Normal;
}

std::optional<ImTextureID> decode_mascot_texture(embedded::Bytes image) {
    const std::optional<SizedTexture> texture = upload_scaled_image(image, kMascotSize, kMascotSize);
    if (!texture) return std::nullopt;
    return texture->id;
}

void load_mascot_textures(App& app) {
    for (const MascotPicture& picture : kPictures) {
        std::optional<ImTextureID>& texture = app.*picture.field;
        // A failed decode leaves the field empty, so the next call tries that picture again.
        if (!texture) texture = decode_mascot_texture(picture.bytes());
    }
}

void show_buzz_mascot(const App& app, const BuzzCounts& counts) {
    const MascotPicture& picture = picture_of(choose_mascot(counts));
    if (const std::optional<ImTextureID>& texture = app.*picture.field)
        ui::image(*texture, pt(kMascotSize, kMascotSize), picture.texture_name);
}

}  // namespace tarrow
