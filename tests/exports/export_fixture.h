#pragma once
// A small configuration for the export tests: two video source groups (one
// coloured), three video channels (grouped, ungrouped, and one whose group
// was deleted and which has no slots), and sources of four kinds, with
// copies in slots that differ from their records, a comma in a description
// and a quote in a channel name.

#include <chrono>

#include "app/app.h"
#include "model/sample_configuration.h"
#include "model/time_text.h"

namespace tarrow::testing {

inline SdiAssignment slot_with(std::string name, std::optional<AudioSource> source = std::nullopt, bool muted = false) {
    SdiAssignment s;
    s.name = std::move(name);
    s.assigned = std::move(source);
    s.muted = muted;
    return s;
}

inline SdiChannel video_channel(std::string name, VideoSourceType type, std::vector<SdiAssignment> slots,
                                std::optional<Uuid> group = std::nullopt, std::string location = "") {
    SdiChannel c;
    c.name = std::move(name);
    c.source_type = type;
    c.embedded_audio_count = slots.size();
    c.assignments = std::move(slots);
    c.group_id = group;
    c.location = std::move(location);
    return c;
}

inline App export_fixture() {
    App app;
    app.config_header.name = "Studio A";
    app.config_header.author = "Kim";
    app.madi_channels = {{1, 5, "L", false, ""}, {1, 2, "R", false, ""}, {1, 5, "", true, "Spare"}};
    app.dante_channels = {{2, 5, false, "Vocal, lead"}, {2, 5, false, "Twin"}};
    app.aes_channels = {{3, "L", false, ""}};
    app.embedded_channels = {{1, 2, 8, false, "", "Cam"}};
    app.video_groups = {{fixed_uuid(1), "Stage", "Main hall", Rgb{255, 0, 128}}, {fixed_uuid(2), "Booth", "", std::nullopt}};

    const AudioSource madi_5l{app.madi_channels[0]};
    const AudioSource madi_5l_renamed{MadiChannel{1, 5, "L", true, "Old name"}};
    const AudioSource dante{app.dante_channels[0]};
    const AudioSource embedded_other_size{EmbeddedChannel{1, 2, 16, false, "", ""}};
    SdiAssignment notes_slot = slot_with("CH3", std::nullopt, true);
    notes_slot.notes = "check";
    notes_slot.confirmed = true;
    app.sdi_channels = {
        video_channel("Cam 1", VideoSourceType::SDI,
                      {slot_with("CH1", madi_5l), slot_with("CH2", dante, true), notes_slot}, fixed_uuid(1),
                      "Truck 2"),
        video_channel("Cam 2", VideoSourceType::NDI,
                      {slot_with("CH1", madi_5l_renamed), slot_with("CH2"), slot_with("CH3", embedded_other_size)}),
        video_channel("Desk \"A\"", VideoSourceType::ST2110, {}, fixed_uuid(7)),
    };
    app.sdi_channels[1].enabled = false;
    return app;
}

// The wall clock stands at 2025-06-01 12:34:56.5 UTC while it lives.
class FixedClock {
public:
    FixedClock() {
        using namespace std::chrono;
        set_wall_clock([] { return SystemTime{sys_days{year{2025} / 6 / 1} + hours{12} + minutes{34} + seconds{56} + milliseconds{500}}; });
    }
    ~FixedClock() { set_wall_clock({}); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

}  // namespace tarrow::testing
