#include "ui/widgets.h"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "ui/screen_text.h"
#include "ui/visuals.h"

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

// Notes a widget; `item` brings what only its kind has (id, value, ...).
void record(DrawnItem item, ImVec2 min, ImVec2 max) {
    if (!g_recorder) return;
    const ImGuiWindow* window = ImGui::GetCurrentWindowRead();
    item.window = window ? window->Name : "";
    item.min = min;
    item.max = max;
    item.color = ImGui::GetStyleColorVec4(ImGuiCol_Text);
    item.enabled = (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) == 0;
    g_recorder->items.push_back(std::move(item));
}

// Whether the last item shows the keyboard's focus (the toolkit hides it
// while the pointer is in use).
bool shows_focus() { return ImGui::IsItemFocused() && !GImGui->NavDisableHighlight; }

void record_last_item(DrawnItem item) {
    if (!g_recorder) return;
    item.focused = shows_focus();
    record(std::move(item), ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
}

void record_last_item(DrawnKind kind, std::string_view text, std::string_view shortcut = {}) {
    if (!g_recorder) return;
    record_last_item(DrawnItem{.kind = kind, .text = std::string(text), .shortcut = std::string(shortcut)});
}

// Whether the widget of this label, not drawn yet, shows the keyboard's focus.
bool holds_focus(const char* label) {
    return GImGui->NavId != 0 && GImGui->NavId == ImGui::GetID(label) && !GImGui->NavDisableHighlight;
}

// Makes the item just drawn (a text, an image: things without an id of
// their own) act like a button on the same spot, with `id_text` for its id:
// true on a click (when the mouse button goes down, as a click on the text
// always did) and on the keyboard's activation while it has the focus. The
// keyboard's focus is drawn around it.
bool last_item_acts(std::string_view id_text) {
    const ImRect bb(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    const ImGuiID id = ImGui::GetID(id_text.data(), id_text.data() + id_text.size());
    if (!ImGui::ItemAdd(bb, id)) return false;
    bool hovered = false, held = false;
    const bool pressed = ImGui::ButtonBehavior(bb, id, &hovered, &held,
                                               ImGuiButtonFlags_PressedOnClick | ImGuiButtonFlags_NoHoldingActiveId);
    ImGui::RenderNavHighlight(bb, id);
    if (g_recorder && !g_recorder->items.empty()) g_recorder->items.back().focused = shows_focus();
    return pressed;
}

// "##id": an identifier that ImGui does not show.
std::string hidden_label(std::string_view id) { return "##" + std::string(id); }

}  // namespace

void set_ui_recorder(UiRecorder* recorder) { g_recorder = recorder; }

namespace ui {

void label(std::string_view text) {
    const std::string s = shown(text);
    ImGui::PushStyleColor(ImGuiCol_Text, normal_text_color());
    ImGui::TextUnformatted(s.data(), s.data() + s.size());
    record_last_item(DrawnKind::Label, text);
    ImGui::PopStyleColor();
}

void text_at(ImFont* font, float size, ImVec2 pos, const ImVec4& color, std::string_view text) {
    const std::string s = shown(text);
    if (!font) font = ImGui::GetFont();
    ImGui::GetWindowDrawList()->AddText(font, size, pos, ImGui::GetColorU32(color), s.data(), s.data() + s.size());
    if (!g_recorder) return;
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, s.data(), s.data() + s.size());
    DrawnItem item{.kind = DrawnKind::Label, .text = std::string(text)};
    record(std::move(item), pos, ImVec2(pos.x + extent.x, pos.y + extent.y));
    g_recorder->items.back().color = color;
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

void strong_label(std::string_view text, ImFont* font) {
    ImGui::PushStyleColor(ImGuiCol_Text, strong_text_color());
    label_in_font(font, text);
    ImGui::PopStyleColor();
}

void colored_label(const ImVec4& color, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, color);
    label(text);
    ImGui::PopStyleColor();
}

bool clickable_label(std::string_view text) {
    label(text);
    return last_item_acts(text);
}

bool clickable_colored_label(const ImVec4& color, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, color);
    const bool clicked = clickable_label(text);
    ImGui::PopStyleColor();
    return clicked;
}

void hover_text(std::string_view text) {
    if (!ImGui::IsItemHovered()) return;
    const std::string s = shown(text);
    ImGui::BeginTooltip();
    ImGui::PushStyleColor(ImGuiCol_Text, normal_text_color());
    ImGui::TextUnformatted(s.data(), s.data() + s.size());
    record_last_item(DrawnKind::Tooltip, text);
    ImGui::PopStyleColor();
    ImGui::EndTooltip();
}

