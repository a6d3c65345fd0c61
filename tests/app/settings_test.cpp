#include "app/settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/test_env.h"
#include "ui/visuals.h"

namespace tarrow {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;
using testing::Sandbox;
using testing::read_text;
using testing::ScopedEnv;
using testing::TempDir;
using testing::write_text;
namespace fs = std::filesystem;

// An ImGui context for the theme, removed again after the test.
struct ImGuiScope {
    ImGuiScope() { ImGui::CreateContext(); }
    ~ImGuiScope() { ImGui::DestroyContext(); }
};

bool same_colours(const ImGuiStyle& a, const ImGuiStyle& b) {
    return std::memcmp(a.Colors, b.Colors, sizeof a.Colors) == 0;
}

TEST(SettingsPath, FollowsTheUsersFolders) {
    TempDir home;
    const struct {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path expected;
    } cases[] = {
        {(home / "xdg").string(), home.path().string(), home / "xdg" / "tarrow" / "settings.json"},
        {"relative/xdg", home.path().string(), home / ".config" / "tarrow" / "settings.json"},
        {std::nullopt, home.path().string(), home / ".config" / "tarrow" / "settings.json"},
        {"", "", "settings.json"},
        {std::nullopt, std::nullopt, "settings.json"},
        {"relative", "also/relative", "settings.json"},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home_env("HOME", c.home);
        auto path = settings_path();
        ASSERT_TRUE(path) << path.error();
        EXPECT_EQ(path.value(), c.expected);
        // The folder is made with its parents, the file is not.
        if (c.expected.has_parent_path()) {
            EXPECT_TRUE(fs::is_directory(c.expected.parent_path()));
        }
        EXPECT_FALSE(fs::exists(c.expected));
    }
}

TEST(SettingsPath, AFolderThatCannotBeMadeIsAnError) {
    TempDir home;
    write_text(home / "file", "");
    ScopedEnv xdg("XDG_CONFIG_HOME", (home / "file").string());
    auto path = settings_path();
    ASSERT_FALSE(path);
    EXPECT_EQ(path.error(), "Not a directory");

    // Saving then is skipped without a word.
    App app;
    CaptureStderr();
    save_settings(app);
    EXPECT_EQ(GetCapturedStderr(), "");
}

TEST(SaveSettings, WritesTheDefaultTextByteForByte) {
    Sandbox user;
    App app;
    save_settings(app);
    EXPECT_EQ(read_text(user.settings_file()),
              "{\n"
              "  \"recent_files\": [],\n"
              "  \"last_opened_file\": null,\n"
              "  \"max_recent_files\": 10,\n"
              "  \"theme_mode\": \"System\",\n"
              "  \"default_author\": \"\"\n"
              "}");
}

TEST(SaveSettings, WritesTheMirrorAndTheCurrentFile) {
    Sandbox user;
    App app;
    app.recent_files = {"/p/b.trwc", "/p/a.trwc"};
    app.current_file = fs::path("/p/b.trwc");
    app.theme_mode = ThemeMode::Light;
    app.default_author = "Ana \"AJ\" Jones";
    save_settings(app);
    auto read = read_app_settings(read_text(user.settings_file()));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value(), (AppSettings{{"/p/b.trwc", "/p/a.trwc"}, fs::path("/p/b.trwc"), 10, ThemeMode::Light,
                                         "Ana \"AJ\" Jones"}));
}

TEST(SaveSettings, AFailedWriteIsReported) {
    Sandbox user;
    App app;
    save_settings(app);

    // A failed write is reported and leaves the App as it was.
    app.recent_files = {"/p/a.trwc"};
    fs::remove(user.settings_file());
    fs::create_directory(user.settings_file());
    CaptureStderr();
    save_settings(app);
    EXPECT_EQ(GetCapturedStderr(), "Failed to save app settings: Is a directory\n");
    EXPECT_EQ(app.recent_files, std::vector<fs::path>{"/p/a.trwc"});
}

