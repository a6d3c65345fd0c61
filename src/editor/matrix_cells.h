#pragma once
// The cells of the matrix view: one per non-ignored source (row) and slot
// (column). A cell's colour tells the slot's state as seen from its row, and
// a click on it assigns the row's source to the slot, mutes the slot or
// clears it. The only place where the matrix view changes the configuration.

#include <imgui.h>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "app/app.h"
#include "model/source_key.h"

namespace tarrow {

// One column of the matrix, left to right: a gap between two video channels
// (no cells) or one slot of a channel. Edges are measured from the left of the
// scrolled content.
struct MatrixColumn {
    bool is_slot = false;
    size_t channel_index = 0;           // slot columns: position in sdi_channels
    std::optional<size_t> slot_index;   // slot columns: position in the channel's assignments
    float width = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
};

// What the matrix view hands its scroll body for one frame.
struct MatrixBody {
    float content_width = 0.0f;
    float content_height = 0.0f;
    size_t row_count = 0;
    float row_height = 48.0f;
    const std::vector<MatrixColumn>* columns = nullptr;
    float cell_margin = 2.0f;
};

// How a cell looks from its row's point of view.
enum class MatrixCellState { Muted, HoldsRowSource, Other };

MatrixCellState matrix_cell_state(const SdiAssignment& slot, const std::optional<SourceKey>& slot_key,
                                  const SourceKey& row_key);
ImU32 matrix_cell_color(MatrixCellState state);

// A click on the cell of `row_source` in `slot`: a muted slot is cleared and
// unmuted; a slot holding the row's source is muted and keeps it; any other
// slot gets a copy of the row's source, unmuted. Nothing else of the slot
// changes. The caller marks the configuration modified.
void apply_matrix_cell_click(SdiAssignment& slot, const AudioSource& row_source);

// The scroll area's content, drawn inside it: declares the content size, then
// paints and takes clicks on the cells of the rows and columns that meet
// `visible` (content coordinates). Reads app.matrix_cache; a click changes the
// slot and sets app.modified.
void matrix_rows_body(App& app, const MatrixBody& body, const ImVec2& visible_min, const ImVec2& visible_max);

// The rows [first, end) whose band meets content heights top to bottom.
std::pair<size_t, size_t> matrix_rows_between(float top, float bottom, float row_height, size_t row_count);
// The first column whose end >= x (binary search); the columns in view run
// from there while start <= the right edge.
size_t matrix_first_column_from(const std::vector<MatrixColumn>& columns, float x);
// The first column with start <= x <= end; columns.size() when none.
size_t matrix_column_at(const std::vector<MatrixColumn>& columns, float x);

}  // namespace tarrow
