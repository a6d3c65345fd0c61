/*
 * Draws the About window and the licences window afresh each frame, from the content record and
 * the open flags in AboutPageState. The About window first loads the textures still absent, then
 * draws header, description and footer from top to bottom. ImGui places items as they come, so
 * whatever is centred has its width measured before it is drawn. Clicks only change the open flags
 * or open an address; a window whose flag was cleared is still finished in that frame and left out
 * from the next.
 */
#include "shell/about_page.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "model/text_lines.h"
#include "platform/open_external.h"
#include "ui/fonts.h"
#include "ui/scale.h"
#include "ui/visuals.h"
#include "ui/widgets.h"

namespace tarrow {

namespace {

// Sizes in points.
constexpr float kAboutWidth = 480.0f;
const ImVec2 kLicensesSize{900.0f, 500.0f};
constexpr float kSeparatorSpacing = 6.0f;
constexpr float kImageGap = 8.0f;
constexpr float kEntryGap = 4.0f;
// Title, rule, empty line, introduction, empty line, as kThirdPartyLicensesText begins. The two
// must change together, or header lines are read as packages or the first packages are lost.
constexpr size_t kLicenseHeaderLines = 5;

// Opening an address shows nothing when it fails.
void open_address(const std::string& address) {
    if (!address.empty()) (void)open_with_default_app(address);
}

// Moves the cursor so that an item `width` wide sits in the middle.
void center_next(float width) {
    const float room = ImGui::GetContentRegionAvail().x;
    // With 480 of room and a width of 200 the cursor moves 140 to the right. An item wider than
    // the room stays at the left edge instead of starting outside it.
    if (width < room) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (room - width) / 2.0f);
}

// Measures with the font pushed, so that the width matches the text centered_label then draws in
// it. A null font means the current one, and then nothing is pushed or popped.
float text_width_in(ImFont* font, std::string_view text) {
    if (font) ImGui::PushFont(font);
    const float width = ui::text_width(text);
    if (font) ImGui::PopFont();
    return width;
}

void centered_label(std::string_view text, ImFont* font = nullptr) {
    center_next(text_width_in(font, text));
    ui::label_in_font(font, text);
}

float button_width(std::string_view caption) {
    return ui::text_width(caption) + 2.0f * ImGui::GetStyle().FramePadding.x;
}

// The gap is an item of its own, so ImGui's item spacing comes on top of `points`.
void vertical_gap(float points) { ImGui::Dummy(pt(0.0f, points)); }

// A picture at its size in points: the texture's own size in pixels.
bool picture(const SizedTexture& texture, std::string_view name, bool clickable = false) {
    return ui::image(texture.id, pt(texture.size), name, clickable);
}

void about_header(const AboutPageState& state, const AboutInfo& info) {
    // A picture that did not load is left out together with its gap.
    if (state.about_icon_texture) {
        center_next(pt(state.about_icon_texture->size.x));
        picture(*state.about_icon_texture, "about_icon");
        vertical_gap(kImageGap);
    }
    centered_label(info.app_name, fonts().heading);
    centered_label("Version " + info.app_version);
    if (info.subtitle) centered_label(*info.subtitle, fonts().small);
}

void about_description(const AboutInfo& info) {
    if (info.summary) {
        ui::separator(pt(kSeparatorSpacing));
        ui::wrapped_label(*info.summary);
    }
    if (!info.features.empty()) {
        ui::separator(pt(kSeparatorSpacing));
        ui::strong_label(info.features_heading.value_or("Key Features:"));
        for (const std::string& feature : info.features) ui::label("• " + feature);
    }
    if (info.namesake_text) {
        ui::separator(pt(kSeparatorSpacing));
        // The record's own heading comes first, then one made from the name: "Tarrow" gives "Why
        // Tarrow?". The last covers an empty name.
        std::string heading;
        if (info.namesake_heading)
            heading = *info.namesake_heading;
        else if (!info.app_name.empty())
            heading = "Why " + info.app_name + "?";
        else
            heading = "Why this app?";
        ui::strong_label(heading);
        ui::wrapped_label(*info.namesake_text);
    }
}

// Goes over the buttons twice: first to add up their widths, so that the row can be centred, then
// to draw them. Both passes must use the same conditions and captions, or the row sits off centre.
void about_buttons(AboutPageState& state, const AboutInfo& info) {
    const bool licenses = info.show_licenses_button && info.licenses_text.has_value();
    float width = 0.0f;
    int count = 0;
    const auto add = [&](bool shown, std::string_view caption) {
        if (!shown) return;
        width += button_width(caption);
        ++count;
    };
    add(licenses, info.licenses_button_label);
    add(info.privacy_url.has_value(), info.privacy_label);
    add(info.eula_url.has_value(), info.eula_label);
    add(true, info.close_label);
    // Four buttons have three gaps between them. The close button is always counted, so the factor
    // is never negative.
    width += static_cast<float>(count - 1) * ImGui::GetStyle().ItemSpacing.x;
    center_next(width);

    bool first = true;
    // Called before each button rather than after it: the first keeps the place center_next gave
    // it, and nothing drawn after the row is pulled onto its line.
    const auto next = [&first] {
        if (!first) ImGui::SameLine();
        first = false;
    };
    if (licenses) {
        next();
        if (ui::button(info.licenses_button_label)) state.third_party_licenses_open = true;
    }
    if (info.privacy_url) {
        next();
        if (ui::button(info.privacy_label)) open_address(*info.privacy_url);
    }
    if (info.eula_url) {
        next();
        if (ui::button(info.eula_label)) open_address(*info.eula_url);
    }
    next();
    if (ui::button(info.close_label)) state.about_open = false;
}

void about_footer(AboutPageState& state, const AboutInfo& info) {
    if (state.about_logo_texture) {
        center_next(pt(state.about_logo_texture->size.x));
        // The picture stands first in the condition because the call also draws it; after the
        // address test, a page without a web site would lose its logo.
        if (picture(*state.about_logo_texture, "about_logo", true) && info.website_url)
            open_address(*info.website_url);
        vertical_gap(kImageGap);
    }
    for (const auto& [text, address] : info.company_links) {
        center_next(ui::text_width(text));
        if (address.empty()) {
            ui::label(text);
        } else if (ui::hyperlink(text)) {
            open_address(address);
        }
    }
    if (info.credit) centered_label(*info.credit, fonts().small);
    vertical_gap(kImageGap);
    about_buttons(state, info);
}

void license_column(std::span<const LicenseEntry> entries) {
    for (const LicenseEntry& entry : entries) {
        ui::strong_label(entry.package);
        ui::label(entry.license);
        vertical_gap(kEntryGap);
    }
}

}  // namespace

