#include "app/startup.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/test_env.h"
#include "app/settings.h"
#include "ui/visuals.h"

namespace tarrow {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;
using testing::Sandbox;
using testing::read_text;
using testing::TempDir;
using testing::write_text;
namespace fs = std::filesystem;

class Startup : public ::testing::Test {
protected:
    Sandbox user;
    TempDir dir;

    Startup() { ImGui::CreateContext(); }
    ~Startup() override { ImGui::DestroyContext(); }

    void settings(const std::string& text) {
        fs::create_directories(user.settings_file().parent_path());
        write_text(user.settings_file(), text);
    }

    // Starts with both streams captured, on a desktop that tells no look
    // unless one is given.
    std::unique_ptr<App> start(std::string& out, std::string& err, DesktopLook desktop = DesktopLook::Unknown) {
        CaptureStdout();
        CaptureStderr();
        auto app = app_new(desktop);
        err = GetCapturedStderr();
        out = GetCapturedStdout();
        return app;
    }
};

TEST_F(Startup, WithoutSettingsFileStartsEmptyAndWritesNothing) {
    std::string out, err;
    auto app = start(out, err);
    EXPECT_EQ(out + err, "");
    EXPECT_EQ(app->config_header.name, "New Configuration");
    EXPECT_EQ(app->theme_mode, ThemeMode::System);
    EXPECT_TRUE(app->recent_files.empty());
    EXPECT_EQ(app->current_file, std::nullopt);
    EXPECT_TRUE(fs::is_directory(user.settings_file().parent_path()));
    EXPECT_FALSE(fs::exists(user.settings_file()));
}

TEST_F(Startup, UnusableSettingsFilesAreIgnoredAndKept) {
    const std::string valid_tail = R"("max_recent_files": 10, "default_author": "Kim")";
    const std::string cases[] = {
        R"({"recent_files": [], "theme_mode": "dark"})",
        R"({"last_opened_file": null, "theme_mode": "Dark"})",
        R"({"recent_files": [], "theme_mode": "Dark", "theme_mode": "Dark"})",
        R"({"recent_files": "a.trwc", "theme_mode": "Dark"})",
        R"({"recent_files": [], "theme_mode": "Dark"} x)",
        "{\"recent_files\": [], \"theme_mode\": \"Dark\", \"default_author\": \"K\xF6ln\"}",
        "",
    };
    for (const auto& text : cases) {
        settings(text);
        std::string out, err;
        auto app = start(out, err);
        EXPECT_EQ(out + err, "") << text;
        EXPECT_EQ(app->theme_mode, ThemeMode::System) << text;
        EXPECT_EQ(app->default_author, "") << text;
        EXPECT_EQ(read_text(user.settings_file()), text);
    }
}

TEST_F(Startup, TakesTheSettingsInEitherForm) {
    settings(R"([["/p/a.trwc", "/p/b.trwc"], null, 3, "Dark", "Kim"])");
    std::string out, err;
    auto app = start(out, err);
    EXPECT_EQ(out + err, "");
    EXPECT_EQ(app->recent_files, (std::vector<fs::path>{"/p/a.trwc", "/p/b.trwc"}));
    EXPECT_EQ(app->theme_mode, ThemeMode::Dark);
    EXPECT_EQ(app->default_author, "Kim");

    ImGuiStyle dark;
    ImGui::StyleColorsDark(&dark);
    make_window_backgrounds_opaque(dark.Colors);
    set_widget_text_color(dark.Colors);
    EXPECT_EQ(std::memcmp(ImGui::GetStyle().Colors, dark.Colors, sizeof dark.Colors), 0);
}

// The System theme takes the desktop's look at start-up, in the Light
// theme's colours when the desktop prefers light; the other themes ignore it.
TEST_F(Startup, SystemThemeFollowsTheDesktopsLook) {
    ImGuiStyle dark;
    ImGui::StyleColorsDark(&dark);
    make_window_backgrounds_opaque(dark.Colors);
    set_widget_text_color(dark.Colors);
    ImGuiStyle light;
    ImGui::StyleColorsLight(&light);
    make_window_backgrounds_opaque(light.Colors);
    set_widget_text_color(light.Colors);

    const struct {
        DesktopLook desktop;
        const char* theme;
        const ImGuiStyle* expected;
    } cases[] = {
        {DesktopLook::Light, "System", &light}, {DesktopLook::Dark, "System", &dark},
        {DesktopLook::Unknown, "System", &dark}, {DesktopLook::Light, "Dark", &dark},
        {DesktopLook::Dark, "Light", &light},
    };
    for (const auto& c : cases) {
        // The toolkit's own look, as a new window starts with.
        ImGui::GetStyle() = ImGuiStyle();
        settings(R"({"recent_files": [], "theme_mode": ")" + std::string(c.theme) + R"("})");
        std::string out, err;
        auto app = start(out, err, c.desktop);
        const auto case_name = std::string(c.theme) + " on desktop look " + std::to_string(static_cast<int>(c.desktop));
        EXPECT_EQ(std::memcmp(ImGui::GetStyle().Colors, c.expected->Colors, sizeof dark.Colors), 0) << case_name;
        EXPECT_EQ(out + err, "") << case_name;
    }
}

TEST_F(Startup, AMissingLastFileIsDroppedEverywhere) {
    const std::string gone = (dir / "gone.trwc").string();
    settings(R"({"recent_files": [")" + gone + R"(", "/p/keep.trwc", ")" + gone + R"("],
                "last_opened_file": ")" + gone + R"(", "max_recent_files": 10, "theme_mode": "Light",
                "default_author": "Kim"})");
    std::string out, err;
    auto app = start(out, err);
    EXPECT_EQ(out, "Last opened file no longer exists: " + gone + "\n");
    EXPECT_EQ(err, "");
    EXPECT_EQ(app->recent_files, std::vector<fs::path>{"/p/keep.trwc"});
    EXPECT_EQ(app->current_file, std::nullopt);
    EXPECT_EQ(read_text(user.settings_file()),
              "{\n"
              "  \"recent_files\": [\n"
              "    \"/p/keep.trwc\"\n"
              "  ],\n"
              "  \"last_opened_file\": null,\n"
              "  \"max_recent_files\": 10,\n"
              "  \"theme_mode\": \"Light\",\n"
              "  \"default_author\": \"Kim\"\n"
              "}");
}

