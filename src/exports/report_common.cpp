/*
 * Builds the number key of a MADI source and loads the reports' status pictures, taking embedded
 * bytes when the file cannot be read.
 */
#include "exports/report_common.h"

#include <cstring>

#include "platform/files.h"
#include "ui/embedded_data.h"

namespace tarrow {

std::string madi_number_key(const MadiChannel& c) {
    std::string out = std::to_string(c.major);
    out += '.';
    out += std::to_string(c.minor);
    out += ' ';
    out += c.side;
    return out;
}

Result<std::string> read_status_icon(const char* path) {
    auto bytes = read_file_bytes(path);
    if (bytes) return bytes;
    static constexpr struct {
        const char* path;
        embedded::Bytes (*bytes)();
    } kOwnCopies[] = {
        {status_icon::normal, embedded::tarrow_normal},
        {status_icon::happy, embedded::tarrow_happy},
        {status_icon::listen, embedded::tarrow_listen},
        {status_icon::worry, embedded::tarrow_worry},
    };
    // Compared by content, so an equal path matches whichever pointer it comes from.
    for (const auto& copy : kOwnCopies) {
        if (std::strcmp(copy.path, path) != 0) continue;
        const embedded::Bytes own = copy.bytes();
        return std::string(reinterpret_cast<const char*>(own.data()), own.size());
    }
    // Here bytes still holds the error of the failed read, which goes to the caller.
    return bytes;
}

}  // namespace tarrow
