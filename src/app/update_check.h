#pragma once
// The update check: once automatically on the first frame and whenever the
// user asks, a detached worker asks the release endpoint for a newer version
// and answers once over a channel; "Install Update" starts a second worker
// that downloads the package, verifies its signature in memory, writes it to
// a private temporary folder and starts it. The per-frame update applies the
// answers without blocking (poll_update_channels, with the update window).

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/https_client.h"

namespace tarrow {

// The path of the release manifest on the update host.
inline constexpr std::string_view kUpdateManifestPath = "/api/packages/public/generic/tarrow/latest/update.json";

struct UpdateConfig {
    std::vector<std::string> endpoints;
    std::string public_key;  // Base64 of a minisign public-key file
    std::string current_version;
    HttpsSettings https;
    HttpsLimits manifest_limits{.max_bytes = 1024 * 1024, .timeout = std::chrono::seconds(30)};
    HttpsLimits package_limits{.max_bytes = 1024 * 1024 * 1024, .timeout = std::chrono::minutes(30)};
};

// The endpoint on `host`; none when the host is empty.
std::vector<std::string> update_endpoints(std::string_view host);

// The build's endpoint, key and this version.
UpdateConfig build_update_config();

// Starts a check unless one is running or an install is; `manual` checks
// answer in the window, automatic ones on the status line.
void start_update_check(App& app, bool manual);

// Runs `check_for_update` on a detached thread; its one answer arrives on
// the returned receiver, and the worker then wakes the window (wake_frame).
Receiver<UpdateCheckResult> spawn_update_check(UpdateConfig config);
void update_check_worker(UpdateConfig config, Sender<UpdateCheckResult> tx);

// Asks the endpoints in order for the manifest: no update, a newer release,
// or an error text. Makes no connection when no endpoint is an https
// address.
UpdateCheckResult check_for_update(const UpdateConfig& config);

// "Install Update": only while a release is available.
void start_update_install(App& app);

// The same for `install_update`.
Receiver<UpdateInstallResult> spawn_update_install(UpdateConfig config, UpdateRelease release);
void update_install_worker(UpdateConfig config, UpdatePackage package, Sender<UpdateInstallResult> tx);

// Downloads the package, verifies it against the configured key in memory,
// writes it to a fresh private folder and starts it; nullopt on success,
// else the error text. Refuses at once when no key is configured.
UpdateInstallResult install_update(const UpdateConfig& config, const UpdatePackage& package);

}  // namespace tarrow