bool button(std::string_view caption, std::string_view id, ImVec2 size) {
    bool clicked = false;
    if (id.empty()) {
        clicked = ImGui::Button(shown(caption).c_str(), size);
    } else {
        const std::string s = shown(caption);
        const ImVec2 text = ImGui::CalcTextSize(s.data(), s.data() + s.size());
        const ImGuiStyle& style = ImGui::GetStyle();
        if (size.x == 0.0f) size.x = text.x + style.FramePadding.x * 2.0f;
        if (size.y == 0.0f) size.y = text.y + style.FramePadding.y * 2.0f;
        clicked = ImGui::Button(hidden_label(id).c_str(), size);
        // Placed as ImGui places a caption: by the style's button alignment.
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        const ImVec2 pos(min.x + std::max(0.0f, (max.x - min.x - text.x) * style.ButtonTextAlign.x),
                         min.y + std::max(0.0f, (max.y - min.y - text.y) * style.ButtonTextAlign.y));
        ImDrawList* draw_list = ImGui::GetWindowDrawList();
        draw_list->PushClipRect(min, max, true);
        draw_list->AddText(pos, ImGui::GetColorU32(ImGuiCol_Text), s.data(), s.data() + s.size());
        draw_list->PopClipRect();
    }
    record_last_item(DrawnKind::Button, caption);
    return clicked;
}

bool filled_button(std::string_view caption, std::string_view id, ImVec2 size, const ImVec4& fill) {
    ImGui::PushStyleColor(ImGuiCol_Button, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, fill);
    const bool clicked = button(caption, id, size);
    ImGui::PopStyleColor(3);
    if (g_recorder) g_recorder->items.back().fill = fill;
    return clicked;
}

bool selectable_label(std::string_view caption, bool selected) {
    const std::string s = shown(caption);
    const ImVec2 size = ImGui::CalcTextSize(s.data(), s.data() + s.size());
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
    if (g_recorder)
        record(DrawnItem{.kind = DrawnKind::Menu, .text = std::string(caption), .focused = holds_focus(s.c_str())}, pos,
               ImVec2(pos.x + size.x, pos.y + size.y));
    return ImGui::BeginMenu(s.c_str());
}

bool text_field(std::string_view id, std::string& text, std::string_view hint, float width) {
    if (width > 0.0f) ImGui::SetNextItemWidth(width);
    const std::string label = hidden_label(id);
    // A field being edited keeps its own copy of the text and writes it back
    // in every frame. When the text changed underneath it (another
    // configuration came in through a shortcut, say), the edit ends here, so
    // that the old text does not overwrite the new one; what was typed had
    // already reached the old record.
    const ImGuiID widget = ImGui::GetID(label.c_str());
    if (ImGui::GetActiveID() == widget) {
        const ImGuiInputTextState* state = ImGui::GetInputTextState(widget);
        if (state && state->TextAIsValid && std::strcmp(state->TextA.Data, text.c_str()) != 0) ImGui::ClearActiveID();
    }
    // The hint is drawn as it is: ImGui neither formats it nor cuts it at "##".
    const bool changed = ImGui::InputTextWithHint(label.c_str(), shown(hint).c_str(), &text);
    if (g_recorder)
        record_last_item(DrawnItem{
            .kind = DrawnKind::TextField, .text = std::string(hint), .id = std::string(id), .value = text});
    return changed;
}

void take_keyboard_when_window_appears(std::string_view field_id) {
    // The field starts editing in this very frame, as when the keyboard
    // activates it. (The toolkit's SetKeyboardFocusHere() would start it a
    // frame later, and a field takes no text in the frame it starts: what
    // was typed right after the dialog opened would be lost.) A window that
    // appears for the first time is measured in a hidden frame in which its
    // widgets are cut away, all but the focused one: so the field takes the
    // focus first. (The toolkit's 1.86 context fields: revisit on an
    // upgrade.)
    if (!ImGui::IsWindowAppearing()) return;
    ImGuiContext& g = *GImGui;
    const ImGuiID id = ImGui::GetID(hidden_label(field_id).c_str());
    ImGui::SetFocusID(id, ImGui::GetCurrentWindow());
    g.NavActivateInputId = id;
    g.NavActivateFlags = ImGuiActivateFlags_PreferInput;
}

bool check_box(std::string_view caption, bool& checked, std::string_view id) {
    std::string label = shown(caption);
    if (!id.empty()) label += hidden_label(id);
    const bool changed = ImGui::Checkbox(label.c_str(), &checked);
    if (g_recorder)
        record_last_item(DrawnItem{.kind = DrawnKind::CheckBox,
                                   .text = std::string(caption),
                                   .id = std::string(id.empty() ? caption : id),
                                   .checked = checked});
    return changed;
}

bool begin_combo(std::string_view id, std::string_view shown_text, float width) {
    if (width > 0.0f) ImGui::SetNextItemWidth(width);
    // The closed text may be outside text, which ImGui would cut at "##", so
    // the combo draws none and the text is drawn over its frame here. An open
    // combo begins its popup inside the call, so the frame is measured first.
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + ImGui::CalcItemWidth(), min.y + ImGui::GetFrameHeight());
    if (g_recorder)
        record(DrawnItem{.kind = DrawnKind::Combo,
                         .text = std::string(shown_text),
                         .id = std::string(id),
                         .focused = holds_focus(hidden_label(id).c_str())},
               min, max);
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    const ImVec4 text_color = ImGui::GetStyleColorVec4(ImGuiCol_Text);
    const bool open = ImGui::BeginCombo(hidden_label(id).c_str(), nullptr);
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    const ImVec2 text_max(max.x - ImGui::GetFrameHeight() - padding.x, max.y);
    const std::string s = shown(shown_text);
    draw_list->PushClipRect(min, text_max, true);
    draw_list->AddText(ImVec2(min.x + padding.x, min.y + padding.y), ImGui::GetColorU32(text_color), s.data(),
                       s.data() + s.size());
    draw_list->PopClipRect();
    return open;
}

