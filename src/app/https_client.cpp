/*
 * Runs one blocking GET per call on a fresh libcurl handle and turns every outcome into a body or
 * an error text. https_get first has is_https_url parse the address, which also performs the
 * library's one-time initialisation, then sets the options and starts the transfer. While it runs,
 * on_data gathers the bytes in a Body on https_get's stack and on_progress polls the stop token.
 * Afterwards the size verdict is read before the general result code, and the HTTP status last.
 */
#include "app/https_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "app/version.h"

namespace tarrow {

namespace {

const std::string kUserAgent = std::string("Varno-Tarrow/") + kProgramVersion;

void global_init_once() {
    static std::once_flag once;
    // Initialising libcurl is not thread-safe on every build, so threads that arrive together wait
    // here until one of them has done it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlFree {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct EasyFree {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct CurlTextFree {
    void operator()(char* text) const { curl_free(text); }
};

// What on_data fills: data never grows past limit, and too_large tells a refused chunk from a
// failed allocation, which libcurl reports with the same code.
struct Body {
    std::string data;
    size_t limit = 0;
    bool too_large = false;
};

// libcurl's callbacks are called from C: nothing may be thrown through
// them. A failure is reported to the library by the return value instead.

size_t on_data(char* ptr, size_t size, size_t count, void* user) noexcept {
    auto* body = static_cast<Body*>(user);
    const size_t length = size * count;
    // Written as a subtraction so that no sum can overflow; it cannot wrap either, as data stays
    // within limit. With a limit of 100 and 90 bytes held, a chunk of 10 is taken and one of 11
    // refused.
    if (length > body->limit - body->data.size()) {
        body->too_large = true;
        return 0;  // ends the transfer with a write error
    }
    try {
        body->data.append(ptr, length);
    } catch (...) {
        return 0;  // no memory for the body: the same write error
    }
    return length;
}

// Called at least once a second while the request runs, also while the
// server sends nothing; non-zero ends the request.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept {
    return static_cast<const std::stop_token*>(user)->stop_requested() ? 1 : 0;
}

std::string too_large_text(std::string_view what, size_t limit) {
    std::string text(what);
    // The cast to unsigned char is needed because toupper is undefined for negative values. "the
    // update manifest" becomes "The update manifest" to open the sentence.
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text + " is larger than the limit of " + std::to_string(limit) + " bytes.";
}

// Texts of libcurl's own table: fixed words, never an address (a proxy
// address may carry credentials).
std::string failure_text(std::string_view what, CURLcode code) {
    const std::string prefix = "Could not download " + std::string(what) + ": ";
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
            return prefix + "only https addresses are used, and the address or a redirect was not one.";
        case CURLE_OPERATION_TIMEDOUT:
            return prefix + "the server did not answer in time.";
        default:
            return prefix + curl_easy_strerror(code) + ".";
    }
}

}  // namespace

bool is_https_url(std::string_view url) {
    global_init_once();
    const std::unique_ptr<CURLU, UrlFree> handle(curl_url());
    if (!handle) return false;
    const std::string text(url);
    // With no flags libcurl guesses no scheme, so "example.com/file" is refused here rather than
    // completed.
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return false;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return false;
    // Owned at once, so that the early return below frees it.
    const std::unique_ptr<char, CurlTextFree> scheme_owner(scheme);
    if (curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return false;
    const std::unique_ptr<char, CurlTextFree> host_owner(host);
    return std::string_view(scheme) == "https" && *host != '\0';
}

Result<std::string> https_get(std::string_view url, std::string_view what, const HttpsSettings& settings,
                              const HttpsLimits& limits, std::stop_token stop) {
    if (!is_https_url(url)) return Error{"The address of " + std::string(what) + " is not an https address."};
    // A stop asked for before the start gives the same text as one that on_progress acts on.
    if (stop.stop_requested()) return Error{failure_text(what, CURLE_ABORTED_BY_CALLBACK)};
    const std::unique_ptr<CURL, EasyFree> easy(curl_easy_init());
    if (!easy) return Error{"Could not download " + std::string(what) + ": the network library did not start."};
    CURL* e = easy.get();
    const std::string address(url);
    Body body;
    body.limit = limits.max_bytes;
    const long timeout_ms = static_cast<long>(limits.timeout.count());
    // Connecting gets no longer than the whole request: 15 s against a total of 10 s becomes 10 s.
    // libcurl takes a total of zero as no time limit, so callers must set one.
    const long connect_ms = static_cast<long>(std::min(settings.connect_timeout, limits.timeout).count());
    const std::string ca_bundle = settings.ca_bundle ? settings.ca_bundle->string() : std::string();

    curl_easy_setopt(e, CURLOPT_URL, address.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects have their own list of protocols; without this line one could lead to plain http.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (settings.ca_bundle) {
        curl_easy_setopt(e, CURLOPT_CAINFO, ca_bundle.c_str());
        // Clears any built-in certificate directory, which would otherwise be trusted beside the
        // given bundle.
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    }
    // Keeps libcurl from using signals for its timeouts, which would be unsafe with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout_ms);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connect_ms);
    // Ends the request early when the server announces a larger size; on_data still has to count,
    // since a length may not be announced.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, kUserAgent.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_data);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
    // libcurl leaves the progress callback uncalled by default; without this a stop would go
    // unnoticed.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &stop);

    const CURLcode code = curl_easy_perform(e);
    // Must come before the general check: a chunk refused by on_data reaches here as a mere write
    // error.
    if (body.too_large || code == CURLE_FILESIZE_EXCEEDED) return Error{too_large_text(what, limits.max_bytes)};
    if (code != CURLE_OK) return Error{failure_text(what, code)};
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    // libcurl counts an answer such as 404 as a completed transfer, so the status needs its own
    // check.
    if (status != 200)
        return Error{"The server answered the request for " + std::string(what) + " with HTTP status " +
                     std::to_string(status) + "."};
    return std::move(body.data);
}

}  // namespace tarrow
