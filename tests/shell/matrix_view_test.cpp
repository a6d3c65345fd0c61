// The matrix view: columns, rows, labels and headers as a frame paints them,
// the cell clicks, the hover bands and the freshness of the row cache.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/matrix_view.h"
#include "shell/frame_harness.h"
#include "model/labels.h"
#include "model/project_file.h"
#include "app/project_io.h"
#include "model/sources.h"
#include "model/video.h"
#include "platform/files.h"

namespace tarrow {
namespace {

using testing::FrameHarness;

// The body is a child window, whose full name ImGui builds from its parent's name and an id, so
// kBody is looked for inside the name. Texts around the body belong to kPanel.
constexpr const char* kBody = "matrix_body";
constexpr const char* kPanel = "##central_panel";

// The cell colours come from the view's own function, so a change of palette does not break these
// tests; what they check is which state a cell shows.
const ImU32 kGreen = matrix_cell_color(MatrixCellState::HoldsRowSource);
const ImU32 kRed = matrix_cell_color(MatrixCellState::Muted);
const ImU32 kGrey = matrix_cell_color(MatrixCellState::Other);
// Both fills share one hue and differ in alpha, 40 against 90 of 255. The crossing must stay
// distinct, as the hover test counts the two kinds apart.
constexpr ImU32 kBand = IM_COL32(208, 93, 40, 40);
constexpr ImU32 kCrossing = IM_COL32(208, 93, 40, 90);

// Packing the float fill into 8-bit channels lets colours be compared exactly with ==.
ImU32 colour(const DrawnItem& item) { return ImGui::ColorConvertFloat4ToU32(item.fill); }
ImVec2 centre(const DrawnItem& item) { return ImVec2((item.min.x + item.max.x) / 2, (item.min.y + item.max.y) / 2); }

// The opaque shapes of the scroll area: its cells, row by row.
std::vector<DrawnItem> cells(const FrameHarness& h) {
    // Full alpha separates cells from hover bands drawn in the same window. The result keeps
    // drawing order, which callers rely on to index it as row * slots + column, so a change of
    // drawing order breaks them.
    std::vector<DrawnItem> out;
    for (const DrawnItem& item : h.drawn())
        if (item.kind == DrawnKind::Shape && item.window.find(kBody) != std::string::npos && item.fill.w == 1.0f)
            out.push_back(item);
    return out;
}

// The translucent shapes anywhere: the hover bands.
std::vector<DrawnItem> bands(const FrameHarness& h) {
    // There is no window filter here, because the bands over the row labels and column headers lie
    // outside the scroll area.
    std::vector<DrawnItem> out;
    for (const DrawnItem& item : h.drawn())
        if (item.kind == DrawnKind::Shape && item.fill.w < 1.0f) out.push_back(item);
    return out;
}

std::vector<std::string> painted_texts(const FrameHarness& h) {
    // Keeps drawing order, so a test can compare a whole run of texts at once instead of looking
    // each one up.
    std::vector<std::string> out;
    for (const DrawnItem& item : h.drawn())
        if (item.kind == DrawnKind::Painted) out.push_back(item.text);
    return out;
}

// Appends one channel per entry, each with that many slots; an entry of 0 gives a channel without
// slots. Numbers continue from the channels already there, so the first in an empty app is 1.
void add_channels(App& app, const std::vector<size_t>& slot_counts) {
    for (size_t n : slot_counts)
        app.sdi_channels.push_back(new_sdi_channel(static_cast<uint32_t>(app.sdi_channels.size() + 1), n));
}

// Three rows (M 1.01 L "Presenter", M 1.01 R, D 1.01; M 1.02 L ignored)
// against two channels of 2 and 3 slots.
void small_matrix(App& app) {
    // The fourth field is the ignore flag: it is true for M 1.02 L, which leaves two MADI rows and
    // one Dante row. With 2 + 3 slots the matrix has 3 x 5 = 15 cells.
    app.madi_channels = {{1, 1, "L", false, "Presenter"}, {1, 1, "R", false, ""}, {1, 2, "L", true, ""}};
    app.dante_channels = {{1, 1, false, ""}};
    add_channels(app, {2, 3});
    app.matrix_view_enabled = true;
}

// Gives a reference into the channel's vector, so take it again after anything that adds channels
// or changes a slot count.
SdiAssignment& slot(App& app, size_t channel, size_t index) { return app.sdi_channels[channel].assignments[index]; }

// A slot column is 48 wide and a gap of 6 separates neighbouring channels. Widths and edges are
// whole numbers, so the floats can be compared exactly.
TEST(MatrixLayout, ColumnsGapsAndSpans) {
    struct Column {
        bool is_slot;
        float start, end;
    };
    // Traced for {1, 0, 1}: slot 0 to 48, gap 48 to 54 after the first channel, gap 54 to 60 after
    // the empty one, slot 60 to 108. No gap follows the last channel, which is why {0} has no
    // columns and width 0.
    const struct {
        std::vector<size_t> slots;
        std::vector<Column> columns;
        float width;
    } cases[] = {
        {{2, 3},
         {{true, 0, 48}, {true, 48, 96}, {false, 96, 102}, {true, 102, 150}, {true, 150, 198}, {true, 198, 246}},
         246},
        // A channel without slots has no columns but still its gap.
        {{0, 1}, {{false, 0, 6}, {true, 6, 54}}, 54},
        {{1, 0, 1}, {{true, 0, 48}, {false, 48, 54}, {false, 54, 60}, {true, 60, 108}}, 108},
        {{0}, {}, 0},
    };
    for (const auto& c : cases) {
        App app;
        add_channels(app, c.slots);
        const MatrixLayout layout = matrix_layout(app.sdi_channels);
        // Stops the test on a wrong count, since the loop below indexes both lists.
        ASSERT_EQ(layout.columns.size(), c.columns.size());
        for (size_t i = 0; i < c.columns.size(); ++i) {
            const MatrixColumn& got = layout.columns[i];
            EXPECT_EQ(got.is_slot, c.columns[i].is_slot) << i;
            EXPECT_EQ(got.start, c.columns[i].start) << i;
            EXPECT_EQ(got.end, c.columns[i].end) << i;
        }
        EXPECT_EQ(layout.content_width, c.width);
    }
    App app;
    add_channels(app, {2, 0, 3});
    const MatrixLayout layout = matrix_layout(app.sdi_channels);
    // For {2, 0, 3} columns 0 and 1 are slots and 2 and 3 are gaps, so column 4 is the first slot
    // of channel 2.
    EXPECT_EQ(layout.columns[4].channel_index, 2u);
    EXPECT_EQ(layout.columns[4].slot_index, 0u);
    ASSERT_EQ(layout.spans.size(), 2u) << "no span for the channel without slots";
    // A span's position in the list is not its channel's index, so users must read channel_index.
    // This one starts at 2 * 48 + 2 * 6 = 108 and ends 3 * 48 later, at 252.
    EXPECT_EQ(layout.spans[1].channel_index, 2u);
    EXPECT_EQ(layout.spans[1].start, 108.0f);
    EXPECT_EQ(layout.spans[1].end, 252.0f);
}

TEST(MatrixView, CellsSitOnTheirColumnsAndRows) {
    FrameHarness h;
    small_matrix(h.app);
    h.frame();
    const std::vector<DrawnItem> drawn = cells(h);
    ASSERT_EQ(drawn.size(), 15u) << "3 rows x 5 slots; the view is taller and wider than the matrix";
    // A cell is painted 2 pixels inside its 48 x 48 square, so stepping back 2 from the first cell
    // gives the top-left corner of the body. Each painted cell is 44 wide, from +2 to +46.
    const ImVec2 origin(drawn[0].min.x - 2, drawn[0].min.y - 2);
    // The left edges of the slot columns only: the gap from 96 to 102 moves the third slot to 102.
    const float lefts[] = {0, 48, 102, 150, 198};
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 5; ++column) {
            const DrawnItem& cell = drawn[row * 5 + column];
            EXPECT_EQ(cell.min.x, origin.x + lefts[column] + 2) << row << "," << column;
            EXPECT_EQ(cell.max.x, origin.x + lefts[column] + 46) << row << "," << column;
            EXPECT_EQ(cell.min.y, origin.y + 48.0f * row + 2) << row << "," << column;
            EXPECT_EQ(cell.max.y, origin.y + 48.0f * row + 46) << row << "," << column;
            EXPECT_EQ(colour(cell), kGrey);
        }
    // The body lies right of the 150 wide label column and under the 55 high header.
    const DrawnItem* corner = h.find("Source", kPanel);
    ASSERT_TRUE(corner);
    // The corner text is centred across the label column, 150 / 2 = 75 left of the body.
    // Vertically its centre is 15 above the body, which is lower than the middle of the 55 high
    // header.
    EXPECT_FLOAT_EQ((corner->min.x + corner->max.x) / 2, origin.x - 75);
    EXPECT_FLOAT_EQ((corner->min.y + corner->max.y) / 2, origin.y - 15);
}

TEST(MatrixView, RowsInKindOrderWithoutIgnoredSources) {
    FrameHarness h;
    App& app = h.app;
    // M 2.01 is stored before M 1.01 R and must stay first: rows keep the stored order within a
    // kind and are not sorted. The description holds %s and ## to show that it is painted as plain
    // text, neither used as a format nor cut at an ImGui id mark.
    app.madi_channels = {{2, 1, "", false, ""}, {1, 1, "L", true, ""}, {1, 1, "R", false, "Desk mic %s ##1"}};
    app.embedded_channels = {{2, 1, 8, false, "", "Cams"}};
    app.aes_channels = {{1, "L", false, ""}};
    app.milan_channels = {{1, 1, false, ""}};
    app.waves_channels = {{1, 1, true, ""}};
    app.dante_channels = {{3, 2, false, ""}};
    add_channels(app, {1});
    app.matrix_view_enabled = true;
    h.frame();

    // Rows group by kind in this order whatever order the lists were filled in. The only Waves
    // source is ignored, so that kind has no row. An empty side adds no letter, as in M 2.01.
    const std::vector<std::pair<std::string, std::string>> labels = {
        {"MADI", "M 2.01"}, {"MADI", "M 1.01 R"}, {"Dante", "D 3.02"},
        {"Milan", "Mi 1.01"}, {"AES", "A 1.01 L"}, {"Embedded", "E 2.1"}};
    EXPECT_EQ(app.matrix_cache.row_labels, labels);
    ASSERT_EQ(app.matrix_cache.rows.size(), labels.size());

    // Each row label: the kind word and short label, then the long label
    // (the description when there is one), top to bottom.
    const std::vector<std::string> lines = {"MADI M 2.01", "MADI 2.01", "MADI M 1.01 R", "Desk mic %s ##1",
                                            "Dante D 3.02", "Dante 3.02", "Milan Mi 1.01", "Milan 1.01",
                                            "AES A 1.01 L", "AES 1.01 L", "Embedded E 2.1", "Embedded 2.01"};
    // Each line must start strictly lower than the one before, which checks both the order of the
    // rows and the order of the two lines within a row.
    float last_y = 0;
    for (const std::string& line : lines) {
        const DrawnItem* item = h.find(line, kPanel);
        ASSERT_TRUE(item) << line;
        EXPECT_GT(item->min.y, last_y) << line;
        last_y = item->min.y;
    }
}

// Missing sources are reported ahead of missing channels: with neither present, the text about
// sources appears. Sources that are all ignored count as none.
TEST(MatrixView, EmptyStates) {
    const struct {
        bool sources, ignored_only, channels;
        const char* text;
    } cases[] = {
        {false, false, true, kMatrixNoSourcesText},
        {false, false, false, kMatrixNoSourcesText},
        {true, true, true, kMatrixNoSourcesText},
        {true, false, false, kMatrixNoChannelsText},
    };
    for (const auto& c : cases) {
        FrameHarness h;
        // Both sources share the flag, so a case has either two usable rows or none.
        if (c.sources) h.app.aes_channels = {{1, "L", c.ignored_only, ""}, {1, "R", c.ignored_only, ""}};
        if (c.channels) add_channels(h.app, {4});
        h.app.matrix_view_enabled = true;
        h.frame();
        EXPECT_TRUE(h.drew(c.text, kPanel)) << c.text;
        // No window is given, so the other message must be absent from the whole frame, not just
        // from the panel.
        EXPECT_FALSE(h.drew(c.text == kMatrixNoSourcesText ? kMatrixNoChannelsText : kMatrixNoSourcesText));
        EXPECT_TRUE(cells(h).empty());
        // Without the corner text, the label column and header are known to be left out along with
        // the cells.
        EXPECT_FALSE(h.drew("Source", kPanel));
    }
}

// The muted flag is looked at first: a click on a muted slot clears it, whichever source it holds.
// Otherwise the row's own source gets muted, and an empty slot or another source takes the row's
// source.
TEST(MatrixCells, ClickTable) {
    const AudioSource row = MadiChannel{1, 1, "L", false, "Presenter"};
    const AudioSource same_other_text = MadiChannel{1, 1, "L", true, "old text"};
    const AudioSource other = MadiChannel{1, 1, "R", false, ""};
    const struct {
        const char* name;
        std::optional<AudioSource> assigned;
        bool muted;
        MatrixCellState look;
        std::optional<AudioSource> assigned_after;
        bool muted_after;
    } cases[] = {
        {"empty: assign", std::nullopt, false, MatrixCellState::Other, row, false},
        {"holding another: replace", other, false, MatrixCellState::Other, row, false},
        {"holding the row's source: mute, keep it", row, false, MatrixCellState::HoldsRowSource, row, true},
        // The same kind and short label is the same source, whatever the
        // description and ignore flag of the copy.
        {"holding a copy with other texts: mute, keep it", same_other_text, false, MatrixCellState::HoldsRowSource,
         same_other_text, true},
        {"muted with the row's source: clear", row, true, MatrixCellState::Muted, std::nullopt, false},
        {"muted with another: clear", other, true, MatrixCellState::Muted, std::nullopt, false},
        {"muted and empty: clear", std::nullopt, true, MatrixCellState::Muted, std::nullopt, false},
    };
    for (const auto& c : cases) {
        // The fields a click must keep are given values other than their defaults, so an
        // implementation that rebuilt the assignment would be caught.
        SdiAssignment s{.name = "CH3",
                        .assigned = c.assigned,
                        .muted = c.muted,
                        .confirmed = true,
                        .notes = "checked",
                        .buzz_result = BuzzResult::Verified,
                        .buzz_updated_at = "2025-03-14T09:26:53+00:00"};
        // An empty slot has no key and so cannot match a row. The look is read before the click,
        // while the slot still holds the case's starting state.
        const std::optional<SourceKey> key = s.assigned ? std::optional(source_key(*s.assigned)) : std::nullopt;
        EXPECT_EQ(matrix_cell_state(s, key, source_key(row)), c.look) << c.name;
        apply_matrix_cell_click(s, row);
        EXPECT_EQ(s.assigned, c.assigned_after) << c.name;
        EXPECT_EQ(s.muted, c.muted_after) << c.name;
        EXPECT_EQ(s.name, "CH3");
        // Confirmation, notes and the buzz result stay even when the click replaces or clears the
        // source.
        EXPECT_TRUE(s.confirmed) << c.name;
        EXPECT_EQ(s.notes, "checked") << c.name;
        EXPECT_EQ(s.buzz_result, BuzzResult::Verified) << c.name;
        EXPECT_EQ(s.buzz_updated_at, "2025-03-14T09:26:53+00:00") << c.name;
    }
}

TEST(MatrixView, ClicksCycleAssignMuteClearAndMarkModified) {
    FrameHarness h;
    small_matrix(h.app);
    h.frame();
    // The cell positions are taken once and reused: the clicks neither scroll the body nor change
    // its layout.
    const std::vector<DrawnItem> drawn = cells(h);
    ASSERT_EQ(drawn.size(), 15u) << "3 rows x 5 slots";
    const auto cell_at = [&](size_t row, size_t column) { return centre(drawn[row * 5 + column]); };
    // Draws a new frame first, so the colours show the state after the click. The three indices
    // are the same column in rows 0, 1 and 2, with 5 cells to a row.
    const auto colours_of_column = [&](size_t column) {
        h.frame();
        const std::vector<DrawnItem> now = cells(h);
        if (now.size() != drawn.size()) return std::vector<ImU32>{};  // fails the comparison
        return std::vector<ImU32>{colour(now[column]), colour(now[5 + column]), colour(now[10 + column])};
    };
    const uint64_t key = h.app.matrix_cache.sources_hash;
    // The steps build on each other in one slot. Row 0 assigns, then mutes, which turns the whole
    // column red because a muted cell looks the same in each row. The click in row 2 then clears,
    // though the slot held row 0's source. Last, R is assigned, and Dante replaces it in a single
    // click.
    const struct {
        size_t row, column;
        std::optional<AudioSource> assigned;
        bool muted;
        std::vector<ImU32> column_colours;
    } steps[] = {
        {0, 2, MadiChannel{1, 1, "L", false, "Presenter"}, false, {kGreen, kGrey, kGrey}},
        {0, 2, MadiChannel{1, 1, "L", false, "Presenter"}, true, {kRed, kRed, kRed}},
        {2, 2, std::nullopt, false, {kGrey, kGrey, kGrey}},
        {1, 2, MadiChannel{1, 1, "R", false, ""}, false, {kGrey, kGreen, kGrey}},
        {2, 2, DanteChannel{1, 1, false, ""}, false, {kGrey, kGrey, kGreen}},
    };
    for (const auto& step : steps) {
        // Reset before each click, so that the flag proves this click set it and not an earlier
        // one.
        h.app.modified = false;
        h.click_at(cell_at(step.row, step.column));
        const SdiAssignment& s = slot(h.app, 1, 0);  // column 2: the second channel's first slot
        EXPECT_EQ(s.assigned, step.assigned) << step.row;
        EXPECT_EQ(s.muted, step.muted) << step.row;
        EXPECT_TRUE(h.app.modified) << "every click marks the configuration modified";
        EXPECT_EQ(colours_of_column(2), step.column_colours) << step.row;
    }
    // Compares addresses, not contents, to leave out the clicked slot; the others must still be
    // empty and unmuted.
    for (const SdiChannel& channel : h.app.sdi_channels)
        for (const SdiAssignment& other : channel.assignments)
            if (&other != &slot(h.app, 1, 0)) {
                EXPECT_TRUE(!other.assigned && !other.muted) << "only the clicked slot changes";
            }
    EXPECT_EQ(h.app.matrix_cache.sources_hash, key) << "a click leaves the row cache alone";

    // A click on the gap between the channels does nothing.
    h.app.modified = false;
    // The second cell is painted up to 94, so 5 further right is 99, the middle of the gap from 96
    // to 102.
    h.click_at(ImVec2(drawn[1].max.x + 5, drawn[1].min.y + 20));
    EXPECT_FALSE(h.app.modified);
}

TEST(MatrixView, HoverBands) {
    FrameHarness h;
    small_matrix(h.app);
    h.frame();
    const std::vector<DrawnItem> drawn = cells(h);
    ASSERT_EQ(drawn.size(), 15u) << "3 rows x 5 slots";
    // The same 2 pixel inset as in the cell test; the expected bands below are measured from this
    // point and cover full 48 pixel squares, without the inset.
    const ImVec2 origin(drawn[0].min.x - 2, drawn[0].min.y - 2);  // top-left of the body

    // Over the cell of row 1, column 1.
    h.move_to(centre(drawn[5 + 1]));
    h.frame();
    std::vector<DrawnItem> got = bands(h);
    // Three shapes lie in the body (row, column, crossing), two on the row's label and one on the
    // column header.
    ASSERT_EQ(got.size(), 6u);
    // A NaN for the right or lower edge means it is not checked: the long bands run on past the
    // cells, and their end depends on the size of the view. The corner and fill must match
    // exactly.
    const auto has = [&](ImU32 fill, ImVec2 min, float max_x_or_nan, float max_y_or_nan) {
        for (const DrawnItem& b : got)
            if (colour(b) == fill && b.min.x == min.x && b.min.y == min.y &&
                (std::isnan(max_x_or_nan) || b.max.x == max_x_or_nan) &&
                (std::isnan(max_y_or_nan) || b.max.y == max_y_or_nan))
                return true;
        return false;
    };
    const float nan = std::nanf("");
    const float row_top = origin.y + 48, column_left = origin.x + 48;
    EXPECT_TRUE(has(kBand, ImVec2(origin.x, row_top), nan, row_top + 48)) << "row band across the body";
    EXPECT_TRUE(has(kBand, ImVec2(column_left, origin.y), column_left + 48, nan)) << "column band down the body";
    EXPECT_TRUE(has(kCrossing, ImVec2(column_left, row_top), column_left + 48, row_top + 48)) << "crossing cell";
    EXPECT_TRUE(has(kBand, ImVec2(origin.x - 150, row_top), origin.x, row_top + 48)) << "row's label cell";
    EXPECT_TRUE(has(kCrossing, ImVec2(origin.x - 150, row_top), origin.x, row_top + 48)) << "label crossing";
    EXPECT_TRUE(has(kBand, ImVec2(column_left, origin.y - 55), column_left + 48, origin.y)) << "column header";

    // Offsets are from the body's corner: x 99 is in the gap and y 60 in row 1, while y 200 is
    // below the three rows, which end at 144. The two bands left are the one in the body and its
    // counterpart on the label or header. Outside the body there are none.
    const struct {
        const char* where;
        ImVec2 pointer;
        size_t band_count, crossing_count;
    } cases[] = {
        {"gap column: the row only", ImVec2(origin.x + 99, origin.y + 60), 2, 0},
        {"below the last row: the column only", ImVec2(origin.x + 60, origin.y + 200), 2, 0},
        {"label column", ImVec2(origin.x - 40, origin.y + 60), 0, 0},
        {"header", ImVec2(origin.x + 60, origin.y - 10), 0, 0},
    };
    for (const auto& c : cases) {
        h.move_to(c.pointer);
        h.frame();
        got = bands(h);
        size_t band_count = 0, crossing_count = 0;
        // Every translucent shape that is not a crossing counts as a band, so an unexpected fill
        // would also upset the totals.
        for (const DrawnItem& b : got) (colour(b) == kCrossing ? crossing_count : band_count) += 1;
        EXPECT_EQ(band_count, c.band_count) << c.where;
        EXPECT_EQ(crossing_count, c.crossing_count) << c.where;
    }
}

TEST(MatrixView, ChannelHeadersAndSlotCaptions) {
    FrameHarness h;
    App& app = h.app;
    app.aes_channels = {{1, "L", false, ""}};
    // Only studio is put into video_groups; gone is an id with no group behind it.
    const Uuid studio{{1}}, gone{{2}};
    app.video_groups = {{studio, "Studio %d ##g", "", std::nullopt}};
    // Slot counts for A to G in order. F gets none, so it has no place for a header.
    add_channels(app, {2, 1, 1, 1, 1, 0, 3});
    const struct {
        const char* name;
        const char* location;
        std::optional<Uuid> group;
    } channels[] = {{"A %s", "Rack ##1", studio}, {"B", "", std::nullopt}, {"C", "  \t", studio},
                    {"D", "", studio},         {"E", "", gone},          {"F", "", studio},
                    {"G", "", std::nullopt}};
    // C has a location of blanks only, which must count as no location and give no brackets. The
    // markers in the names again check that texts are painted as they are.
    for (size_t i = 0; i < std::size(channels); ++i) {
        app.sdi_channels[i].name = channels[i].name;
        app.sdi_channels[i].location = channels[i].location;
        app.sdi_channels[i].group_id = channels[i].group;
    }
    app.matrix_view_enabled = true;
    h.frame();
    const std::vector<std::string> texts = painted_texts(h);
    // In drawing order: the corner, the headers from left to right, then the slot captions, which
    // start again at CH1 for each channel. A header with a group is painted as two texts, and the
    // first keeps its trailing space.
    const std::vector<std::string> expected = {
        "Source",
        "[Studio %d ##g - Input 1] ", "A %s (Rack ##1)",
        "B",
        "[Studio %d ##g - Input 2] ", "C",
        "[Studio %d ##g - Input 3] ", "D",
        "E",  // its group is gone
        // F has no slots and no header, but it counts in its group.
        "G",
        "CH1", "CH2", "CH1", "CH1", "CH1", "CH1", "CH1", "CH2", "CH3",
    };
    ASSERT_GE(texts.size(), expected.size());
    // Only the beginning is compared, because the row labels may follow in the same list.
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + expected.size()), expected);
    // F is the fourth member of its group after A, C and D. B has no group and E names another, so
    // neither moves the count.
    EXPECT_EQ(matrix_group_position(app.sdi_channels, 5), 4u);

    // The header line is centred over its channel's slots.
    const std::vector<DrawnItem> drawn = cells(h);
    ASSERT_FALSE(drawn.empty());
    const DrawnItem* group_part = h.find("[Studio %d ##g - Input 1] ", kPanel);
    const DrawnItem* name_part = h.find("A %s (Rack ##1)", kPanel);
    ASSERT_TRUE(group_part && name_part);
    EXPECT_FLOAT_EQ(group_part->max.x, name_part->min.x);
    // The two parts touch and are centred as one line. A has two slots, 96 wide, so its middle is
    // at 48: the first cell's right edge at 46 plus the 2 pixel inset.
    EXPECT_NEAR((group_part->min.x + name_part->max.x) / 2, drawn[0].max.x + 2, 0.01);
}

