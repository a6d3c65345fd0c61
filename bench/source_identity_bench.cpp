// Matching slot copies to their sources in the large facility: by the packed
// source key, and by label text (kind word and short label) for contrast.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>

#include "large_facility.h"
#include "model/labels.h"
#include "model/source_key.h"

namespace tarrow {
namespace {

template <class Visit>
void for_each_source(const NewAudioConfiguration& c, Visit visit) {
    for_each_source_list(c, [&](const auto& list) {
        for (const auto& r : list) visit(r);
    });
}

std::string label_identity(const AudioSource& source) {
    return std::string(kind_word(source_kind(source))) + "|" + audio_source_short_label(source);
}

// A list record has to become an AudioSource before its label can be built.
template <class Record>
std::string label_identity(const Record& record) {
    return label_identity(AudioSource{record});
}

template <class Set, class Identity>
Set source_set(const NewAudioConfiguration& c, Identity identity) {
    Set sources;
    for_each_source(c, [&](const auto& record) { sources.insert(identity(record)); });
    return sources;
}

// Every assigned slot looked up in a hash set of the sources' identities.
// With `build_each_run` the set is built inside the timing too, as one
// routing check run does; without, it is built once and only looked up.
template <class Set, class Identity>
void match_every_slot(benchmark::State& state, Identity identity, bool build_each_run) {
    const NewAudioConfiguration c = make_large_facility();
    size_t slots = 0;
    for (const SdiChannel& channel : c.sdi_channels) slots += channel.assignments.size();
    const Set prebuilt = build_each_run ? Set{} : source_set<Set>(c, identity);
    for (auto _ : state) {
        const Set built = build_each_run ? source_set<Set>(c, identity) : Set{};
        const Set& sources = build_each_run ? built : prebuilt;
        size_t matched = 0;
        for (const SdiChannel& channel : c.sdi_channels)
            for (const SdiAssignment& slot : channel.assignments)
                if (slot.assigned && sources.contains(identity(*slot.assigned))) ++matched;
        if (matched != slots) state.SkipWithError("a slot found no source");
        benchmark::DoNotOptimize(matched);
    }
    state.counters["slots"] = static_cast<double>(slots);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(slots));
}

using KeySet = std::unordered_set<SourceKey, SourceKeyHash>;
using LabelSet = std::unordered_set<std::string>;
const auto by_key = [](const auto& s) { return source_key(s); };
const auto by_label = [](const auto& s) { return label_identity(s); };

void BM_MatchSlotsBySourceKey(benchmark::State& state) { match_every_slot<KeySet>(state, by_key, state.range(0)); }
BENCHMARK(BM_MatchSlotsBySourceKey)->ArgName("build_set")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MatchSlotsByLabelText(benchmark::State& state) { match_every_slot<LabelSet>(state, by_label, state.range(0)); }
BENCHMARK(BM_MatchSlotsByLabelText)->ArgName("build_set")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One comparison of a slot's copy with a source record, each way.
template <class Same>
void compare_pairs(benchmark::State& state, Same same) {
    const NewAudioConfiguration c = make_large_facility();
    std::vector<AudioSource> copies;
    for (const SdiChannel& channel : c.sdi_channels)
        for (const SdiAssignment& slot : channel.assignments)
            if (slot.assigned) copies.push_back(*slot.assigned);
    size_t i = 0;
    for (auto _ : state) {
        const AudioSource& a = copies[i % copies.size()];
        const AudioSource& b = copies[(i * 7 + 1) % copies.size()];
        benchmark::DoNotOptimize(same(a, b));
        ++i;
    }
}

void BM_CompareBySourceKey(benchmark::State& state) {
    compare_pairs(state, [](const AudioSource& a, const AudioSource& b) { return same_source(a, b); });
}
BENCHMARK(BM_CompareBySourceKey);

void BM_CompareByLabelText(benchmark::State& state) {
    compare_pairs(state,
                  [](const AudioSource& a, const AudioSource& b) { return label_identity(a) == label_identity(b); });
}
BENCHMARK(BM_CompareByLabelText);

}  // namespace
}  // namespace tarrow
