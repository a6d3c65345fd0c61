// What the About page says, and the list of open-source packages in the
// program with their licences.
#include "shell/about_page.h"

#include "app/build_settings.h"
#include "app/version.h"
#include "ui/embedded_data.h"

namespace tarrow {

// Adjacent string literals join into one, so each use adds a package line, a licence line and an
// empty line. Both arguments have to be literals.
#define TARROW_LICENSE(package, license) package "\r\nLicense: " license "\r\n\r\n"

// Versions as Debian 12 ships them (the libraries the program links and the
// fonts compiled into it).
const std::string_view kThirdPartyLicensesText =
    "Third-Party Software Licenses\r\n"
    "==============================\r\n"
    "\r\n"
    "This project uses the following open source packages:\r\n"
    "\r\n"
    TARROW_LICENSE("Dear ImGui 1.86", "MIT")
    TARROW_LICENSE("GLFW 3.3.8", "zlib/libpng")
    TARROW_LICENSE("simdjson 3.0.1", "Apache-2.0")
    TARROW_LICENSE("stb 2022-09-08", "MIT or Public Domain (Unlicense)")
    TARROW_LICENSE("libcurl 7.88.1", "curl (MIT/X derivative)")
    TARROW_LICENSE("OpenSSL 3.0", "Apache-2.0")
    TARROW_LICENSE("zlib 1.2.13", "zlib")
    TARROW_LICENSE("libsodium 1.0.18", "ISC")
    TARROW_LICENSE("spdlog 1.10.0", "MIT")
    TARROW_LICENSE("{fmt} 9.1.0", "MIT")
    TARROW_LICENSE("date 3.0.1", "MIT")
    TARROW_LICENSE("libuuid (util-linux) 2.38.1", "BSD-3-Clause")
    TARROW_LICENSE("libxlsxwriter 1.1.4", "BSD-2-Clause")
    TARROW_LICENSE("libharu 2.3.0", "zlib/libpng")
    TARROW_LICENSE("DejaVu Fonts 2.37", "Bitstream Vera Fonts License")
    TARROW_LICENSE("Material Design Icons font 6.7.0", "Apache-2.0");

#undef TARROW_LICENSE

AboutInfo build_about_info() { return build_about_info(build_settings::website_host); }

// Fills the record from fixed texts; the host decides only the web addresses, which all come from
// `page`.
AboutInfo build_about_info(std::string_view website_host) {
    // The scheme is put in front here, so the host comes without one. An empty host leaves `site`
    // without a value, and with it every address below.
    const std::optional<std::string> site =
        website_host.empty() ? std::nullopt : std::optional<std::string>("https://" + std::string(website_host));
    // Nothing is put between host and path, so each path brings its own leading slash.
    const auto page = [&](std::string_view path) -> std::optional<std::string> {
        if (!site) return std::nullopt;
        return *site + std::string(path);
    };
    AboutInfo info;
    // ImGui tells windows apart by their title, so this text is also the About window's identity.
    info.window_title = "About Varno | Tarrow";
    info.app_name = "Varno | Tarrow";
    info.app_version = kProgramVersion;
    info.subtitle = "Audio Sources to Video Embedding Designer";
    info.summary =
        "A professional cross-platform tool for designing and managing audio source to video embedding "
        "configurations in broadcast recording environments.";
    info.features_heading = "Key Features:";
    // The page puts the bullet before each entry, so the texts carry none.
    info.features = {
        "Drag & drop audio channel assignment",   "Multiple Audio and numbering schema support",
        "Real-time configuration validation",     "Auto-save and recent files management",
        "CSV export for documentation",           "Comprehensive routing verification",
    };
    info.namesake_heading = "Why Tarrow?";
    info.namesake_text =
        "The tarrow is the small, keen-eared creature on this page. It listens at every junction until each "
        "sound has found its way to the right place, which is what this program helps broadcast engineers do "
        "with the audio of their video channels. Varno is the valley it calls home.";
    // The link pairs hold plain strings, so a missing address becomes an empty one, which the page
    // shows as unlinked text.
    info.company_links = {{"Varno Media Tools, a Quintrel Labs company", page("/").value_or("")}};
    info.credit = "Tarrow artwork by the Quintrel Labs design studio";
    // Without a host the logo is still drawn, but a click on it opens nothing.
    info.website_url = page("/");
    info.show_licenses_button = true;
    info.licenses_button_label = "📋 Third-Party Licenses";
    info.privacy_label = "🔒 Privacy Policy";
    // Without a host this is absent and the page leaves the whole button out, though its label is
    // set; the EULA button below works the same way.
    info.privacy_url = page("/privacy");
    info.eula_label = "📜 EULA";
    info.eula_url = page("/eula");
    info.close_label = "✅ OK";
    // Only a view is stored; the literals behind it last as long as the program.
    info.licenses_text = kThirdPartyLicensesText;
    return info;
}

// Hands over the encoded bytes only; load_about_textures decodes and scales them. The boxes keep
// the struct's defaults, 64 by 64 for the icon and 200 by 200 for the logo.
AboutImages about_images() {
    AboutImages images;
    images.icon = embedded::tarrow_happy();
    images.logo = embedded::logo();
    return images;
}

}  // namespace tarrow
