// The HTML report of the large facility, as the HTML and PDF exports build it.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "exports/html_report.h"
#include "large_facility.h"

namespace tarrow {
namespace {

void BM_HtmlReportLargeFacility(benchmark::State& state) {
    App app;
    load_large_facility(app);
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