TEST(MatrixView, CacheFollowsWhatItShows) {
    // Saves another app to a sandbox file and loads it over the current one. It too has three MADI
    // sources, one of them ignored, one Dante source and channels of 2 and 3 slots, so a key made
    // from counts alone would not notice the switch.
    const auto other_project = [](FrameHarness& h) {
        // Another project with the same number of everything.
        App other;
        other.config_header.name = "Other";
        other.madi_channels = {{5, 1, "", false, "Other 1"}, {5, 2, "", false, ""}, {5, 3, "", true, ""}};
        other.dante_channels = {{9, 9, false, "x"}};
        add_channels(other, {2, 3});
        const std::filesystem::path path = h.sandbox().root() / "other.trwc";
        const Result<std::string> text = json_to_string_pretty_configuration(build_save_record(other));
        ASSERT_TRUE(text.ok());
        ASSERT_TRUE(write_file_atomic(path, text.value()).ok());
        load_configuration_from_path(h.app, path);
        ASSERT_EQ(h.app.madi_channels[0].major, 5u);
    };
    // Each edit writes straight to the data and tells the view nothing, so the cache has to notice
    // the change by itself at the next frame.
    const struct {
        const char* edit;
        std::function<void(FrameHarness&)> apply;
    } cases[] = {
        {"ignore a source", [](FrameHarness& h) { h.app.madi_channels[1].muted = true; }},
        {"unignore a source", [](FrameHarness& h) { h.app.madi_channels[2].muted = false; }},
        {"renumber", [](FrameHarness& h) { h.app.madi_channels[0].minor = 7; }},
        {"change a side", [](FrameHarness& h) { h.app.madi_channels[0].side = "R"; }},
        {"describe", [](FrameHarness& h) { h.app.dante_channels[0].description = "Stage box"; }},
        {"change a slot count", [](FrameHarness& h) { set_embedded_audio_count(h.app.sdi_channels[0], 8); }},
        {"load another project of the same size", other_project},
    };
    for (const auto& c : cases) {
        FrameHarness h;
        small_matrix(h.app);
        h.frame();
        const uint64_t before = h.app.matrix_cache.sources_hash;
        // Recomputing the key without an edit must give the stored value; otherwise the rows would
        // be rebuilt for no reason, and the inequality below would prove nothing.
        EXPECT_EQ(matrix_cache_key(h.app), before) << "the key holds while nothing changes";
        c.apply(h);
        // Set again so that the next frame draws the matrix whatever the edit left in this flag.
        h.app.matrix_view_enabled = true;
        h.frame();
        // The expected rows are collected from the edited data, MADI before Dante to match the row
        // order. These are the only two kinds in the fixture.
        std::vector<AudioSource> fresh;
        collect_active_madi_sources(h.app.madi_channels, fresh);
        collect_active_sources(h.app.dante_channels, fresh);
        EXPECT_NE(h.app.matrix_cache.sources_hash, before) << c.edit;
        EXPECT_EQ(h.app.matrix_cache.rows, fresh) << c.edit;
        EXPECT_EQ(h.app.matrix_cache.row_labels, matrix_row_labels(fresh)) << c.edit;
        // One list of captions serves all channels, so its length follows the channel with the
        // most slots: 3 before an edit.
        size_t most = 0;
        for (const SdiChannel& channel : h.app.sdi_channels) most = std::max(most, channel.assignments.size());
        EXPECT_EQ(h.app.matrix_cache.column_captions, matrix_slot_captions(most)) << c.edit;
    }
}

