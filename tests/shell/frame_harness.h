#pragma once
// Headless frames of the whole program: an ImGui context without a window,
// the program's fonts, a 1600 x 900 display, input fed the way the window
// feeds it (pointer, buttons, wheel, keys by the program's key codes,
// characters and close requests, all through the program's input queue,
// stamped with the injected clock), and a record of what each frame drew.
// Each harness owns a sandbox (see Sandbox), so no frame under test can touch
// the user's settings or open a real dialog.
//
// Every frame is the window's own (WindowFrames::run_frame), with stand-ins
// for the window layer and the renderer: the window layer's start of a frame
// writes the pointer and the buttons as GLFW's backend polls them (where
// they are now, after all input pushed so far), which the input queue must
// overrule. Closing is the window's too: a close request waits in the input
// queue behind the input pushed before it, a frame that sends the close
// command delivers a close request to the next frame, and a close request
// that the frame does not cancel closes the window.

#include <imgui.h>

#include <array>
#include <cfloat>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "shell/frame.h"
#include "shell/input_queue.h"
#include "shell/window_frames.h"
#include "support/test_env.h"
#include "ui/key_codes.h"
#include "ui/widgets.h"

namespace tarrow::testing {

struct Mods {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};
inline constexpr Mods kCtrl{.ctrl = true};
inline constexpr Mods kCtrlShift{.ctrl = true, .shift = true};

// The program's key codes (ui/key_codes.h) under the harness's name.
namespace keys = ::tarrow::key;

// The program's fonts, built once per test process and shared by every
// headless context (ImGui::CreateContext(&shared_font_atlas())).
ImFontAtlas& shared_font_atlas();

class FrameHarness {
private:
    Sandbox sandbox_;  // first in, last out: nothing runs outside it

public:
    FrameHarness();
    ~FrameHarness();
    FrameHarness(const FrameHarness&) = delete;
    FrameHarness& operator=(const FrameHarness&) = delete;

    App app;
    Sandbox& sandbox() { return sandbox_; }
    MonotonicInstant now{std::chrono::hours(1)};  // moved only by advance()
    float delta_time = 1.0f / 60.0f;

    // One frame of the window (WindowFrames::run_frame): the next step of
    // queued input, app_update, extra_widgets; returns the frame's context.
    FrameContext frame();
    // Whether the window would run a frame now rather than wait for events
    // (WindowFrames::frames_due), and the frames it runs until it would wait
    // or has closed (at most `max_frames`); returns how many ran.
    bool frames_due() const { return frames_.frames_due(); }
    int run_due_frames(int max_frames = 200);
    // Drawn in every frame after the program's own windows: widgets of a
    // test's own (for tests of these helpers before the program has them).
    std::function<void()> extra_widgets;
    // Called around every frame (outside the ImGui frame): for drivers that
    // time frames and check the App after each one.
    std::function<void()> before_frame;
    std::function<void(const FrameContext&)> after_frame;
    void advance(std::chrono::milliseconds by) { now += by; }

    // The window on a display with this content scale, between frames: the
    // display is 1600 x 900 points in pixels of that scale, and the program
    // follows the scale as the window makes it (follow_content_scale). The
    // fonts are built into an atlas of the harness's own, the shared one
    // staying at scale 1.
    void set_content_scale(float scale);

    // An operating-system close request (title-bar button), queued behind
    // the input queued before it.
    void request_close() { push(CloseRequested{}); }
    bool window_closed() const { return frames_.window_closed(); }

    // All input goes through the program's input queue (see InputQueue), as
    // the window's events do: whatever is queued reaches the next frames in
    // its order, a step per frame. Nothing may write the toolkit's input
    // (io.MousePos, io.MouseDown, keys, characters) directly.
    bool input_waiting() const { return !frames_.input().empty(); }
    // Runs frames until every queued event has reached one or the window
    // has closed (at most `max_frames`); returns how many it ran.
    int run_input(int max_frames = 200);

    // Keys. A press puts the key and its modifiers down and lets all go
    // again before the next frame, as fast typing and scripted input do; it
    // runs frames until the press has reached one and returns that frame's
    // context. The releases reach the next frame.
    FrameContext press(int key, Mods mods = {});
    // The same stroke, queued only.
    void queue_stroke(int key, Mods mods = {});
    // One key event as the window reports it, for the next frame.
    void key_event(int key, bool down) { push(KeyChanged{key, down}); }
    // For tests that run ImGui frames of their own: holds the key and its
    // modifiers down, lets go of every key down, and starts such a frame
    // (WindowFrames::start_frame: the queued input, then ImGui::NewFrame; no
    // app_update).
    void key_down(int key, Mods mods = {});
    void release_all_keys();
    void start_frame();
    // Characters typed, queued (each reaches a frame after the events
    // queued before it).
    void type_text(std::string_view utf8);

