#pragma once
// The matrix view: every audio source that is not ignored as a row, every
// embedded slot of every video channel as a column. It keeps the rows in
// app.matrix_cache, lays out the columns every frame, draws the channel
// headers, slot captions, row labels and the hover highlight, and runs the
// cells (editor/matrix_cells.h) in a scroll area.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "editor/matrix_cells.h"

namespace tarrow {

// Sizes in points (ui/scale.h).
inline constexpr float kMatrixRowHeight = 48.0f;
inline constexpr float kMatrixSlotWidth = 48.0f;
inline constexpr float kMatrixGapWidth = 6.0f;
inline constexpr float kMatrixLabelWidth = 150.0f;
inline constexpr float kMatrixHeaderHeight = 55.0f;
inline constexpr float kMatrixCellMargin = 2.0f;

inline constexpr const char* kMatrixNoSourcesText =
    "No audio sources available. Add audio sources using the button above.";
inline constexpr const char* kMatrixNoChannelsText =
    "No SDI channels available. Add SDI channels using the button above.";

// Draws the view into the rest of the current window; renews the cache first.
void show_matrix_view(App& app);

// The key of everything the cache shows: every field of every source record
// (a row is a full copy, and the ignore flag decides which records are rows)
// and the slot count of every channel (the captions). Reads no more than that.
uint64_t matrix_cache_key(const App& app);
// Rebuilds app.matrix_cache when its key changed or it holds no rows.
void refresh_matrix_cache(App& app);

// (kind word, short label) of each row, at the same positions.
std::vector<std::pair<std::string, std::string>> matrix_row_labels(const std::vector<AudioSource>& rows);
// "CH1" ... "CH<n>".
std::vector<std::string> matrix_slot_captions(size_t n);

// A channel's extent over its slot columns (channels with at least one slot).
struct MatrixChannelSpan {
    size_t channel_index = 0;
    float start = 0.0f;
    float end = 0.0f;
};

struct MatrixLayout {
    std::vector<MatrixColumn> columns;
    std::vector<MatrixChannelSpan> spans;
    float content_width = 0.0f;
};

// Channel by channel in list order: a gap column before every channel but
// the first, then one slot column per entry of its assignments.
MatrixLayout matrix_layout(const std::vector<SdiChannel>& channels);

// The 1-based rank of the channel among the channels of its group, in list
// order; 0 for a channel without a group.
uint32_t matrix_group_position(const std::vector<SdiChannel>& channels, size_t channel_index);

// The row and slot column under the pointer, given its position in content
// coordinates (scroll offsets added); none where there is none.
std::optional<size_t> matrix_hovered_row(float content_y, size_t row_count);
std::optional<size_t> matrix_hovered_slot_column(const std::vector<MatrixColumn>& columns, float content_x);

}  // namespace tarrow
