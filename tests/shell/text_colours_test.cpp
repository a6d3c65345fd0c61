// The three kinds of text in each look, as the frame draws them: normal text
// (labels, the status line, the empty slot square, the matrix view's empty
// state), the captions of widgets that react to input, and strong text that
// stands out from both. The colours are read from the glyphs in the frame's
// draw lists, so they are what the screen shows.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "app/settings.h"
#include "exports/export_fixture.h"
#include "model/uuid.h"
#include "shell/about_page.h"
#include "shell/frame_fixtures.h"
#include "shell/frame_harness.h"
#include "shell/shortcuts.h"
#include "ui/icons.h"

namespace tarrow {
namespace {

using testing::FrameHarness;
using testing::slot_with;
using testing::video_channel;

// ImGui's shift macros give the place of each channel, so this works for either byte order it can
// be built with. Alpha is dropped: IM_COL32(33, 150, 243, 255) becomes 0x2196F3.
uint32_t rgb_of(ImU32 col) {
    return ((col >> IM_COL32_R_SHIFT) & 0xFF) << 16 | ((col >> IM_COL32_G_SHIFT) & 0xFF) << 8 |
           ((col >> IM_COL32_B_SHIFT) & 0xFF);
}

// The colours (0xRRGGBB) of what the last frame drew within the item's
// rectangle in the item's own window: its glyphs (quads textured from the
// font atlas, as thin lines are too), or with `all` everything, plain fills
// as well.
std::set<uint32_t> colours_drawn(const DrawnItem& item, bool all = false) {
    // A set folds the many vertices of a text into its distinct colours, so a text in a single
    // colour gives exactly one element.
    std::set<uint32_t> found;
    // An unknown window gives an empty set, which no expectation in this file accepts, so a wrong
    // window name shows up as a failure instead of passing unnoticed.
    const ImGuiWindow* window = ImGui::FindWindowByName(item.window.c_str());
    if (!window) return found;
    // ImGui draws plain fills with the texture coordinate of one white pixel in the font atlas.
    // Vertices at that coordinate are skipped unless everything is wanted, which keeps a button's
    // background out of the colours of its caption.
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
        if (!all && v.uv.x == white.x && v.uv.y == white.y) continue;
        // Vertices are tested one by one and the borders count as inside, so a shape that is
        // partly outside still adds the colours of its corners within the rectangle.
        if (v.pos.x >= item.min.x && v.pos.x <= item.max.x && v.pos.y >= item.min.y && v.pos.y <= item.max.y)
            found.insert(rgb_of(v.col));
    }
    return found;
}

// The last match wins when several items fit. The window is matched by a part of its name, and
// leaving it out searches in every window. The pointer leads into the harness's list, so it must
// be used before the next frame is drawn.
const DrawnItem* find_kind(const FrameHarness& h, DrawnKind kind, std::string_view text, std::string_view window = {}) {
    const DrawnItem* found = nullptr;
    for (const DrawnItem& item : h.drawn())
        if (item.kind == kind && item.text == text && item.window.find(window) != std::string::npos) found = &item;
    return found;
}

// A grouped channel with a source on its first slot and a location, an
// ungrouped one with an empty slot.
void studio(App& app) {
    // The same id goes to the group and to the first camera, which is what ties them together. The
    // second camera gets none and so ends up among the ungrouped channels.
    const Uuid cameras = new_uuid_v4();
    app.config_header.name = "Studio";
    // The sources have to be set before the video channels, because the first slot is built from
    // madi_channels[0].
    app.madi_channels = {{1, 1, "L", false, "Mic"}, {1, 2, "L", false, ""}};
    app.video_groups = {{cameras, "Cameras", "", Rgb{33, 150, 243}}};
    app.sdi_channels = {
        video_channel("Camera 1", VideoSourceType::SDI,
                      {slot_with("CH1", app.madi_channels[0]), slot_with("CH2")}, cameras, "Studio"),
        video_channel("Camera 2", VideoSourceType::SDI, {slot_with("CH1")}),
    };
}

struct LookCase {
    const char* name;
    // For Dark and Light the mode alone decides the look, so those cases leave the function below
    // null.
    ThemeMode mode;
    // The look that System installs, when that is the mode.
    void (*system_look)(ImGuiStyle*);
    // Tells which column of the expected colours applies. It is stated by hand instead of read
    // from the style, so a look that was installed wrongly cannot confirm itself.
    bool dark;
};

const LookCase kLooks[] = {
    {"dark", ThemeMode::Dark, nullptr, true},
    {"light", ThemeMode::Light, nullptr, false},
    // The colours follow the look that is installed, whichever mode gave it.
    {"System on a light desktop", ThemeMode::System, [](ImGuiStyle* s) { ImGui::StyleColorsLight(s); }, false},
};

// The system look has to be in place before apply_theme runs, since System mode takes its style
// from there. The harness must exist by then as well, because the style belongs to its ImGui
// context.
void install(FrameHarness& h, const LookCase& look) {
    if (look.system_look) look.system_look(&h.app.system_visuals);
    h.app.theme_mode = look.mode;
    apply_theme(h.app);
}

// White is the caption colour set by the caller and does not change with the look. In the dark
// look it equals Strong, so the light looks are what tells the two apart.
enum class Kind { Normal, Widget, Strong, White };

uint32_t expected_colour(Kind kind, bool dark) {
    switch (kind) {
        case Kind::Normal: return dark ? 0x8C8C8C : 0x505050;
        case Kind::Widget: return dark ? 0xC8C8C8 : 0x282828;
        case Kind::Strong: return dark ? 0xFFFFFF : 0x000000;
        case Kind::White: return 0xFFFFFF;
    }
    // The switch returns for every kind; this line just gives the function an end. Normal in a
    // light look, for example, gives 0x505050.
    return 0;
}

TEST(TextColours, EachKindOfTextHasItsColourInEachLook) {
    // This is a part of the licence window's name, used to keep the search to that window, since
    // the same text could be drawn elsewhere.
    const std::string licenses = "Third-Party Software Licenses";
    // The name is read from the embedded licence text, so the test need not change with the
    // dependencies. It is copied into a string of its own because the parsed entries are gone at
    // the end of this statement. An empty list makes at(0) throw.
    const std::string first_package(parse_license_entries(*build_about_info().licenses_text).at(0).package);
    const auto matrix = [](FrameHarness& h) { h.app.matrix_view_enabled = true; };
    const auto nothing = [](FrameHarness&) {};
    // A case is made of a step that brings the item on screen, a search for it in what was drawn,
    // and the kind of text it must be. The searches that capture by reference use the two strings
    // above, which outlive the loops.
    const struct {
        const char* what;
        std::function<void(FrameHarness&)> open;
        std::function<const DrawnItem*(const FrameHarness&)> find;
        Kind kind;
    } cases[] = {
        {"a plain label of a channel", nothing,
         [](const FrameHarness& h) { return find_kind(h, DrawnKind::Label, "Location:"); }, Kind::Normal},
        {"the heading of a channel's slots", nothing,
         [](const FrameHarness& h) { return find_kind(h, DrawnKind::Label, "Embedded Channel Assignments:"); },
         Kind::Normal},
        {"the status line", nothing,
         [](const FrameHarness& h) { return find_kind(h, DrawnKind::Label, "Configuration: Studio"); }, Kind::Normal},
        {"an empty slot square", nothing,
         [](const FrameHarness& h) { return find_kind(h, DrawnKind::Label, "UNASSIGNED"); }, Kind::Normal},
        {"the matrix view without sources",
         [](FrameHarness& h) {
             // This works because the step runs after studio() has filled the App: the sources are
             // taken away again and the video channels stay.
             h.app.madi_channels.clear();
             h.app.matrix_view_enabled = true;
         },
         [](const FrameHarness& h) {
             return find_kind(h, DrawnKind::Label,
                              "No audio sources available. Add audio sources using the button above.");
         },
         Kind::Normal},
        {"a licence line", [](FrameHarness& h) { h.app.about_state.third_party_licenses_open = true; },
         [&](const FrameHarness& h) { return find_kind(h, DrawnKind::Label, "License: MIT", licenses); },
         Kind::Normal},

        {"the label of the ungrouped channels", nothing,
         [](const FrameHarness& h) { return find_kind(h, DrawnKind::Label, "Ungrouped Channels"); }, Kind::Strong},
        {"a group's name", nothing,
         [](const FrameHarness& h) { return find_kind(h, DrawnKind::Label, "Cameras"); }, Kind::Strong},
        {"a package line", [](FrameHarness& h) { h.app.about_state.third_party_licenses_open = true; },
         [&](const FrameHarness& h) { return find_kind(h, DrawnKind::Label, first_package, licenses); },
         Kind::Strong},
        {"the About page's features heading", [](FrameHarness& h) { h.app.about_state.about_open = true; },
         [](const FrameHarness& h) { return find_kind(h, DrawnKind::Label, "Key Features:"); }, Kind::Strong},
        {"the matrix view's corner", matrix,
         [](const FrameHarness& h) { return find_kind(h, DrawnKind::Painted, "Source"); }, Kind::Strong},
        {"a matrix row's title", matrix,
         [](const FrameHarness& h) { return find_kind(h, DrawnKind::Painted, "MADI M 1.01 L"); }, Kind::Strong},
        {"a matrix channel header", matrix,
         [](const FrameHarness& h) { return find_kind(h, DrawnKind::Painted, "Camera 2"); }, Kind::Strong},

        {"a button", nothing,
         [](const FrameHarness& h) {
             return find_kind(h, DrawnKind::Button, icon_to_string(icon::dialpad) + " Matrix View");
         },
         Kind::Widget},
        {"a menu of the menu bar", nothing,
         [](const FrameHarness& h) { return find_kind(h, DrawnKind::Menu, "File"); }, Kind::Widget},
        {"a check box", nothing,
         [](const FrameHarness& h) { return find_kind(h, DrawnKind::CheckBox, "Enabled"); }, Kind::Widget},
        {"the text in a field", nothing,
         [](const FrameHarness& h) {
             // A field is found by its content, which find_kind does not look at, so this case has
             // its own loop. It too keeps the last match.
             const DrawnItem* found = nullptr;
             for (const DrawnItem& item : h.drawn())
                 if (item.kind == DrawnKind::TextField && item.value == "Studio") found = &item;
             return found;
         },
         Kind::Widget},

        // A caption colour that the caller sets wins over the widgets' own.
        {"a Buzz Out verdict button", [](FrameHarness& h) { h.press(key::B, testing::kCtrlShift); },
         [](const FrameHarness& h) { return find_kind(h, DrawnKind::Button, "✅ All Destinations Verified"); },
         Kind::White},
    };
    for (const LookCase& look : kLooks) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " (" + look.name + ")");
            FrameHarness h;
            // The look comes first, then the content, then the case's own step, which may change
            // that content or send a key press.
            install(h, look);
            studio(h.app);
            c.open(h);
            // A window that a step has just opened takes its size from its contents one frame
            // later, so the colours are read after the second frame.
            h.frame();
            h.frame();
            const DrawnItem* item = c.find(h);
            ASSERT_TRUE(item);
            // Comparing whole sets asks for this one colour and nothing else. A second colour in
            // the caption fails, and so does an item with no glyphs, whose set is empty.
            EXPECT_EQ(colours_drawn(*item), std::set<uint32_t>{expected_colour(c.kind, look.dark)});
        }
    }
}