    // Mouse. The pointer moves there, for the next frame.
    void move_to(ImVec2 pos) { push(PointerMoved{pos.x, pos.y}); }
    void mouse_button(bool down, int button = 0) { push(MouseButton{button, down}); }
    void wheel(float steps) { push(WheelTurned{0.0f, steps}); }
    // Any event as the window reports it, stamped `now`.
    void push(const InputEvent& event);
    // Moves there, presses and lets go, all queued: a double click is two.
    void queue_click(ImVec2 pos, int clicks = 1);
    // Moves there (one frame), presses (one frame), releases (one frame).
    void click_at(ImVec2 pos);
    // Clicks the last widget drawn in the previous frame with this caption
    // (optionally only in the named window); false when there is none.
    bool click(std::string_view caption, std::string_view window = {});
    // Moves the pointer onto that widget and runs frames until it rests there.
    bool hover(std::string_view caption, std::string_view window = {});
    // Scrolls the window whose name contains `window` (child windows too) to
    // that fraction of its scroll range and runs the frames that takes; false
    // when there is none.
    bool scroll_to(std::string_view window, float fraction);
    // The same to these offsets (content coordinates), in one frame; the
    // window must have been drawn already.
    bool scroll_to(std::string_view window, ImVec2 offset);
    // Opens a menu of the menu bar and clicks one of its items.
    bool click_menu(std::string_view menu, std::string_view item);

    // Fields, found as a user finds them: by their caption (a check box's
    // own; for a text field or combo the label drawn just before it in the
    // same window), by a text field's hint, or by the id the program gave.
    // Each returns false when no such field was drawn.
    const DrawnItem* find_field(std::string_view name, std::string_view window = {}) const;
    // Clicks into the text field, selects all (Ctrl+A), deletes it, types
    // `text` through ImGui's character input and confirms with Enter.
    bool type_into(std::string_view field, std::string_view text, std::string_view window = {});
    // Clicks the check box.
    bool toggle(std::string_view check_box, std::string_view window = {});
    // Opens the combo box and clicks the entry showing `entry`.
    bool choose(std::string_view combo, std::string_view entry, std::string_view window = {});

    // Drag and drop with the mouse: presses on `from`, moves to `to` over
    // several frames, rests there and lets go. True when the drag started
    // (some widget became a drag source under the pointer).
    bool drag(ImVec2 from, ImVec2 to);
    // The same between the centres of two widgets drawn in the last frame.
    bool drag(std::string_view from, std::string_view to, std::string_view window = {});

    // What the last frame drew.
    const std::vector<DrawnItem>& drawn() const { return recorder_.items; }
    const DrawnItem* find(std::string_view text, std::string_view window = {}) const;
    bool drew(std::string_view text, std::string_view window = {}) const { return find(text, window) != nullptr; }
    // The widget that showed the keyboard's focus in the last frame, if any.
    const DrawnItem* focused() const;
    // Texts drawn in one window, in drawing order.
    std::vector<std::string> texts_in(std::string_view window) const;
    // Whether a window of that name was drawn (Begin'd) in the last frame.
    bool window_shown(std::string_view name) const;

    // Textures the program asked for, in order: the fake uploader hands out
    // ids 100, 101, ... and keeps each image's size.
    struct UploadedTexture {
        ImTextureID id;
        int width;
        int height;
    };
    const std::vector<UploadedTexture>& uploaded_textures() const { return uploaded_textures_; }

private:
    const DrawnItem* find_if(const std::function<bool(const DrawnItem&)>& matches) const;
    // Points at the found widget until it rests there (see hover()).
    bool hover_found(const std::function<const DrawnItem*()>& find_item);
    void press_and_release_mouse();
    // Runs frames until all queued input has reached one (at least one frame).
    void frames_until_applied();

    // The window layer's start of a frame, as GLFW's backend does it.
    void backend_new_frame();

    ImGuiContext* context_ = nullptr;
    UiRecorder recorder_;
    // Where the pointer is and which buttons are down, as the window layer
    // polls them: after every event pushed so far.
    ImVec2 polled_pointer_{-FLT_MAX, -FLT_MAX};
    std::array<bool, InputQueue::kButtons> polled_buttons_{};
    std::vector<UploadedTexture> uploaded_textures_;
    std::unique_ptr<ImFontAtlas> own_atlas_;  // once a scale is set
    WindowFrames frames_;  // last in, first out: the frame waker goes first
};

}  // namespace tarrow::testing
