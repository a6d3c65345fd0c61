#pragma once
// The shell's widgets: thin wrappers over ImGui that take the program's own
// captions (passed through screen_text at the drawing edge) and, when a
// recorder is installed, note what was drawn and where. The headless frame
// tests read those notes to find widgets by caption and to check texts and
// colours; the running program installs no recorder and pays one pointer
// test per widget.

#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

namespace tarrow {

enum class DrawnKind { Label, Button, MenuItem, Menu, Tooltip };

struct DrawnItem {
    DrawnKind kind = DrawnKind::Label;
    std::string window;  // name of the ImGui window it was drawn in
    std::string text;    // the caption as the program words it
    std::string shortcut;  // menu items only
    ImVec2 min, max;
    ImVec4 color;  // text colour in effect
    ImVec4 fill;   // fill of filled buttons
    bool enabled = true;
};

struct UiRecorder {
    std::vector<DrawnItem> items;
};

// Installs (or with nullptr removes) the recorder that the widgets report to.
void set_ui_recorder(UiRecorder* recorder);

namespace ui {

// Plain text, never interpreted as a format.
void label(std::string_view text);
void colored_label(const ImVec4& color, std::string_view text);
// Text that reacts to clicks; true on the frame of the click.
bool clickable_label(std::string_view text);
bool clickable_colored_label(const ImVec4& color, std::string_view text);
// Hover text for the last item.
void hover_text(std::string_view text);

bool button(std::string_view caption);
// A button of at least min_size filled with `fill` in every state, showing
// outside text (a label made from a file) as it is: the text takes no part
// in the identifier, so push an id first.
bool filled_button(std::string_view text, const ImVec4& fill, ImVec2 min_size);
// A label drawn selected or not that reacts to clicks, like a tab.
bool selectable_label(std::string_view caption, bool selected);
bool menu_item(std::string_view caption, std::string_view shortcut = {});
// A menu entry whose caption is outside text (a file name): the text is
// drawn as it is and takes no part in the entry's identifier, so "##" in a
// name neither hides part of it nor changes the id. Push an id first.
bool menu_item_outside_text(std::string_view text);
bool begin_menu(std::string_view caption);

// Thin vertical line between items of a row.
void vertical_separator();

// Width that label(text) takes.
float text_width(std::string_view text);

}  // namespace ui

}  // namespace tarrow
