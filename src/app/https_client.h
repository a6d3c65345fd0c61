#pragma once
// HTTPS requests of the update check, through libcurl: https only (for the
// address and every redirect), certificates checked against the system's
// roots (or a given bundle), the usual proxy variables honoured, and every
// request bounded in size and time so that it always ends; a stop token ends
// it sooner.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "model/result.h"

namespace tarrow {

struct HttpsSettings {
    // Certificates to trust instead of the system's; tests trust their own
    // authority this way.
    std::optional<std::filesystem::path> ca_bundle;
    std::chrono::milliseconds connect_timeout{std::chrono::seconds(15)};
};

// Bounds of one request: the body's size and the whole request's time.
struct HttpsLimits {
    size_t max_bytes = 0;
    std::chrono::milliseconds timeout{0};
};

// True when the text is an absolute https address with a host.
bool is_https_url(std::string_view url);

// The body of a successful (200) GET of `url`. `what` names the thing
// fetched in error texts ("the update manifest"). Error texts never hold a
// proxy address. A stop asked for through `stop` ends the request within
// about a second, with an error.
Result<std::string> https_get(std::string_view url, std::string_view what, const HttpsSettings& settings,
                              const HttpsLimits& limits, std::stop_token stop = {});

}  // namespace tarrow
