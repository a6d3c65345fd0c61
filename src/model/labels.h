#pragma once
// Long and short channel labels. The short label together with the kind word
// is the identity by which a slot's copy of a source is matched to its entry.

#include <string>

#include "model/records.h"

namespace tarrow {

std::string audio_source_label(const AudioSource& source);
std::string audio_source_short_label(const AudioSource& source);
std::string madi_channel_label(const MadiChannel& channel);

// Same source: equal kind and equal short label (description, ignore flag,
// group name and size take no part).
bool same_source(const AudioSource& a, const AudioSource& b);

}  // namespace tarrow
