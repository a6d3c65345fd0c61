// The update check and install against a local HTTPS server with a test
// certificate authority and a key pair made for the test. Nothing leaves
// this machine.
#include "app/update_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <new>
#include <stdexcept>
#include <stop_token>
#include <thread>

#include "support/https_test_server.h"
#include "support/minisign_signer.h"
#include "support/test_env.h"
#include "support/wake_counter.h"

namespace tarrow {
namespace {

using namespace std::chrono_literals;
using testing::LocalHttpsServer;
using testing::ScopedEnv;
using testing::TempDir;
using testing::TestSigner;
namespace fs = std::filesystem;

const std::string kManifestPath(kUpdateManifestPath);

std::string manifest_json(const std::string& version, const std::string& package_url, const std::string& signature,
                          const std::string& extra = "") {
    return R"({"version": ")" + version + "\"" + extra + R"(, "platforms": {"linux-x86_64": {"url": ")" +
           package_url + R"(", "signature": ")" + signature + R"(", "format": "appimage"}}})";
}

const std::string* error_of(const UpdateCheckResult& result) { return std::get_if<std::string>(&result.outcome); }
const UpdateRelease* release_of(const UpdateCheckResult& result) {
    return std::get_if<UpdateRelease>(&result.outcome);
}
bool no_update(const UpdateCheckResult& result) {
    return std::holds_alternative<UpdateCheckResult::NoUpdate>(result.outcome);
}

class UpdateServer : public ::testing::Test {
protected:
    UpdateServer() {
        config.endpoints = update_endpoints(server.host());
        config.public_key = signer.public_key_setting();
        config.current_version = "1.0.41";
        config.https.ca_bundle = server.ca_bundle();
        // Time limits that a busy machine stays far within; the test of a
        // server that does not answer sets its own.
        config.manifest_limits = {.max_bytes = 64 * 1024, .timeout = 60s};
        config.package_limits = {.max_bytes = 256 * 1024, .timeout = 60s};
    }

    // A manifest offering `version`, with the package at /package signed by
    // the test's key.
    void offer(const std::string& version, const std::string& extra = "") {
        server.serve(kManifestPath,
                     manifest_json(version, server.url("/package"), signer.sign(package).base64_file(), extra));
        server.serve("/package", package);
    }

    // Folders and files below the temporary folder the installer goes to.
    std::vector<fs::path> temp_entries() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::recursive_directory_iterator(tmp.path())) out.push_back(entry.path());
        return out;
    }

    // No proxy of the environment stands between the test and its server.
    ScopedEnv no_proxy{"no_proxy", "*"};
    ScopedEnv no_proxy_upper{"NO_PROXY", "*"};
    TempDir marker_dir;
    LocalHttpsServer server;
    // The installer's temporary folder, watched by the tests.
    TempDir tmp;
    ScopedEnv tmpdir{"TMPDIR", tmp.path().string()};
    TestSigner signer;
    // The "installer": a script that leaves a mark when it runs.
    // The mark appears whole or not at all (written aside, then renamed), so
    // the test never reads it half-written.
    std::string package = "#!/bin/sh\necho started > '" + (marker_dir / "started.part").string() + "' && mv '" +
                          (marker_dir / "started.part").string() + "' '" + (marker_dir / "started").string() + "'\n";
    UpdateConfig config;
};

TEST_F(UpdateServer, AnswersByTheOfferedVersion) {
    const struct {
        const char* offered;
        bool update;
    } cases[] = {
        {"1.0.41", false}, {"1.0.40", false}, {"1.0.41-rc.1", false},
        {"1.0.42", true},  {"1.0.42-beta.1", true}, {"2.0.0", true},
    };
    for (const auto& c : cases) {
        offer(c.offered);
        const UpdateCheckResult result = check_for_update(config);
        if (const std::string* error = error_of(result)) FAIL() << c.offered << ": " << *error;
        EXPECT_EQ(no_update(result), !c.update) << c.offered;
        if (const UpdateRelease* release = release_of(result)) {
            EXPECT_EQ(release->release_version, c.offered);
            EXPECT_EQ(release->updater_handle.url, server.url("/package"));
            EXPECT_EQ(release->updater_handle.format, "appimage");
        }
    }
}

TEST_F(UpdateServer, ReleaseCarriesItsDateAndNotes) {
    offer("1.0.42", R"(, "notes": "Faster matrix view.", "pub_date": "2025-03-07T09:30:00Z")");
    const UpdateCheckResult result = check_for_update(config);
    const UpdateRelease* release = release_of(result);
    ASSERT_TRUE(release);
    EXPECT_EQ(release->release_date, "2025-03-07 9:30:00.0 +00:00:00");
    EXPECT_EQ(release->release_notes, "Faster matrix view.");
}

