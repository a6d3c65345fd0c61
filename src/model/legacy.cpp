// Placeholder until the legacy reader lands.
#include "legacy.h"

#include "time_text.h"

namespace tarrow {

RoutingConfiguration new_configuration() {
    RoutingConfiguration header;
    header.name = "New Configuration";
    header.created_at = current_time_text();
    header.modified_at = current_time_text();
    return header;
}

Result<RoutingConfiguration> read_routing_configuration(std::string_view) { return Error{"not implemented"}; }

ConvertedConfiguration convert_legacy_configuration(RoutingConfiguration record) {
    ConvertedConfiguration out;
    out.header = std::move(record);
    return out;
}

}  // namespace tarrow
