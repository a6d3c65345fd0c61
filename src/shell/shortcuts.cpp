#include "shell/shortcuts.h"

namespace tarrow {

ShortcutTable build_shortcuts() {
    using A = ShortcutAction;
    return {{
        {A::NewConfiguration, false, key::N},
        {A::OpenConfiguration, false, key::O},
        {A::Save, false, key::S},
        {A::SaveAs, true, key::S},
        {A::Rename, false, key::R},
        {A::ExportJson, false, key::J},
        {A::ExportCsv, true, key::C},
        {A::ExportExcel, true, key::E},
        {A::ExportPdf, true, key::P},
        {A::ExportHtml, true, key::H},
        {A::Quit, false, key::Q},
        {A::RoutingCheck, true, key::R},
        {A::BuzzOut, true, key::B},
        {A::About, true, key::A},
        {A::ToggleMatrixView, true, key::M},
        {A::ToggleTheme, true, key::T},
    }};
}

std::string shortcut_text(const Shortcut& shortcut) {
    std::string text = shortcut.shift ? "Ctrl+Shift+" : "Ctrl+";
    text += static_cast<char>(shortcut.key);  // letter keys share their ASCII codes
    return text;
}

std::string shortcut_text_for(const ShortcutTable& table, ShortcutAction action) {
    for (const Shortcut& s : table)
        if (s.action == action) return shortcut_text(s);
    return {};
}

void KeyConsumer::consume(ImGuiIO& io, int key) {
    saved_.push_back({key, io.KeysDown[key], io.KeysDownDuration[key]});
    io.KeysDown[key] = false;
    io.KeysDownDuration[key] = -1.0f;  // neither down nor pressed for the rest of the frame
}

void KeyConsumer::restore(ImGuiIO& io) {
    // Newest first, so a key consumed twice ends with its original state.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        io.KeysDown[it->key] = it->down;
        io.KeysDownDuration[it->key] = it->duration;
    }
    saved_.clear();
}

namespace {

// A plain combination whose key also has a Shift combination must not fire
// with Shift held: Ctrl+Shift+S is Save As only, never Save.
bool shift_must_be_up(const ShortcutTable& table, const Shortcut& shortcut) {
    if (shortcut.shift) return false;
    for (const Shortcut& other : table)
        if (other.key == shortcut.key && other.shift) return true;
    return false;
}

}  // namespace

bool consume_shortcut(ImGuiIO& io, const ShortcutTable& table, const Shortcut& shortcut, KeyConsumer& consumer) {
    if (!io.KeyCtrl) return false;
    if (shortcut.shift && !io.KeyShift) return false;
    if (io.KeyShift && shift_must_be_up(table, shortcut)) return false;
    if (!ImGui::IsKeyPressed(shortcut.key, true)) return false;
    consumer.consume(io, shortcut.key);
    return true;
}

bool consume_escape(ImGuiIO& io, KeyConsumer& consumer) {
    if (io.KeyCtrl) return false;
    if (!ImGui::IsKeyPressed(key::Escape, true)) return false;
    consumer.consume(io, key::Escape);
    return true;
}

}  // namespace tarrow