TEST_F(UpdateServer, FailuresOfTheManifestRequest) {
    std::string big(100 * 1024, ' ');
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::string error;
    } cases[] = {
        {"malformed", [&] { server.serve(kManifestPath, "{\"version\": "); }, "The update manifest is not valid: "},
        {"not found", [&] { server.redirect(kManifestPath, "/missing"); },
         "The server answered the request for the update manifest with HTTP status 404."},
        {"oversize", [&] { server.serve(kManifestPath, big); },
         "The update manifest is larger than the limit of 65536 bytes."},
        {"oversize without a length", [&] { server.serve(kManifestPath, big, 200, false); },
         "The update manifest is larger than the limit of 65536 bytes."},
        {"no answer",
         [&] {
             server.hang(kManifestPath);
             config.manifest_limits.timeout = 1500ms;
         },
         "Could not download the update manifest: the server did not answer in time."},
        {"redirect to plain http", [&] { server.redirect(kManifestPath, "http://127.0.0.1:9/update.json"); },
         "Could not download the update manifest: only https addresses are used, and the address or a redirect "
         "was not one."},
    };
    for (const auto& c : cases) {
        config.manifest_limits.timeout = 60s;
        c.arrange();
        const UpdateCheckResult result = check_for_update(config);
        const std::string* error = error_of(result);
        ASSERT_TRUE(error) << c.what;
        EXPECT_TRUE(error->starts_with(c.error)) << c.what << ": " << *error;
    }
}

TEST_F(UpdateServer, FollowsHttpsRedirects) {
    offer("1.0.42");
    server.redirect("/moved", kManifestPath);
    config.endpoints = {server.url("/moved")};
    EXPECT_TRUE(release_of(check_for_update(config)));
}

TEST_F(UpdateServer, CertificatesAreChecked) {
    offer("1.0.42");
    config.https.ca_bundle = server.other_ca_bundle();
    const UpdateCheckResult result = check_for_update(config);
    const std::string* error = error_of(result);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->starts_with("Could not download the update manifest: ")) << *error;
}

