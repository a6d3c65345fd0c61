#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include "support/test_env.h"

namespace tarrow {
namespace {

using testing::FakePrograms;
using Args = std::vector<std::string>;

const std::vector<FileFilter> kFilters{
    {"Tarrow Configuration", {"trwc"}},
    {"JSON files", {"json"}},
    {"All files", {"*"}},
};

TEST(Dialogs, OpenDialogPassesFiltersAndReturnsTheChoice) {
    FakePrograms fakes;
    fakes.install("zenity");
    fakes.answer("/home/eng/Studio A.trwc");
    EXPECT_EQ(pick_file_to_open(kFilters), std::filesystem::path("/home/eng/Studio A.trwc"));
    fakes.cancel();
    EXPECT_EQ(pick_file_to_open(kFilters), std::nullopt);

    const auto calls = fakes.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (Args{"zenity", "--file-selection", "--file-filter=Tarrow Configuration | *.trwc",
                              "--file-filter=JSON files | *.json", "--file-filter=All files | *"}));
}

TEST(Dialogs, SaveDialogStartsInTheFolderWithTheName) {
    FakePrograms fakes;
    fakes.install("zenity");
    fakes.answer("/srv/out.trwc");
    EXPECT_EQ(pick_file_to_save(kFilters, std::filesystem::path("/srv/projects"), "Main.trwc"),
              std::filesystem::path("/srv/out.trwc"));
    fakes.cancel();
    EXPECT_EQ(pick_file_to_save(kFilters, std::nullopt, "Audio Configuration.trwc"), std::nullopt);

    const auto calls = fakes.calls();
    ASSERT_EQ(calls.size(), 2u);
    const Args head{"zenity", "--file-selection", "--save", "--confirm-overwrite",
                    "--file-filter=Tarrow Configuration | *.trwc", "--file-filter=JSON files | *.json",
                    "--file-filter=All files | *"};
    Args first = head;
    first.push_back("--filename=/srv/projects/Main.trwc");
    Args second = head;
    second.push_back("--filename=Audio Configuration.trwc");
    EXPECT_EQ(calls[0], first);
    EXPECT_EQ(calls[1], second);
}

TEST(Dialogs, ErrorMessageIsPlainText) {
    FakePrograms fakes;
    fakes.install("zenity");
    show_error_message("File Read Error", "Failed to read file: /tmp/<b>&x\\new.trwc\n\nError: denied");
    const auto calls = fakes.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (Args{"zenity", "--error", "--title=File Read Error",
                              "--text=Failed to read file: /tmp/<b>&x\\\\new.trwc\n\nError: denied", "--no-markup"}));
}

TEST(Dialogs, WithoutADialogProgramNothingBlocks) {
    FakePrograms empty(false);
    EXPECT_EQ(pick_file_to_open(kFilters), std::nullopt);
    EXPECT_EQ(pick_file_to_save(kFilters, std::nullopt, "x.trwc"), std::nullopt);
    show_error_message("Title", "Text");
}

TEST(Dialogs, KdialogStandsInForZenity) {
    FakePrograms fakes(false);
    fakes.install("kdialog");
    fakes.answer("/srv/a.trwc");
    EXPECT_EQ(pick_file_to_save(kFilters, std::filesystem::path("/srv"), "a.trwc"),
              std::filesystem::path("/srv/a.trwc"));
    show_error_message("Save Error", "Failed");
    const auto calls = fakes.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (Args{"kdialog", "--getsavefilename", "/srv/a.trwc",
                              "*.trwc|Tarrow Configuration\n*.json|JSON files\n*|All files"}));
    EXPECT_EQ(calls[1], (Args{"kdialog", "--title", "Save Error", "--error", "Failed"}));
}

}  // namespace
}  // namespace tarrow