TEST(MatrixView, AClickHeldOverSeveralFramesCounts) {
    FrameHarness h;
    small_matrix(h.app);
    h.frame();
    const std::vector<DrawnItem> drawn = cells(h);
    ASSERT_FALSE(drawn.empty());
    h.move_to(centre(drawn[0]));
    // A frame with the pointer already in place comes before the press, so the cell is hovered
    // when the button goes down.
    h.frame();
    h.mouse_button(true);
    // Press and release are frames apart, as with a real mouse. The click must survive the redraws
    // between them and still count once: a second one would mute the slot, a third clear it.
    for (int held = 0; held < 5; ++held) h.frame();
    h.mouse_button(false);
    h.frame();
    ASSERT_FALSE(h.app.matrix_cache.rows.empty());
    EXPECT_EQ(slot(h.app, 0, 0).assigned, h.app.matrix_cache.rows[0]);
}

TEST(MatrixView, AClickAssignsTheSourceAsItIsNow) {
    FrameHarness h;
    small_matrix(h.app);
    h.frame();
    const std::vector<DrawnItem> drawn = cells(h);
    ASSERT_FALSE(drawn.empty());
    const ImVec2 first_cell = centre(drawn[0]);
    // The description changes after the last frame, so the cached row still says Presenter. The
    // click must pick up the new text and not a copy from the old row.
    h.app.madi_channels[0].description = "Host";
    h.click_at(first_cell);
    EXPECT_EQ(slot(h.app, 0, 0).assigned, AudioSource(MadiChannel{1, 1, "L", false, "Host"}));
}

