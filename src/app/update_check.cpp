#include "app/update_check.h"

#include <cstdlib>
#include <iostream>
#include <span>
#include <system_error>
#include <thread>

#include "app/build_settings.h"
#include "app/frame_waker.h"
#include "app/https_client.h"
#include "app/minisign.h"
#include "app/semantic_version.h"
#include "app/update_manifest.h"
#include "app/version.h"
#include "platform/installer.h"

namespace tarrow {

namespace {

// Starts a detached worker thread. Not being able to start one at all is an
// internal failure that ends the program.
template <class F>
void spawn_detached(F&& body) {
    try {
        std::thread(std::forward<F>(body)).detach();
    } catch (const std::system_error&) {
        std::cerr << "failed to spawn thread\n";
        std::abort();
    }
}

// The fixed name the installer is written under, by package format; only
// an AppImage starts on this platform.
std::optional<std::string_view> installer_file_name(std::string_view format) {
    if (format == "appimage") return "tarrow-update.AppImage";
    return std::nullopt;
}

}  // namespace

std::vector<std::string> update_endpoints(std::string_view host) {
    if (host.empty()) return {};
    return {"https://" + std::string(host) + std::string(kUpdateManifestPath)};
}

UpdateConfig build_update_config() {
    UpdateConfig config;
    config.endpoints = update_endpoints(build_settings::update_host);
    config.public_key = std::string(build_settings::update_public_key);
    config.current_version = kProgramVersion;
    return config;
}

void start_update_check(App& app, bool manual) {
    if (std::holds_alternative<update::Checking>(app.update_state) ||
        std::holds_alternative<update::Installing>(app.update_state))
        return;
    app.update_state = update::Checking{};
    app.update_check_manual = manual;
    app.update_check_rx = spawn_update_check(build_update_config());
}

Receiver<UpdateCheckResult> spawn_update_check(UpdateConfig config) {
    auto [tx, rx] = make_channel<UpdateCheckResult>();
    spawn_detached([config = std::move(config), tx = std::move(tx)]() mutable {
        update_check_worker(std::move(config), std::move(tx));
    });
    return rx;
}

void update_check_worker(UpdateConfig config, Sender<UpdateCheckResult> tx) {
    tx.send(check_for_update(config));
    // An idle window would show "Checking..." until the next input.
    wake_frame();
}

UpdateCheckResult check_for_update(const UpdateConfig& config) {
    std::vector<std::string_view> endpoints;
    for (const std::string& endpoint : config.endpoints)
        if (is_https_url(endpoint)) endpoints.push_back(endpoint);
    if (endpoints.empty()) return {std::string("No valid update endpoints configured.")};

    const Result<SemanticVersion> current = parse_semantic_version(config.current_version);
    if (!current) return {"Invalid version: " + current.error()};

    // The first endpoint that serves a manifest answers; when none does,
    // the last failure is the answer.
    std::string failure;
    for (std::string_view endpoint : endpoints) {
        const Result<std::string> body = https_get(endpoint, "the update manifest", config.https, config.manifest_limits);
        if (!body) {
            failure = body.error();
            continue;
        }
        Result<UpdateManifest> manifest = parse_update_manifest(body.value());
        if (!manifest) return {manifest.error()};
        const Result<SemanticVersion> offered = parse_semantic_version(manifest->version);
        if (!offered)
            return {"The update manifest is not valid: the version \"" + manifest->version +
                    "\" is not a semantic version (" + offered.error() + ")."};
        if (compare_versions(offered.value(), current.value()) <= 0) return {UpdateCheckResult::NoUpdate{}};
        UpdateRelease release;
        release.updater_handle = std::move(manifest->package);
        release.release_version = std::move(manifest->version);
        if (manifest->pub_date) release.release_date = format_release_date(*manifest->pub_date);
        release.release_notes = std::move(manifest->notes);
        return {std::move(release)};
    }
    return {std::move(failure)};
}

void start_update_install(App& app) {
    const auto* available = std::get_if<update::Available>(&app.update_state);
    if (!available) return;
    UpdateRelease release = available->release;
    app.update_state = update::Installing{};
    app.update_install_rx = spawn_update_install(build_update_config(), std::move(release));
}

Receiver<UpdateInstallResult> spawn_update_install(UpdateConfig config, UpdateRelease release) {
    auto [tx, rx] = make_channel<UpdateInstallResult>();
    spawn_detached([config = std::move(config), package = std::move(release.updater_handle),
                    tx = std::move(tx)]() mutable {
        update_install_worker(std::move(config), std::move(package), std::move(tx));
    });
    return rx;
}

void update_install_worker(UpdateConfig config, UpdatePackage package, Sender<UpdateInstallResult> tx) {
    tx.send(install_update(config, package));
    wake_frame();
}

UpdateInstallResult install_update(const UpdateConfig& config, const UpdatePackage& package) {
    if (config.public_key.empty())
        return std::string("This build has no update public key configured, so it cannot verify and install updates.");
    const Result<MinisignPublicKey> key = parse_minisign_public_key(config.public_key);
    if (!key) return key.error();
    const std::optional<std::string_view> file_name = installer_file_name(package.format);
    if (!file_name) return "The update package format \"" + package.format + "\" cannot be installed on Linux.";

    const Result<std::string> bytes = https_get(package.url, "the update package", config.https, config.package_limits);
    if (!bytes) return bytes.error();
    // Nothing is written or started before the package is verified.
    const std::string& data = bytes.value();
    const Status verified = verify_minisign_signature(
        key.value(), package.signature,
        std::span(reinterpret_cast<const unsigned char*>(data.data()), data.size()));
    if (!verified) return verified.error();

    const Result<std::filesystem::path> installer = write_installer(*file_name, data);
    if (!installer) return installer.error();
    const Status started = start_installer(installer.value());
    if (!started) return started.error();
    return std::nullopt;
}

}  // namespace tarrow
