// The audio source column of the routing editor, driven through real frames:
// clicks, typing, check boxes, the size combo and dragging chips.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings.h"
#include "editor/drag_payload.h"
#include "editor/editor_fixtures.h"
#include "shell/frame_fixtures.h"
#include "editor/source_builders.h"
#include "editor/source_panels.h"
#include "shell/frame_harness.h"
#include "model/labels.h"
#include "model/project_file.h"
#include "shell/shortcuts.h"
#include "ui/icons.h"

namespace tarrow {
namespace {

using testing::after_label;
using testing::centre;
using testing::channel_holding;
using testing::click_in_section;
using testing::FrameHarness;

// Matched as a substring of an item's window name, so text drawn in other windows doesn't count as
// the column's.
constexpr std::string_view kColumn = "sources_column_scroll";

std::string glyph(char32_t cp) { return icon_to_string(cp); }

// The items of the last frame with this text in the source column, in
// drawing order.
std::vector<const DrawnItem*> all_drawn(const FrameHarness& h, std::string_view text) {
    // Holds pointers to the harness's items, not copies, so take positions and texts from them
    // before running another frame.
    std::vector<const DrawnItem*> out;
    for (const DrawnItem& item : h.drawn())
        if (item.text == text && item.window.find(kColumn) != std::string::npos) out.push_back(&item);
    return out;
}

// Texts of the column's source chips (the filled buttons), in drawing order.
std::vector<std::string> chips(const FrameHarness& h) {
    // Texts are copied out, so a result can still be compared after later frames. The test on fill
    // alpha leaves out buttons drawn without a background, such as a row's delete icon.
    std::vector<std::string> out;
    for (const DrawnItem& item : h.drawn())
        if (item.kind == DrawnKind::Button && item.fill.w > 0 && item.window.find(kColumn) != std::string::npos)
            out.push_back(item.text);
    return out;
}

// Unlike all_drawn and chips, this looks in every window, so the prefix has to be specific.
// "Embedded " with its trailing space matches both "Embedded Group #2" and "Embedded 'Cam".
std::vector<std::string> labels_starting(const FrameHarness& h, std::string_view prefix) {
    std::vector<std::string> out;
    for (const DrawnItem& item : h.drawn())
        if (item.kind == DrawnKind::Label && item.text.starts_with(prefix)) out.push_back(item.text);
    return out;
}

// Muted and description keep their defaults, so a record built here equals one in the app only
// while that one is neither ignored nor described. An empty side is the form that sequential
// numbering uses.
MadiChannel madi(uint32_t major, uint32_t minor, std::string side) {
    return MadiChannel{.major = major, .minor = minor, .side = std::move(side)};
}

// A drop target of the test's own beside the editor, keeping what it got.
struct DropTarget {
    // Keeps the last drop and is not cleared between drags, so a later drag proves itself only by
    // delivering a different text.
    std::string received;
    void draw() {
        ImGui::SetNextWindowPos(ImVec2(1200, 500));
        ImGui::Begin("Drop here");
        ui::button("Slot");
        if (ImGui::BeginDragDropTarget()) {
            // With default flags ImGui returns the payload only in the frame where the mouse
            // button is released over the target; while the drag hovers it gives null, and nothing
            // is stored.
            if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload(kSourcePayloadType))
                received = source_payload_text(*p);
            // ImGui allows this call only after BeginDragDropTarget returned true, whereas End
            // below is due whatever Begin returned.
            ImGui::EndDragDropTarget();
        }
        ImGui::End();
    }
};

TEST(SourceColumn, EmptyListsShowOnlyTheControls) {
    FrameHarness h;
    h.frame();
    EXPECT_TRUE(h.drew(glyph(icon::headphones) + " Audio Sources"));
    EXPECT_TRUE(h.drew("Audio Source Views:"));
    EXPECT_TRUE(h.drew(glyph(icon::add) + " Add Full MADI 64"));
    EXPECT_TRUE(h.drew("Paired (1.01 L/R)"));
    EXPECT_FALSE(h.drew("Channel"));

    // Choosing another kind is a view change: nothing is marked modified.
    ASSERT_TRUE(h.click("AES", std::string(kColumn)));
    // The number is the kind's place in the view buttons; these tests use 0 for MADI, 1 for Dante,
    // 4 for AES and 5 for Embedded.
    EXPECT_EQ(h.app.source_view, 4);
    EXPECT_TRUE(h.drew(glyph(icon::add) + " Add AES Pair"));
    EXPECT_FALSE(h.drew("MADI Schema:"));
    EXPECT_FALSE(h.app.modified);
}

TEST(SourceColumn, AddingEveryKindByClickMarksModified) {
    const std::pair<const char*, const char*> cases[] = {
        {"MADI", " Add Full MADI 64"}, {"Dante", " Add Dante 64"},  {"Waves", " Add Waves 128"},
        {"Milan", " Add Milan 128"},   {"AES", " Add AES Pair"},    {"Embedded", " Add Embedded Group"},
    };
    // One harness serves all six kinds, so the lists pile up. The comparisons after the loop
    // therefore also show that adding one kind leaves the lists of the others alone.
    FrameHarness h;
    h.frame();
    for (const auto& [view, caption] : cases) {
        // Cleared in each round, or the first add would leave the flag set and the check would
        // pass for every later kind.
        h.app.modified = false;
        ASSERT_TRUE(h.click(view, std::string(kColumn))) << view;
        ASSERT_TRUE(h.click(glyph(icon::add) + caption)) << view;
        EXPECT_TRUE(h.app.modified) << view;
    }
    // The expected lists come from the builders, so these lines pin down which numbers each button
    // asks for (Dante 1 to 64, Waves and Milan 1 to 128), not how a builder fills a record.
    EXPECT_EQ(h.app.madi_channels, default_madi_stream(false));
    EXPECT_EQ(h.app.dante_channels, build_range_channels<DanteChannel>(1, 1, 64));
    EXPECT_EQ(h.app.waves_channels, build_range_channels<WavesChannel>(1, 1, 128));
    EXPECT_EQ(h.app.milan_channels, build_range_channels<MilanChannel>(1, 1, 128));
    EXPECT_EQ(h.app.aes_channels, build_aes_pair(1));
    EXPECT_EQ(h.app.embedded_channels, build_range_embedded_channels(1, 8, 1, 8));

    // The size combo changes the next group only, and is no edit itself.
    h.app.modified = false;
    ASSERT_TRUE(h.choose("embedded_size", "32"));
    EXPECT_EQ(h.app.embedded_group_size, 32u);
    EXPECT_FALSE(h.app.modified);
    ASSERT_TRUE(h.click(glyph(icon::add) + " Add Embedded Group"));
    // 8 channels from the loop plus 32 from this click make 40. Group 1 is taken, so the new
    // channels form group 2, and each record carries its own group_size: the first ones stay at 8.
    ASSERT_EQ(h.app.embedded_channels.size(), 40u);
    EXPECT_EQ(h.app.embedded_channels.back(), (EmbeddedChannel{.group = 2, .index = 32, .group_size = 32}));
    EXPECT_EQ(h.app.embedded_channels[0].group_size, 8u);
}

TEST(SourceColumn, SectionsInAscendingGroupOrderWithTheirHeaders) {
    FrameHarness h;
    // Groups arrive as 10, 2, 9, 2. Ordering by number gives 2, 9, 10, where ordering by text
    // would put 10 first. The two records of group 2 are apart in the list but share a section,
    // and the muted one is still counted and drawn.
    h.app.dante_channels = {{.major = 10, .index = 1}, {.major = 2, .index = 1}, {.major = 9, .index = 1},
                            {.major = 2, .index = 2, .muted = true}};
    // The header takes its name from the group's first record: group 3 shows "Cam %s ##1", while
    // group 2 starts with an empty name and stays unnamed despite "Late name" on its second
    // record. The %s and ## must reach the screen as written, neither formatted nor cut off as an
    // ImGui id.
    h.app.embedded_channels = {{.group = 3, .index = 1, .group_size = 8, .group_name = "Cam %s ##1"},
                               {.group = 3, .index = 2, .group_size = 8, .group_name = ""},
                               {.group = 2, .index = 1, .group_size = 8, .group_name = ""},
                               {.group = 2, .index = 2, .group_size = 8, .group_name = "Late name"}};
    // AES channels form one section, not groups. The pair number becomes the part after the dot,
    // so {2, "L"} reads "A 1.02 L".
    h.app.aes_channels = {{1, "L", false, ""}, {1, "R", false, ""}, {2, "L", false, ""}, {2, "R", false, ""}};

    h.app.source_view = 1;
    h.frame();
    EXPECT_EQ(labels_starting(h, "Dante Group"),
              (std::vector<std::string>{"Dante Group #2 (2 channels)", "Dante Group #9 (1 channels)",
                                        "Dante Group #10 (1 channels)"}));
    EXPECT_EQ(chips(h), (std::vector<std::string>{"D 2.01", "D 2.02", "D 9.01", "D 10.01"}));

    h.app.source_view = 5;
    h.frame();
    EXPECT_EQ(labels_starting(h, "Embedded "), (std::vector<std::string>{"Embedded Group #2 (2 channels)",
                                                                         "Embedded 'Cam %s ##1' (#3 (2 channels)"}));
    h.app.source_view = 4;
    h.frame();
    EXPECT_TRUE(h.drew("AES Channels (4)"));
    EXPECT_EQ(chips(h), (std::vector<std::string>{"A 1.01 L", "A 1.01 R", "A 1.02 L", "A 1.02 R"}));
}

TEST(SourceColumn, ASectionClosesAndStaysClosedAcrossKinds) {
    FrameHarness h;
    h.app.madi_channels = {madi(1, 1, "L"), madi(2, 1, "L")};
    h.frame();
    ASSERT_TRUE(h.drew("M 1.01 L"));
    // An open section shows expand_less and a closed one expand_more, so counting these glyphs
    // tells how many sections are in each state.
    const auto toggles = all_drawn(h, glyph(icon::expand_less));
    ASSERT_EQ(toggles.size(), 2u);
    h.click_at(centre(*toggles[0]));
    EXPECT_FALSE(h.drew("M 1.01 L")) << "the rows go in the frame of the click";
    h.frame();
    EXPECT_TRUE(h.drew("M 2.01 L"));
    EXPECT_TRUE(h.drew("MADI Group #1 (1 channels)")) << "a closed section keeps its header";
    EXPECT_EQ(all_drawn(h, glyph(icon::expand_more)).size(), 1u);

    // While Dante is shown no MADI section is drawn, so the closed state has to outlive frames in
    // which its section doesn't appear.
    h.app.source_view = 1;
    h.frame();
    h.app.source_view = 0;
    h.frame();
    EXPECT_FALSE(h.drew("M 1.01 L"));
    EXPECT_FALSE(h.app.modified);
}

TEST(SourceColumn, ChipsCarryTheirPayloadAndHoverTexts) {
    FrameHarness h;
    DropTarget target;
    h.extra_widgets = [&] { target.draw(); };
    h.app.madi_channels = {madi(1, 1, "L")};
    h.app.embedded_channels = {{.group = 4, .index = 3, .group_size = 8}};
    h.app.aes_channels = {{3, "R", false, ""}};
    h.frame();
    ASSERT_TRUE(h.drag("M 1.01 L", "Slot"));
    // A payload is the kind's name, a bar and the chip's short label.
    EXPECT_EQ(target.received, "MADI|M 1.01 L");
    EXPECT_FALSE(h.app.modified) << "a drag alone changes nothing";

    // The hover text has three lines: kind with short label, then the description or, when that is
    // empty, the long number form, then the drag hint. The second check needs just a new frame,
    // since the pointer still rests on the chip.
    ASSERT_TRUE(h.hover("M 1.01 L"));
    EXPECT_TRUE(h.drew("MADI: M 1.01 L\nMADI 1.01 L\nDrag to assign"));
    h.app.madi_channels[0].description = "Presenter";
    h.frame();
    EXPECT_TRUE(h.drew("MADI: M 1.01 L\nPresenter\nDrag to assign"));

    h.app.source_view = 5;
    h.frame();
    ASSERT_TRUE(h.drag("E 4.3", "Slot"));
    EXPECT_EQ(target.received, "Embedded|E 4.3");
    ASSERT_TRUE(h.hover("E 4.3"));
    // The short label leaves the channel number unpadded, "E 4.3", while the long form pads it to
    // two digits, "4.03".
    EXPECT_TRUE(h.drew("Embedded: E 4.3\nEmbedded 4.03\nDrag to assign"));

    h.app.source_view = 4;
    h.frame();
    ASSERT_TRUE(h.hover("A 1.03 R"));
    EXPECT_TRUE(h.drew("AES: A 1.03 R\nAES 1.03 R")) << "no third line for AES";
    // Searched for from the row's label, because the glyph alone doesn't say which row a delete
    // button belongs to.
    const DrawnItem* aes_delete = after_label(h, "A 1.03 R", glyph(icon::delete_bin));
    ASSERT_TRUE(aes_delete);
    h.click_at(centre(*aes_delete));  // rests on it: no hover text, and it deletes
    EXPECT_TRUE(h.app.aes_channels.empty());
}

TEST(SourceColumn, ChipColoursFollowThemeAndIgnore) {
    for (ThemeMode theme : {ThemeMode::Dark, ThemeMode::Light}) {
        // A new harness for each theme, so the Ignore tick at the end of the dark round doesn't
        // reach the light one.
        FrameHarness h;
        h.app.theme_mode = theme;
        apply_theme(h.app);
        h.app.madi_channels = {madi(1, 1, "L"), madi(1, 1, "R")};
        h.app.madi_channels[1].muted = true;
        h.frame();
        const bool dark = theme == ThemeMode::Dark;
        const DrawnItem* plain = h.find("M 1.01 L");
        const DrawnItem* ignored = h.find("M 1.01 R");
        ASSERT_TRUE(plain && ignored);
        const ImVec4 want_plain = source_chip_color(dark, false), want_ignored = source_chip_color(dark, true);
        EXPECT_EQ(plain->fill.x, want_plain.x);
        EXPECT_EQ(ignored->fill.x, want_ignored.x);
        // Fill components run from 0 to 1, so they are scaled by 255 to compare with byte values.
        // These literals pin the actual colours, which the comparison with source_chip_color alone
        // would not.
        EXPECT_FLOAT_EQ(ignored->fill.x * 255, dark ? 160 : 200);
        EXPECT_FLOAT_EQ(ignored->fill.y * 255, dark ? 40 : 100);
        EXPECT_FLOAT_EQ(plain->fill.x * 255, dark ? 80 : 220);
        EXPECT_EQ(plain->fill.w, 1.0f);

        // Ticking Ignore turns the chip red at once and is an edit.
        ASSERT_TRUE(h.toggle("ignore_0"));
        EXPECT_TRUE(h.app.madi_channels[0].muted);
        EXPECT_TRUE(h.app.modified);
        h.frame();
        // Looked up again, because `plain` belongs to a frame drawn before the tick.
        EXPECT_FLOAT_EQ(h.find("M 1.01 L")->fill.x * 255, dark ? 160 : 200);
    }
}

TEST(SourceColumn, TypingADescriptionIsAnEdit) {
    FrameHarness h;
    h.app.madi_channels = {madi(2, 12, "L")};
    h.frame();
    const DrawnItem* field = h.find_field("MADI 2.12 L");
    ASSERT_TRUE(field) << "the hint is the number form";
    EXPECT_EQ(field->value, "");
    // %s and ## would show up as damage if the description were used as a format string or an
    // ImGui label anywhere between the field and the hover text.
    ASSERT_TRUE(h.type_into("MADI 2.12 L", "Guest %s ##mic"));
    EXPECT_EQ(h.app.madi_channels[0].description, "Guest %s ##mic");
    EXPECT_TRUE(h.app.modified);
    ASSERT_TRUE(h.hover("M 2.12 L"));
    EXPECT_TRUE(h.drew("MADI: M 2.12 L\nGuest %s ##mic\nDrag to assign"));
}

// Ctrl+O while a description is being edited: the loaded file's texts stay
// as the file has them, and the loaded configuration is unmodified.
TEST(SourceColumn, LoadingWhileADescriptionIsEditedKeepsTheLoadedTexts) {
    FrameHarness h;
    const std::filesystem::path file = h.sandbox().root() / "other.trwc";
    NewAudioConfiguration other;
    other.name = "Other";
    other.madi_channels = {MadiChannel{.major = 2, .minor = 12, .side = "L", .description = "Presenter"}};
    testing::write_text(file, json_to_string_pretty_configuration(other).value());
    // Same number and list position as the channel in the file, so after the load a field with the
    // same hint stands in the same place. That is where leftover edit text would land.
    h.app.madi_channels = {madi(2, 12, "L")};
    h.frame();
    ASSERT_TRUE(h.type_into("MADI 2.12 L", "typed here"));
    h.click_at(centre(*h.find_field("MADI 2.12 L")));  // editing again

    // The answer is queued before the key press, since the shortcut asks for a file as soon as it
    // is handled.
    h.sandbox().fakes().answer(file.string());
    h.press(key::O, testing::kCtrl);
    // One more frame after the load gives a field that was being edited the chance to write its
    // old text back, which the description check below would catch.
    h.frame();
    EXPECT_EQ(h.app.config_header.name, "Other");
    EXPECT_EQ(h.app.madi_channels[0].description, "Presenter");
    EXPECT_FALSE(h.app.modified);
}

TEST(SourceColumn, DeleteARowOrAWholeGroup) {
    FrameHarness h;
    // Group 1's records are not in a row; slots hold copies of them.
    h.app.madi_channels = {madi(1, 1, "L"), madi(2, 1, "L"), madi(1, 1, "R"), madi(1, 1, "R")};
    h.app.sdi_channels = {channel_holding({AudioSource{madi(1, 1, "L")}, AudioSource{madi(2, 1, "L")}})};
    const auto slots = h.app.sdi_channels;
    h.frame();
    // The second of the two identical M 1.01 R rows (list position 3).
    const auto deletes = all_drawn(h, glyph(icon::delete_bin));
    // Headers have the same glyph as rows, so the button is picked by height: its top must lie
    // between 5 pixels above the top of the row's ignore box and the bottom of that box.
    const DrawnItem* row = nullptr;
    for (const DrawnItem* d : deletes)
        if (d->min.y > h.find_field("ignore_3")->min.y - 5 && d->min.y < h.find_field("ignore_3")->max.y) row = d;
    ASSERT_TRUE(row);
    h.click_at(centre(*row));
    // Exactly one of the two equal records goes; deleting by value instead of by position would
    // take both.
    EXPECT_EQ(h.app.madi_channels, (std::vector<MadiChannel>{madi(1, 1, "L"), madi(2, 1, "L"), madi(1, 1, "R")}));
    EXPECT_TRUE(h.app.modified);

    h.app.modified = false;
    // Redraws the section so that its header reads 2 channels, the text click_in_section looks
    // for.
    h.frame();
    ASSERT_TRUE(click_in_section(h, "MADI Group #1 (2 channels)", glyph(icon::delete_bin)));
    // The group's two records sit at positions 0 and 2 with 2.01 between them, so erasing a
    // contiguous range would take the wrong ones.
    EXPECT_EQ(h.app.madi_channels, (std::vector<MadiChannel>{madi(2, 1, "L")}));
    EXPECT_TRUE(h.app.modified);
    EXPECT_EQ(h.app.sdi_channels, slots) << "slots keep their copies";
    EXPECT_TRUE(h.drew("MADI Group #1 (2 channels)")) << "the frame of the click still draws it";
    h.frame();
    EXPECT_FALSE(h.drew("MADI Group #1 (2 channels)"));
}

TEST(SourceColumn, IgnoreAndUnignoreWholeGroups) {
    FrameHarness h;
    h.app.madi_channels = {madi(1, 1, "L"), madi(1, 1, "R"), madi(2, 1, "L")};
    h.app.madi_channels[0].muted = true;
    h.app.sdi_channels = {channel_holding({AudioSource{madi(1, 1, "R")}})};
    h.frame();
    // Some ignored: the row offers "ignore all".
    ASSERT_TRUE(click_in_section(h, "MADI Group #1 (2 channels)", glyph(icon::block)));
    EXPECT_TRUE(h.app.madi_channels[0].muted && h.app.madi_channels[1].muted);
    EXPECT_FALSE(h.app.madi_channels[2].muted);
    EXPECT_TRUE(h.app.modified);
    EXPECT_FALSE(std::get<MadiChannel>(*h.app.sdi_channels[0].assignments[0].assigned).muted) << "copies keep theirs";

    // Needs no section, because only group 1 is fully ignored and so the glyph appears once.
    ASSERT_TRUE(h.hover(glyph(icon::visibility)));
    EXPECT_TRUE(h.drew("Unignore all channels in this group"));
    h.app.modified = false;
    ASSERT_TRUE(click_in_section(h, "MADI Group #1 (2 channels)", glyph(icon::visibility)));
    EXPECT_FALSE(h.app.madi_channels[0].muted || h.app.madi_channels[1].muted);
    EXPECT_TRUE(h.app.modified);

    // AES: one button for the whole list.
    h.app.aes_channels = {{1, "L", true, ""}, {1, "R", false, ""}, {2, "L", true, ""}, {2, "R", true, ""}};
    h.app.source_view = 4;
    h.frame();
    // A mixed list offers "ignore all" here too. Once all four are muted the button changes to the
    // captioned Unignore All, which the next click relies on.
    ASSERT_TRUE(h.click(glyph(icon::block), std::string(kColumn)));
    for (const AesChannel& c : h.app.aes_channels) EXPECT_TRUE(c.muted);
    ASSERT_TRUE(h.click(glyph(icon::visibility) + " Unignore All"));
    for (const AesChannel& c : h.app.aes_channels) EXPECT_FALSE(c.muted);
    EXPECT_FALSE(h.drew(glyph(icon::tag))) << "AES has no group number";
}

TEST(SourceColumn, MadiSchemeToggle) {
    FrameHarness h;
    h.frame();
    ASSERT_TRUE(h.click("\U0001F504"));
    EXPECT_TRUE(h.app.madi_sequential_numbering);
    h.frame();
    EXPECT_TRUE(h.drew("Sequential (1.01, 1.02...)"));
    EXPECT_FALSE(h.app.modified) << "with no MADI channels only the scheme changes";

    // Back to pairs, sequential channel n becomes pair (n + 1) / 2, left for odd n and right for
    // even: 1 gives 1.01 L, 2 gives 1.01 R, 3 gives 1.02 L.
    h.app.madi_channels = {madi(1, 1, ""), madi(1, 2, ""), madi(1, 3, "")};
    h.app.sdi_channels = {channel_holding({AudioSource{madi(1, 3, "")}})};
    ASSERT_TRUE(h.click("\U0001F504"));
    EXPECT_FALSE(h.app.madi_sequential_numbering);
    EXPECT_EQ(h.app.madi_channels, (std::vector<MadiChannel>{madi(1, 1, "L"), madi(1, 1, "R"), madi(1, 2, "L")}));
    // Unlike deleting and ignoring, renumbering also rewrites the copies in slots, so an assigned
    // source keeps matching its channel in the list.
    EXPECT_EQ(std::get<MadiChannel>(*h.app.sdi_channels[0].assignments[0].assigned), madi(1, 2, "L"));
    EXPECT_TRUE(h.app.modified);
}

TEST(SourceColumn, OnlyRowsInViewAreDrawn) {
    FrameHarness h;
    // 64 streams of 64 channels make 4096 rows, far more than the limit of 60 chips checked below.
    for (uint32_t stream = 1; stream <= 64; ++stream)
        for (uint32_t ch = 1; ch <= 64; ++ch) h.app.madi_channels.push_back(madi(stream, ch, ""));
    h.frame();
    const std::vector<std::string> top = chips(h);
    ASSERT_FALSE(top.empty());
    EXPECT_LT(top.size(), 60u);
    EXPECT_EQ(top.front(), "M 1.01");

    ASSERT_TRUE(h.scroll_to(kColumn, 0.5f));
    const std::vector<std::string> middle = chips(h);
    ASSERT_FALSE(middle.empty());
    EXPECT_LT(middle.size(), 60u);
    // Half of 4096 is row 2048, the last of stream 32 (32 * 64), so the first row in view falls
    // close to the border of streams 32 and 33.
    EXPECT_TRUE(middle.front().starts_with("M 32.") || middle.front().starts_with("M 33.")) << middle.front();
    // Consecutive rows of the list, none skipped or repeated.
    std::vector<std::string> all;
    for (const MadiChannel& c : h.app.madi_channels) all.push_back(audio_source_short_label(AudioSource{c}));
    // Each stream and channel pair occurs once, so the label has one place in the list, and the
    // chips in view must equal the run that starts there.
    const auto first = std::find(all.begin(), all.end(), middle.front());
    ASSERT_NE(first, all.end());
    EXPECT_EQ(middle, std::vector<std::string>(first, first + static_cast<std::ptrdiff_t>(middle.size())));
    // A row in view answers to the pointer where it is drawn.
    ASSERT_TRUE(h.hover(middle[middle.size() / 2]));
    // substr(2) drops the leading "M ", turning a short label such as "M 32.60" into the "32.60"
    // of the second hover line.
    EXPECT_TRUE(h.drew("MADI: " + middle[middle.size() / 2] + "\nMADI " + middle[middle.size() / 2].substr(2) +
                       "\nDrag to assign"));
}

}  // namespace
}  // namespace tarrow
