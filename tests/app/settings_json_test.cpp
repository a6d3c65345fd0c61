#include <gtest/gtest.h>

#include "app/settings.h"

namespace tarrow {
namespace {

TEST(SettingsJson, DefaultTextByteForByte) {
    AppSettings settings;
    settings.max_recent_files = 10;
    auto text = write_app_settings(settings);
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(text.value(),
              "{\n  \"recent_files\": [],\n  \"last_opened_file\": null,\n  \"max_recent_files\": 10,\n"
              "  \"theme_mode\": \"System\",\n  \"default_author\": \"\"\n}");
}

TEST(SettingsJson, WritesEveryKeyAndReadsItBack) {
    AppSettings settings;
    settings.recent_files = {"/home/a/b.trwc", "/tmp/\xc3\xa9t\xc3\xa9 \"q\".trwc"};
    settings.last_opened_file = std::filesystem::path("/home/a/b.trwc");
    settings.max_recent_files = 10;
    settings.theme_mode = ThemeMode::Dark;
    settings.default_author = "Ann\tB";
    auto text = write_app_settings(settings);
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(text.value(),
              "{\n  \"recent_files\": [\n    \"/home/a/b.trwc\",\n    \"/tmp/\xc3\xa9t\xc3\xa9 \\\"q\\\".trwc\"\n  ],\n"
              "  \"last_opened_file\": \"/home/a/b.trwc\",\n  \"max_recent_files\": 10,\n"
              "  \"theme_mode\": \"Dark\",\n  \"default_author\": \"Ann\\tB\"\n}");
    auto back = read_app_settings(text.value());
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), settings);
}

TEST(SettingsJson, PathThatIsNotUtf8FailsTheWrite) {
    AppSettings in_list;
    in_list.recent_files = {std::filesystem::path("/tmp/\xff.trwc")};
    EXPECT_FALSE(write_app_settings(in_list).ok());
    AppSettings last;
    last.last_opened_file = std::filesystem::path("/tmp/\xc3");
    EXPECT_FALSE(write_app_settings(last).ok());
}

TEST(SettingsJson, ReadsTheAcceptedForms) {
    struct Case {
        const char* text;
        AppSettings expected;
    };
    const Case cases[] = {
        {R"({"recent_files":[]})", {}},
        {R"({"recent_files":["/a"],"last_opened_file":"/a","max_recent_files":3,"theme_mode":"Light","default_author":"me"})",
         {{"/a"}, std::filesystem::path("/a"), 3, ThemeMode::Light, "me"}},
        {R"({"default_author":"x","unknown":{"deep":[1,2]},"theme_mode":"Dark","recent_files":["/b","/c"]})",
         {{"/b", "/c"}, std::nullopt, 0, ThemeMode::Dark, "x"}},
        {R"({"recent_files":[],"last_opened_file":null,"theme_mode":{"Light":null}})", {{}, std::nullopt, 0, ThemeMode::Light, ""}},
        {R"([["/a"],null])", {{"/a"}, std::nullopt, 0, ThemeMode::System, ""}},
        {R"([[],"/z",10,"System","w"])", {{}, std::filesystem::path("/z"), 10, ThemeMode::System, "w"}},
        {"{\"recent_files\":[]}\n  ", {}},
        // The value is never used, so any unsigned integer is accepted.
        {R"({"recent_files":[],"max_recent_files":5000000000})", {{}, std::nullopt, 5000000000u, ThemeMode::System, ""}},
    };
    for (const Case& c : cases) {
        auto result = read_app_settings(c.text);
        ASSERT_TRUE(result.ok()) << c.text << ": " << result.error();
        EXPECT_EQ(result.value(), c.expected) << c.text;
    }
}

TEST(SettingsJson, RefusesInvalidFilesAsAWhole) {
    const char* cases[] = {
        "",
        "\xEF\xBB\xBF{\"recent_files\":[]}",
        R"({"last_opened_file":null})",
        R"({"recent_files":null})",
        R"({"recent_files":[1]})",
        R"({"recent_files":[],"recent_files":[]})",
        R"({"recent_files":[],"theme_mode":"dark"})",
        R"({"recent_files":[],"theme_mode":"SYSTEM"})",
        R"({"recent_files":[],"theme_mode":1})",
        R"({"recent_files":[],"max_recent_files":-1})",
        R"({"recent_files":[],"max_recent_files":10.0})",
        R"({"recent_files":[],"max_recent_files":"10"})",
        R"({"recent_files":[],"last_opened_file":5})",
        R"({"recent_files":[],"default_author":null})",
        R"({"recent_files":[]} x)",
        R"({"recent_files":[]}{})",
        R"([[]])",
        R"([[],null,10,"System","",1])",
        R"("recent_files")",
    };
    for (const char* text : cases) EXPECT_FALSE(read_app_settings(text).ok()) << text;
}

}  // namespace
}  // namespace tarrow
