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

// The routing editor showing one source kind of the large facility, every
// section open (as they start), scrolled to the middle of the column.
void BM_EditorFrame(benchmark::State& state) {
    testing::FrameHarness h;
    load_large_facility(h.app);
    h.app.source_view = static_cast<uint8_t>(state.range(0));
    h.scroll_to("##sources_column_scroll", 0.5f);
    for (auto _ : state) h.frame();
}
BENCHMARK(BM_EditorFrame)
    ->ArgName("source_view")
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tarrow
