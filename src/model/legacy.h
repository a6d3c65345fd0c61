#pragma once
// The legacy project-file format (read only), its conversion to the current
// model, and the header of a fresh configuration.

#include <string_view>

#include "configuration.h"
#include "result.h"

namespace tarrow {

// Header of a fresh configuration: "New Configuration", created and modified now.
RoutingConfiguration new_configuration();

Result<RoutingConfiguration> read_routing_configuration(std::string_view text);

ConvertedConfiguration convert_legacy_configuration(RoutingConfiguration record);

}  // namespace tarrow