TEST_F(Startup, ReopensTheLastFile) {
    const fs::path project = dir / "studio.trwc";
    write_text(project, R"({"name": "Studio B", "version": "2.1", "madi_channels": [], "sdi_channels": []})");
    settings(R"({"recent_files": ["/p/other.trwc"], "last_opened_file": ")" + project.string() + R"("})");
    std::string out, err;
    auto app = start(out, err);
    EXPECT_EQ(out, "Auto-loading last configuration: " + project.string() +
                       "\nLoaded new format configuration: Studio B\n");
    EXPECT_EQ(app->config_header.name, "Studio B");
    EXPECT_EQ(app->current_file, project);
    EXPECT_EQ(app->recent_files, (std::vector<fs::path>{project, "/p/other.trwc"}));
    EXPECT_FALSE(app->modified);
    auto saved = read_app_settings(read_text(user.settings_file()));
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved->last_opened_file, project);
    EXPECT_EQ(saved->max_recent_files, 10u);
}

TEST_F(Startup, ALastFileThatDoesNotLoadLeavesAnEmptyConfiguration) {
    const fs::path project = dir / "notes.trwc";
    write_text(project, "just some notes");
    const std::string text = R"({"recent_files": [], "last_opened_file": ")" + project.string() + R"("})";
    settings(text);
    std::string out, err;
    auto app = start(out, err);
    EXPECT_EQ(out, "Auto-loading last configuration: " + project.string() + "\n");
    EXPECT_EQ(err.rfind("Failed to load configuration: " + project.string(), 0), 0u) << err;
    ASSERT_EQ(user.fakes().calls().size(), 1u);
    ASSERT_GT(user.fakes().calls()[0].size(), 2u);
    EXPECT_EQ(user.fakes().calls()[0][2], "--title=Configuration Load Error");
    EXPECT_EQ(app->config_header.name, "New Configuration");
    EXPECT_EQ(app->current_file, std::nullopt);
    EXPECT_EQ(read_text(user.settings_file()), text);
}

}  // namespace
}  // namespace tarrow
