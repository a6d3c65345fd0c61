/*
 * Shows the matrix of sources against video slots, with a label column and header strip that stay
 * put while the cells scroll. show_matrix_view refreshes the cached rows and captions, lays out
 * the columns, and runs the scrolling child in which matrix_rows_body paints the cells. The child
 * supplies the scroll offsets and the edges short of the scroll bars, so it runs before the
 * headers, captions and labels, which are placed from those values. Hover is found once inside the
 * child and painted in two parts, over the cells and over the edges.
 */
#include "editor/matrix_view.h"

#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "model/labels.h"
#include "model/sources.h"
#include "ui/fonts.h"
#include "ui/scale.h"
#include "ui/visuals.h"
#include "ui/widgets.h"

namespace tarrow {

namespace {

constexpr float kCornerTextSize = 12.0f;
constexpr float kCornerTextCentreY = 40.0f;
constexpr float kHeaderTextSize = 12.0f;
constexpr float kHeaderCentreY = 12.5f;
constexpr float kCaptionSize = 9.0f;
constexpr float kCaptionMinSize = 6.5f;
constexpr float kCaptionBandTop = 25.0f;
constexpr float kRowTitleSize = 11.0f;
constexpr float kRowLabelSize = 10.0f;
constexpr ImU32 kHoverBand = IM_COL32(208, 93, 40, 40);
constexpr ImU32 kHoverCrossing = IM_COL32(208, 93, 40, 90);

// Folds words into a 64-bit key: each step multiplies the state with the
// word mixed in and folds the 128-bit product (fast, and every bit of the
// word reaches every bit of the key).
class KeyBuilder {
public:
    void add(uint64_t word) {
        // The state goes into the next product, so the key depends on the order of the words as
        // well as their values.
        const unsigned __int128 product = static_cast<unsigned __int128>(state_ ^ word) * 0x9E3779B97F4A7C15ull;
        state_ = static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
    }
    // The length goes in first, so neighbouring texts cannot run together: "ab", "c" and "a", "bc"
    // feed different words. An 11-byte text adds its length, one full 8-byte word and one word
    // from the last 3 bytes.
    void add(std::string_view text) {
        add(uint64_t{text.size()});
        size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) add(word_at(text, i, 8));
        if (i < text.size()) add(word_at(text, i, text.size() - i));
    }
    uint64_t value() const { return state_; }

private:
    static uint64_t word_at(std::string_view text, size_t at, size_t length) {
        // Starts at zero so that the bytes a short tail leaves unfilled are defined; memcpy also
        // lets the text start at any alignment.
        uint64_t word = 0;
        std::memcpy(&word, text.data() + at, length);
        return word;
    }
    uint64_t state_ = 0x243F6A8885A308D3ull;
};

// Two 32-bit values fit side by side without loss: pack(1, 2) is 0x0000000100000002.
uint64_t pack(uint32_t high, uint32_t low) { return uint64_t{high} << 32 | low; }

// The add_record overloads feed the cache key. A field that affects a row or its labels has to be
// added here, or editing it leaves the cached text as it was.
void add_record(KeyBuilder& key, const MadiChannel& c) {
    key.add(pack(c.major, c.minor));
    key.add(uint64_t{c.muted});
    key.add(c.side);
    key.add(c.description);
}
// The tag itself is not hashed; records of different kinds are told apart by the fixed order of
// the lists and the list sizes hashed before them.
template <int Tag>
void add_record(KeyBuilder& key, const IndexedChannel<Tag>& c) {
    key.add(pack(c.major, c.index));
    key.add(uint64_t{c.muted});
    key.add(c.description);
}
void add_record(KeyBuilder& key, const AesChannel& c) {
    key.add(pack(c.pair, c.muted));
    key.add(c.side);
    key.add(c.description);
}
void add_record(KeyBuilder& key, const EmbeddedChannel& c) {
    key.add(pack(c.group, c.index));
    key.add(pack(c.group_size, c.muted));
    key.add(c.description);
    key.add(c.group_name);
}

size_t largest_slot_count(const std::vector<SdiChannel>& channels) {
    size_t most = 0;
    for (const SdiChannel& channel : channels) most = std::max(most, channel.assignments.size());
    return most;
}

// The result is a view into the argument and lives no longer than it. For "  ab " the first kept
// index is 2 and the last is 3, giving length 2; a text of blanks alone gives an empty view.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\r\f\v";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Null when no group has the id. The pointer is good only while the vector is unchanged.
const VideoSourceGroup* find_group(const std::vector<VideoSourceGroup>& groups, const Uuid& id) {
    for (const VideoSourceGroup& group : groups)
        if (group.id == id) return &group;
    return nullptr;
}

// The parts of the view in screen coordinates, and the scroll offsets.
struct Regions {
    float x0, y0, x1, y1;
    float label_edge;     // right edge of the corner and the label column
    float header_bottom;  // bottom edge of the corner and the header strip
    // Where the body's cells end, short of its scroll bars: the headers stop
    // above the vertical bar, the row labels beside the horizontal one.
    float body_right, body_bottom;
    // Content x becomes screen x as x + label_edge - scroll.x, and content y becomes y +
    // header_bottom - scroll.y. The painters below use these two conversions throughout.
    ImVec2 scroll;
};

// Text painted centred on a point.
void paint_centred(ImDrawList* draw_list, ImFont* font, float size, ImVec2 centre, ImU32 color,
                   std::string_view text) {
    const ImVec2 extent = ui::painted_text_size(font, size, text);
    ui::paint_text(draw_list, font, size, ImVec2(centre.x - extent.x / 2.0f, centre.y - extent.y / 2.0f), color, text);
}

// "[Group - Input n] " in upright text, then the name and location in
// italics, as one line centred on `centre`.
void paint_channel_header(ImDrawList* draw_list, const App& app, size_t channel_index, ImVec2 centre, ImU32 color) {
    // For the second channel of group "Main", named "Cam" with location "Hall", the line reads
    // "[Main - Input 2] Cam (Hall)". The bracketed part is left out when the channel has no group
    // or its id is not found, and the location when it is blank.
    const SdiChannel& channel = app.sdi_channels[channel_index];
    std::string group_part;
    if (channel.group_id)
        if (const VideoSourceGroup* group = find_group(app.video_groups, *channel.group_id))
            group_part = "[" + group->name + " - Input " +
                         std::to_string(matrix_group_position(app.sdi_channels, channel_index)) + "] ";
    std::string name_part = channel.name;
    if (!trimmed(channel.location).empty()) name_part += " (" + channel.location + ")";

    ImFont* upright = fonts().text;
    ImFont* italic = fonts().italic;
    const float size = pt(kHeaderTextSize);
    const ImVec2 group_size = ui::painted_text_size(upright, size, group_part);
    const ImVec2 name_size = ui::painted_text_size(italic, size, name_part);
    // Both parts are measured before painting so that their sum is centred. With widths 60 and 40
    // the upright part starts 50 left of the centre and the italic part 10 right of it.
    float x = centre.x - (group_size.x + name_size.x) / 2.0f;
    if (!group_part.empty()) {
        ui::paint_text(draw_list, upright, size, ImVec2(x, centre.y - group_size.y / 2.0f), color, group_part);
        x += group_size.x;
    }
    ui::paint_text(draw_list, italic, size, ImVec2(x, centre.y - name_size.y / 2.0f), color, name_part);
}

void paint_channel_headers(ImDrawList* draw_list, const App& app, const MatrixLayout& layout, const Regions& r) {
    const float view_width = r.body_right - r.label_edge;
    // A header may be wider than its channel: channels up to a view's width
    // beyond either edge are drawn too.
    const float left = r.scroll.x - view_width;
    // With a view 800 wide scrolled to 1000, spans that meet 200 to 2600 are drawn.
    const float right = r.scroll.x + 2.0f * view_width;
    const ImU32 color = ImGui::GetColorU32(strong_text_color());
    // Long headers spill past their channels, so the clip keeps them off the corner and the space
    // above the vertical scroll bar.
    draw_list->PushClipRect(ImVec2(r.label_edge, r.y0), ImVec2(r.body_right, r.header_bottom), true);
    auto span = std::lower_bound(layout.spans.begin(), layout.spans.end(), left,
                                 [](const MatrixChannelSpan& s, float value) { return s.end < value; });
    for (; span != layout.spans.end() && span->start <= right; ++span) {
        const float middle = (span->start + span->end) / 2.0f;
        paint_channel_header(draw_list, app, span->channel_index,
                             ImVec2(middle + r.label_edge - r.scroll.x, r.y0 + pt(kHeaderCentreY)), color);
    }
    draw_list->PopClipRect();
}

void paint_slot_captions(ImDrawList* draw_list, const MatrixViewCache& cache, const MatrixLayout& layout,
                         const Regions& r) {
    const ImU32 color = ImGui::GetColorU32(strong_text_color());
    // In a very low window the header strip can end above the caption band; the limit keeps the
    // clip rectangle from turning upside down.
    const float band_top = std::min(r.y0 + pt(kCaptionBandTop), r.header_bottom);
    const float centre_y = (r.y0 + pt(kCaptionBandTop) + r.header_bottom) / 2.0f;
    const float caption_size = pt(kCaptionSize);
    const float caption_min_size = pt(kCaptionMinSize);
    const float inset = pt(4.0f);
    ImFont* font = fonts().text;
    const float left = r.scroll.x;
    const float right = r.scroll.x + (r.body_right - r.label_edge);
    for (auto column = layout.columns.begin() + matrix_first_column_from(layout.columns, left);
         column != layout.columns.end() && column->start <= right; ++column) {
        if (!column->is_slot) continue;
        const size_t slot = column->slot_index.value_or(0);
        // A slot beyond the cached captions gets an empty one instead of an out-of-range read.
        const std::string_view caption =
            slot < cache.column_captions.size() ? std::string_view(cache.column_captions[slot]) : std::string_view();
        const float room = std::max(column->width - inset, 1.0f);
        float size = caption_size;
        const float width = ui::painted_text_size(font, size, caption).x;
        // The size shrinks in proportion to the room, down to the minimum. At scale 1, a caption
        // 40 wide in a room of 32 goes from 9 to 7.2; in a room of 20 it would be 4.5 and is
        // raised to 6.5, and the clip below cuts what still sticks out.
        if (width > room)
            size = std::max(caption_min_size, caption_size * std::min(1.0f, std::max(0.1f, room / width)));
        const float column_left = column->start + r.label_edge - r.scroll.x;
        const float column_right = column->end + r.label_edge - r.scroll.x;
        // The clip is limited to the view as well as the column, because a column may be partly
        // scrolled under the corner.
        draw_list->PushClipRect(ImVec2(std::max(column_left, r.label_edge), band_top),
                                ImVec2(std::min(column_right, r.body_right), r.header_bottom), true);
        paint_centred(draw_list, font, size, ImVec2((column_left + column_right) / 2.0f, centre_y), color, caption);
        draw_list->PopClipRect();
    }
}

void paint_row_labels(ImDrawList* draw_list, const MatrixViewCache& cache, const Regions& r) {
    const ImU32 strong = ImGui::GetColorU32(strong_text_color());
    const ImU32 second_line = ImGui::ColorConvertFloat4ToU32(look_color(kRowLabelSecondLineColor));
    const float gap = std::max(ImGui::GetStyle().ItemSpacing.y, 1.0f);
    const float centre_x = (r.x0 + r.label_edge) / 2.0f;
    const float row_height = pt(kMatrixRowHeight);
    const float title_font_size = pt(kRowTitleSize);
    const float label_font_size = pt(kRowLabelSize);
    draw_list->PushClipRect(ImVec2(r.x0, r.header_bottom), ImVec2(r.label_edge, r.body_bottom), true);
    // The same row range function serves the cells, so labels and cells agree on which rows are in
    // view.
    const auto [first, end] = matrix_rows_between(r.scroll.y, r.scroll.y + (r.body_bottom - r.header_bottom),
                                                  row_height, cache.rows.size());
    for (size_t i = first; i < end; ++i) {
        // row_labels runs parallel to rows; refresh_matrix_cache rebuilds both together, which is
        // why one index serves for both.
        const std::pair<std::string, std::string>& labels = cache.row_labels[i];
        const std::string title = labels.first + " " + labels.second;
        // The long label is not cached: it is built every frame, but just for the rows in view.
        const std::string long_label = audio_source_label(cache.rows[i]);
        const ImVec2 title_size = ui::painted_text_size(fonts().text, title_font_size, title);
        const ImVec2 label_size = ui::painted_text_size(fonts().italic, label_font_size, long_label);
        const float row_top = r.header_bottom - r.scroll.y + row_height * static_cast<float>(i);
        // Centres the two lines as one block: in a row of 48, heights 13 and 12 with a gap of 4
        // leave 19, so the block starts 9.5 below the row's top.
        const float block_top = row_top + (row_height - (title_size.y + gap + label_size.y)) / 2.0f;
        ui::paint_text(draw_list, fonts().text, title_font_size, ImVec2(centre_x - title_size.x / 2.0f, block_top),
                       strong, title);
        ui::paint_text(draw_list, fonts().italic, label_font_size,
                       ImVec2(centre_x - label_size.x / 2.0f, block_top + title_size.y + gap), second_line,
                       long_label);
    }
    draw_list->PopClipRect();
}

// Indices into the cached rows and layout.columns of the same frame; either may be empty on its
// own, for example over a gap between channels.
struct Hover {
    std::optional<size_t> row;
    std::optional<size_t> column;  // a slot column
};

Hover find_hover(const MatrixLayout& layout, size_t row_count, const Regions& r) {
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    // Not over the scroll bars: a row half hidden under one is not pointed at.
    if (!(pointer.x >= r.label_edge && pointer.x < r.body_right && pointer.y >= r.header_bottom &&
          pointer.y < r.body_bottom))
        return {};
    // Turns the pointer into content coordinates by undoing the header and label offsets and
    // adding the scroll.
    return {matrix_hovered_row(r.scroll.y + (pointer.y - r.header_bottom), row_count),
            matrix_hovered_slot_column(layout.columns, r.scroll.x + (pointer.x - r.label_edge))};
}

// The bands over the cells: painted into the scroll area, over its cells.
void paint_body_hover(ImDrawList* draw_list, const MatrixLayout& layout, const Hover& hover, const Regions& r) {
    // Needs the frame's layout that the hover was found in, since the column index is used
    // unchecked. The 0.0f values stand in for a missing row or column and are not painted.
    const float row_height = pt(kMatrixRowHeight);
    const float row_top = hover.row ? r.header_bottom - r.scroll.y + row_height * static_cast<float>(*hover.row)
                                    : 0.0f;
    const MatrixColumn* column = hover.column ? &layout.columns[*hover.column] : nullptr;
    const float column_left = column ? column->start + r.label_edge - r.scroll.x : 0.0f;
    const float column_right = column ? column->end + r.label_edge - r.scroll.x : 0.0f;
    if (hover.row)
        ui::paint_rect(draw_list, ImVec2(r.label_edge, row_top), ImVec2(r.body_right, row_top + row_height),
                       kHoverBand);
    if (column)
        ui::paint_rect(draw_list, ImVec2(column_left, r.header_bottom), ImVec2(column_right, r.body_bottom),
                       kHoverBand);
    // Painted on top of both bands, so the three translucent colours add up where they cross.
    if (hover.row && column)
        ui::paint_rect(draw_list, ImVec2(column_left, row_top), ImVec2(column_right, row_top + row_height),
                       kHoverCrossing);
}

// The same bands over the row's label cell and the column's header.
void paint_edge_hover(ImDrawList* draw_list, const MatrixLayout& layout, const Hover& hover, const Regions& r) {
    if (hover.row) {
        const float row_height = pt(kMatrixRowHeight);
        const float row_top = r.header_bottom - r.scroll.y + row_height * static_cast<float>(*hover.row);
        const ImVec2 min(r.x0, row_top), max(r.label_edge, row_top + row_height);
        draw_list->PushClipRect(ImVec2(r.x0, r.header_bottom), ImVec2(r.label_edge, r.body_bottom), true);
        ui::paint_rect(draw_list, min, max, kHoverBand);
        // With a column hovered too, the label gets the stronger colour over the band, while the
        // column's header below gets the band alone.
        if (hover.column) ui::paint_rect(draw_list, min, max, kHoverCrossing);
        draw_list->PopClipRect();
    }
    if (hover.column) {
        const MatrixColumn& column = layout.columns[*hover.column];
        draw_list->PushClipRect(ImVec2(r.label_edge, r.y0), ImVec2(r.body_right, r.header_bottom), true);
        ui::paint_rect(draw_list, ImVec2(column.start + r.label_edge - r.scroll.x, r.y0),
                       ImVec2(column.end + r.label_edge - r.scroll.x, r.header_bottom), kHoverBand);
        draw_list->PopClipRect();
    }
}

}  // namespace