TEST_F(UpdateServer, WithoutAnHttpsEndpointNoConnectionIsMade) {
    offer("1.0.42");
    for (const std::vector<std::string>& endpoints :
         {update_endpoints(""), std::vector<std::string>{"http://" + server.host() + kManifestPath},
          std::vector<std::string>{"not an address", ""}}) {
        config.endpoints = endpoints;
        const UpdateCheckResult result = check_for_update(config);
        ASSERT_TRUE(error_of(result));
        EXPECT_EQ(*error_of(result), "No valid update endpoints configured.");
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UpdateServer, ProxyAddressesStayOutOfErrorTexts) {
    // A proxy that refuses connections, with credentials in its address.
    offer("1.0.42");
    ScopedEnv proxy("https_proxy", "http://tarrow-user:proxy-secret@127.0.0.1:9");
    ScopedEnv no_proxy_lower("no_proxy", std::nullopt);
    ScopedEnv no_proxy_upper("NO_PROXY", std::nullopt);
    const UpdateCheckResult result = check_for_update(config);
    ASSERT_TRUE(error_of(result));
    EXPECT_TRUE(error_of(result)->starts_with("Could not download the update manifest: ")) << *error_of(result);
    for (const char* secret : {"proxy-secret", "tarrow-user", "127.0.0.1:9"})
        EXPECT_EQ(error_of(result)->find(secret), std::string::npos) << *error_of(result);
    EXPECT_TRUE(server.requests().empty()) << "the request went to the proxy";
}

TEST_F(UpdateServer, UnreadableCurrentVersion) {
    config.current_version = "1.0";
    const UpdateCheckResult result = check_for_update(config);
    ASSERT_TRUE(error_of(result));
    EXPECT_EQ(*error_of(result), "Invalid version: expected MAJOR.MINOR.PATCH");
}

TEST_F(UpdateServer, InstallWritesTheVerifiedPackagePrivatelyAndStartsIt) {
    offer("1.0.42");
    const UpdateRelease release = *release_of(check_for_update(config));
    const UpdateInstallResult outcome = install_update(config, release.updater_handle);
    ASSERT_FALSE(outcome) << *outcome;

    const std::vector<fs::path> entries = temp_entries();
    ASSERT_EQ(entries.size(), 2u);
    const fs::path folder = entries[0].filename() == "tarrow-update.AppImage" ? entries[1] : entries[0];
    const fs::path installer = folder / "tarrow-update.AppImage";
    EXPECT_TRUE(folder.filename().string().starts_with("tarrow-update-"));
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(installer.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(testing::read_text(installer), package);

    // The installer runs on its own; wait (boundedly) for its mark.
    for (int i = 0; i < 1200 && !fs::exists(marker_dir / "started"); ++i) std::this_thread::sleep_for(50ms);
    EXPECT_EQ(testing::read_text(marker_dir / "started"), "started\n");
}

TEST_F(UpdateServer, InstallRefusesWhatDoesNotVerifyAndWritesNothing) {
    const TestSigner stranger;
    const std::string good = signer.sign(package).base64_file();
    const struct {
        const char* what;
        std::string served;
        std::string signature;
        std::string error;
    } cases[] = {
        {"package changed on the server", package + "rm -rf ~\n", good,
         "The update's signature does not match the downloaded package."},
        {"signed by another key", package, stranger.sign(package).base64_file(),
         "The update was signed with a different key than this build trusts."},
        {"malformed signature", package, "bm90IGEgc2lnbmF0dXJl", "The update's signature is malformed."},
        {"no signature", package, "", "The update's signature is malformed."},
        {"oversize package", std::string(300 * 1024, 'x'), good,
         "The update package is larger than the limit of 262144 bytes."},
    };
    for (const auto& c : cases) {
        server.serve("/package", c.served, 200, false);
        const UpdatePackage handle{.url = server.url("/package"), .signature = c.signature, .format = "appimage"};
        const UpdateInstallResult outcome = install_update(config, handle);
        ASSERT_TRUE(outcome) << c.what;
        EXPECT_EQ(*outcome, c.error) << c.what;
        EXPECT_TRUE(temp_entries().empty()) << c.what;
    }
    EXPECT_FALSE(fs::exists(marker_dir / "started"));
}

TEST_F(UpdateServer, InstallIsRefusedBeforeAnyDownloadWithoutAUsableKey) {
    server.serve("/package", package);
    const UpdatePackage handle{.url = server.url("/package"), .signature = signer.sign(package).base64_file(),
                               .format = "appimage"};
    const struct {
        std::string key;
        std::string format;
        std::string error;
    } cases[] = {
        {"", "appimage", "This build has no update public key configured, so it cannot verify and install updates."},
        {"bm90IGEga2V5", "appimage", "The update public key of this build is not a minisign public key."},
        {signer.public_key_setting(), "nsis", "The update package format \"nsis\" cannot be installed on Linux."},
    };
    for (const auto& c : cases) {
        config.public_key = c.key;
        UpdatePackage package_of_format = handle;
        package_of_format.format = c.format;
        const UpdateInstallResult outcome = install_update(config, package_of_format);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(*outcome, c.error);
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(temp_entries().empty());
}

// Polls the job's channel for its answer, within the bound of eventually().
template <class Answer>
std::optional<Answer> answer_of(const Job<Answer>& job) {
    std::optional<Answer> answer;
    testing::eventually([&] { return (answer = job.answer.try_recv()).has_value(); });
    return answer;
}

TEST_F(UpdateServer, WorkersAnswerOnceThroughTheirChannels) {
    offer("1.0.42");
    const Job<UpdateCheckResult> check = spawn_update_check(config);
    const std::optional<UpdateCheckResult> found = answer_of(check);
    ASSERT_TRUE(found);
    ASSERT_TRUE(release_of(*found));
    EXPECT_FALSE(check.answer.try_recv()) << "one answer only";

    const Job<UpdateInstallResult> install = spawn_update_install(config, *release_of(*found));
    const std::optional<UpdateInstallResult> installed = answer_of(install);
    ASSERT_TRUE(installed);
    EXPECT_FALSE(*installed);
}

// An exception that ends a worker's work (here from the network or the disk,
// as running out of memory would throw) is that worker's failure answer, and
// the program goes on.
TEST_F(UpdateServer, AnExceptionInAWorkerIsItsFailureAnswer) {
    offer("1.0.42");
    const UpdatePackage package = release_of(check_for_update(config))->updater_handle;
    const auto fetch_throws = [](auto exception) {
        return [exception](std::string_view, std::string_view, const HttpsSettings&, const HttpsLimits&,
                           std::stop_token) -> Result<std::string> { throw exception; };
    };
    const struct {
        const char* what;
        std::function<void(UpdateIo&)> arrange;
        bool install;
        std::string answer;
    } cases[] = {
        {"check, no memory for the manifest", [&](UpdateIo& io) { io.fetch = fetch_throws(std::bad_alloc()); },
         false, "The update check stopped with an unexpected error: std::bad_alloc"},
        {"install, a failure of the download",
         [&](UpdateIo& io) { io.fetch = fetch_throws(std::runtime_error("network gone")); }, true,
         "The update install stopped with an unexpected error: network gone"},
        {"install, something else thrown while writing",
         [](UpdateIo& io) {
             io.write_installer = [](std::string_view, std::string_view) -> Result<fs::path> { throw 7; };
         },
         true, "The update install stopped with an unexpected error: unknown error"},
    };
    for (const auto& c : cases) {
        UpdateConfig throwing = config;
        c.arrange(throwing.io);
        std::optional<std::string> failure;
        if (c.install) {
            const std::optional<UpdateInstallResult> answer =
                answer_of(spawn_update_install(throwing, UpdateRelease{.updater_handle = package}));
            ASSERT_TRUE(answer) << c.what;
            failure = *answer;
        } else {
            const std::optional<UpdateCheckResult> answer = answer_of(spawn_update_check(throwing));
            ASSERT_TRUE(answer) << c.what;
            if (const std::string* error = error_of(*answer)) failure = *error;
        }
        EXPECT_EQ(failure, c.answer) << c.what;
    }
    EXPECT_TRUE(temp_entries().empty());
}

// The App owns its update workers: when it goes (as the window closes) a
// request that runs ends, the worker is waited for, and nothing of it is
// left: it has answered, woken the window for the last time, and a
// download has written nothing.
TEST_F(UpdateServer, TheAppGoingEndsARunningCheckOrDownload) {
    offer("1.0.42");
    const UpdateRelease release = *release_of(check_for_update(config));
    // Only a stop can end these requests in the test's time.
    config.manifest_limits.timeout = std::chrono::hours(1);
    config.package_limits.timeout = std::chrono::hours(1);
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::string path;
        bool install;
    } cases[] = {
        {"a check the server never answers", [&] { server.hang(kManifestPath); }, kManifestPath, false},
        {"a download the server never answers", [&] { server.hang("/package"); }, "/package", true},
        {"a download the server sends slowly", [&] { server.slow("/package"); }, "/package", true},
    };
    for (const auto& c : cases) {
        c.arrange();
        const auto asked_before = std::ranges::count(server.requests(), c.path);
        std::optional<App> app(std::in_place);
        std::optional<testing::WakeCounter> wakes(std::in_place);
        std::function<bool()> answered;
        if (c.install) {
            app->update_install_rx = spawn_update_install(config, release);
            answered = [rx = app->update_install_rx->answer] { return rx.try_recv().has_value(); };
        } else {
            app->update_check_rx = spawn_update_check(config);
            answered = [rx = app->update_check_rx->answer] { return rx.try_recv().has_value(); };
        }
        ASSERT_TRUE(testing::eventually([&] { return std::ranges::count(server.requests(), c.path) > asked_before; }))
            << c.what << ": the request did not reach the server";

        // Guards a hang: the App is destroyed on a thread of its own and the
        // test waits for that, far longer than a stop takes.
        std::atomic<bool> gone{false};
        std::jthread closing([&] {
            app.reset();
            gone = true;
        });
        EXPECT_TRUE(testing::eventually([&] { return gone.load(); })) << c.what << ": the worker ran on";
        closing.join();
        EXPECT_TRUE(answered()) << c.what;
        EXPECT_EQ(wakes->count(), 1) << c.what;
        wakes.reset();
        EXPECT_TRUE(temp_entries().empty()) << c.what;
    }
    EXPECT_FALSE(fs::exists(marker_dir / "started"));
}

// A stop that comes after the download, while the package is verified or
// written, leaves no file and starts nothing.
TEST_F(UpdateServer, AStopBeforeTheInstallerStartsLeavesNoFile) {
    offer("1.0.42");
    const UpdatePackage package = release_of(check_for_update(config))->updater_handle;
    std::stop_source stop;
    const struct {
        const char* what;
        std::function<void(UpdateIo&)> arrange;
    } cases[] = {
        {"between the download and the writing",
         [&](UpdateIo& io) {
             io.fetch = [&](std::string_view url, std::string_view what, const HttpsSettings& settings,
                            const HttpsLimits& limits, std::stop_token token) {
                 Result<std::string> bytes = https_get(url, what, settings, limits, std::move(token));
                 stop.request_stop();
                 return bytes;
             };
         }},
        {"while the installer is written",
         [&](UpdateIo& io) {
             io.write_installer = [&](std::string_view name, std::string_view bytes) {
                 Result<fs::path> written = write_installer(name, bytes);
                 EXPECT_TRUE(written) << (written ? "" : written.error());
                 stop.request_stop();
                 return written;
             };
         }},
    };
    for (const auto& c : cases) {
        stop = std::stop_source();
        UpdateConfig stopping = config;
        c.arrange(stopping.io);
        const UpdateInstallResult outcome = install_update(stopping, package, stop.get_token());
        EXPECT_TRUE(outcome) << c.what << ": the installer was started";
        EXPECT_TRUE(temp_entries().empty()) << c.what;
    }
}

}  // namespace
}  // namespace tarrow
