#pragma once
// The program's identity on the desktop: the X11 class and instance names of
// its window, by which window managers and task bars group its windows and
// match them with the program's desktop entry.

#include <GLFW/glfw3.h>

namespace tarrow {

inline constexpr const char* kWindowClassName = "VarnoTarrow";
inline constexpr const char* kWindowInstanceName = "tarrow";

// Applies to windows created after the call, until glfwDefaultWindowHints()
// resets it; needs an initialised GLFW.
inline void set_app_identity() {
    glfwWindowHintString(GLFW_X11_CLASS_NAME, kWindowClassName);
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, kWindowInstanceName);
}

}  // namespace tarrow
