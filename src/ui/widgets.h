#pragma once
// The program's widgets: thin wrappers over ImGui that take the program's own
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

// Painted: a text painted at a position; Shape: a filled rectangle.
enum class DrawnKind {
    Label, Button, MenuItem, Menu, Tooltip, TextField, CheckBox, Combo, ComboEntry, Image, Link, Painted, Shape
};

struct DrawnItem {
    DrawnKind kind = DrawnKind::Label;
    std::string window;  // name of the ImGui window it was drawn in
    // The caption as the program words it; a text field's hint, a combo's
    // closed text.
    std::string text;
    std::string shortcut;  // menu items only
    std::string id;        // text fields, check boxes and combos: the id they were given
    std::string value;     // text fields: the text they hold
    bool checked = false;  // check boxes: ticked; combo entries: the chosen one
    ImVec2 min, max;
    // Painted texts and shapes: the part of min-max inside the draw list's
    // clip rectangle, which is what shows (min == max when nothing does).
    ImVec2 shown_min, shown_max;
    ImVec4 color;  // text colour in effect
    ImVec4 fill;   // filled buttons and shapes: the fill
    bool enabled = true;
    bool focused = false;  // shows the keyboard's focus
};

struct UiRecorder {
    std::vector<DrawnItem> items;
};

// Installs (or with nullptr removes) the recorder that the widgets report to.
void set_ui_recorder(UiRecorder* recorder);

namespace ui {

// Plain text, never interpreted as a format, in the normal text colour
// (or the colour the caller has set around it). The captions of the widgets
// below that react to input take the style's text colour instead.
void label(std::string_view text);
// Text that stands out: in the look's strong text colour, in `font` when
// one is given.
void strong_label(std::string_view text, ImFont* font = nullptr);
void colored_label(const ImVec4& color, std::string_view text);
// Text that acts like a button: true on the frame of a click, or of the
// keyboard's activation (Space, Enter) while it has the focus.
bool clickable_label(std::string_view text);
bool clickable_colored_label(const ImVec4& color, std::string_view text);
// Plain text that wraps at the window's right edge.
void wrapped_label(std::string_view text);
// Text in another font (heading, small); the font is pushed around it.
void label_in_font(ImFont* font, std::string_view text);
// Text at `pos` in `font` drawn at `size` points, taking no room in the
// layout: the inside of an area the caller draws itself.
void text_at(ImFont* font, float size, ImVec2 pos, const ImVec4& color, std::string_view text);
// Hover text for the last item.
void hover_text(std::string_view text);

// A push button. Without an id the caption is also its id. With one, the
// caption takes no part in the id and is drawn as it is ("##" and "%" too),
// so it may be outside text. `size` 0 fits the caption.
bool button(std::string_view caption, std::string_view id = {}, ImVec2 size = {});
// A button with an id (as above) filled with `fill` whether hovered or not.
bool filled_button(std::string_view caption, std::string_view id, ImVec2 size, const ImVec4& fill);
// A label drawn selected or not that reacts to clicks, like a tab.
bool selectable_label(std::string_view caption, bool selected);
bool menu_item(std::string_view caption, std::string_view shortcut = {});
// A menu entry whose caption is outside text (a file name): the text is
// drawn as it is and takes no part in the entry's identifier, so "##" in a
// name neither hides part of it nor changes the id. Push an id first.
bool menu_item_outside_text(std::string_view text);
bool begin_menu(std::string_view caption);

// Fields. `id` tells a field apart from the other widgets of its window and
// is never shown; rows of a list push a numeric id around their fields.
// A one-line text field over `text`; `hint` shows while it is empty, `width`
// 0 keeps the toolkit's default. True in the frames that change the text.
bool text_field(std::string_view id, std::string& text, std::string_view hint = {}, float width = 0.0f);
// In the frame its window appears, the text field of this id (drawn next)
// takes the keyboard, with its text selected, so that what is typed from
// the next frame on goes there.
void take_keyboard_when_window_appears(std::string_view field_id);
// A check box with its caption on the right (none when empty). The caption
// is the id unless one is given. True on the frame it is toggled.
bool check_box(std::string_view caption, bool& checked, std::string_view id = {});
// A combo box showing `shown` while closed. When it returns true, draw the
// entries with combo_entry and close it with end_combo.
bool begin_combo(std::string_view id, std::string_view shown, float width = 0.0f);
// One entry of an open combo box, true on the frame it is chosen. The text
// may be outside text (a group name): `id` identifies the entry instead.
bool combo_entry(std::string_view text, bool selected, int id);
void end_combo();

// A texture at the given size; `name` is what the recorder notes. With
// `clickable` it acts like a button (see clickable_label), named `name`, and
// the pointer becomes a hand over it; true on the frame it acts.
bool image(ImTextureID texture, ImVec2 size, std::string_view name, bool clickable = false);
// Underlined link-coloured text with a hand pointer that acts like a button
// (see clickable_label); true when it acts.
bool hyperlink(std::string_view text);

// Horizontal line with `spacing` points of space in all around it.
void separator(float spacing);

// Thin vertical line between items of a row.
void vertical_separator();

// Width that label(text) takes.
float text_width(std::string_view text);
// A text field's width: `width`, or wider when its hint needs more room, so
// that the hint is never cut.
float field_width_for_hint(std::string_view hint, float width);
// The text as label() draws it, cut at the end with an ellipsis so that it
// takes at most `max_width`; unchanged when it fits. For display only.
std::string fit_text(std::string_view text, float max_width);

// Painting outside the layout, at a position of the caller's choosing, into
// a draw list (clipped as the caller set it up). Texts are drawn as they are
// (never a format), in the given font and size; they are recorded as Painted
// items with their text colour, filled rectangles as Shape items with their
// fill.
ImVec2 painted_text_size(ImFont* font, float size, std::string_view text);
void paint_text(ImDrawList* draw_list, ImFont* font, float size, ImVec2 pos, ImU32 color, std::string_view text);
void paint_rect(ImDrawList* draw_list, ImVec2 min, ImVec2 max, ImU32 color, float rounding = 0.0f);

}  // namespace ui

}  // namespace tarrow
