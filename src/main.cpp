// The program's entry point: one window, the GUI toolkit on OpenGL 3, and
// the loop that hands the window's events to the shell's frames
// (shell/window_frames.h) and shows what they draw.
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>
#include <spdlog/cfg/env.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/error_report.h"
#include "app/frame_waker.h"
#include "app/startup.h"
#include "model/project_file.h"
#include "platform/app_identity.h"
#include "platform/files.h"
#include "platform/window_events.h"
#include "platform/termination_signals.h"
#include "shell/display_scale.h"
#include "shell/keyboard_navigation.h"
#include "shell/window_frames.h"
#include "shell/window_icon.h"
#include "ui/key_codes.h"
#include "ui/scale.h"
#include "ui/textures.h"

namespace {

constexpr const char* kWindowTitle = "Varno | Tarrow - Audio to Video Layout Designer for Broadcast and Record";

// The OpenGL contexts the window asks for, best first. From 3.2 on the
// renderer draws meshes of more than 64K vertices (the matrix view of a
// large facility on a large screen makes them); a driver without 3.2 still
// gets the 3.0 context.
struct GlContext {
    int major, minor;
    bool core_profile;
    const char* glsl_version;
};
constexpr GlContext kGlContexts[] = {{3, 2, true, "#version 150"}, {3, 0, false, "#version 130"}};

std::string g_glfw_error;
// Set when SIGTERM, SIGHUP or SIGINT asked the program to end.
std::atomic<bool> g_end_asked{false};

// The window layer reports keys by the codes of the program's table.
static_assert(tarrow::key::A == GLFW_KEY_A && tarrow::key::Z == GLFW_KEY_Z && tarrow::key::Space == GLFW_KEY_SPACE);
static_assert(tarrow::key::Escape == GLFW_KEY_ESCAPE && tarrow::key::Enter == GLFW_KEY_ENTER &&
              tarrow::key::Tab == GLFW_KEY_TAB && tarrow::key::Backspace == GLFW_KEY_BACKSPACE &&
              tarrow::key::Insert == GLFW_KEY_INSERT && tarrow::key::Delete == GLFW_KEY_DELETE &&
              tarrow::key::Right == GLFW_KEY_RIGHT && tarrow::key::Left == GLFW_KEY_LEFT &&
              tarrow::key::Down == GLFW_KEY_DOWN && tarrow::key::Up == GLFW_KEY_UP &&
              tarrow::key::PageUp == GLFW_KEY_PAGE_UP && tarrow::key::PageDown == GLFW_KEY_PAGE_DOWN &&
              tarrow::key::Home == GLFW_KEY_HOME && tarrow::key::End == GLFW_KEY_END &&
              tarrow::key::KeypadEnter == GLFW_KEY_KP_ENTER);
static_assert(tarrow::key::LeftShift == GLFW_KEY_LEFT_SHIFT && tarrow::key::LeftControl == GLFW_KEY_LEFT_CONTROL &&
              tarrow::key::LeftAlt == GLFW_KEY_LEFT_ALT && tarrow::key::LeftSuper == GLFW_KEY_LEFT_SUPER &&
              tarrow::key::RightShift == GLFW_KEY_RIGHT_SHIFT &&
              tarrow::key::RightControl == GLFW_KEY_RIGHT_CONTROL && tarrow::key::RightAlt == GLFW_KEY_RIGHT_ALT &&
              tarrow::key::RightSuper == GLFW_KEY_RIGHT_SUPER);

void on_glfw_error(int code, const char* description) {
    g_glfw_error = std::string(description ? description : "unknown error") + " (GLFW error " +
                   std::to_string(code) + ")";
    spdlog::debug("GLFW: {}", g_glfw_error);
}

// What the window's callbacks hand their events to.
struct WindowInput {
    tarrow::WindowFrames& frames;
    tarrow::PressTimes& presses;
    // The window's content scale since it last changed (moved to another
    // display); the frame loop makes the program follow it.
    std::optional<float> new_content_scale;
};

WindowInput& input_of(GLFWwindow* window) { return *static_cast<WindowInput*>(glfwGetWindowUserPointer(window)); }

void queue_input(GLFWwindow* window, const tarrow::InputEvent& event,
                 tarrow::InputTime time = std::chrono::steady_clock::now()) {
    input_of(window).frames.push(event, time);
}

// The window's callbacks, in place of the toolkit backend's own: every input
// event is queued in the order it came, with its time (the frames hand it
// on, see InputQueue), and anything else that changes what the window shows
// makes frames due.
void install_input_callbacks(GLFWwindow* window) {
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
        queue_input(w, tarrow::PointerMoved{static_cast<float>(x), static_cast<float>(y)});
    });
    // Entering, the window layer reports the pointer's place as a move.
    glfwSetCursorEnterCallback(window, [](GLFWwindow* w, int entered) {
        if (entered)
            input_of(w).frames.wake();
        else
            queue_input(w, tarrow::PointerLeft{});
    });
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
        const auto now = std::chrono::steady_clock::now();
        // A press at the time the X server stamped it (double clicks).
        if (action == GLFW_PRESS)
            queue_input(w, tarrow::MouseButton{button, true}, input_of(w).presses.take(button, now));
        else if (action == GLFW_RELEASE)
            queue_input(w, tarrow::MouseButton{button, false}, now);
    });
    glfwSetScrollCallback(window, [](GLFWwindow* w, double x, double y) {
        queue_input(w, tarrow::WheelTurned{static_cast<float>(x), static_cast<float>(y)});
    });
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int) {
        // Repeats are the toolkit's own business: it repeats a key held down.
        if (action == GLFW_PRESS || action == GLFW_RELEASE)
            queue_input(w, tarrow::KeyChanged{key, action == GLFW_PRESS});
    });
    glfwSetCharCallback(window, [](GLFWwindow* w, unsigned int code) { queue_input(w, tarrow::CharacterTyped{code}); });
    glfwSetWindowFocusCallback(window,
                               [](GLFWwindow* w, int focused) { queue_input(w, tarrow::FocusChanged{focused != 0}); });
    glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int, int) { input_of(w).frames.wake(); });
    glfwSetWindowContentScaleCallback(window, [](GLFWwindow* w, float x, float) {
        input_of(w).new_content_scale = x;
        input_of(w).frames.wake();
    });
    glfwSetWindowRefreshCallback(window, [](GLFWwindow* w) { input_of(w).frames.wake(); });
    // A close request from the window manager (title-bar button, Alt+F4)
    // takes its place after the input that came before it; the frame that
    // reaches it decides whether the window closes.
    glfwSetWindowCloseCallback(window, [](GLFWwindow* w) {
        glfwSetWindowShouldClose(w, GLFW_FALSE);
        queue_input(w, tarrow::CloseRequested{});
    });
}

