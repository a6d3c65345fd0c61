#pragma once
// The drag payload of a source chip: the kind word, "|" and the short label
// ("MADI|M 1.01 L", "Embedded|E 4.3"), carried as text bytes under one
// payload type that the slot squares accept.

#include <imgui.h>

#include <string>
#include <string_view>

#include "model/labels.h"

namespace tarrow {

inline constexpr char kSourcePayloadType[] = "tarrow_source";

inline std::string source_payload_text(SourceKind kind, std::string_view short_label) {
    std::string text = kind_word(kind);
    text += '|';
    text += short_label;
    return text;
}

// The payload's text (no terminator is carried).
inline std::string source_payload_text(const ImGuiPayload& payload) {
    return std::string(static_cast<const char*>(payload.Data), static_cast<size_t>(payload.DataSize));
}

}  // namespace tarrow
