// Feeds arbitrary bytes to the project-file readers the way loading does:
// the current format first, then the legacy format. Whatever reads must also
// write and read back to the same configuration.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/json_reader.h"
#include "model/legacy.h"
#include "model/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarrow;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto config = json_from_str_new_audio_configuration(text);
    // Opening reads the text where it lies, in a string with room after it:
    // the same configuration or the same error.
    std::string roomy;
    roomy.reserve(size + json::kParsePadding);
    roomy.assign(text);
    const auto in_place = json_from_str_new_audio_configuration(roomy, roomy.capacity() - roomy.size());
    if (in_place.ok() != config.ok()) std::abort();
    if (config ? !(in_place.value() == config.value()) : in_place.error() != config.error()) std::abort();
    if (config) {
        auto written = json_to_string_pretty_configuration(config.value());
        if (!written) std::abort();  // everything read is valid UTF-8, so it must write
        // Opening counts what a configuration saves to without writing it.
        if (pretty_configuration_size(config.value()) != written->size()) std::abort();
        auto again = json_from_str_new_audio_configuration(written.value());
        if (!again || !(again.value() == config.value())) std::abort();
        return 0;
    }
    if (auto legacy = read_routing_configuration(text)) {
        auto converted = convert_legacy_configuration(std::move(legacy.value()), kMaxProjectFileBytes);
        if (!converted) return 0;
        NewAudioConfiguration saved;
        saved.name = converted->header.name;
        move_configuration_lists(std::move(converted.value()), saved);
        if (!json_to_string_pretty_configuration(saved)) std::abort();
    }
    return 0;
}