// Textures for the images the program shows (logo, mascots): linear
// filtering, clamped edges. They live as long as the GL context.
std::optional<ImTextureID> upload_gl_texture(const tarrow::RgbaImage& image) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0) return std::nullopt;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        return std::nullopt;
    }
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture));
}

int fail(const std::string& reason) {
    tarrow::report_error("Error: ", reason);
    return 1;
}

// The largest project file the program opens and saves. The end-to-end test
// of that bound runs this file compiled again with a few MiB in its place
// (tests/CMakeLists.txt), so that its files stay small; the program itself
// holds to kMaxProjectFileBytes in every build.
#ifndef TARROW_PROGRAM_MAX_PROJECT_FILE_BYTES
#define TARROW_PROGRAM_MAX_PROJECT_FILE_BYTES tarrow::kMaxProjectFileBytes
#endif
constexpr uint64_t kProgramMaxProjectFileBytes = TARROW_PROGRAM_MAX_PROJECT_FILE_BYTES;
static_assert(kProgramMaxProjectFileBytes > 0 && kProgramMaxProjectFileBytes <= tarrow::kMaxProjectFileBytes &&
              kProgramMaxProjectFileBytes % (uint64_t{1} << 20) == 0);

// Fonts and style at the display's scale first: the App's start-up copies
// the toolkit's style and may show messages, which need the fonts in place.
std::unique_ptr<tarrow::App> create_app(float content_scale) {
    tarrow::use_ui_scale(tarrow::usable_ui_scale(content_scale));
    return tarrow::app_new(kProgramMaxProjectFileBytes);
}

// Sizes follow the display's scale; between frames, as fonts are built only then.
void follow_new_content_scale(GLFWwindow* window, WindowInput& input, tarrow::App& app) {
    if (!input.new_content_scale) return;
    const float content_scale = *std::exchange(input.new_content_scale, std::nullopt);
    if (!tarrow::follow_content_scale(app, content_scale)) return;
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    const tarrow::WindowSizes sizes = tarrow::window_sizes(content_scale);
    glfwSetWindowSizeLimits(window, sizes.min_width, sizes.min_height, GLFW_DONT_CARE, GLFW_DONT_CARE);
}

