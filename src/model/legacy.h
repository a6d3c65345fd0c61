#pragma once
// The legacy project-file format (read only), its conversion to the current
// model, and the header of a fresh configuration.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "configuration.h"
#include "result.h"

namespace tarrow {

// Header of a fresh configuration: "New Configuration", created and modified now.
RoutingConfiguration new_configuration();

Result<RoutingConfiguration> read_routing_configuration(std::string_view text);

ConvertedConfiguration convert_legacy_configuration(RoutingConfiguration record);

// Channel number N of the legacy MADI channel at `position` (from 0): the
// number left after removing every "MADI Ch " from a name holding "MADI Ch",
// else position + 1. Also position + 1 for 0, which has no place in the pairing.
uint32_t legacy_madi_channel_number(std::string_view name, size_t position);

}  // namespace tarrow
