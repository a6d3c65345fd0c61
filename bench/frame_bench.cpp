// Headless frames of the whole per-frame update with a large facility open.
#include <benchmark/benchmark.h>

#include "gui/frame_harness.h"
#include "large_facility.h"

namespace tarrow {
namespace {

// The shared large facility, opened as a loaded file would be.
void open_large_facility(App& app) {
    load_large_facility(app);
    app.current_file = "/srv/projects/large-facility.trwc";
    app.recent_files = {"/srv/projects/large-facility.trwc"};
}

void BM_Frame(benchmark::State& state) {
    testing::FrameHarness h;
    open_large_facility(h.app);
    h.frame();
    for (auto _ : state) h.frame();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tarrow