// The frame loop: the window system's events, the frames the shell runs
// (window_frames.h), and the sleep of an idle window.
void run_frames(GLFWwindow* window, tarrow::WindowWait& idle, tarrow::WindowFrames& frames, tarrow::App& app) {
    tarrow::PressTimes presses;
    WindowInput input{frames, presses};
    glfwSetWindowUserPointer(window, &input);
    install_input_callbacks(window);
    for (;;) {
        // An idle window sleeps until input arrives or a worker wakes it
        // with its answer; an expired status message is picked up by the
        // next frame.
        if (!frames.frames_due()) idle.wait();
        presses.read_x11(std::chrono::steady_clock::now());
        glfwPollEvents();
        presses.forget();
        // Ends as after the window closed, without asking anything.
        if (g_end_asked) break;
        follow_new_content_scale(window, input, app);
        frames.run_frame(app, std::chrono::steady_clock::now());
        if (frames.window_closed()) break;
    }
    glfwSetWindowUserPointer(window, nullptr);
}

void draw_frame(GLFWwindow* window) {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    glViewport(0, 0, width, height);
    const ImVec4 bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    glClearColor(bg.x, bg.y, bg.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glfwSwapBuffers(window);
}

int run() {
    // First, so that every thread has the ending signals blocked: they wake
    // the frame loop, which ends the program the usual way.
    const tarrow::TerminationSignals end_signals([] {
        g_end_asked = true;
        tarrow::wake_frame();
    });
    glfwSetErrorCallback(on_glfw_error);
    if (!glfwInit()) return fail(g_glfw_error.empty() ? "cannot start the window system" : g_glfw_error);

    // Opened at the primary display's scale (the desktop's, on X11).
    float content_scale = 1.0f;
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) glfwGetMonitorContentScale(monitor, &content_scale, nullptr);
    tarrow::WindowSizes sizes = tarrow::window_sizes(content_scale);
    GLFWwindow* window = nullptr;
    const char* glsl_version = nullptr;
    for (const GlContext& context : kGlContexts) {
        // The defaults reset the program's class names too: they follow.
        glfwDefaultWindowHints();
        tarrow::set_app_identity();
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, context.major);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, context.minor);
        if (context.core_profile) glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        window = glfwCreateWindow(sizes.width, sizes.height, kWindowTitle, nullptr, nullptr);
        if (window) {
            glsl_version = context.glsl_version;
            break;
        }
    }
    if (!window) {
        const std::string reason = g_glfw_error.empty() ? "cannot create the window" : g_glfw_error;
        glfwTerminate();
        return fail(reason);
    }
    glfwGetWindowContentScale(window, &content_scale, nullptr);
    sizes = tarrow::window_sizes(content_scale);
    glfwSetWindowSizeLimits(window, sizes.min_width, sizes.min_height, GLFW_DONT_CARE, GLFW_DONT_CARE);

    tarrow::IconImage icon = tarrow::load_window_icon();
    const GLFWimage icon_image{icon.width, icon.height, icon.rgba.data()};
    glfwSetWindowIcon(window, 1, &icon_image);

    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // The toolkit writes no layout or log file: the window's state is not kept.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    tarrow::enable_keyboard_navigation(io);

    int status = 0;
    // The backend installs no callbacks of its own: the program's queue them.
    if (!ImGui_ImplGlfw_InitForOpenGL(window, false)) {
        status = fail("cannot attach the GUI toolkit to the window");
    } else {
        if (!ImGui_ImplOpenGL3_Init(glsl_version)) {
            status = fail("cannot initialise OpenGL 3 rendering");
        } else {
            tarrow::set_texture_uploader(upload_gl_texture);
            {
                // Workers (the PDF converters, the update check and install)
                // wake the idle loop when they finish, from their threads.
                tarrow::WindowWait idle;
                tarrow::WindowFrames frames({
                    .backend_new_frame =
                        [] {
                            ImGui_ImplOpenGL3_NewFrame();
                            ImGui_ImplGlfw_NewFrame();
                        },
                    .render = [window] { draw_frame(window); },
                    .wake_window = [&idle] { idle.wake(); },
                });
                std::unique_ptr<tarrow::App> app = create_app(content_scale);
                run_frames(window, idle, frames, *app);
                // The App ends the background work it owns (a running PDF
                // converter, with what it started) before the program does.
                app.reset();
            }
            tarrow::set_texture_uploader({});
            ImGui_ImplOpenGL3_Shutdown();
        }
        ImGui_ImplGlfw_Shutdown();
    }
    ImGui::DestroyContext();
    glfwDestroyWindow(window);
    glfwTerminate();
    return status;
}

}  // namespace

int main() {
    spdlog::cfg::load_env_levels();
    // Also for the files that libraries write (exports).
    tarrow::ignore_file_size_signal();
    try {
        return run();
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (...) {
        return fail("unexpected failure");
    }
}
