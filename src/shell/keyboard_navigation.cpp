// Written against the toolkit's version 1.86, whose navigation reads the
// legacy key array through io.KeyMap and io.NavInputs and whose context
// fields (the Alt toggle, the focused window) this file reads and sets. On
// an upgrade (later versions take keys through events of their own),
// revisit each step and what keyboard_navigation_test.cpp checks.
#include "shell/keyboard_navigation.h"

#include <imgui_internal.h>

#include "shell/shell_actions.h"

namespace tarrow {

void enable_keyboard_navigation(ImGuiIO& io) {
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    io.KeyMap[ImGuiKey_Tab] = key::Tab;
    io.KeyMap[ImGuiKey_LeftArrow] = key::Left;
    io.KeyMap[ImGuiKey_RightArrow] = key::Right;
    io.KeyMap[ImGuiKey_UpArrow] = key::Up;
    io.KeyMap[ImGuiKey_DownArrow] = key::Down;
    io.KeyMap[ImGuiKey_PageUp] = key::PageUp;
    io.KeyMap[ImGuiKey_PageDown] = key::PageDown;
    io.KeyMap[ImGuiKey_Home] = key::Home;
    io.KeyMap[ImGuiKey_End] = key::End;
    io.KeyMap[ImGuiKey_Insert] = key::Insert;
    io.KeyMap[ImGuiKey_Delete] = key::Delete;
    io.KeyMap[ImGuiKey_Backspace] = key::Backspace;
    io.KeyMap[ImGuiKey_Space] = key::Space;
    io.KeyMap[ImGuiKey_Enter] = key::Enter;
    io.KeyMap[ImGuiKey_Escape] = key::Escape;
    io.KeyMap[ImGuiKey_KeyPadEnter] = key::KeypadEnter;
    io.KeyMap[ImGuiKey_A] = key::A;
    io.KeyMap[ImGuiKey_C] = key::C;
    io.KeyMap[ImGuiKey_V] = key::V;
    io.KeyMap[ImGuiKey_X] = key::X;
    io.KeyMap[ImGuiKey_Y] = key::Y;
    io.KeyMap[ImGuiKey_Z] = key::Z;
}

namespace {

// Whether the focus, walking up through child regions as the toolkit does,
// reaches a window with a menu bar of its own.
bool focus_has_menu_bar(const ImGuiWindow* window) {
    for (; window; window = window->ParentWindow) {
        if (window->DC.NavLayersActiveMask & (1 << ImGuiNavLayer_Menu)) return true;
        if (!(window->Flags & ImGuiWindowFlags_ChildWindow)) return false;
    }
    return false;
}

// Alt pressed and let go on its own moves the focus to the menu bar of the
// focused window and back (the toolkit's rule, which it applies when the
// frame starts). The program's menu bar is a window of its own, the
// toolkit's main menu bar: so that Alt reaches it from the editor, a dialog
// or a tool window too, that window takes the focus first. Leaving the menu
// bar gives the focus back (the toolkit's main menu bar does that).
void alt_goes_to_main_menu_bar(ImGuiIO& io) {
    const ImGuiContext& g = *GImGui;
    const bool alt_let_go_alone = g.NavWindowingToggleLayer && !io.KeyAlt && !io.KeyCtrl && !io.KeyShift &&
                                  !io.KeySuper && io.InputQueueCharacters.Size == 0 && g.ActiveId == 0 &&
                                  !io.AppFocusLost;  // not when Alt+Tab leaves the window
    if (!alt_let_go_alone) return;
    if (g.NavWindow && ((g.NavWindow->Flags & ImGuiWindowFlags_Popup) || focus_has_menu_bar(g.NavWindow))) return;
    ImGuiWindow* bar = ImGui::FindWindowByName("##MainMenuBar");
    if (bar && bar->Active) ImGui::FocusWindow(bar);
}

}  // namespace

void hand_keys_to_navigation(const App& app, ImGuiIO& io) {
    alt_goes_to_main_menu_bar(io);

    // The toolkit (1.86) activates with Space only and reads Enter as "edit
    // the focused text field"; Enter activates too, as users expect of a
    // focused button. (The navigation's inputs are cleared at every frame's
    // end.)
    if (io.KeysDown[key::Enter] || io.KeysDown[key::KeypadEnter]) io.NavInputs[ImGuiNavInput_Activate] = 1.0f;

    // Escape: the frame takes every press without Ctrl for the program. A
    // press that closes one of the program's windows, or that comes while a
    // widget is in use (a field being edited never sees Escape), does
    // nothing else for as long as it is held; any other press also reaches
    // the navigation, which leaves an open menu or the menu bar with it. The
    // navigation sees Escape through the key map alone, and until the frame
    // starts a key's down duration is the last frame's (below 0: it was up).
    const bool held = io.KeysDown[key::Escape];
    if (held && io.KeysDownDuration[key::Escape] < 0.0f) {
        const bool program_alone = !io.KeyCtrl && (escape_closes_a_window(app) || GImGui->ActiveId != 0);
        io.KeyMap[ImGuiKey_Escape] = program_alone ? -1 : key::Escape;
    } else if (!held) {
        io.KeyMap[ImGuiKey_Escape] = key::Escape;
    }
}

}  // namespace tarrow
