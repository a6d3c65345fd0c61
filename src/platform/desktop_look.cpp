#include "platform/desktop_look.h"

#include <sys/stat.h>
#include <systemd/sd-bus.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace tarrow {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kAppearanceNamespace = "org.freedesktop.appearance";
constexpr const char* kColorSchemeKey = "color-scheme";
constexpr const char* kUnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";

// A value of a bus address, with every byte outside the few that addresses
// take as they are written as %XX.
std::string escape_address_value(std::string_view value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            std::strchr("-_/.\\*", c) != nullptr) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

// The "unix:" entries of a list of addresses separated by ";", in order.
// Other transports (a TCP socket, a program to start, an auto-launched bus)
// are left out.
std::string local_entries(std::string_view addresses) {
    std::string out;
    while (!addresses.empty()) {
        const size_t end = addresses.find(';');
        const std::string_view entry = addresses.substr(0, end);
        addresses = end == std::string_view::npos ? std::string_view() : addresses.substr(end + 1);
        if (!entry.starts_with("unix:")) continue;
        if (!out.empty()) out += ';';
        out += entry;
    }
    return out;
}

struct BusCloser {
    void operator()(sd_bus* bus) const { sd_bus_close_unref(bus); }
};
struct SlotCloser {
    void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};
struct MessageCloser {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using BusPtr = std::unique_ptr<sd_bus, BusCloser>;
using SlotPtr = std::unique_ptr<sd_bus_slot, SlotCloser>;
using MessagePtr = std::unique_ptr<sd_bus_message, MessageCloser>;

// The state of one question to the portal.
struct Question {
    bool answered = false;
    // The portal knows no ReadOne: ask again with Read.
    bool ask_with_read = false;
    bool asked_with_read = false;
    DesktopLook look = DesktopLook::Unknown;
};

// The look of a colour-scheme value: the portal's answer holds an unsigned
// number in a variant (ReadOne) or in a variant in a variant (Read).
DesktopLook look_of_answer(sd_bus_message* reply) {
    for (int depth = 0; depth < 3; ++depth) {
        char type = 0;
        const char* contents = nullptr;
        if (sd_bus_message_peek_type(reply, &type, &contents) <= 0) return DesktopLook::Unknown;
        if (type == SD_BUS_TYPE_VARIANT) {
            if (sd_bus_message_enter_container(reply, SD_BUS_TYPE_VARIANT, contents) <= 0)
                return DesktopLook::Unknown;
            continue;
        }
        uint32_t value = 0;
        if (type != SD_BUS_TYPE_UINT32 || sd_bus_message_read_basic(reply, SD_BUS_TYPE_UINT32, &value) <= 0)
            return DesktopLook::Unknown;
        switch (value) {
            case 1:
                return DesktopLook::Dark;
            case 2:
                return DesktopLook::Light;
            default:
                return DesktopLook::Unknown;
        }
    }
    return DesktopLook::Unknown;
}

int on_reply(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    auto& question = *static_cast<Question*>(userdata);
    if (sd_bus_message_is_method_error(reply, nullptr)) {
        const sd_bus_error* error = sd_bus_message_get_error(reply);
        if (!question.asked_with_read && error && error->name && std::strcmp(error->name, kUnknownMethod) == 0) {
            question.ask_with_read = true;
            return 0;
        }
    } else {
        question.look = look_of_answer(reply);
    }
    question.answered = true;
    return 0;
}

uint64_t microseconds(std::chrono::steady_clock::duration duration) {
    const auto count = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
    return count > 0 ? static_cast<uint64_t>(count) : 0;
}

// Sends the method call; the reply goes to on_reply. Null on failure.
SlotPtr ask(sd_bus* bus, const char* method, Question& question, std::chrono::steady_clock::duration left) {
    sd_bus_message* raw = nullptr;
    if (sd_bus_message_new_method_call(bus, &raw, kPortalName, kPortalPath, kSettingsInterface, method) < 0)
        return nullptr;
    const MessagePtr call(raw);
    if (sd_bus_message_append(call.get(), "ss", kAppearanceNamespace, kColorSchemeKey) < 0) return nullptr;
    sd_bus_slot* slot = nullptr;
    if (sd_bus_call_async(bus, &slot, call.get(), on_reply, &question, std::max<uint64_t>(microseconds(left), 1)) < 0)
        return nullptr;
    return SlotPtr(slot);
}

}  // namespace

std::optional<std::string> session_bus_address() {
    const char* listed = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (listed && *listed) {
        std::string local = local_entries(listed);
        if (local.empty()) return std::nullopt;
        return local;
    }
    const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime_dir || runtime_dir[0] != '/') return std::nullopt;
    const std::string socket = std::string(runtime_dir) + "/bus";
    struct stat info {};
    if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return std::nullopt;
    return "unix:path=" + escape_address_value(socket);
}

DesktopLook read_desktop_look(std::chrono::milliseconds wait) {
    const auto address = session_bus_address();
    if (!address) return DesktopLook::Unknown;
    const auto deadline = std::chrono::steady_clock::now() + wait;

    // Connecting, signing in and the question all run in the loop below,
    // under the one deadline: sd_bus_start only begins to connect.
    sd_bus* raw = nullptr;
    if (sd_bus_new(&raw) < 0) return DesktopLook::Unknown;
    const BusPtr bus(raw);
    if (sd_bus_set_address(bus.get(), address->c_str()) < 0 || sd_bus_set_bus_client(bus.get(), 1) < 0 ||
        sd_bus_start(bus.get()) < 0)
        return DesktopLook::Unknown;

    Question question;
    // ReadOne answers the value in one variant; portals before it know Read
    // alone, which wraps the value in a second variant.
    SlotPtr pending = ask(bus.get(), "ReadOne", question, deadline - std::chrono::steady_clock::now());
    if (!pending) return DesktopLook::Unknown;
    while (!question.answered) {
        if (question.ask_with_read) {
            question.ask_with_read = false;
            question.asked_with_read = true;
            pending = ask(bus.get(), "Read", question, deadline - std::chrono::steady_clock::now());
            if (!pending) return DesktopLook::Unknown;
        }
        const int processed = sd_bus_process(bus.get(), nullptr);
        if (processed < 0) return DesktopLook::Unknown;
        if (processed > 0) continue;
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return DesktopLook::Unknown;
        if (sd_bus_wait(bus.get(), microseconds(left)) < 0) return DesktopLook::Unknown;
    }
    return question.look;
}

}  // namespace tarrow
