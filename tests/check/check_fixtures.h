/*
 * Builds channel records for tests in one expression: slot() makes an assignment, and channel()
 * takes a list of them and keeps the embedded audio count equal to its length.
 */
#pragma once
// Video channels and slots for the routing check and Buzz Out tests.

#include <optional>
#include <string>
#include <vector>

#include "model/records.h"

namespace tarrow::testing {

inline SdiAssignment slot(std::string name, std::optional<AudioSource> source = std::nullopt, bool muted = false) {
    SdiAssignment s;
    s.name = std::move(name);
    s.assigned = std::move(source);
    s.muted = muted;
    return s;
}

inline SdiChannel channel(std::string name, std::vector<SdiAssignment> slots,
                          VideoSourceType type = VideoSourceType::SDI) {
    SdiChannel c;
    c.name = std::move(name);
    c.assignments = std::move(slots);
    // Counted from the member, as slots has been moved from.
    c.embedded_audio_count = c.assignments.size();
    c.source_type = type;
    return c;
}

}  // namespace tarrow::testing
