#include "platform/dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>

#include "platform/termination_signals.h"
#include "support/test_env.h"

namespace tarrow {
namespace {

using testing::FakePrograms;
using Args = std::vector<std::string>;

// The expected arguments below spell these out in this order. An extension gets a "*." prefix, so
// "trwc" becomes "*.trwc", while "*" stays as it is and does not become "*.*".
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
    // Fatal, because the indexing below would run past the end if a dialog had not opened.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (Args{"zenity", "--file-selection", "--file-filter=Tarrow Configuration | *.trwc",
                              "--file-filter=JSON files | *.json", "--file-filter=All files | *"}));
}

TEST(Dialogs, SaveDialogStartsInTheFolderWithTheName) {
    FakePrograms fakes;
    fakes.install("zenity");
    fakes.answer("/srv/out.trwc");
    // Folder and name are joined into one argument, /srv/projects/Main.trwc; without a folder the
    // bare name is passed.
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
    // The message holds one backslash, and the argument must hold two, since zenity resolves
    // backslash escapes in its text and would turn "\n" of "\new" into a line break. The real line
    // breaks pass unchanged, and --no-markup keeps "<b>&" literal.
    show_error_message("File Read Error", "Failed to read file: /tmp/<b>&x\\new.trwc\n\nError: denied");
    const auto calls = fakes.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (Args{"zenity", "--error", "--title=File Read Error",
                              "--text=Failed to read file: /tmp/<b>&x\\\\new.trwc\n\nError: denied", "--no-markup"}));
}

TEST(Dialogs, WithoutADialogProgramNothingBlocks) {
    // With neither program installed, both pickers answer as if cancelled and the message call
    // simply returns.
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
    // Unlike zenity, kdialog gets the start path as a plain argument and all filters in a single
    // one, split by line breaks, with the pattern before the name.
    EXPECT_EQ(calls[0], (Args{"kdialog", "--getsavefilename", "/srv/a.trwc",
                              "*.trwc|Tarrow Configuration\n*.json|JSON files\n*|All files"}));
    EXPECT_EQ(calls[1], (Args{"kdialog", "--title", "Save Error", "--error", "Failed"}));
}

// A dialog that nobody answers holds up nothing once an ending signal has
// come: the dialog ends (deaf as it may be to the signals, and with what it
// started), answers as if cancelled, and no further dialog opens, so that
// the program ends promptly. Each row runs in a fork of this test that
// watches the ending signals as the program does; the signals must not reach
// the test itself.
TEST(Dialogs, AnEndingSignalClosesTheOpenDialog) {
    const struct {
        const char* dialog;
        int signal;
        std::function<bool()> answered;  // true when it gave a choice
    } rows[] = {
        {"open dialog", SIGTERM, [] { return pick_file_to_open(kFilters).has_value(); }},
        {"save dialog", SIGHUP, [] { return pick_file_to_save(kFilters, std::nullopt, "x.trwc").has_value(); }},
        {"message box", SIGINT,
         [] {
             // A message box has no choice to return, so it counts as cancelled.
             show_error_message("File Read Error", "Failed");
             return false;
         }},
    };
    for (const auto& row : rows) {
        testing::TempDir dir;
        const testing::ScopedEnv path("PATH", dir.path().string() + ":/usr/bin:/bin");
        const auto pids = dir / "pids";
        // Ignored signals stay ignored across exec, so the sleep is as deaf as the shell, and exec
        // keeps the process id that was just written. Appending with >> makes a second dialog show
        // up as a second line.
        testing::write_text(dir / "zenity", "#!/bin/sh\ntrap '' TERM HUP INT\necho $$ >> '" + pids.string() +
                                                "'\nexec /usr/bin/sleep 300\n");
        ::chmod((dir / "zenity").c_str(), 0755);

        int answer[2];
        ASSERT_EQ(::pipe(answer), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(answer[0]);
            // The watch has to stand before the dialog opens: the parent sends the signal as soon
            // as the script has written its id.
            const TerminationSignals watch([] {});
            if (!watch.watching()) ::_exit(3);
            const char cancelled = row.answered() ? 'c' : 'n';
            // Asked for after the signal: nothing opens.
            show_error_message("Export Error", "Failed");
            (void)!::write(answer[1], &cancelled, 1);
            ::_exit(0);
        }
        ::close(answer[1]);
        // Waiting for the id ensures that the signal meets an open dialog and not a child still
        // starting up.
        const std::string zenity = testing::line_written_to(pids);
        if (!zenity.empty()) ::kill(child, row.signal);
        int status = 0;
        // Polling with WNOHANG bounds the wait, so a child that ignores the signal fails the row
        // instead of hanging the test.
        const bool ended = testing::eventually([&] { return ::waitpid(child, &status, WNOHANG) == child; });
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        char cancelled = 0;
        const bool told = ::read(answer[0], &cancelled, 1) == 1;
        ::close(answer[0]);
        const bool zenity_ended = testing::process_ended(zenity);
        // Cleaning up comes before the checks, because a failing ASSERT leaves the test at once
        // and would leave the sleep running.
        testing::kill_if_running(zenity);

        ASSERT_FALSE(zenity.empty()) << row.dialog << ": no dialog opened";
        EXPECT_TRUE(ended) << row.dialog << ": " << strsignal(row.signal) << " did not end the wait";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << row.dialog;
        EXPECT_TRUE(told && cancelled == 'n') << row.dialog << ": not cancelled";
        EXPECT_TRUE(zenity_ended) << row.dialog << ": the dialog runs on";
        EXPECT_EQ(testing::read_text(pids), zenity + "\n") << row.dialog << ": a further dialog opened";
    }
}

}  // namespace
}  // namespace tarrow
