/*
 * Appends whole new streams or groups to the source lists and switches the MADI numbering. For an
 * addition the free group number is asked for first, the records are built in a vector of their
 * own and then moved to the end of the list, so the positions of existing records stay as they
 * are.
 */
#include "editor/source_actions.h"

#include "editor/source_builders.h"

namespace tarrow {

namespace {

template <class Record>
bool append(std::vector<Record>& list, std::vector<Record> added) {
    // An embedded group size of 0 ends here: the range 1..0 builds no records, and no change is
    // reported.
    if (added.empty()) return false;
    list.insert(list.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    return true;
}

template <class Record>
bool add_indexed_group(std::vector<Record>& list, uint32_t count) {
    const auto n = next_group_number(list);
    return n && append(list, build_range_channels<Record>(*n, 1, count));
}

}  // namespace

bool add_sources(SourceKind kind, SourceListRefs lists, bool madi_sequential, uint32_t embedded_group_size) {
    switch (kind) {
        case SourceKind::Madi: {
            const auto n = next_group_number(lists.madi);
            if (!n) return false;
            std::vector<MadiChannel> stream = default_madi_stream(madi_sequential);
            // default_madi_stream numbers its stream 1, so the free number is written over it.
            for (MadiChannel& c : stream) c.major = *n;
            return append(lists.madi, std::move(stream));
        }
        case SourceKind::Dante: return add_indexed_group(lists.dante, 64);
        case SourceKind::Waves: return add_indexed_group(lists.waves, 128);
        case SourceKind::Milan: return add_indexed_group(lists.milan, 128);
        case SourceKind::Aes: {
            const auto n = next_group_number(lists.aes);
            return n && append(lists.aes, build_aes_pair(*n));
        }
        case SourceKind::Embedded: {
            const auto n = next_group_number(lists.embedded);
            return n && append(lists.embedded,
                               build_range_embedded_channels(*n, embedded_group_size, 1, embedded_group_size));
        }
    }
    return false;
}

bool toggle_madi_numbering(bool& madi_sequential, std::vector<MadiChannel>& madi,
                           std::vector<SdiChannel>& sdi_channels) {
    madi_sequential = !madi_sequential;
    // The flag is flipped even without channels, because the next stream added is built by it.
    if (madi.empty()) return false;
    renumber_madi_channels(madi, sdi_channels, madi_sequential);
    return true;
}

}  // namespace tarrow
