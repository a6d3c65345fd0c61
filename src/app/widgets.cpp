#include "app/widgets.h"

#include <imgui_internal.h>

#include "app/screen_text.h"

namespace tarrow {

namespace {

UiRecorder* g_recorder = nullptr;

bool is_ascii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// ImGui needs NUL-terminated labels; the mapping only runs on non-ASCII text.
std::string shown(std::string_view caption) {
    return is_ascii(caption) ? std::string(caption) : screen_text(caption);
}

void record(DrawnKind kind, std::string_view text, ImVec2 min, ImVec2 max, std::string_view shortcut = {}) {
    if (!g_recorder) return;
    const ImGuiWindow* window = ImGui::GetCurrentWindowRead();
    g_recorder->items.push_back(DrawnItem{
        .kind = kind,
        .window = window ? window->Name : "",
        .text = std::string(text),
        .shortcut = std::string(shortcut),
        .min = min,
        .max = max,
        .color = ImGui::GetStyleColorVec4(ImGuiCol_Text),
        .enabled = (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) == 0,
    });
}

void record_last_item(DrawnKind kind, std::string_view text, std::string_view shortcut = {}) {
    if (!g_recorder) return;
    record(kind, text, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), shortcut);
}

}  // namespace

void set_ui_recorder(UiRecorder* recorder) { g_recorder = recorder; }

namespace ui {

void label(std::string_view text) {
    const std::string s = shown(text);
    ImGui::TextUnformatted(s.data(), s.data() + s.size());
    record_last_item(DrawnKind::Label, text);
}

void wrapped_label(std::string_view text) {
    ImGui::PushTextWrapPos(0.0f);
    label(text);
    ImGui::PopTextWrapPos();
}

void label_in_font(ImFont* font, std::string_view text) {
    if (font) ImGui::PushFont(font);
    label(text);
    if (font) ImGui::PopFont();
}

void colored_label(const ImVec4& color, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, color);
    label(text);
    ImGui::PopStyleColor();
}

bool clickable_label(std::string_view text) {
    label(text);
    return ImGui::IsItemClicked(ImGuiMouseButton_Left);
}

bool clickable_colored_label(const ImVec4& color, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, color);
    const bool clicked = clickable_label(text);
    ImGui::PopStyleColor();
    return clicked;
}

void hover_text(std::string_view text) {
    if (!ImGui::IsItemHovered()) return;
    ImGui::BeginTooltip();
    const std::string s = shown(text);
    ImGui::TextUnformatted(s.data(), s.data() + s.size());
    record_last_item(DrawnKind::Tooltip, text);
    ImGui::EndTooltip();
}

bool button(std::string_view caption) {
    const bool clicked = ImGui::Button(shown(caption).c_str());
    record_last_item(DrawnKind::Button, caption);
    return clicked;
}

bool menu_item(std::string_view caption, std::string_view shortcut) {
    const std::string sc(shortcut);
    const bool clicked = ImGui::MenuItem(shown(caption).c_str(), sc.empty() ? nullptr : sc.c_str());
    record_last_item(DrawnKind::MenuItem, caption, shortcut);
    return clicked;
}

bool menu_item_outside_text(std::string_view text) {
    const std::string s = shown(text);
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const ImVec2 size = ImGui::CalcTextSize(s.data(), s.data() + s.size());
    // A selectable in a menu closes the menu when clicked, like a menu item.
    const bool clicked = ImGui::Selectable("##entry", false, ImGuiSelectableFlags_SelectOnRelease, ImVec2(size.x, 0));
    ImGui::GetWindowDrawList()->AddText(pos, ImGui::GetColorU32(ImGuiCol_Text), s.data(), s.data() + s.size());
    record_last_item(DrawnKind::MenuItem, text);
    return clicked;
}

bool begin_menu(std::string_view caption) {
    // An open menu begins its popup window inside the call, so the caption's
    // rect is taken before it.
    const std::string s = shown(caption);
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const ImVec2 size = ImGui::CalcTextSize(s.c_str());
    if (g_recorder) record(DrawnKind::Menu, caption, pos, ImVec2(pos.x + size.x, pos.y + size.y));
    return ImGui::BeginMenu(s.c_str());
}

bool image(ImTextureID texture, ImVec2 size, std::string_view name, bool clickable) {
    ImGui::Image(texture, size);
    record_last_item(DrawnKind::Image, name);
    if (!clickable) return false;
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return ImGui::IsItemClicked(ImGuiMouseButton_Left);
}

bool hyperlink(std::string_view text) {
    const std::string s = shown(text);
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_ButtonHovered));
    ImGui::TextUnformatted(s.data(), s.data() + s.size());
    ImGui::PopStyleColor();
    record_last_item(DrawnKind::Link, text);
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, max.y), max, ImGui::GetColorU32(ImGuiCol_ButtonHovered));
    }
    return ImGui::IsItemClicked(ImGuiMouseButton_Left);
}

void separator(float spacing) {
    // Half the space above the line, half below, in place of the usual
    // item spacing.
    const float half = spacing / 2.0f;
    const float item_spacing = ImGui::GetStyle().ItemSpacing.y;
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() - item_spacing + half);
    ImGui::Separator();
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() - item_spacing + half);
}

void vertical_separator() {
    ImGui::SameLine();
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine();
}

float text_width(std::string_view text) {
    const std::string s = shown(text);
    return ImGui::CalcTextSize(s.data(), s.data() + s.size()).x;
}

}  // namespace ui

}  // namespace tarrow
