#pragma once
// Keyboard navigation: the toolkit's own. The arrow keys move the focus from
// widget to widget (Tab moves between text fields, Ctrl+Tab between
// windows, Alt to the menu bar and back; a region of its own, such as a
// column of the editor, is entered with Space), and Space or Enter acts on
// the focused widget as a click does. The program's shortcuts and its Escape
// order come first: they read the keys themselves, and a press of Escape
// that closes one of the program's windows does nothing else.

#include <imgui.h>

#include "app/app.h"
#include "ui/key_codes.h"

namespace tarrow {

// Once, when the toolkit's context is made: keyboard navigation on, with the
// window layer's key codes for the keys the navigation and the text fields
// read.
void enable_keyboard_navigation(ImGuiIO& io);

// Every frame, once the frame's input is in and before the toolkit's frame
// starts (ImGui::NewFrame, where the navigation reads the keys):
// - Alt, pressed and let go on its own, goes to the menu bar from any window;
// - Enter and the keypad's Enter act on the focused widget as Space does;
// - a press of Escape (without Ctrl) that closes one of the program's
//   windows, or that comes while a field is being edited, is the program's
//   alone for as long as it is held: the navigation does not also act on it
//   (closing an open menu, say). Any other press leaves a menu or the menu
//   bar.
void hand_keys_to_navigation(const App& app, ImGuiIO& io);

}  // namespace tarrow
