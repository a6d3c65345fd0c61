/*
 * Two small button widgets for the routing editor, with the glyph as the button's text.
 */
#include "editor/editor_widgets.h"

#include "ui/icons.h"
#include "ui/widgets.h"

namespace tarrow {

bool icon_button(char32_t glyph, std::string_view hover) {
    // The click is kept so that the hover text can follow its button before returning.
    const bool clicked = ui::button(icon_to_string(glyph));
    ui::hover_text(hover);
    return clicked;
}

void collapsible_header_toggle(bool& open, ImGuiID flag_id, std::string_view header_text) {
    if (ui::button(icon_to_string(open ? icon::expand_less : icon::expand_more))) {
        open = !open;
        ImGui::GetStateStorage()->SetBool(flag_id, open);
    }
    ImGui::SameLine();
    ui::label(header_text);
}

}  // namespace tarrow