TEST(MatrixView, DrawsOnlyWhatIsInViewAndFollowsTheScroll) {
    FrameHarness h;
    // 300 rows against 40 channels of 32 slots make 384,000 cells, far more than fit in view, so
    // drawing them all would fail the limit below.
    for (uint32_t stream = 1; stream <= 10; ++stream)
        for (uint32_t ch = 1; ch <= 30; ++ch) h.app.madi_channels.push_back({stream, ch, "", false, ""});
    add_channels(h.app, std::vector<size_t>(40, 32));
    h.app.matrix_view_enabled = true;
    h.frame();
    const std::vector<DrawnItem> first = cells(h);
    ASSERT_FALSE(first.empty());
    // Taken before scrolling, so it marks where content point (0, 0) sits at scroll offset 0.
    // Later positions subtract the scroll from it.
    const ImVec2 origin(first[0].min.x - 2, first[0].min.y - 2);
    const MatrixLayout layout = matrix_layout(h.app.sdi_channels);
    // The middle of the content: 61674 / 2 = 30837 across and 300 * 48 / 2 = 7200 down.
    const ImVec2 middle(layout.content_width / 2, 48.0f * 300 / 2);
    ASSERT_TRUE(h.scroll_to(kBody, middle));

    const std::vector<DrawnItem> drawn = cells(h);
    const float view_width = 1600, view_height = 900;
    // The 2 extra columns and rows allow for cells cut at the edges: 35.3 * 20.75 gives a limit of
    // 733.
    EXPECT_LE(drawn.size(), static_cast<size_t>((view_width / 48 + 2) * (view_height / 48 + 2)));
    // A lower limit too, so that an almost empty view does not pass.
    EXPECT_GT(drawn.size(), 100u);

    // The cell under a point, the row label beside it and the caption above
    // it all follow the scroll offsets; so does a click.
    const ImVec2 pointer(origin.x + 300, origin.y + 200);
    // (7200 + 200) / 48 is 154.2, so the pointer is over row 154, 8 pixels below its top. Across,
    // 31137 lies 9 pixels into the seventh slot of the channel at index 20. Both are clear of the
    // 2 pixel inset.
    const size_t row = static_cast<size_t>((middle.y + 200) / 48);
    const size_t column_at = matrix_column_at(layout.columns, middle.x + 300);
    ASSERT_LT(column_at, layout.columns.size());
    const MatrixColumn& column = layout.columns[column_at];
    ASSERT_TRUE(column.is_slot);
    ASSERT_LT(row, h.app.matrix_cache.row_labels.size());
    ASSERT_LT(row, h.app.matrix_cache.rows.size());
    const std::string title = "MADI " + h.app.matrix_cache.row_labels[row].second;
    const DrawnItem* label = h.find(title, kPanel);
    ASSERT_TRUE(label) << title;
    // The row's top on screen: 154 * 48 - 7200 puts it 192 below the origin, 8 above the pointer.
    // The label must fit between this and the next row.
    const float row_top = origin.y - middle.y + 48.0f * row;
    EXPECT_GT(label->min.y, row_top);
    EXPECT_LT(label->max.y, row_top + 48);

    h.click_at(pointer);
    // Reading slot_index is valid because the column was checked to be a slot and not a gap.
    const SdiAssignment& s = slot(h.app, column.channel_index, *column.slot_index);
    EXPECT_EQ(s.assigned, h.app.matrix_cache.rows[row]);
}

