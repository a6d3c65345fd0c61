#include "platform/desktop_look.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_env.h"

extern char** environ;

namespace tarrow {
namespace {

using testing::ScopedEnv;
using testing::TempDir;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A private session bus with a stand-in portal answering as `mode` says
// (tests/support/desktop_portal.py), for as long as the value lives.
class StandInPortal {
public:
    explicit StandInPortal(const std::string& mode) {
        const std::string script = std::string(TARROW_SOURCE_DIR) + "/tests/support/desktop_portal.py";
        const std::string ready = (dir_ / "ready").string();
        std::vector<std::string> args = {"/usr/bin/python3", script, ready, mode};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("could not start the stand-in portal");
        address_ = testing::line_written_to(ready);
        if (address_.empty()) throw std::runtime_error("the stand-in portal did not start");
    }
    ~StandInPortal() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    StandInPortal(const StandInPortal&) = delete;
    StandInPortal& operator=(const StandInPortal&) = delete;

    const std::string& address() const { return address_; }
    // The socket's path in "unix:path=...,guid=...".
    std::string socket_path() const {
        const size_t start = address_.find('=') + 1;
        return address_.substr(start, address_.find(',', start) - start);
    }

private:
    TempDir dir_;
    pid_t pid_ = -1;
    std::string address_;
};

// A listening Unix socket at `path`, closed at scope end.
class ListeningSocket {
public:
    explicit ListeningSocket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 4) != 0)
            throw std::runtime_error("could not make a socket at " + path.string());
    }
    ~ListeningSocket() { ::close(fd_); }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

private:
    int fd_;
};

TEST(DesktopLook, SessionBusAddressIsALocalSocketFromTheEnvironment) {
    TempDir dir;
    // XDG_RUNTIME_DIR folders: one with the bus socket (its name needs
    // escaping in an address), one without, one whose "bus" is a file.
    const fs::path with_bus = dir / "run dir,1";
    fs::create_directories(with_bus);
    const ListeningSocket bus(with_bus / "bus");
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "file");
    testing::write_text(dir / "file" / "bus", "");

    const struct {
        std::optional<std::string> bus_address;
        std::optional<std::string> runtime_dir;
        std::optional<std::string> expected;
    } cases[] = {
        {"unix:path=/run/user/1000/bus", with_bus.string(), "unix:path=/run/user/1000/bus"},
        {"unix:abstract=/tmp/dbus-x,guid=1f;tcp:host=example.org,port=1;unix:path=/a", std::nullopt,
         "unix:abstract=/tmp/dbus-x,guid=1f;unix:path=/a"},
        // Only other transports: nothing, also not the runtime folder's bus.
        {"unixexec:path=/bin/sh,argv1=-c,argv2=touch%20/tmp/x", with_bus.string(), std::nullopt},
        {"tcp:host=example.org,port=1", std::nullopt, std::nullopt},
        {"autolaunch:", std::nullopt, std::nullopt},
        {std::nullopt, with_bus.string(), "unix:path=" + (dir.path() / "run%20dir%2c1/bus").string()},
        {"", with_bus.string(), "unix:path=" + (dir.path() / "run%20dir%2c1/bus").string()},
        {std::nullopt, (dir / "empty").string(), std::nullopt},
        {std::nullopt, (dir / "file").string(), std::nullopt},
        {std::nullopt, "run", std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const ScopedEnv bus_env("DBUS_SESSION_BUS_ADDRESS", c.bus_address);
        const ScopedEnv runtime_env("XDG_RUNTIME_DIR", c.runtime_dir);
        EXPECT_EQ(session_bus_address(), c.expected)
            << c.bus_address.value_or("(unset)") << " / " << c.runtime_dir.value_or("(unset)");
    }
}

// What the portal answers, through ReadOne or, from an older portal, Read.
// A long wait: a busy machine must not turn an answer into Unknown.
TEST(DesktopLook, TakesThePortalsAnswer) {
    const struct {
        const char* mode;
        DesktopLook expected;
    } cases[] = {
        {"light", DesktopLook::Light},     {"dark", DesktopLook::Dark},      {"none", DesktopLook::Unknown},
        {"old-light", DesktopLook::Light}, {"error", DesktopLook::Unknown}, {"absent", DesktopLook::Unknown},
    };
    for (const auto& c : cases) {
        const StandInPortal portal(c.mode);
        const ScopedEnv bus_env("DBUS_SESSION_BUS_ADDRESS", portal.address());
        const ScopedEnv runtime_env("XDG_RUNTIME_DIR", std::nullopt);
        EXPECT_EQ(read_desktop_look(1min), c.expected) << c.mode;
    }
}

TEST(DesktopLook, FindsTheBusInTheRuntimeFolder) {
    const StandInPortal portal("light");
    TempDir runtime;
    const fs::path folder = runtime / "user 1000,x";
    fs::create_directories(folder);
    fs::create_symlink(portal.socket_path(), folder / "bus");
    const ScopedEnv bus_env("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    const ScopedEnv runtime_env("XDG_RUNTIME_DIR", folder.string());
    EXPECT_EQ(read_desktop_look(1min), DesktopLook::Light);
}

// A portal that never answers and a bus that never speaks: Unknown once the
// wait is over. The check of the time taken is far above the wait and far
// below the bus library's own default of 25 s, so only a wait that is not
// bounded by ours reaches it.
TEST(DesktopLook, GivesUpAfterTheWait) {
    for (const char* mode : {"silent", "mute-bus"}) {
        const StandInPortal portal(mode);
        const ScopedEnv bus_env("DBUS_SESSION_BUS_ADDRESS", portal.address());
        const ScopedEnv runtime_env("XDG_RUNTIME_DIR", std::nullopt);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(read_desktop_look(200ms), DesktopLook::Unknown) << mode;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 15s) << mode;
    }
}

}  // namespace
}  // namespace tarrow