TEST(TextColours, GroupPaletteSquaresAreOutlinedInTheNormalTextColour) {
    // The same string is the title of the window that holds the palette and narrows both the click
    // and the search below to it.
    const std::string edit = icon_to_string(icon::edit) + " Edit Video Source Groups";
    for (const LookCase& look : kLooks) {
        SCOPED_TRACE(look.name);
        FrameHarness h;
        install(h, look);
        studio(h.app);
        h.app.edit_groups_open = true;
        h.frame();
        // The click opens the palette, and the frame after it makes sure that the squares have
        // been drawn before they are counted.
        ASSERT_TRUE(h.click(icon_to_string(icon::palette) + " Color", edit));
        h.frame();
        size_t squares = 0;
        for (const DrawnItem& item : h.drawn()) {
            // Palette squares are recognised as buttons with a fill of their own. Buttons without
            // one, and those of other windows, are passed over.
            if (item.kind != DrawnKind::Button || item.fill.w == 0 || item.window.find(edit) == std::string::npos)
                continue;
            ++squares;
            // The square's own fill is among the colours here, so the outline has to be one of
            // them and cannot be the only one. Plain fills are included so that the outline is
            // found however it was drawn.
            EXPECT_TRUE(colours_drawn(item, true).contains(expected_colour(Kind::Normal, look.dark)));
        }
        // The count keeps the loop from passing with no squares at all and catches other filled
        // buttons that slip through the filter.
        EXPECT_EQ(squares, 20u);
    }
}

}  // namespace
}  // namespace tarrow
