// The configuration dialogs, driven through real clicks on their buttons.
#include <gtest/gtest.h>

#include "shell/frame_harness.h"
#include "shell/shortcuts.h"

namespace tarrow {
namespace {

using testing::FrameHarness;

// A configuration with a file, an author and one of every list filled.
void fill_configuration(App& app) {
    // Leaves modified alone, so a test that needs unsaved changes sets it itself. The path is only
    // stored here; no file is written.
    app.config_header.name = "Studio A";
    app.config_header.author = "Old Author";
    app.current_file = "/tmp/studio-a.trwc";
    // Default entries are enough, since the tests compare whole lists and not their contents.
    for_each_source_list(app, [](auto& list) { list.resize(2); });
    app.sdi_channels.resize(3);
    app.video_groups.resize(1);
    app.recent_files = {"/tmp/studio-a.trwc"};
}

// Fills every part of the state first, so that whatever Create resets can be told apart from what
// it must leave: recent files and open tool windows.
TEST(NewConfigurationDialog, CreateReplacesEverythingWithoutAsking) {
    FrameHarness h;
    fill_configuration(h.app);
    h.app.modified = true;  // unsaved changes go without a question
    h.app.default_author = "Default Author";
    h.app.routing_check_open = true;
    h.press(key::N, testing::kCtrl);
    // Gives the dialog a frame to be drawn in before the test looks for it and clicks in it.
    h.frame();
    ASSERT_TRUE(h.window_shown("New Configuration"));
    ASSERT_TRUE(h.type_into("Enter configuration name:", "", "New Configuration"));  // an empty name is accepted
    ASSERT_TRUE(h.click("Create", "New Configuration"));

    const App& a = h.app;
    EXPECT_FALSE(a.new_configuration_open);
    EXPECT_EQ(a.config_header.name, "");
    EXPECT_EQ(a.config_header.author, "Default Author");
    EXPECT_FALSE(a.config_header.created_at.empty());
    // Viewing the app as its ConfigurationLists base compares all the lists in one go with empty
    // ones, so a list added to that base is covered too.
    EXPECT_EQ(static_cast<const ConfigurationLists&>(a), ConfigurationLists{});
    EXPECT_FALSE(a.current_file);
    EXPECT_TRUE(a.modified);
    EXPECT_EQ(a.recent_files.size(), 1u) << "recent files stay";
    EXPECT_TRUE(a.routing_check_open) << "open tool windows stay";
    // The click changed the state; the texts for an empty configuration are checked in a frame
    // drawn wholly after it.
    h.frame();
    EXPECT_TRUE(h.drew("No configuration loaded"));
    EXPECT_TRUE(h.drew("New file"));
}

TEST(RenameDialog, RenamesAndMarksModifiedWithoutSaving) {
    FrameHarness h;
    fill_configuration(h.app);
    h.press(key::R, testing::kCtrl);
    h.frame();
    // The field starts from the current name, not from an empty text.
    EXPECT_EQ(h.app.name_input, "Studio A");
    // The toolkit hides label text from ## on, and %s is a printf placeholder, so this name would
    // be altered if it were handled as a label or a format on its way into the header.
    ASSERT_TRUE(h.type_into("Enter new configuration name:", "Studio B ##2 %s", "Rename Configuration"));
    ASSERT_TRUE(h.click("Rename", "Rename Configuration"));
    EXPECT_EQ(h.app.config_header.name, "Studio B ##2 %s") << "kept exactly as typed";
    EXPECT_TRUE(h.app.modified);
    EXPECT_FALSE(h.app.rename_open);
    // Only the name inside the configuration changes; it stays tied to the file it was opened
    // from.
    EXPECT_EQ(h.app.current_file, std::filesystem::path("/tmp/studio-a.trwc"));
}

TEST(EditAuthorDialog, OpenedFromTheStatusLineAndSavedAsDefault) {
    FrameHarness h;
    // An empty author makes the status line show "(not set)", which is the text clicked below.
    h.app.config_header.author = "";
    h.frame();
    ASSERT_TRUE(h.click("Author: (not set)"));
    EXPECT_TRUE(h.app.edit_author_open);
    EXPECT_EQ(h.app.author_input, "");
    ASSERT_TRUE(h.type_into("Enter author name:", "Ana Žic", "Edit Author"));
    ASSERT_TRUE(h.click("Save", "Edit Author"));
    EXPECT_EQ(h.app.config_header.author, "Ana Žic");
    // One Save sets both the open configuration's author and the default, which New Configuration
    // puts into the next header.
    EXPECT_EQ(h.app.default_author, "Ana Žic");
    EXPECT_TRUE(h.app.modified);
    EXPECT_FALSE(h.app.edit_author_open);
    EXPECT_TRUE(h.drew("Author: Ana Žic"));
}

TEST(ConfigurationDialogs, CancelOnlyClosesItsDialog) {
    struct Case {
        const char* window;
        // A pointer to member lets the same loop open each dialog and read its flag back.
        bool App::*flag;
    };
    const Case cases[] = {
        {"New Configuration", &App::new_configuration_open},
        {"Rename Configuration", &App::rename_open},
        {"Edit Author", &App::edit_author_open},
        {"Unsaved Changes", &App::unsaved_changes_open},
    };
    for (const Case& c : cases) {
        FrameHarness h;
        fill_configuration(h.app);
        // Set directly instead of through a shortcut or a close request, so Cancel is the only
        // action that could change anything.
        h.app.*c.flag = true;
        const RoutingConfiguration header = h.app.config_header;
        h.frame();
        ASSERT_TRUE(h.click("Cancel", c.window)) << c.window;
        EXPECT_FALSE(h.app.*c.flag) << c.window;
        // It was false when the dialog opened, so true here would mean that Cancel had marked a
        // change.
        EXPECT_FALSE(h.app.modified) << c.window;
        EXPECT_EQ(h.app.config_header, header) << c.window;
        EXPECT_FALSE(h.window_closed()) << c.window;
    }
}

TEST(UnsavedChangesDialog, ExitWithoutSavingClosesTheWindow) {
    FrameHarness h;
    h.app.modified = true;
    // With unsaved changes the request opens the dialog instead of closing the window.
    h.request_close();
    h.frame();
    ASSERT_TRUE(h.window_shown("Unsaved Changes"));
    EXPECT_TRUE(h.drew("You have unsaved changes. What would you like to do?"));
    ASSERT_TRUE(h.click("Exit without Saving", "Unsaved Changes"));
    EXPECT_FALSE(h.app.modified);
    // The click has cleared modified, so in this frame nothing holds the close back any more.
    h.frame();
    EXPECT_TRUE(h.window_closed());
}

// The configuration has no file, so saving has to ask for a path and gets none. modified therefore
// stays true, and the close that follows is stopped just like a first request with unsaved
// changes.
TEST(UnsavedChangesDialog, SaveAndExitKeepsTheWindowWhenTheSaveDoesNotHappen) {
    FrameHarness h;  // the save dialog is cancelled by the fake zenity
    h.app.config_header.name = "Studio A";
    h.app.modified = true;
    h.app.unsaved_changes_open = true;
    h.frame();
    ASSERT_TRUE(h.click("Save and Exit", "Unsaved Changes"));
    // The close sent by the button comes back as a request in this frame, where it is cancelled.
    h.frame();
    EXPECT_FALSE(h.window_closed());
    EXPECT_TRUE(h.app.modified);
    EXPECT_TRUE(h.app.unsaved_changes_open) << "the returning close request opens the dialog again";
    EXPECT_FALSE(h.sandbox().calls().empty()) << "without a file the save asked for a path";
}

TEST(UnsavedChangesDialog, SaveAndExitWritesTheFileAndCloses) {
    FrameHarness h;
    const std::filesystem::path file = h.sandbox().root() / "studio-a.trwc";
    h.app.config_header.name = "Studio A";
    // Nothing exists at this path yet, so finding the file later proves that the save wrote it.
    h.app.current_file = file;
    h.app.modified = true;
    h.request_close();
    h.frame();
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(h.click("Save and Exit", "Unsaved Changes"));
    ::testing::internal::GetCapturedStdout();
    // As in the failed save, the close takes effect one frame after the click; here modified is
    // already false and it goes through.
    h.frame();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(h.app.modified);
    EXPECT_TRUE(h.window_closed());
    EXPECT_TRUE(h.sandbox().calls().empty()) << "a configuration with a file saves without a dialog";
}

TEST(UnsavedChangesDialog, ExitWithoutSavingShowsItsHoverText) {
    FrameHarness h;
    h.app.unsaved_changes_open = true;
    h.frame();
    ASSERT_TRUE(h.hover("Exit without Saving"));
    // Searched without a window name, because the toolkit draws a tooltip in a window of its own
    // and not inside the dialog.
    EXPECT_TRUE(h.drew("Discard changes and close the application"));
}

}  // namespace
}  // namespace tarrow
