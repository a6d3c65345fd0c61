// The update check and install against a local HTTPS server with a test
// certificate authority and a key pair made for the test. Nothing leaves
// this machine.
#include "app/update_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "support/https_test_server.h"
#include "support/minisign_signer.h"
#include "support/test_env.h"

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

TEST_F(UpdateServer, WorkersAnswerOnceThroughTheirChannels) {
    offer("1.0.42");
    const auto wait_for = [](auto& rx) {
        for (int i = 0; i < 2400; ++i) {
            if (auto answer = rx.try_recv()) return answer;
            std::this_thread::sleep_for(25ms);
        }
        return decltype(rx.try_recv()){};
    };
    Receiver<UpdateCheckResult> check_rx = spawn_update_check(config);
    const std::optional<UpdateCheckResult> found = wait_for(check_rx);
    ASSERT_TRUE(found);
    ASSERT_TRUE(release_of(*found));
    EXPECT_FALSE(check_rx.try_recv()) << "one answer only";

    Receiver<UpdateInstallResult> install_rx = spawn_update_install(config, *release_of(*found));
    const std::optional<UpdateInstallResult> installed = wait_for(install_rx);
    ASSERT_TRUE(installed);
    EXPECT_FALSE(*installed);
}

}  // namespace
}  // namespace tarrow
