// The three exports reached through a real frame: their shortcuts and the
// File menu.
#include <gtest/gtest.h>

#include "exports/export_fixture.h"
#include "shell/frame_harness.h"
#include "shell/shortcuts.h"

namespace tarrow {
namespace {

using testing::FrameHarness;

// Each case queues the path that the fake programs will answer with, sends its shortcut and
// compares the start of the file written there. The menu entry must then produce the same text as
// the CSV shortcut did, and none of these exports may mark the app as modified.
TEST(ExportCommands, ShortcutsAndMenuWriteTheirDocuments) {
    FrameHarness h;
    testing::FakePrograms& fakes = h.sandbox().fakes();
    const std::filesystem::path dir = h.sandbox().root();
    h.app = testing::export_fixture();
    h.frame();
    const struct {
        int key;
        testing::Mods mods;
        const char* file;
        const char* starts_with;
    } cases[] = {
        {key::J, testing::kCtrl, "r.json", "{\n  \"report_version\": \"3\""},
        {key::C, testing::kCtrlShift, "r.csv", "=== VIDEO SOURCE GROUPS ===\n"},
        {key::E, testing::kCtrlShift, "r.xlsx", "PK"},
    };
    for (const auto& c : cases) {
        fakes.answer((dir / c.file).string());
        h.press(c.key, c.mods);
        // With start position 0, rfind can match only at index 0, so this is a prefix test that
        // ignores the rest of the document.
        EXPECT_EQ(testing::read_text(dir / c.file).rfind(c.starts_with, 0), 0u) << c.file;
    }
    fakes.answer((dir / "menu.csv").string());
    ASSERT_TRUE(h.click_menu("File", "Export to CSV"));
    EXPECT_EQ(testing::read_text(dir / "menu.csv"), testing::read_text(dir / "r.csv"));
    EXPECT_FALSE(h.app.modified);
}

}  // namespace
}  // namespace tarrow
