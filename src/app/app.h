#pragma once
// The application object: the program's one state object. It owns the open
// configuration, the mirror of the settings file, every window and dialog
// flag with its text inputs, the editor's view state, the routing-check and
// Buzz Out state, the status message and the update-check state.

#include <imgui.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/background_job.h"
#include "app/pdf_export_job.h"
#include "model/configuration.h"
#include "model/project_file.h"
#include "model/records.h"
#include "ui/textures.h"

namespace tarrow {

enum class ThemeMode : uint8_t { System = 0, Light = 1, Dark = 2 };

using MonotonicInstant = std::chrono::steady_clock::time_point;

// Pending "Change Group Number" request of the source panels.
struct GroupNumberRequest {
    std::string source_kind;  // "MADI", "Dante", "Waves", "Milan" or "Embedded"
    uint32_t group_number = 0;
    std::string input_text;  // the dialog's text box; starts as group_number in decimal
};

// One slot that carries a Buzz Out source, as texts copied when the queue is
// built.
struct BuzzDestination {
    std::string channel_name;
    std::string slot_name;
    std::string source_type_label;  // "SDI", "NDI", "ST 2110" or "ST 2022"
    bool operator==(const BuzzDestination&) const = default;
};

// One source to verify in the Buzz Out workflow.
struct BuzzQueueEntry {
    std::optional<AudioSource> source;  // as held by the first slot carrying it
    std::vector<BuzzDestination> destinations;  // channel order, then slot order
    std::string notes;  // typed for this source; reach the slots with a verdict
    BuzzResult result = BuzzResult::Pending;
    bool operator==(const BuzzQueueEntry&) const = default;
};

// Row cache of the matrix view: copies of the sources that are not ignored,
// their labels and the slot captions, rebuilt when the key of what they show
// (the source lists' content and the channels' slot counts) changes.
struct MatrixViewCache {
    std::vector<AudioSource> rows;
    std::vector<std::pair<std::string, std::string>> row_labels;  // kind word, short label
    std::vector<std::string> column_captions;                     // "CH1", "CH2", ...
    uint64_t sources_hash = 0;
};

// The About page's textures, loaded when the page is first drawn and kept
// as long as the App, and the flags of its two windows.
struct AboutPageState {
    std::optional<SizedTexture> about_icon_texture;
    std::optional<SizedTexture> about_logo_texture;
    bool about_open = false;
    bool third_party_licenses_open = false;
};

// What installing a found release needs: the package's address, the Base64
// of its minisign signature file and its format, as the manifest names them.
struct UpdatePackage {
    std::string url;
    std::string signature;
    std::string format;
};

// A newer release offered by the update endpoint.
struct UpdateRelease {
    UpdatePackage updater_handle;
    std::string release_version;
    std::optional<std::string> release_date;  // as the window shows it
    std::optional<std::string> release_notes;
};

namespace update {
struct Idle {};
struct Checking {};
struct UpToDate {};
struct CheckFailed { std::string error; };
struct Available { UpdateRelease release; };
struct Installing {};
struct Installed {};
struct InstallFailed { std::string error; };
}  // namespace update
using UpdateState = std::variant<update::Idle, update::Checking, update::UpToDate, update::CheckFailed,
                                 update::Available, update::Installing, update::Installed, update::InstallFailed>;

// Answer of an update-check worker: no update, a release, or an error text.
struct UpdateCheckResult {
    struct NoUpdate {};
    std::variant<NoUpdate, UpdateRelease, std::string> outcome;
};
// Answer of an install worker: success (nullopt) or an error text.
using UpdateInstallResult = std::optional<std::string>;

// The eight lists of the open configuration (madi_channels ... video_groups)
// come from ConfigurationLists.
struct App : ConfigurationLists {
    // Open configuration
    RoutingConfiguration config_header;
    std::optional<std::filesystem::path> current_file;
    bool modified = false;
    // The largest project file that loading reads and saving writes: a whole
    // number of MiB, at most kMaxProjectFileBytes (which the program holds
    // to; a test may set less).
    uint64_t max_project_file_bytes = kMaxProjectFileBytes;

    // Mirror of the settings file
    std::vector<std::filesystem::path> recent_files;
    std::string default_author;
    ThemeMode theme_mode = ThemeMode::System;
    ImGuiStyle system_visuals;

    // Dialogs
    bool new_configuration_open = false;
    bool rename_open = false;
    bool edit_author_open = false;
    bool unsaved_changes_open = false;
    std::string name_input;
    std::string author_input;

    // Routing check and Buzz Out
    bool routing_check_open = false;
    std::vector<std::string> routing_check_issues;
    bool routing_check_results_new = false;  // the window shows them from the top
    bool buzz_out_open = false;
    bool buzz_summary_open = false;
    bool buzz_complete_open = false;
    std::vector<BuzzQueueEntry> buzz_queue;
    size_t buzz_index = 0;
    std::string buzz_completed_by_input;
    std::optional<ImTextureID> mascot_happy_texture;
    std::optional<ImTextureID> mascot_listen_texture;
    std::optional<ImTextureID> mascot_worry_texture;
    std::optional<ImTextureID> mascot_normal_texture;

    // About page and update check
    AboutPageState about_state;
    UpdateState update_state = update::Idle{};
    std::optional<Job<UpdateCheckResult>> update_check_rx;      // while a check runs (app/background_job.h)
    std::optional<Job<UpdateInstallResult>> update_install_rx;  // while an install runs
    bool update_window_open = false;
    bool startup_update_check_pending = true;
    bool update_check_manual = false;

    // Routing editor and matrix view
    bool matrix_view_enabled = false;
    uint8_t source_view = 0;
    uint32_t embedded_group_size = 8;
    bool madi_sequential_numbering = false;
    std::optional<GroupNumberRequest> group_number_request;
    std::set<Uuid> collapsed_video_groups;
    bool add_group_open = false;
    bool edit_groups_open = false;
    bool reorder_channels_open = false;
    std::optional<Uuid> reorder_group_id;
    std::string new_group_name_input;
    std::string new_group_description_input;
    Rgb new_group_color{0x21, 0x96, 0xF3};
    MatrixViewCache matrix_cache;

    // A PDF export whose converters are still running
    std::optional<Job<PdfExportAnswer>> pdf_export;

    // Status message: set and cleared together
    std::optional<std::string> status_message;
    std::optional<MonotonicInstant> status_expires_at;

    // The failures of parts of the frame reported in this run: each is
    // reported once (see run_frame_part).
    std::set<std::string> reported_frame_failures;
};

// Shows a text on the status line until 8 s from `now`.
void set_status_message(App& app, std::string text, MonotonicInstant now = std::chrono::steady_clock::now());

// Another configuration replaces the open one: the Buzz Out queue empties and
// its three windows close, so that no verdict lands in the wrong project.
void forget_buzz_out(App& app) noexcept;

}  // namespace tarrow
