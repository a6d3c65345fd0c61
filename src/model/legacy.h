#pragma once
// The legacy project-file format (read only), its conversion to the current
// model, and the header of a fresh configuration.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/configuration.h"
#include "model/result.h"

namespace tarrow {

// Header of a fresh configuration: "New Configuration", created and modified now.
RoutingConfiguration new_configuration();

// Reads a legacy project file, refusing only what breaks the format's rules;
// whether its project is too large is for the conversion to tell.
Result<RoutingConfiguration> read_routing_configuration(std::string_view text);

// The legacy record in the current model. Refused, before anything is
// converted, when the project it gives would save to more than
// `max_saved_bytes` already by its slots: each slot's fields and the
// description that a slot naming a MADI channel copies, so that a small file
// naming millions of slots, or one long description from many slots,
// allocates nothing. Whether what converts saves within the bound is the
// caller's to check.
Result<ConvertedConfiguration> convert_legacy_configuration(RoutingConfiguration record, uint64_t max_saved_bytes);

// Channel number N of the legacy MADI channel at `position` (from 0): the
// number left after removing every "MADI Ch " from a name holding "MADI Ch",
// else position + 1. Also position + 1 for 0, which has no place in the pairing.
uint32_t legacy_madi_channel_number(std::string_view name, size_t position);

}  // namespace tarrow
