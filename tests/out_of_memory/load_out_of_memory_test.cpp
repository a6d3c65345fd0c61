// Loading while memory runs out: each allocation that a load makes is made to
// fail in turn. The load then either completes or is reported as failed with
// the open configuration as it was; no exception leaves it.
#include <gtest/gtest.h>

#include "support/test_env.h"
#include "app/app.h"
#include "app/project_io.h"
#include "failing_allocator.h"
#include "model/legacy.h"

namespace tarrow {
namespace {

namespace fs = std::filesystem;
using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

// The parts of the App that a load may change.
struct LoadState {
    RoutingConfiguration header;
    ConfigurationLists lists;
    std::optional<fs::path> current_file;
    std::vector<fs::path> recent_files;
    bool modified = false;
    bool operator==(const LoadState&) const = default;
};

LoadState state_of(const App& app) {
    return {app.config_header, app, app.current_file, app.recent_files, app.modified};
}

// An App with a configuration open from `path` and unsaved changes.
void open_with_changes(App& app, const fs::path& path) {
    app.config_header = new_configuration();
    CaptureStdout();
    load_configuration_from_path(app, path);
    GetCapturedStdout();
    ASSERT_EQ(app.current_file, path);
    app.modified = true;
    app.madi_channels.emplace_back();
}

TEST(LoadOutOfMemory, EveryFailedAllocationLeavesTheOpenConfigurationOrLoadsFully) {
    // A user of its own without a dialog program: errors reach standard error only.
    testing::TempDir home;
    testing::ScopedEnv config("XDG_CONFIG_HOME", (home / "config").string());
    testing::ScopedEnv home_env("HOME", home.path().string());
    testing::FakePrograms no_dialogs(false);

    const fs::path data = TARROW_TEST_DATA_DIR;
    const fs::path open_file = data / "current_forms.trwc";
    for (const fs::path& loaded : {data / "legacy_small.json", data / "current_forms_written.trwc"}) {
        App reference;
        open_with_changes(reference, open_file);
        CaptureStdout();
        load_configuration_from_path(reference, loaded);
        GetCapturedStdout();
        ASSERT_EQ(reference.current_file, loaded);

        size_t failures = 0;
        for (size_t n = 1;; ++n) {
            App app;
            open_with_changes(app, open_file);
            const LoadState before = state_of(app);

            CaptureStdout();
            CaptureStderr();
            testing::fail_allocation(n);
            load_configuration_from_path(app, loaded);
            const bool failed = testing::allocation_failed();
            testing::fail_allocation(0);
            const std::string err = GetCapturedStderr();
            GetCapturedStdout();

            if (!failed) break;  // past the last allocation of the load
            ++failures;
            if (app.current_file == loaded) {
                EXPECT_EQ(static_cast<const ConfigurationLists&>(app), static_cast<const ConfigurationLists&>(reference))
                    << loaded << ", allocation " << n;
                EXPECT_EQ(app.config_header.name, reference.config_header.name);
                EXPECT_FALSE(app.modified);
                ASSERT_FALSE(app.recent_files.empty()) << loaded << ", allocation " << n;
                EXPECT_EQ(app.recent_files.front(), loaded);
            } else {
                EXPECT_TRUE(state_of(app) == before) << loaded << ", allocation " << n;
                EXPECT_NE(err.find(loaded.string()), std::string::npos) << loaded << ", allocation " << n << ": " << err;
            }
        }
        EXPECT_GT(failures, 10u) << loaded;
    }
}

}  // namespace
}  // namespace tarrow
