// Headless frames of the whole per-frame update with a large facility open.
#include <benchmark/benchmark.h>

#include "gui/frame_harness.h"
#include "model/video.h"

namespace tarrow {
namespace {

// A large facility: 64 MADI streams of 64 channels, 256 Dante, 64 AES pairs,
// and 128 video channels of 16 slots, every other slot assigned.
void load_large_facility(App& app) {
    for (uint32_t stream = 1; stream <= 64; ++stream)
        for (uint32_t ch = 1; ch <= 64; ++ch) app.madi_channels.push_back(MadiChannel{.major = stream, .minor = ch});
    for (uint32_t i = 1; i <= 256; ++i) app.dante_channels.push_back(DanteChannel{.major = 1 + i / 64, .index = i});
    for (uint32_t pair = 1; pair <= 64; ++pair) {
        app.aes_channels.push_back(AesChannel{.pair = pair, .side = "L"});
        app.aes_channels.push_back(AesChannel{.pair = pair, .side = "R"});
    }
    size_t next = 0;
    for (uint32_t n = 1; n <= 128; ++n) {
        SdiChannel channel = new_sdi_channel(n, 16);
        for (size_t slot = 0; slot < channel.assignments.size(); slot += 2)
            channel.assignments[slot].assigned = AudioSource{app.madi_channels[next++ % app.madi_channels.size()]};
        app.sdi_channels.push_back(std::move(channel));
    }
    app.config_header.name = "Large Facility";
    app.config_header.author = "Benchmark";
    app.current_file = "/srv/projects/large-facility.trwc";
    app.recent_files = {"/srv/projects/large-facility.trwc"};
}

void BM_Frame(benchmark::State& state) {
    testing::FrameHarness h;
    load_large_facility(h.app);
    h.frame();
    for (auto _ : state) h.frame();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tarrow
