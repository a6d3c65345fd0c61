/*
 * Paints the matrix cells for one frame and turns clicks on them into slot changes.
 * matrix_rows_body reserves the content size, narrows rows and columns to those in view, and
 * collects the visible slots with their source keys. For each row and visible slot it then derives
 * a state, paints its colour and runs an ImGui button over the cell. A click goes through
 * apply_matrix_cell_click, after which the slot's key is taken again. Positions are content
 * coordinates until the cursor's screen origin is added.
 */
#include "editor/matrix_cells.h"

#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ui/scale.h"
#include "ui/widgets.h"

namespace tarrow {

namespace {

constexpr float kCellRounding = 4.0f;  // points

// One visible slot column of this frame, with its slot's identity keyed once.
struct VisibleSlot {
    // Both pointers reach into vectors owned elsewhere (the layout's columns, a channel's
    // assignments), so neither may be resized while the list is in use.
    const MatrixColumn* column;
    SdiAssignment* slot;
    std::optional<SourceKey> key;
};

// An unassigned slot gives nullopt, which matches no row in matrix_cell_state.
std::optional<SourceKey> slot_key(const SdiAssignment& slot) {
    if (!slot.assigned) return std::nullopt;
    return source_key(*slot.assigned);
}

// Null when the layout's indices no longer fit the configuration. A gap column would resolve to
// channel 0, slot 0, so callers test is_slot first.
SdiAssignment* slot_of(App& app, const MatrixColumn& column) {
    if (column.channel_index >= app.sdi_channels.size()) return nullptr;
    std::vector<SdiAssignment>& slots = app.sdi_channels[column.channel_index].assignments;
    const size_t index = column.slot_index.value_or(0);
    return index < slots.size() ? &slots[index] : nullptr;
}

// The cell's identifier: the row's (the scroll content's id with the row
// index) with the channel and slot indices.
ImGuiID cell_id(ImGuiID row_id, const MatrixColumn& column) {
    const uint32_t parts[2] = {static_cast<uint32_t>(column.channel_index),
                               static_cast<uint32_t>(column.slot_index.value_or(0))};
    return ImHashData(parts, sizeof parts, row_id);
}

}  // namespace

MatrixCellState matrix_cell_state(const SdiAssignment& slot, const std::optional<SourceKey>& slot_key,
                                  const SourceKey& row_key) {
    // Muted is tested first because a muted slot may still hold a source: it shows as muted in
    // every row, not just that source's row.
    if (slot.muted) return MatrixCellState::Muted;
    if (slot_key && *slot_key == row_key) return MatrixCellState::HoldsRowSource;
    return MatrixCellState::Other;
}

ImU32 matrix_cell_color(MatrixCellState state) {
    switch (state) {
        case MatrixCellState::Muted: return IM_COL32(120, 50, 50, 255);
        case MatrixCellState::HoldsRowSource: return IM_COL32(60, 160, 60, 255);
        case MatrixCellState::Other: break;
    }
    return IM_COL32(60, 60, 60, 255);
}

// Repeated clicks on one cell cycle: assign the row's source, mute it, clear the slot, assign
// again. The muted test must come first, or a muted slot holding this source would be muted again
// and never cleared.
void apply_matrix_cell_click(SdiAssignment& slot, const AudioSource& row_source) {
    if (slot.muted) {
        slot.muted = false;
        slot.assigned.reset();
    } else if (slot.assigned && source_key(*slot.assigned) == source_key(row_source)) {
        slot.muted = true;
    } else {
        slot.assigned = row_source;
        slot.muted = false;
    }
}

// With rows 48 high, a view from 100 to 200 gives floor(2.08) = 2 and ceil(4.17) = 5, so rows 2, 3
// and 4. Negative values are raised to 0 before the cast, since converting them to size_t is
// undefined.
std::pair<size_t, size_t> matrix_rows_between(float top, float bottom, float row_height, size_t row_count) {
    if (!(row_height > 0.0f)) return {0, 0};
    const size_t first = static_cast<size_t>(std::max(0.0f, std::floor(top / row_height)));
    const size_t end = static_cast<size_t>(std::max(0.0f, std::ceil(bottom / row_height)));
    return {std::min(first, row_count), std::min(end, row_count)};
}

size_t matrix_first_column_from(const std::vector<MatrixColumn>& columns, float x) {
    // The search relies on column ends in ascending order, as matrix_layout builds them.
    const auto it = std::lower_bound(columns.begin(), columns.end(), x,
                                     [](const MatrixColumn& c, float value) { return c.end < value; });
    return static_cast<size_t>(it - columns.begin());
}

size_t matrix_column_at(const std::vector<MatrixColumn>& columns, float x) {
    const size_t index = matrix_first_column_from(columns, x);
    // On an edge shared by two columns the left one wins. The start test rejects an x before the
    // first column.
    return index < columns.size() && columns[index].start <= x ? index : columns.size();
}

void matrix_rows_body(App& app, const MatrixBody& body, const ImVec2& visible_min, const ImVec2& visible_max) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Taken before Dummy, which moves the cursor past the content.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // The whole matrix, so that the scroll bars reflect it.
    ImGui::Dummy(ImVec2(body.content_width, body.content_height));
    if (body.row_count == 0 || !body.columns) return;

    const auto [first_row, end_row] =
        matrix_rows_between(visible_min.y, visible_max.y, body.row_height, body.row_count);
    if (first_row >= end_row) return;

    const std::vector<MatrixColumn>& columns = *body.columns;
    std::vector<VisibleSlot> visible;
    for (size_t c = matrix_first_column_from(columns, visible_min.x);
         c < columns.size() && columns[c].start <= visible_max.x; ++c) {
        if (!columns[c].is_slot) continue;
        if (SdiAssignment* slot = slot_of(app, columns[c])) visible.push_back({&columns[c], slot, slot_key(*slot)});
    }
    if (visible.empty()) return;

    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    const MatrixViewCache& cache = app.matrix_cache;
    const float margin = body.cell_margin;
    const float rounding = pt(kCellRounding);
    for (size_t row = first_row; row < end_row && row < cache.rows.size(); ++row) {
        const ImGuiID row_id = window->GetID(static_cast<int>(row));
        const AudioSource& row_source = cache.rows[row];
        const SourceKey row_key = source_key(row_source);
        const float top = origin.y + body.row_height * static_cast<float>(row);
        // By reference, so that a key renewed after a click stays for the rows below.
        for (VisibleSlot& cell : visible) {
            // The full cell takes the click; the margin only shrinks the painted rectangle.
            const ImRect rect(origin.x + cell.column->start, top, origin.x + cell.column->end, top + body.row_height);
            const MatrixCellState state = matrix_cell_state(*cell.slot, cell.key, row_key);
            ui::paint_rect(draw_list, rect.Min + ImVec2(margin, margin), rect.Max - ImVec2(margin, margin),
                           matrix_cell_color(state), rounding);

            const ImGuiID id = cell_id(row_id, *cell.column);
            // An id made without the window's GetID must be kept alive by
            // hand, or a press held over several frames is dropped.
            ImGui::KeepAliveID(id);
            if (!ImGui::ItemAdd(rect, id)) continue;
            bool hovered = false, held = false;
            if (ImGui::ButtonBehavior(rect, id, &hovered, &held)) {
                apply_matrix_cell_click(*cell.slot, row_source);
                cell.key = slot_key(*cell.slot);  // later rows see the new state
                app.modified = true;
            }
        }
    }
}

}  // namespace tarrow
