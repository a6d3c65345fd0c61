#include "platform/utf8.h"

#include <cstddef>
#include <cstdint>

namespace tarrow {

std::string display_path(const std::filesystem::path& path) {
    const std::string& raw = path.native();
    if (is_valid_utf8(raw)) return raw;
    std::string out;
    out.reserve(raw.size() + 8);
    size_t i = 0;
    while (i < raw.size()) {
        char32_t cp;
        const size_t len = decode_utf8(raw, i, cp);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(raw, i, len);
            i += len;
        }
    }
    return out;
}

}  // namespace tarrow
