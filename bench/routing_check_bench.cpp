// The routing check on the large facility: the full issue list (menu,
// shortcut, results window) and the yes/no question that the status line
// asks in every frame. Every source and slot of the facility is in order, so
// neither can stop early. Beside them, the floor: one bare read of every
// slot and every source, as any answer needs.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "check/routing_check.h"
#include "large_facility.h"

namespace tarrow {
namespace {

// The facility half way through planning: every fourth slot empty and every
// sixteenth MADI source ignored, so that all three blocks have texts.
void open_facility_with_issues(App& app) {
    load_large_facility(app);
    size_t n = 0;
    for (SdiChannel& channel : app.sdi_channels)
        for (SdiAssignment& slot : channel.assignments)
            if (n++ % 4 == 0) slot.assigned.reset();
    for (size_t i = 0; i < app.madi_channels.size(); i += 16) app.madi_channels[i].muted = true;
}

void BM_RoutingCheckList(benchmark::State& state) {
    App app;
    load_large_facility(app);
    for (auto _ : state) {
        std::vector<std::string> issues = run_routing_check(app);
        benchmark::DoNotOptimize(issues);
    }
}
BENCHMARK(BM_RoutingCheckList)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RoutingCheckListWithIssues(benchmark::State& state) {
    App app;
    open_facility_with_issues(app);
    size_t issues_found = 0;
    for (auto _ : state) {
        std::vector<std::string> issues = run_routing_check(app);
        issues_found = issues.size();
        benchmark::DoNotOptimize(issues);
    }
    state.counters["issues"] = static_cast<double>(issues_found);
}
BENCHMARK(BM_RoutingCheckListWithIssues)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RoutingHasIssues(benchmark::State& state) {
    App app;
    load_large_facility(app);
    for (auto _ : state) {
        bool issues = routing_has_issues(app);
        benchmark::DoNotOptimize(issues);
    }
}
BENCHMARK(BM_RoutingHasIssues)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadSlotsAndSources(benchmark::State& state) {
    App app;
    load_large_facility(app);
    for (auto _ : state) {
        uint64_t sum = 0;
        for (const SdiChannel& channel : app.sdi_channels)
            for (const SdiAssignment& slot : channel.assignments)
                if (slot.assigned)
                    sum += std::visit([](const auto& c) { return uint64_t{c.muted} + c.description.size(); },
                                      *slot.assigned);
        for_each_source_list(app, [&](const auto& list) {
            for (const auto& c : list) sum += uint64_t{c.muted} + c.description.size();
        });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadSlotsAndSources)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tarrow
