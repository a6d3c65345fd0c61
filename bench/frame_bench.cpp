// Headless frames of the whole per-frame update with a large facility open.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/matrix_view.h"
#include "shell/frame_harness.h"
#include "large_facility.h"
#include "model/uuid.h"
#include "ui/scale.h"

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

// The matrix view of the large facility (5952 rows by 6599 columns),
// scrolled to the middle, with the pointer resting on a cell.
void BM_MatrixViewFrame(benchmark::State& state) {
    testing::FrameHarness h;
    load_large_facility(h.app);
    h.app.matrix_view_enabled = true;
    h.frame();
    const MatrixLayout layout = matrix_layout(h.app.sdi_channels);
    const float content_height = pt(kMatrixRowHeight) * static_cast<float>(h.app.matrix_cache.rows.size());
    if (!h.scroll_to("matrix_body", ImVec2(layout.content_width / 2, content_height / 2))) {
        state.SkipWithError("no matrix scroll area");
        return;
    }
    h.move_to(ImVec2(800, 450));
    h.frame();
    set_ui_recorder(nullptr);  // as in the window: nothing records what is drawn
    for (auto _ : state) h.frame();
    state.counters["rows"] = static_cast<double>(h.app.matrix_cache.rows.size());
    state.counters["columns"] = static_cast<double>(layout.columns.size());
}
BENCHMARK(BM_MatrixViewFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The check that runs every frame of the matrix view before anything is
// drawn: the key of what the row cache shows.
void BM_MatrixCacheKey(benchmark::State& state) {
    App app;
    load_large_facility(app);
    for (auto _ : state) benchmark::DoNotOptimize(matrix_cache_key(app));
}
BENCHMARK(BM_MatrixCacheKey)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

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

// The routing editor with the large facility's 200 video channels of 32
// slots, every channel and source section open (as they start), the video
// column scrolled to the middle; the channels in no group, or spread over
// ten groups.
void BM_VideoColumnFrame(benchmark::State& state) {
    testing::FrameHarness h;
    load_large_facility(h.app);
    if (state.range(0) != 0) {
        for (int g = 1; g <= 10; ++g) h.app.video_groups.push_back({new_uuid_v4(), "Group " + std::to_string(g), "", {}});
        for (size_t i = 0; i < h.app.sdi_channels.size(); ++i)
            h.app.sdi_channels[i].group_id = h.app.video_groups[i % 10].id;
    }
    h.scroll_to("##video_column_scroll", 0.5f);
    for (auto _ : state) h.frame();
}
BENCHMARK(BM_VideoColumnFrame)
    ->ArgName("grouped")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tarrow
