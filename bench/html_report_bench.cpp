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
    move_configuration_lists(std::move(config), app);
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
