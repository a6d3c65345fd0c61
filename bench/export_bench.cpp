// The JSON report, CSV export and Excel workbook of a large facility, built
// in memory as the exports do before their save dialogs.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "exports/csv_export.h"
#include "exports/excel_export.h"
#include "exports/json_report.h"
#include "large_facility.h"

namespace tarrow {
namespace {

// Times three export builders over one shared App, which the first call fills and later calls read
// by const reference, so filling it stays outside the timed loop. The run template takes the
// builder as a callable, keeps its result from being optimized away and reports the size of the
// last output.
const App& large_facility_app() {
    static const App app = [] {
        App a;
        load_large_facility(a);
        return a;
    }();
    return app;
}

template <class Build>
void run(benchmark::State& state, Build build) {
    const App& app = large_facility_app();
    size_t bytes = 0;
    for (auto _ : state) {
        auto out = build(app);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    // Millions of bytes, not MiB: 3,300,000 bytes show as 3.3.
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_JsonReport(benchmark::State& state) {
    // Unwrapped here because run calls size() on what the builder returns.
    run(state, [](const App& app) { return build_json_report(app).value(); });
}
void BM_CsvExport(benchmark::State& state) { run(state, build_csv_export); }
void BM_ExcelWorkbook(benchmark::State& state) {
    run(state, [](const App& app) { return build_excel_workbook(app).value(); });
}

BENCHMARK(BM_JsonReport)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ExcelWorkbook)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tarrow