// The body scrolls under its two scroll bars: the row labels end beside the
// horizontal bar and the headers above the vertical one, as the cells do,
// and a pointer on a bar points at no row or column.
TEST(MatrixView, LabelsAndHeadersStopAtTheBodysScrollBars) {
    FrameHarness h;
    // 100 rows are 4800 high and 6 channels of 16 slots are 4638 wide, so both scroll bars are
    // needed.
    for (uint32_t n = 1; n <= 100; ++n) h.app.madi_channels.push_back({1, n, "L", false, ""});
    add_channels(h.app, std::vector<size_t>(6, 16));
    h.app.matrix_view_enabled = true;
    h.frame();
    // ImGui decides on scroll bars from the content size measured in the frame before, so the
    // second frame is the first with settled bars.
    h.frame();
    const ImGuiWindow* body = nullptr;
    for (const ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (std::string_view(w->Name).find(kBody) != std::string_view::npos) body = w;
    ASSERT_TRUE(body && body->ScrollbarX && body->ScrollbarY);
    // InnerRect leaves the scroll bars out, so its Max is where the cells end and the bars begin.
    const ImRect cells_area = body->InnerRect;
    const float bar = ImGui::GetStyle().ScrollbarSize;

    // A row's label and a channel's header straddle the bars.
    const MatrixLayout layout = matrix_layout(h.app.sdi_channels);
    ASSERT_EQ(layout.spans.size(), 6u);
    const MatrixChannelSpan& span = layout.spans[2];
    const float row_middle = 48.0f * 20 + 24;
    // A content point p appears at Pos + p - scroll. Solving for the scroll that puts p at the
    // middle of a bar gives p - (Max + bar / 2 - Pos). Here p is the middle of the third channel
    // across, 1932, and of row 20 down, 984.
    const ImVec2 scroll((span.start + span.end) / 2 - (cells_area.Max.x + bar / 2 - body->Pos.x),
                        row_middle - (cells_area.Max.y + bar / 2 - body->Pos.y));
    ASSERT_TRUE(h.scroll_to(kBody, scroll));
    h.frame();

    // These record that some text really reaches across each edge. Without them the loop could
    // pass with no text near a bar.
    bool label_under_bar = false, header_over_bar = false;
    for (const DrawnItem& item : h.drawn()) {
        if (item.kind != DrawnKind::Painted || item.window != kPanel) continue;
        // The shown rectangle is what is left after clipping, and is empty for a text clipped away
        // entirely; such a text may lie anywhere. The plain min and max are the unclipped extent.
        const bool shows = item.shown_max.x > item.shown_min.x;
        if (item.min.y >= body->Pos.y) {  // a row label
            // Uses the unclipped extent, as the shown one should already end at the edge.
            label_under_bar |= item.min.y < cells_area.Max.y && item.max.y > cells_area.Max.y;
            EXPECT_TRUE(!shows || item.shown_max.y <= cells_area.Max.y) << item.text;
        } else if (item.max.x > body->Pos.x) {  // a header or a slot caption
            header_over_bar |= item.min.x < cells_area.Max.x && item.max.x > cells_area.Max.x;
            EXPECT_TRUE(!shows || item.shown_max.x <= cells_area.Max.x) << item.text;
        }
    }
    EXPECT_TRUE(label_under_bar && header_over_bar) << "the fixture puts texts beside and above the bars";

    // Each pointer is halfway across the thickness of one bar and about halfway along it, away
    // from the corner where the two meet.
    const struct {
        const char* bar;
        ImVec2 pointer;
    } on_bars[] = {
        {"horizontal", ImVec2((body->Pos.x + cells_area.Max.x) / 2, cells_area.Max.y + bar / 2)},
        {"vertical", ImVec2(cells_area.Max.x + bar / 2, (body->Pos.y + cells_area.Max.y) / 2)},
    };
    for (const auto& c : on_bars) {
        h.move_to(c.pointer);
        h.frame();
        EXPECT_TRUE(bands(h).empty()) << c.bar;
    }
    // Just inside the cells, the bands are there.
    h.move_to(ImVec2(cells_area.Max.x - 2, cells_area.Max.y - 2));
    // Two pixels inside the corner the bands must return, which shows that the empty results above
    // come from the bars and not from hovering having stopped.
    h.frame();
    EXPECT_FALSE(bands(h).empty());
}

// On a 4K screen the cells in view take more vertices than 16-bit indices
// reach: the window's renderer (OpenGL 3.2 on) and the harness take such
// meshes; before, the frame stopped on the toolkit's assertion.
TEST(MatrixView, ALargeScreenDrawsMoreVerticesThanSixteenBitIndicesReach) {
    FrameHarness h;
    // Set before the first frame, so the layout uses the large size from the start.
    ImGui::GetIO().DisplaySize = ImVec2(3840, 2160);
    // 200 rows and 192 slots need 9600 pixels down and over 9200 across, so the cells fill the
    // whole screen.
    for (uint32_t n = 1; n <= 200; ++n) h.app.madi_channels.push_back({1, n, "L", false, ""});
    add_channels(h.app, std::vector<size_t>(12, 16));
    h.app.matrix_view_enabled = true;
    h.frame();
    h.frame();
    const ImDrawData* data = ImGui::GetDrawData();
    size_t largest = 0;
    // Takes the largest single list, not the sum: vertex indices count within one draw list, so
    // many small lists would not reach the limit of 65536, which is 2 to the power of 16.
    for (int k = 0; k < data->CmdListsCount; ++k)
        largest = std::max<size_t>(largest, static_cast<size_t>(data->CmdLists[k]->VtxBuffer.Size));
    EXPECT_GT(largest, 65536u);
}

}  // namespace
}  // namespace tarrow
