#pragma once
// The update check: once automatically on the first frame and whenever the
// user asks, a worker asks the release endpoint for a newer version and
// answers once; "Install Update" starts a second worker that downloads the
// package, verifies its signature in memory, writes it to a private
// temporary folder and starts it. Both are background jobs
// (app/background_job.h) that the App holds: when it goes, a transfer that
// runs stops and the worker is waited for. The frame applies their answers.

#include <chrono>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/https_client.h"
#include "model/result.h"
#include "platform/installer.h"

namespace tarrow {

// The path of the release manifest on the update host.
inline constexpr std::string_view kUpdateManifestPath = "/api/packages/public/generic/tarrow/latest/update.json";

// What the check and the install do outside the program: the requests over
// the network and the writing of the installer. Tests put fakes here.
struct UpdateIo {
    std::function<Result<std::string>(std::string_view url, std::string_view what, const HttpsSettings& settings,
                                       const HttpsLimits& limits, std::stop_token stop)>
        fetch = https_get;
    std::function<Result<std::filesystem::path>(std::string_view file_name, std::string_view bytes)> write_installer =
        tarrow::write_installer;
};

struct UpdateConfig {
    std::vector<std::string> endpoints;
    std::string public_key;  // Base64 of a minisign public-key file
    std::string current_version;
    HttpsSettings https;
    HttpsLimits manifest_limits{.max_bytes = 1024 * 1024, .timeout = std::chrono::seconds(30)};
    HttpsLimits package_limits{.max_bytes = 1024 * 1024 * 1024, .timeout = std::chrono::minutes(30)};
    UpdateIo io;
};

// The endpoint on `host`; none when the host is empty.
std::vector<std::string> update_endpoints(std::string_view host);

// The build's endpoint, key and this version.
UpdateConfig build_update_config();

// Starts a check unless one is running or an install is; `manual` checks
// answer in the window, automatic ones on the status line.
void start_update_check(App& app, bool manual);

// Runs `check_for_update` as a job; when an exception ends it, or no
// thread can be had, the answer is that failure's text.
Job<UpdateCheckResult> spawn_update_check(UpdateConfig config);

// Asks the endpoints in order for the manifest: no update, a newer release,
// or an error text. Makes no connection when no endpoint is an https
// address. A stop ends a request that runs, with an error text.
UpdateCheckResult check_for_update(const UpdateConfig& config, std::stop_token stop = {});

// "Install Update": only while a release is available.
void start_update_install(App& app);

// The same for `install_update`.
Job<UpdateInstallResult> spawn_update_install(UpdateConfig config, UpdateRelease release);

// Downloads the package, verifies it against the configured key in memory,
// writes it to a fresh private folder and starts it; nullopt on success,
// else the error text. Refuses at once when no key is configured. A stop
// before the installer has started ends the install with an error text and
// leaves no file: the download ends, nothing is written, or what was written
// is removed.
UpdateInstallResult install_update(const UpdateConfig& config, const UpdatePackage& package,
                                   std::stop_token stop = {});

}  // namespace tarrow
