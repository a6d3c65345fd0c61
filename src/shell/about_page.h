#pragma once
// The About page: a window presenting the program (icon, name, version,
// description, features, the name's story, the maker's logo and links) and a
// second window listing the open-source packages the program uses with their
// licences. The page shows whatever its content record holds and leaves out
// what is absent.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app.h"

namespace tarrow {

struct AboutInfo {
    std::string window_title;
    std::string app_name;
    std::string app_version;
    std::optional<std::string> subtitle;
    std::optional<std::string> summary;
    std::optional<std::string> features_heading;
    std::vector<std::string> features;
    std::optional<std::string> namesake_heading;
    std::optional<std::string> namesake_text;
    // (text, address) pairs; an empty address shows the text unlinked.
    std::vector<std::pair<std::string, std::string>> company_links;
    std::optional<std::string> credit;
    std::optional<std::string> website_url;
    bool show_licenses_button = true;
    std::string licenses_button_label;
    std::string privacy_label;
    std::optional<std::string> privacy_url;
    std::string eula_label;
    std::optional<std::string> eula_url;
    std::string close_label;
    std::optional<std::string_view> licenses_text;
};

// Encoded (PNG) images of the page and the boxes they are scaled to fit.
struct AboutImages {
    std::span<const unsigned char> icon;
    std::span<const unsigned char> logo;
    uint32_t icon_box_width = 64, icon_box_height = 64;
    uint32_t logo_box_width = 200, logo_box_height = 200;
};

// The open-source licences list: a five-line header, then per package a
// "<name> <version>" line, a "License: <licence>" line and an empty line,
// lines ending in CR LF.
extern const std::string_view kThirdPartyLicensesText;

// The program's page. Web addresses use the build's web-site host; without
// one the page has no web links.
AboutInfo build_about_info();
// The same with a given web-site host.
AboutInfo build_about_info(std::string_view website_host);

// The embedded mascot and logo.
AboutImages about_images();

// One entry of the licences list.
struct LicenseEntry {
    std::string_view package;  // "<name> <version>"
    std::string_view license;  // the line after it, whatever it holds
};

// The entries of a licences text: after the five header lines, every line
// that is not empty and does not begin with "License:" is a package, paired
// with the line after it; a package line without a line after it is dropped.
std::vector<LicenseEntry> parse_license_entries(std::string_view text);

// The left column holds the first ceil(n / 2) entries.
size_t left_column_count(size_t entries);

// Loads each image whose texture is still absent; one that does not decode
// stays absent and is tried again next time.
void load_about_textures(AboutPageState& state, const AboutImages& images);

// The About window, while about_open is set.
void show_about_window(AboutPageState& state, const AboutInfo& info, const AboutImages& images);
// The licences window, while third_party_licenses_open is set and the page
// has a licences text.
void show_third_party_licenses(AboutPageState& state, const AboutInfo& info);
// The About window's content.
void about_page_body(AboutPageState& state, const AboutInfo& info);

}  // namespace tarrow
