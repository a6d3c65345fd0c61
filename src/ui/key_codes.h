#pragma once
// The key codes of this program: those of the window layer (GLFW), which
// reports keys by them and by which the toolkit's key array (io.KeysDown,
// io.KeyMap) is indexed here. One table for the window, the input queue, the
// shortcuts and the tests; src/main.cpp checks it against GLFW's own header.

namespace tarrow::key {

// Letters share their ASCII codes.
inline constexpr int A = 65, B = 66, C = 67, D = 68, E = 69, F = 70, G = 71, H = 72, I = 73, J = 74, K = 75, L = 76,
                     M = 77, N = 78, O = 79, P = 80, Q = 81, R = 82, S = 83, T = 84, U = 85, V = 86, W = 87, X = 88,
                     Y = 89, Z = 90;
inline constexpr int Space = 32;

inline constexpr int Escape = 256, Enter = 257, Tab = 258, Backspace = 259, Insert = 260, Delete = 261, Right = 262,
                     Left = 263, Down = 264, Up = 265, PageUp = 266, PageDown = 267, Home = 268, End = 269;
inline constexpr int KeypadEnter = 335;

// Modifiers, from the first to the last.
inline constexpr int LeftShift = 340, LeftControl = 341, LeftAlt = 342, LeftSuper = 343, RightShift = 344,
                     RightControl = 345, RightAlt = 346, RightSuper = 347;

inline constexpr bool is_modifier(int code) { return code >= LeftShift && code <= RightSuper; }

}  // namespace tarrow::key