// JSON holds text only: a path that is not UTF-8 is left out, with one line
// on standard error that counts the paths (one path once, also when it is
// both a recent file and the last opened one) and does not show them; the
// other paths, the theme and the author are written as ever.
TEST(SaveSettings, PathsThatAreNotUtf8AreLeftOutAndTheRestIsWritten) {
    const fs::path koeln("/p/K\xF6ln.trwc"), muenchen("/p/M\xFCnchen.trwc");
    const struct {
        std::vector<fs::path> recent;
        std::optional<fs::path> current;
        std::vector<fs::path> written_recent;
        std::optional<fs::path> written_current;
        std::string said;
    } cases[] = {
        {{"/p/a.trwc", koeln, "/p/b.trwc"}, fs::path("/p/a.trwc"), {"/p/a.trwc", "/p/b.trwc"}, fs::path("/p/a.trwc"),
         "App settings saved without 1 file path that is not valid UTF-8\n"},
        {{koeln, "/p/a.trwc"}, koeln, {"/p/a.trwc"}, std::nullopt,
         "App settings saved without 1 file path that is not valid UTF-8\n"},
        {{muenchen, "/p/a.trwc", koeln}, koeln, {"/p/a.trwc"}, std::nullopt,
         "App settings saved without 2 file paths that are not valid UTF-8\n"},
        {{"/p/a.trwc"}, muenchen, {"/p/a.trwc"}, std::nullopt,
         "App settings saved without 1 file path that is not valid UTF-8\n"},
        {{"/p/K\xC3\xB6ln.trwc"}, fs::path("/p/K\xC3\xB6ln.trwc"), {"/p/K\xC3\xB6ln.trwc"},
         fs::path("/p/K\xC3\xB6ln.trwc"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        Sandbox user;
        App app;
        app.recent_files = c.recent;
        app.current_file = c.current;
        app.theme_mode = ThemeMode::Dark;
        app.default_author = "Ana";
        CaptureStderr();
        save_settings(app);
        EXPECT_EQ(GetCapturedStderr(), c.said);
        auto read = read_app_settings(read_text(user.settings_file()));
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read.value(), (AppSettings{c.written_recent, c.written_current, 10, ThemeMode::Dark, "Ana"}));
        EXPECT_EQ(app.recent_files, c.recent) << "the App keeps them";
    }
}

TEST(RecentFiles, NewestFirstWithoutDuplicatesAtMostTen) {
    Sandbox user;
    App app;
    for (int i = 1; i <= 11; ++i) add_recent_file(app, "/p/f" + std::to_string(i) + ".trwc");
    ASSERT_EQ(app.recent_files.size(), 10u);
    EXPECT_EQ(app.recent_files.front(), fs::path("/p/f11.trwc"));
    EXPECT_EQ(app.recent_files.back(), fs::path("/p/f2.trwc"));

    // Re-adding moves an entry to the front; the same path spelled with a
    // doubled separator is the same entry.
    add_recent_file(app, "/p//f5.trwc");
    ASSERT_EQ(app.recent_files.size(), 10u);
    EXPECT_EQ(app.recent_files.front(), fs::path("/p//f5.trwc"));
    EXPECT_EQ(std::count(app.recent_files.begin(), app.recent_files.end(), fs::path("/p/f5.trwc")), 1);
    EXPECT_EQ(app.current_file, fs::path("/p//f5.trwc"));

    // Paths are compared component by component, not resolved: "." is a
    // component of its own.
    add_recent_file(app, "/p/./f6.trwc");
    ASSERT_EQ(app.recent_files.size(), 10u);
    EXPECT_EQ(std::count(app.recent_files.begin(), app.recent_files.end(), fs::path("/p/f6.trwc")), 1);

    // Passing an entry of the list itself is safe.
    add_recent_file(app, app.recent_files[3]);
    EXPECT_EQ(app.recent_files.size(), 10u);

    auto saved = read_app_settings(read_text(user.settings_file()));
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved->recent_files, app.recent_files);
    EXPECT_EQ(saved->last_opened_file, app.current_file);
}

TEST(Theme, SwitchReplacesTheColoursOnlyWithOpaqueWindowsAndIsSaved) {
    Sandbox user;
    ImGuiScope imgui;
    ImGuiStyle& style = ImGui::GetStyle();
    ImGui::StyleColorsClassic(&style);
    App app;
    app.system_visuals = style;
    style.WindowRounding = 7.0f;

    // The toolkit's looks, except that windows, dialogs and popups are
    // opaque (nothing behind them shows through) and the widgets' captions
    // take the text colour of a dark or light look.
    const auto opaque = [](ImGuiStyle look) {
        const bool dark = look_is_dark(look.Colors);
        look.Colors[ImGuiCol_WindowBg].w = 1.0f;
        look.Colors[ImGuiCol_PopupBg].w = 1.0f;
        look.Colors[ImGuiCol_Text] = rgb(dark ? kWidgetTextColor.dark : kWidgetTextColor.light);
        return look;
    };
    ImGuiStyle dark;
    ImGui::StyleColorsDark(&dark);
    dark = opaque(dark);
    ImGuiStyle light;
    ImGui::StyleColorsLight(&light);
    light = opaque(light);

    const struct {
        ThemeMode mode;
        const char* name;
        const ImGuiStyle* look;
    } expected[] = {{ThemeMode::Dark, "Dark", &dark}, {ThemeMode::Light, "Light", &light}, {ThemeMode::Dark, "Dark", &dark}};
    for (const auto& step : expected) {
        toggle_theme(app);
        EXPECT_EQ(app.theme_mode, step.mode);
        EXPECT_TRUE(same_colours(style, *step.look)) << step.name;
        EXPECT_EQ(style.WindowRounding, 7.0f);
        auto saved = read_app_settings(read_text(user.settings_file()));
        ASSERT_TRUE(saved) << saved.error();
        EXPECT_EQ(saved->theme_mode, step.mode);
    }

    app.theme_mode = ThemeMode::System;
    apply_theme(app);
    EXPECT_TRUE(same_colours(style, opaque(app.system_visuals)));
    EXPECT_EQ(style.WindowRounding, 7.0f);
}

}  // namespace
}  // namespace tarrow
