// The HTML report of the large facility, as the HTML and PDF exports build it.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "exports/html_report.h"
#include "large_facility.h"

namespace tarrow {
namespace {

void BM_HtmlReportLargeFacility(benchmark::State& state) {
    NewAudioConfiguration config = make_large_facility();
    App app;
    app.config_header.name = config.name;
    app.config_header.author = config.author;
    app.madi_channels = std::move(config.madi_channels);
    app.dante_channels = std::move(config.dante_channels);
    app.waves_channels = std::move(config.waves_channels);
    app.milan_channels = std::move(config.milan_channels);
    app.aes_channels = std::move(config.aes_channels);
    app.embedded_channels = std::move(config.embedded_channels);
    app.sdi_channels = std::move(config.sdi_channels);
    app.video_groups = std::move(config.video_groups);
    size_t bytes = 0;
    for (auto _ : state) {
        auto doc = build_html_report(app);
        bytes = doc.value().size();
        benchmark::DoNotOptimize(doc);
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HtmlReportLargeFacility)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tarrow