// Covers what the cached rows, labels and captions are built from: the source records and each
// channel's slot count. Channel names and groups are left out because the headers read them from
// the app every frame. Hashing each list's size before its records marks where one list ends and
// the next begins.
uint64_t matrix_cache_key(const App& app) {
    KeyBuilder key;
    for_each_source_list(app, [&](const auto& list) {
        key.add(uint64_t{list.size()});
        for (const auto& record : list) add_record(key, record);
    });
    key.add(uint64_t{app.sdi_channels.size()});
    for (const SdiChannel& channel : app.sdi_channels) key.add(uint64_t{channel.assignments.size()});
    return key.value();
}

void refresh_matrix_cache(App& app) {
    MatrixViewCache& cache = app.matrix_cache;
    const uint64_t key = matrix_cache_key(app);
    // An empty cache is rebuilt on each call even when the key matches, so the first call needs no
    // special starting hash.
    if (key == cache.sources_hash && !cache.rows.empty()) return;
    cache.sources_hash = key;
    cache.rows.clear();
    for_each_source_list(app, [&](const auto& list) { collect_active_sources(list, cache.rows); });
    // Labels are made from the finished rows, so this must follow the collecting loop.
    cache.row_labels = matrix_row_labels(cache.rows);
    // One set of captions serves all channels, long enough for the one with the most slots.
    cache.column_captions = matrix_slot_captions(largest_slot_count(app.sdi_channels));
}

