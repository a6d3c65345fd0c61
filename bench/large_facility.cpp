/*
 * Builds the same configuration on every call, from nested counting loops with no random input, so
 * that timings compare between runs. The source lists are filled first, then flattened into one
 * list from which the video slots take their copies. Loading into an App moves the lists over and
 * copies just the name and author.
 */
#include "large_facility.h"

#include <string>

#include "app/app.h"
#include "model/video.h"

namespace tarrow {

NewAudioConfiguration make_large_facility() {
    NewAudioConfiguration c;
    c.name = "Large Facility";
    c.version = "2.1";
    c.author = "Benchmark";
    c.created_at = "2025-01-01T00:00:00+00:00";
    c.modified_at = "2025-01-01T00:00:00+00:00";
    for (uint32_t stream = 1; stream <= 64; ++stream)
        for (uint32_t ch = 1; ch <= 64; ++ch) c.madi_channels.push_back({stream, ch, "", false, ""});
    for (uint32_t group = 1; group <= 8; ++group)
        for (uint32_t i = 1; i <= 64; ++i) c.dante_channels.push_back({group, i, false, ""});
    for (uint32_t group = 1; group <= 4; ++group)
        for (uint32_t i = 1; i <= 128; ++i) {
            c.waves_channels.push_back({group, i, false, ""});
            c.milan_channels.push_back({group, i, false, ""});
        }
    for (uint32_t pair = 1; pair <= 32; ++pair) {
        c.aes_channels.push_back({pair, "L", false, ""});
        c.aes_channels.push_back({pair, "R", false, ""});
    }
    for (uint32_t group = 1; group <= 16; ++group)
        for (uint32_t i = 1; i <= 16; ++i)
            c.embedded_channels.push_back({group, i, 16, false, "", "Group " + std::to_string(group)});

    std::vector<AudioSource> sources;
    for_each_source_list(c, [&](const auto& list) { sources.insert(sources.end(), list.begin(), list.end()); });

    // Runs on across channels instead of restarting at each. With 5952 sources and 200 * 32 = 6400
    // slots, every source is assigned at least once and the last 448 slots wrap round to the start
    // of the list.
    size_t next = 0;
    for (uint32_t n = 1; n <= 200; ++n) {
        SdiChannel channel = new_sdi_channel(n, 32);
        for (SdiAssignment& slot : channel.assignments) slot.assigned = sources[next++ % sources.size()];
        c.sdi_channels.push_back(std::move(channel));
    }
    return c;
}

void load_large_facility(App& app) {
    NewAudioConfiguration config = make_large_facility();
    app.config_header.name = config.name;
    app.config_header.author = config.author;
    move_configuration_lists(std::move(config), app);
}

}  // namespace tarrow
