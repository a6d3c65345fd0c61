#pragma once
// The group sections of one kind's list, worked out in one pass over the
// list on every frame: the distinct group numbers in ascending order, with
// each group's count, whether every record is ignored, and the positions of
// its records in list order.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "editor/source_lists.h"

namespace tarrow {

struct SourceSection {
    uint32_t group = 0;
    size_t count = 0;
    bool all_ignored = true;  // no record of the group has muted == false
    size_t first_position = 0;  // the group's first record in list order
    size_t rows_begin = 0;      // where its positions start in SourceSections::rows
};

struct SourceSections {
    std::vector<SourceSection> sections;  // ascending group number
    std::vector<size_t> rows;             // list positions, section after section

    std::span<const size_t> rows_of(const SourceSection& s) const { return {rows.data() + s.rows_begin, s.count}; }
};

template <class Record>
SourceSections build_source_sections(const std::vector<Record>& list) {
    SourceSections out;
    std::vector<uint32_t> section_of(list.size());
    std::unordered_map<uint32_t, uint32_t> index_of;
    uint32_t last_group = 0, last_index = UINT32_MAX;  // records of a group usually come in a row
    for (size_t i = 0; i < list.size(); ++i) {
        const uint32_t g = group_number(list[i]);
        if (last_index == UINT32_MAX || g != last_group) {
            const auto [it, added] = index_of.try_emplace(g, static_cast<uint32_t>(out.sections.size()));
            if (added) out.sections.push_back(SourceSection{.group = g, .first_position = i});
            last_group = g;
            last_index = it->second;
        }
        SourceSection& s = out.sections[last_index];
        ++s.count;
        if (!list[i].muted) s.all_ignored = false;
        section_of[i] = last_index;
    }

    // Ascending group numbers; each section's rows follow in list order.
    std::vector<uint32_t> order(out.sections.size());
    for (uint32_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return out.sections[a].group < out.sections[b].group; });
    std::vector<size_t> next(out.sections.size());
    size_t begin = 0;
    for (uint32_t k : order) {
        out.sections[k].rows_begin = next[k] = begin;
        begin += out.sections[k].count;
    }
    out.rows.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) out.rows[next[section_of[i]]++] = i;
    std::vector<SourceSection> sorted;
    sorted.reserve(order.size());
    for (uint32_t k : order) sorted.push_back(out.sections[k]);
    out.sections = std::move(sorted);
    return out;
}

}  // namespace tarrow
