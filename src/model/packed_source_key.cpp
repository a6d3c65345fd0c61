/*
 * Gives codes to uncommon side texts and packs a source by its record type.
 */
#include "model/packed_source_key.h"

namespace tarrow {

uint32_t SourceKeyPacker::other_side_code(const std::string& side) {
    // Codes 0 to 2 are "", "L" and "R".
    const auto [it, added] = other_sides_.try_emplace(side, static_cast<uint32_t>(3 + other_sides_.size()));
    // The first such side gets 3, the next 4; a repeated one keeps its code.
    return it->second;
}

PackedSourceKey SourceKeyPacker::numbers(const AudioSource& source) {
    if (const auto* embedded = std::get_if<EmbeddedChannel>(&source)) return numbers(*embedded);
    return key(source);
}

}  // namespace tarrow