bool combo_entry(std::string_view text, bool selected, int id) {
    const std::string s = shown(text);
    ImGui::PushID(id);
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const ImVec2 size = ImGui::CalcTextSize(s.data(), s.data() + s.size());
    const bool chosen = ImGui::Selectable("##entry", selected, ImGuiSelectableFlags_None, ImVec2(size.x, 0));
    ImGui::PopID();
    ImGui::GetWindowDrawList()->AddText(pos, ImGui::GetColorU32(ImGuiCol_Text), s.data(), s.data() + s.size());
    if (selected) ImGui::SetItemDefaultFocus();
    if (g_recorder)
        record_last_item(DrawnItem{.kind = DrawnKind::ComboEntry, .text = std::string(text), .checked = selected});
    return chosen;
}

void end_combo() { ImGui::EndCombo(); }

bool image(ImTextureID texture, ImVec2 size, std::string_view name, bool clickable) {
    ImGui::Image(texture, size);
    record_last_item(DrawnKind::Image, name);
    if (!clickable) return false;
    const bool clicked = last_item_acts(name);
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return clicked;
}

bool hyperlink(std::string_view text) {
    const std::string s = shown(text);
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_ButtonHovered));
    ImGui::TextUnformatted(s.data(), s.data() + s.size());
    ImGui::PopStyleColor();
    record_last_item(DrawnKind::Link, text);
    const bool clicked = last_item_acts(text);
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, max.y), max, ImGui::GetColorU32(ImGuiCol_ButtonHovered));
    }
    return clicked;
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

float field_width_for_hint(std::string_view hint, float width) {
    return std::max(width, text_width(hint) + ImGui::GetStyle().FramePadding.x * 2);
}

std::string fit_text(std::string_view text, float max_width) {
    const std::string s = shown(text);
    if (ImGui::CalcTextSize(s.data(), s.data() + s.size()).x <= max_width) return std::string(text);
    static constexpr std::string_view kEllipsis = "\u2026";
    const float room = max_width - ImGui::CalcTextSize(kEllipsis.data(), kEllipsis.data() + kEllipsis.size()).x;
    if (room <= 0.0f) return std::string(kEllipsis);
    // One pass that stops at the first character past the room, on a
    // character boundary.
    const char* fits_until = s.data();
    ImGui::GetFont()->CalcTextSizeA(ImGui::GetFontSize(), room, 0.0f, s.data(), s.data() + s.size(), &fits_until);
    return std::string(s.data(), fits_until) + std::string(kEllipsis);
}

namespace {
// Notes a painted item with the part of it that the clip rectangle lets show.
DrawnItem& record_painted(const ImDrawList* draw_list, DrawnItem item, ImVec2 min, ImVec2 max) {
    record(std::move(item), min, max);
    DrawnItem& recorded = g_recorder->items.back();
    const ImVec2 clip_min = draw_list->GetClipRectMin(), clip_max = draw_list->GetClipRectMax();
    recorded.shown_min = ImVec2(std::max(min.x, clip_min.x), std::max(min.y, clip_min.y));
    recorded.shown_max = ImVec2(std::min(max.x, clip_max.x), std::min(max.y, clip_max.y));
    if (recorded.shown_max.x <= recorded.shown_min.x || recorded.shown_max.y <= recorded.shown_min.y)
        recorded.shown_max = recorded.shown_min;
    return recorded;
}
}  // namespace

ImVec2 painted_text_size(ImFont* font, float size, std::string_view text) {
    const std::string s = shown(text);
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, s.data(), s.data() + s.size());
}

void paint_text(ImDrawList* draw_list, ImFont* font, float size, ImVec2 pos, ImU32 color, std::string_view text) {
    const std::string s = shown(text);
    draw_list->AddText(font, size, pos, color, s.data(), s.data() + s.size());
    if (!g_recorder) return;
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, s.data(), s.data() + s.size());
    record_painted(draw_list, DrawnItem{.kind = DrawnKind::Painted, .text = std::string(text)}, pos,
                   ImVec2(pos.x + extent.x, pos.y + extent.y))
        .color = ImGui::ColorConvertU32ToFloat4(color);
}

void paint_rect(ImDrawList* draw_list, ImVec2 min, ImVec2 max, ImU32 color, float rounding) {
    draw_list->AddRectFilled(min, max, color, rounding);
    if (!g_recorder) return;
    record_painted(draw_list, DrawnItem{.kind = DrawnKind::Shape}, min, max).fill =
        ImGui::ColorConvertU32ToFloat4(color);
}

}  // namespace ui

}  // namespace tarrow
