#include "gui/frame_harness.h"

#include <imgui_internal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "app/fonts.h"
#include "app/shortcuts.h"
#include "app/textures.h"
#include "model/legacy.h"

namespace tarrow::testing {

namespace {
// GLFW's modifier key codes, as the window layer reports them.
constexpr int kLeftShift = 340, kLeftControl = 341, kLeftAlt = 342;
}  // namespace

FrameHarness::FrameHarness() {
    context_ = ImGui::CreateContext();
    // CreateContext makes the new context current only if there is none yet, so it is selected
    // explicitly.
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Without an ini file, window positions and sizes cannot carry over from one run to the next.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(1600.0f, 900.0f);
    io.DeltaTime = delta_time;
    // ImGui looks up its own keys through this map, so KeysDown can be indexed with the window
    // layer's key codes.
    io.KeyMap[ImGuiKey_Escape] = key::Escape;
    io.KeyMap[ImGuiKey_Enter] = 257;
    io.KeyMap[ImGuiKey_Tab] = 258;
    io.KeyMap[ImGuiKey_Backspace] = 259;
    io.KeyMap[ImGuiKey_A] = key::A;
    io.KeyMap[ImGuiKey_C] = key::C;
    load_fonts(io);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Fetching the pixels builds the font atlas, which NewFrame requires; the pixels themselves
    // are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
    app.config_header = new_configuration();
    app.system_visuals = ImGui::GetStyle();
    app.startup_update_check_pending = false;  // no network check in frames under test
    set_ui_recorder(&recorder_);
    set_texture_uploader([this](const RgbaImage& image) -> std::optional<ImTextureID> {
        // Made-up ids count up from 100, so they stay distinct from the font texture's 1 and are
        // never null.
        const auto id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(100 + uploaded_textures_.size()));
        uploaded_textures_.push_back({id, image.width, image.height});
        return id;
    });
}

FrameHarness::~FrameHarness() {
    // The uploader captures this object and the recorder is a member, so both hooks are removed
    // before they would dangle.
    set_texture_uploader({});
    set_ui_recorder(nullptr);
    ImGui::DestroyContext(context_);
}

FrameContext FrameHarness::frame() {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = delta_time;
    // The items describe one frame only; pointers that find() returned earlier are invalid from
    // here on.
    recorder_.items.clear();
    FrameContext ctx;
    ctx.now = now;
    ctx.close_requested = close_requested_this_frame(close_requests_, window_asked_to_close_);
    // A request to close the window is seen by a single frame.
    window_asked_to_close_ = false;
    ImGui::NewFrame();
    app_update(app, ctx);
    ImGui::Render();
    if (window_closes_after_frame(close_requests_, ctx)) closed_ = true;
    return ctx;
}

// The key stays down until release_all_keys(), while the three modifiers are overwritten by each
// call.
void FrameHarness::key_down(int key, Mods mods) {
    ImGuiIO& io = ImGui::GetIO();
    // A key let go since the last frame must be seen up before it can be
    // pressed again, as between two real key strokes.
    if (!io.KeysDown[key] && io.KeysDownDuration[key] >= 0.0f) frame();
    io.KeysDown[key] = true;
    io.KeysDown[kLeftControl] = io.KeyCtrl = mods.ctrl;
    io.KeysDown[kLeftShift] = io.KeyShift = mods.shift;
    io.KeysDown[kLeftAlt] = io.KeyAlt = mods.alt;
}

void FrameHarness::release_all_keys() {
    ImGuiIO& io = ImGui::GetIO();
    for (bool& down : io.KeysDown) down = false;
    io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
}

FrameContext FrameHarness::press(int key, Mods mods) {
    key_down(key, mods);
    FrameContext ctx = frame();
    // ImGui notices the release only in the next frame, which is why key_down() may have to run
    // one first.
    release_all_keys();
    return ctx;
}

void FrameHarness::type_text(std::string_view utf8) {
    ImGui::GetIO().AddInputCharactersUTF8(std::string(utf8).c_str());
}

// Moving, pressing and releasing each get their own frame, because ImGui compares the mouse state
// between frames and a normal button fires on release.
void FrameHarness::click_at(ImVec2 pos) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = pos;
    frame();
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frame();
}

// The text must match exactly, the window name only in part. When several items match, the one
// drawn last wins; the pointer holds until the next frame.
const DrawnItem* FrameHarness::find(std::string_view text, std::string_view window) const {
    const DrawnItem* found = nullptr;
    for (const DrawnItem& item : recorder_.items)
        if (item.text == text && (window.empty() || item.window.find(window) != std::string::npos)) found = &item;
    return found;
}

bool FrameHarness::hover(std::string_view caption, std::string_view window) {
    // Windows that appeared in the last frame are still being sized and
    // placed; a settling frame (with the pointer already on the spot) gives
    // the final rect.
    // A widget that a click in the last frame brought about is drawn from the
    // next frame on.
    ImGuiIO& io = ImGui::GetIO();
    if (!find(caption, window)) frame();
    for (int settle = 0; settle < 2; ++settle) {
        const DrawnItem* item = find(caption, window);
        if (!item) return false;
        // Aims at the centre: an item from x 100 to 180 puts the pointer at 140. The second round
        // corrects the aim if the item moved.
        io.MousePos = ImVec2((item->min.x + item->max.x) / 2.0f, (item->min.y + item->max.y) / 2.0f);
        frame();
    }
    return find(caption, window) != nullptr;
}

bool FrameHarness::click(std::string_view caption, std::string_view window) {
    if (!hover(caption, window)) return false;
    ImGuiIO& io = ImGui::GetIO();
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frame();
    return true;
}

bool FrameHarness::scroll_to(std::string_view window, float fraction) {
    for (ImGuiWindow* w : context_->Windows)
        if (std::string_view(w->Name).find(window) != std::string_view::npos) {
            // A fraction of 0 is the top and 1 the bottom; with a ScrollMax of 400, 0.5 scrolls to
            // 200. ImGui applies the target when the window is next begun, hence the frame that
            // follows.
            ImGui::SetScrollY(w, w->ScrollMax.y * fraction);
            frame();
            return true;
        }
    return false;
}

bool FrameHarness::click_menu(std::string_view menu, std::string_view item) {
    // The item is looked for only after the menu was clicked, and in whichever window draws it.
    return click(menu) && click(item);
}

std::vector<std::string> FrameHarness::texts_in(std::string_view window) const {
    std::vector<std::string> texts;
    for (const DrawnItem& item : recorder_.items)
        if (item.window.find(window) != std::string::npos) texts.push_back(item.text);
    return texts;
}

bool FrameHarness::window_shown(std::string_view name) const {
    ImGuiWindow* window = ImGui::FindWindowByName(std::string(name).c_str());
    // ImGui keeps a window after it is no longer drawn, so finding it is not enough; Active tells
    // whether it was used in the latest frame.
    return window && window->Active;
}

SandboxEnvironment::SandboxEnvironment() {
    std::random_device rd;
    // Process id and random number keep test processes running side by side out of each other's
    // directories.
    root_ = std::filesystem::temp_directory_path() / ("tarrow-test-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(rd()));
    std::filesystem::create_directories(root_ / "bin");
    std::filesystem::create_directories(root_ / "home" / ".config");
    const std::filesystem::path zenity = root_ / "bin" / "zenity";
    {
        std::ofstream script(zenity);
        // Each call appends its arguments as a line and exits with 1, which is what zenity returns
        // when the user cancels a dialog.
        script << "#!/bin/sh\necho \"$@\" >> \"" << (root_ / "zenity-calls.txt").string() << "\"\nexit 1\n";
    }
    std::filesystem::permissions(zenity, std::filesystem::perms::owner_all);

    const auto set = [this](const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        // The old value is copied before setenv can invalidate the pointer; a variable that was
        // not set is remembered as nullopt.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    };
    const char* path = std::getenv("PATH");
    set("PATH", (root_ / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));
    set("HOME", (root_ / "home").string());
    set("XDG_CONFIG_HOME", (root_ / "home" / ".config").string());
}

SandboxEnvironment::~SandboxEnvironment() {
    // Undone in reverse order, and variables that did not exist before are removed instead of
    // being left empty.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second)
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
    }
    std::error_code ec;
    // The error_code overload reports failures without throwing a filesystem error out of the
    // destructor.
    std::filesystem::remove_all(root_, ec);
}

std::string SandboxEnvironment::zenity_calls() const {
    // Before the first call there is no such file, and the result is an empty string.
    std::ifstream in(root_ / "zenity-calls.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace tarrow::testing
