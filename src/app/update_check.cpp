/*
 * Finds a newer release and installs it, on two background jobs. The start functions test
 * update_state, spawn a job with the build's config and move the state on, so the state is what
 * keeps a second job from starting. check_for_update walks the endpoints and turns a newer
 * manifest into an UpdateRelease, whose package handle install_update later downloads, verifies,
 * writes and starts, in that order. Downloads and the writing of the installer go through
 * config.io, while removing and starting it are direct calls.
 */
#include "app/update_check.h"

#include <optional>
#include <span>
#include <utility>

#include "app/build_settings.h"
#include "app/https_client.h"
#include "app/minisign.h"
#include "app/semantic_version.h"
#include "app/update_manifest.h"
#include "app/version.h"
#include "platform/installer.h"

namespace tarrow {

namespace {

// The answer of an install that a stop ended before the installer started.
// It only arises as the App goes, so no one reads it.
constexpr std::string_view kInstallStoppedText = "The update install was stopped.";

// The jobs' names in their failure answers.
constexpr std::string_view kCheckJob = "update check";
constexpr std::string_view kInstallJob = "update install";

// The fixed name the installer is written under, by package format; only
// an AppImage starts on this platform.
std::optional<std::string_view> installer_file_name(std::string_view format) {
    if (format == "appimage") return "tarrow-update.AppImage";
    return std::nullopt;
}

}  // namespace

// An empty host gives an empty list, which check_for_update answers with an error text instead of
// a request.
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
    // A check during an install would replace the Installing state, and one during a check would
    // replace the job whose answer is awaited. A call in either state changes nothing, the manual
    // flag included.
    if (std::holds_alternative<update::Checking>(app.update_state) ||
        std::holds_alternative<update::Installing>(app.update_state))
        return;
    app.update_check_rx = spawn_update_check(build_update_config());
    app.update_state = update::Checking{};
    app.update_check_manual = manual;
}

Job<UpdateCheckResult> spawn_update_check(UpdateConfig config) {
    // The job owns its config through the capture, since the worker can outlive this call. The
    // second callable turns a failure of the job itself into an ordinary error answer.
    return start_job<UpdateCheckResult>(
        kCheckJob, [config = std::move(config)](std::stop_token stop) { return check_for_update(config, stop); },
        [](const JobFailure& failure) { return UpdateCheckResult{failure.text()}; });
}

UpdateCheckResult check_for_update(const UpdateConfig& config, std::stop_token stop) {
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
        const Result<std::string> body =
            config.io.fetch(endpoint, "the update manifest", config.https, config.manifest_limits, stop);
        // Only a failed fetch moves on to the next endpoint. Once a body arrives, a bad manifest
        // or version ends the check with its own error.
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
        // Equal and older versions count as no update: running 1.4.0, an offer of 1.4.0 or 1.3.9
        // stops here and 1.4.1 goes on.
        if (compare_versions(offered.value(), current.value()) <= 0) return {UpdateCheckResult::NoUpdate{}};
        UpdateRelease release;
        // These moves empty the manifest, so the version comparison and its error text must come
        // before them.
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
    // `available` points into update_state, so the release has to be copied into the job before
    // the next line replaces that state.
    app.update_install_rx = spawn_update_install(build_update_config(), available->release);
    app.update_state = update::Installing{};
}

Job<UpdateInstallResult> spawn_update_install(UpdateConfig config, UpdateRelease release) {
    return start_job<UpdateInstallResult>(
        kInstallJob,
        [config = std::move(config), package = std::move(release.updater_handle)](std::stop_token stop) {
            return install_update(config, package, stop);
        },
        [](const JobFailure& failure) { return UpdateInstallResult{failure.text()}; });
}

UpdateInstallResult install_update(const UpdateConfig& config, const UpdatePackage& package,
                                   std::stop_token stop) {
    // Key and format are checked before the fetch, so an install that cannot succeed costs no
    // download.
    if (config.public_key.empty())
        return std::string("This build has no update public key configured, so it cannot verify and install updates.");
    const Result<MinisignPublicKey> key = parse_minisign_public_key(config.public_key);
    if (!key) return key.error();
    // The manifest parser accepts formats of other platforms too, so a release that the check
    // found can still be refused here.
    const std::optional<std::string_view> file_name = installer_file_name(package.format);
    if (!file_name) return "The update package format \"" + package.format + "\" cannot be installed on Linux.";

    const Result<std::string> bytes =
        config.io.fetch(package.url, "the update package", config.https, config.package_limits, stop);
    if (!bytes) return bytes.error();
    // Nothing is written or started before the package is verified.
    const std::string& data = bytes.value();
    const Status verified = verify_minisign_signature(
        key.value(), package.signature,
        std::span(reinterpret_cast<const unsigned char*>(data.data()), data.size()));
    if (!verified) return verified.error();

    // A stop (the program closing) leaves no file: once it is asked for
    // nothing is written, and an installer written while it came is removed.
    if (stop.stop_requested()) return std::string(kInstallStoppedText);
    const Result<std::filesystem::path> installer = config.io.write_installer(*file_name, data);
    if (!installer) return installer.error();
    if (stop.stop_requested()) {
        remove_installer(installer.value());
        return std::string(kInstallStoppedText);
    }
    // From here on a stop is no longer looked at; nullopt means the installer was started.
    const Status started = start_installer(installer.value());
    if (!started) return started.error();
    return std::nullopt;
}

}  // namespace tarrow
