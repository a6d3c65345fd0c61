// Writing and reading the project file of a large facility, next to
// simdjson's bare parse of the same text, which bounds what reading can reach.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include "large_facility.h"
#include "model/project_file.h"

namespace tarrow {
namespace {

const std::string& large_facility_text() {
    static const std::string text = json_to_string_pretty_configuration(make_large_facility()).value();
    return text;
}

void report(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_WriteProjectFile(benchmark::State& state) {
    const NewAudioConfiguration config = make_large_facility();
    size_t bytes = 0;
    for (auto _ : state) {
        auto text = json_to_string_pretty_configuration(config);
        bytes = text.value().size();
        benchmark::DoNotOptimize(text);
    }
    report(state, bytes);
}
BENCHMARK(BM_WriteProjectFile)->Unit(benchmark::kMillisecond);

void BM_ReadProjectFile(benchmark::State& state) {
    const std::string& text = large_facility_text();
    for (auto _ : state) {
        auto config = json_from_str_new_audio_configuration(text);
        if (!config.ok()) state.SkipWithError(config.error().c_str());
        benchmark::DoNotOptimize(config);
    }
    report(state, text.size());
}
BENCHMARK(BM_ReadProjectFile)->Unit(benchmark::kMillisecond);

// The limit: simdjson's parse and validation alone, with a fresh parser per
// call as the reader uses.
void BM_SimdjsonParseOnly(benchmark::State& state) {
    const std::string& text = large_facility_text();
    for (auto _ : state) {
        simdjson::dom::parser parser;
        auto doc = parser.parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc);
    }
    report(state, text.size());
}
BENCHMARK(BM_SimdjsonParseOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarrow
