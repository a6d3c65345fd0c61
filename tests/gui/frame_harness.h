#pragma once
// Headless frames of the whole program: an ImGui context without a window,
// the program's fonts, a 1600 x 900 display, input fed the way the window
// layer feeds it (key array by GLFW key code, modifiers, mouse, characters),
// an injected clock, and a record of what each frame drew.
//
// The harness also plays the window's part in closing: a frame that sends the
// close command delivers a close request to the next frame, and a close
// request that the frame does not cancel closes the window.

#include <imgui.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/close_requests.h"
#include "app/frame.h"
#include "app/widgets.h"

namespace tarrow::testing {

struct Mods {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};
inline constexpr Mods kCtrl{.ctrl = true};
inline constexpr Mods kCtrlShift{.ctrl = true, .shift = true};

class FrameHarness {
public:
    FrameHarness();
    ~FrameHarness();
    FrameHarness(const FrameHarness&) = delete;
    FrameHarness& operator=(const FrameHarness&) = delete;

    App app;
    MonotonicInstant now{std::chrono::hours(1)};  // moved only by advance()
    float delta_time = 1.0f / 60.0f;

    // One frame: NewFrame, app_update, Render. Delivers a pending close
    // request; returns the frame's context.
    FrameContext frame();
    void advance(std::chrono::milliseconds by) { now += by; }

    // An operating-system close request (title-bar button) for the next frame.
    void request_close() { window_asked_to_close_ = true; }
    bool window_closed() const { return closed_; }

    // Keys: a press holds the key for one frame, then lets it go (modifiers
    // too) without running another frame. Pressing a key again runs one
    // frame first when its release has not been seen yet.
    FrameContext press(int key, Mods mods = {});
    void key_down(int key, Mods mods = {});
    void release_all_keys();
    void type_text(std::string_view utf8);

    // Mouse: moves there (one frame), presses (one frame), releases (one frame).
    void click_at(ImVec2 pos);
    // Clicks the last widget drawn in the previous frame with this caption
    // (optionally only in the named window); false when there is none.
    bool click(std::string_view caption, std::string_view window = {});
    // Moves the pointer onto that widget and runs frames until it rests there.
    bool hover(std::string_view caption, std::string_view window = {});
    // Scrolls the window whose name contains `window` (child windows too) to
    // that fraction of its height and runs a frame; false when there is none.
    bool scroll_to(std::string_view window, float fraction);
    // Opens a menu of the menu bar and clicks one of its items.
    bool click_menu(std::string_view menu, std::string_view item);

    // What the last frame drew.
    const std::vector<DrawnItem>& drawn() const { return recorder_.items; }
    const DrawnItem* find(std::string_view text, std::string_view window = {}) const;
    bool drew(std::string_view text, std::string_view window = {}) const { return find(text, window) != nullptr; }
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
    ImGuiContext* context_ = nullptr;
    UiRecorder recorder_;
    // The window side of closing, the same as the real window uses.
    bool window_asked_to_close_ = false;
    CloseRequests close_requests_;
    bool closed_ = false;
    std::vector<UploadedTexture> uploaded_textures_;
};

// A test environment that cannot block or touch the user's files: a fake
// `zenity` first on PATH that records its arguments and answers "cancelled",
// and HOME / XDG_CONFIG_HOME in a temporary folder. Restores the variables.
class SandboxEnvironment {
public:
    SandboxEnvironment();
    ~SandboxEnvironment();
    SandboxEnvironment(const SandboxEnvironment&) = delete;
    SandboxEnvironment& operator=(const SandboxEnvironment&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Arguments of every zenity call so far, one call per line.
    std::string zenity_calls() const;

private:
    std::filesystem::path root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace tarrow::testing