std::vector<std::pair<std::string, std::string>> matrix_row_labels(const std::vector<AudioSource>& rows) {
    std::vector<std::pair<std::string, std::string>> labels;
    labels.reserve(rows.size());
    for (const AudioSource& row : rows) labels.emplace_back(kind_word(source_kind(row)), audio_source_short_label(row));
    return labels;
}

std::vector<std::string> matrix_slot_captions(size_t n) {
    std::vector<std::string> captions;
    captions.reserve(n);
    // Captions count from 1 while slots count from 0, so slot 0 shows "CH1".
    for (size_t k = 1; k <= n; ++k) captions.push_back("CH" + std::to_string(k));
    return captions;
}

// With slots 50 wide and gaps of 10, channels of 2 and 1 slots give columns 0-50, 50-100, the gap
// 100-110 and 110-160. The spans are 0-100 and 110-160, and the content is 160 wide.
MatrixLayout matrix_layout(const std::vector<SdiChannel>& channels) {
    MatrixLayout layout;
    // One gap fewer than there are channels; the empty test keeps the unsigned subtraction from
    // wrapping round.
    size_t count = channels.empty() ? 0 : channels.size() - 1;
    for (const SdiChannel& channel : channels) count += channel.assignments.size();
    layout.columns.reserve(count);
    const float gap_width = pt(kMatrixGapWidth);
    const float slot_width = pt(kMatrixSlotWidth);
    float x = 0.0f;
    // Each column starts exactly where the last one ended, which gives the ascending ends that the
    // binary searches need.
    const auto add = [&](MatrixColumn column) {
        column.start = x;
        column.end = x + column.width;
        x = column.end;
        layout.columns.push_back(column);
    };
    for (size_t c = 0; c < channels.size(); ++c) {
        if (c > 0) add({.is_slot = false, .width = gap_width});
        const float span_start = x;
        const size_t slots = channels[c].assignments.size();
        for (size_t s = 0; s < slots; ++s)
            add({.is_slot = true, .channel_index = c, .slot_index = s, .width = slot_width});
        // A channel without slots gets no span and so no header, though the gap before it is still
        // laid out.
        if (slots > 0) layout.spans.push_back({c, span_start, x});
    }
    layout.content_width = x;
    return layout;
}

