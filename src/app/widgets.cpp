/*
 * Draws the program's captions with ImGui and, when a recorder is set, notes what was drawn. A
 * caption goes through shown() for the screen while the recorder gets the original wording, so
 * lookups do not depend on the conversion. The simple wrappers draw first and then call
 * record_last_item, which reads ImGui's last-item rectangle; begin_menu and filled_button pass
 * their rectangles themselves. Clicks come back as return values.
 */
#include "app/widgets.h"

#include <imgui_internal.h>

#include <algorithm>

#include "app/screen_text.h"

namespace tarrow {

namespace {

// Borrowed, not owned: whoever installs a recorder must remove it before destroying it. One
// pointer serves all widgets, without locking.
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

void record(DrawnKind kind, std::string_view text, ImVec2 min, ImVec2 max, std::string_view shortcut = {},
            ImVec4 fill = {}) {
    if (!g_recorder) return;
    // The read variant gets the window without marking it as written to, so recording leaves that
    // flag alone.
    const ImGuiWindow* window = ImGui::GetCurrentWindowRead();
    g_recorder->items.push_back(DrawnItem{
        .kind = kind,
        .window = window ? window->Name : "",
        .text = std::string(text),
        .shortcut = std::string(shortcut),
        .min = min,
        .max = max,
        .color = ImGui::GetStyleColorVec4(ImGuiCol_Text),
        .fill = fill,
        .enabled = (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) == 0,
    });
}

void record_last_item(DrawnKind kind, std::string_view text, std::string_view shortcut = {}) {
    if (!g_recorder) return;
    // ImGui keeps one last item, so this must run before another item is submitted.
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

void colored_label(const ImVec4& color, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, color);
    label(text);
    // Popped after label(), because the recorder reads the text colour in effect at that moment.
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
    // Noted before EndTooltip, while the tooltip is still the current window, so the item carries
    // the tooltip's window name.
    record_last_item(DrawnKind::Tooltip, text);
    ImGui::EndTooltip();
}

bool button(std::string_view caption) {
    const bool clicked = ImGui::Button(shown(caption).c_str());
    record_last_item(DrawnKind::Button, caption);
    return clicked;
}

bool filled_button(std::string_view text, const ImVec4& fill, ImVec2 min_size) {
    const std::string s = shown(text);
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 text_size = ImGui::CalcTextSize(s.data(), s.data() + s.size());
    // The larger of the minimum and the padded text wins on each axis: text 50 wide with padding 4
    // needs 58, so a minimum of 40 gives 58 and one of 80 stays 80.
    const ImVec2 size(std::max(min_size.x, text_size.x + style.FramePadding.x * 2),
                      std::max(min_size.y, text_size.y + style.FramePadding.y * 2));
    ImGui::PushStyleColor(ImGuiCol_Button, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, fill);
    // The fixed identifier shows no text; the caption is drawn over the button afterwards, aligned
    // inside the padding and clipped to the button's rectangle.
    const bool clicked = ImGui::Button("##filled", size);
    ImGui::PopStyleColor(3);
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    if (ImGui::IsItemVisible()) {
        const ImRect bb(min, max);
        ImGui::RenderTextClipped(ImVec2(min.x + style.FramePadding.x, min.y + style.FramePadding.y),
                                 ImVec2(max.x - style.FramePadding.x, max.y - style.FramePadding.y), s.data(),
                                 s.data() + s.size(), &text_size, style.ButtonTextAlign, &bb);
    }
    if (g_recorder) record(DrawnKind::Button, text, min, max, {}, fill);
    return clicked;
}

bool selectable_label(std::string_view caption, bool selected) {
    const std::string s = shown(caption);
    const ImVec2 size = ImGui::CalcTextSize(s.data(), s.data() + s.size());
    // Selectable stretches over the available width when given none, so the text's size is passed
    // to keep the clickable area on the caption.
    const bool clicked = ImGui::Selectable(s.c_str(), selected, ImGuiSelectableFlags_None, size);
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
    // Taken before the Selectable, which moves the cursor; the text is then drawn over it at this
    // position.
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
    // Recorded whether or not the menu is open. The rectangle covers the caption's text without
    // padding.
    if (g_recorder) record(DrawnKind::Menu, caption, pos, ImVec2(pos.x + size.x, pos.y + size.y));
    return ImGui::BeginMenu(s.c_str());
}

void vertical_separator() {
    ImGui::SameLine();
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine();
}

float text_width(std::string_view text) {
    const std::string s = shown(text);
    // Measures the converted text, which is what label() draws; the raw caption could differ in
    // width.
    return ImGui::CalcTextSize(s.data(), s.data() + s.size()).x;
}

}  // namespace ui

}  // namespace tarrow
