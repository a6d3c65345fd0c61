#pragma once
// The sixteen keyboard shortcuts: one table, used by the per-frame update to
// react to the keys and lent to the menu bar for its shortcut texts.

#include <imgui.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "ui/key_codes.h"

namespace tarrow {

enum class ShortcutAction {
    NewConfiguration,
    OpenConfiguration,
    Save,
    SaveAs,
    Rename,
    ExportJson,
    ExportCsv,
    ExportExcel,
    ExportPdf,
    ExportHtml,
    Quit,
    RoutingCheck,
    BuzzOut,
    About,
    ToggleMatrixView,
    ToggleTheme,
};

// Ctrl is always part of a shortcut; Shift optionally. Keys by the program's
// codes (ui/key_codes.h).
struct Shortcut {
    ShortcutAction action;
    bool shift = false;
    int key = 0;
};

using ShortcutTable = std::array<Shortcut, 16>;

// The table in the order it is tested.
ShortcutTable build_shortcuts();

// "Ctrl+N", "Ctrl+Shift+S", ...
std::string shortcut_text(const Shortcut& shortcut);

// The text shown beside the menu item of an action.
std::string shortcut_text_for(const ShortcutTable& table, ShortcutAction action);

// Keys taken out of this frame's input. ImGui 1.86 has no key ownership, so a
// consumed key is hidden (not down, no press) until restore(), which puts the
// key state back at the end of the frame so that holding the key keeps its
// timing and repeats.
class KeyConsumer {
public:
    void consume(ImGuiIO& io, int key);
    void restore(ImGuiIO& io);

private:
    struct Saved {
        int key;
        bool down;
        float duration;
    };
    std::vector<Saved> saved_;
};

// Whether the shortcut was pressed in this frame (key repeats included);
// when it was, its key press is consumed. Needs a current ImGui frame.
bool consume_shortcut(ImGuiIO& io, const ShortcutTable& table, const Shortcut& shortcut, KeyConsumer& consumer);

// Escape pressed without Ctrl; consumed when it was.
bool consume_escape(ImGuiIO& io, KeyConsumer& consumer);

}  // namespace tarrow
