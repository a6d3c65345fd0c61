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

enum class DrawnKind { Label, Button, MenuItem, Menu, Tooltip, Image, Link };

struct DrawnItem {
    DrawnKind kind = DrawnKind::Label;
    std::string window;  // name of the ImGui window it was drawn in
    std::string text;    // the caption as the program words it
    std::string shortcut;  // menu items only
    ImVec2 min, max;
    ImVec4 color;  // text colour in effect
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
// Plain text that wraps at the window's right edge.
void wrapped_label(std::string_view text);
// Text in another font (heading, small); the font is pushed around it.
void label_in_font(ImFont* font, std::string_view text);
// Hover text for the last item.
void hover_text(std::string_view text);

bool button(std::string_view caption);
bool menu_item(std::string_view caption, std::string_view shortcut = {});
// A menu entry whose caption is outside text (a file name): the text is
// drawn as it is and takes no part in the entry's identifier, so "##" in a
// name neither hides part of it nor changes the id. Push an id first.
bool menu_item_outside_text(std::string_view text);
bool begin_menu(std::string_view caption);

// A texture at the given size; `name` is what the recorder notes. Returns
// true on the frame it is clicked; with `clickable` the pointer becomes a
// hand over it.
bool image(ImTextureID texture, ImVec2 size, std::string_view name, bool clickable = false);
// Underlined link-coloured text with a hand pointer; true when clicked.
bool hyperlink(std::string_view text);

// Horizontal line with `spacing` points of space in all around it.
void separator(float spacing);
// Thin vertical line between items of a row.
void vertical_separator();

// Width that label(text) takes.
float text_width(std::string_view text);

}  // namespace ui

}  // namespace tarrow