// Counts the group's channels up to and including this one, so the result starts at 1: for groups
// A, B, A the third channel is input 2. Ungrouped channels give 0. channel_index must be in range.
uint32_t matrix_group_position(const std::vector<SdiChannel>& channels, size_t channel_index) {
    const std::optional<Uuid>& group = channels[channel_index].group_id;
    if (!group) return 0;
    uint32_t position = 0;
    for (size_t c = 0; c <= channel_index; ++c)
        if (channels[c].group_id == group) ++position;
    return position;
}

std::optional<size_t> matrix_hovered_row(float content_y, size_t row_count) {
    // Written as a negation so that a NaN is refused along with negative heights, before the cast
    // to an unsigned type.
    if (!(content_y >= 0.0f)) return std::nullopt;
    const size_t row = static_cast<size_t>(std::floor(content_y / pt(kMatrixRowHeight)));
    if (row >= row_count) return std::nullopt;
    return row;
}

std::optional<size_t> matrix_hovered_slot_column(const std::vector<MatrixColumn>& columns, float content_x) {
    const size_t index = matrix_column_at(columns, content_x);
    if (index == columns.size() || !columns[index].is_slot) return std::nullopt;
    return index;
}

// Rows are checked before channels, so with neither present the text about sources is the one
// shown.
void show_matrix_view(App& app) {
    refresh_matrix_cache(app);
    const MatrixViewCache& cache = app.matrix_cache;
    if (cache.rows.empty()) {
        ui::label(kMatrixNoSourcesText);
        return;
    }
    if (app.sdi_channels.empty()) {
        ui::label(kMatrixNoChannelsText);
        return;
    }
    // Must outlive the body and hover code below, which hold a pointer to its columns and indices
    // into them.
    const MatrixLayout layout = matrix_layout(app.sdi_channels);

    // The rest of the window, taken without sensing input.
    const ImVec2 p0 = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    Regions r{.x0 = p0.x, .y0 = p0.y, .x1 = p0.x + std::max(avail.x, 0.0f), .y1 = p0.y + std::max(avail.y, 0.0f)};
    r.label_edge = std::min(r.x0 + pt(kMatrixLabelWidth), r.x1);
    r.header_bottom = std::min(r.y0 + pt(kMatrixHeaderHeight), r.y1);
    // Starting values for a frame in which the child is not open; the headers and labels are still
    // painted, unscrolled.
    r.body_right = r.x1;
    r.body_bottom = r.y1;
    r.scroll = ImVec2(0.0f, 0.0f);
    // Leaves before BeginChild, where a size of zero or less would mean the remaining space
    // instead of an empty area.
    if (r.x1 - r.label_edge <= 0.0f || r.y1 - r.header_bottom <= 0.0f) return;

    Hover hover;
    ImGui::SetCursorScreenPos(ImVec2(r.label_edge, r.header_bottom));
    // Without padding the content starts exactly at label_edge and header_bottom, as the header
    // and label positions assume. BeginChild has read the value by the time it is popped, so the
    // contents keep the normal style.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    const bool open = ImGui::BeginChild("matrix_body", ImVec2(r.x1 - r.label_edge, r.y1 - r.header_bottom), false,
                                        ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::PopStyleVar();
    if (open) {
        const ImGuiWindow* window = ImGui::GetCurrentWindow();
        const ImVec2 origin = ImGui::GetCursorScreenPos();
        const float row_height = pt(kMatrixRowHeight);
        const MatrixBody body{.content_width = layout.content_width,
                              .content_height = row_height * static_cast<float>(cache.rows.size()),
                              .row_count = cache.rows.size(),
                              .row_height = row_height,
                              .columns = &layout.columns,
                              .cell_margin = pt(kMatrixCellMargin)};
        // The cursor origin moves with the scroll, so subtracting it gives content coordinates:
        // with the child's left edge at 180 and a scroll of 300, the origin is -120 and the
        // visible left is 300. InnerRect leaves out the scroll bars.
        matrix_rows_body(app, body, window->InnerRect.Min - origin, window->InnerRect.Max - origin);
        // Read before EndChild, while the child is still the current window.
        r.scroll = ImVec2(ImGui::GetScrollX(), ImGui::GetScrollY());
        r.body_right = window->InnerRect.Max.x;
        r.body_bottom = window->InnerRect.Max.y;
        // Has to follow the three assignments above, as it tests the pointer against the body
        // edges and adds the scroll.
        hover = find_hover(layout, cache.rows.size(), r);
        paint_body_hover(ImGui::GetWindowDrawList(), layout, hover, r);
    }
    // ImGui requires EndChild even when BeginChild returned false.
    ImGui::EndChild();

    // Fetched after EndChild, so this is the outer window's list and the strips are not clipped to
    // the scroll area.
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    const ImVec2 corner_centre((r.x0 + r.label_edge) / 2.0f, r.y0 + pt(kCornerTextCentreY));
    paint_centred(draw_list, fonts().text, pt(kCornerTextSize), corner_centre, ImGui::GetColorU32(strong_text_color()),
                  "Source");
    paint_channel_headers(draw_list, app, layout, r);
    paint_slot_captions(draw_list, cache, layout, r);
    paint_row_labels(draw_list, cache, r);
    // Comes last so that the tint lies over the labels and headers already painted.
    paint_edge_hover(draw_list, layout, hover, r);
}

}  // namespace tarrow