std::vector<LicenseEntry> parse_license_entries(std::string_view text) {
    // The entries hold views, not copies, so the text has to outlive them.
    const std::vector<std::string_view> lines = split_lines(text);
    std::vector<LicenseEntry> entries;
    // A text of five lines or fewer never enters the loop and gives no entries.
    for (size_t i = kLicenseHeaderLines; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i].starts_with("License:")) continue;
        if (i + 1 >= lines.size()) break;  // a package without a licence line
        entries.push_back({lines[i], lines[i + 1]});
        // Steps over the line just paired; otherwise one without the "License:" beginning would be
        // taken for a package as well.
        ++i;
    }
    return entries;
}

// Rounds up, so an odd entry goes to the left: 5 entries split into 3 and 2, and 0 gives 0.
size_t left_column_count(size_t entries) { return (entries + 1) / 2; }

void load_about_textures(AboutPageState& state, const AboutImages& images) {
    if (!state.about_icon_texture)
        state.about_icon_texture = upload_scaled_image(images.icon, images.icon_box_width, images.icon_box_height);
    if (!state.about_logo_texture)
        state.about_logo_texture = upload_scaled_image(images.logo, images.logo_box_width, images.logo_box_height);
}

void about_page_body(AboutPageState& state, const AboutInfo& info) {
    about_header(state, info);
    about_description(info);
    ui::separator(pt(kSeparatorSpacing));
    about_footer(state, info);
}

void show_about_window(AboutPageState& state, const AboutInfo& info, const AboutImages& images) {
    if (!state.about_open) return;
    load_about_textures(state, images);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Centred only when the window appears, so it can be moved afterwards.
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    // A fixed width; the height follows the content.
    ImGui::SetNextWindowSizeConstraints(ImVec2(pt(kAboutWidth), 0.0f), ImVec2(pt(kAboutWidth), FLT_MAX));
    // The null pointer leaves out the title bar's close button.
    if (ImGui::Begin(info.window_title.c_str(), nullptr,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize))
        about_page_body(state, info);
    // ImGui wants End after every Begin, also when Begin returned false.
    ImGui::End();
}

void show_third_party_licenses(AboutPageState& state, const AboutInfo& info) {
    if (!state.third_party_licenses_open || !info.licenses_text) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(pt(kLicensesSize), ImGuiCond_Always);
    if (ImGui::Begin("Third-Party Software Licenses", nullptr,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize)) {
        ui::label("This software uses the following open source packages:");
        ui::separator(pt(kSeparatorSpacing));

        const std::vector<LicenseEntry> entries = parse_license_entries(*info.licenses_text);
        const size_t left = left_column_count(entries.size());
        const ImGuiStyle& style = ImGui::GetStyle();
        // The list shrinks to its rows; the Close row below always stays in view.
        const float row = 2.0f * ImGui::GetTextLineHeightWithSpacing() + pt(kEntryGap) + style.ItemSpacing.y;
        const float footer = pt(kSeparatorSpacing) + ImGui::GetFrameHeight() + style.ItemSpacing.y;
        const float room = ImGui::GetContentRegionAvail().y - footer;
        // The left column is never the shorter one, so its rows set the height. Eight rows of 50
        // ask for 400; with 380 of room the list gets 380 and scrolls. The minimum is applied last
        // and wins even when the room is smaller.
        const float height = std::max(pt(64.0f), std::min(room, row * static_cast<float>(left)));
        // EndChild is due whatever BeginChild returned, while EndTable is due only when BeginTable
        // returned true.
        if (ImGui::BeginChild("##licenses_list", ImVec2(0.0f, height))) {
            if (ImGui::BeginTable("##licenses_columns", 2, ImGuiTableFlags_SizingStretchSame)) {
                ImGui::TableNextRow();
                ImGui::TableSetColumnIndex(0);
                // `left` is at most the number of entries, so both ranges stay within the list;
                // with one entry the right one is empty.
                license_column(std::span(entries).first(left));
                ImGui::TableSetColumnIndex(1);
                license_column(std::span(entries).subspan(left));
                ImGui::EndTable();
            }
        }
        ImGui::EndChild();

        ui::separator(pt(kSeparatorSpacing));
        // Measures the same caption as the button below; change both together.
        center_next(button_width("✅ Close"));
        if (ui::button("✅ Close")) state.third_party_licenses_open = false;
    }
    ImGui::End();
}

}  // namespace tarrow
