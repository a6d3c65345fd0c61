// The program's entry point: one window, the GUI toolkit on OpenGL 3 and the
// frame loop around app_update().
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>
#include <spdlog/cfg/env.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/frame_waker.h"
#include "app/startup.h"
#include "platform/app_identity.h"
#include "platform/files.h"
#include "platform/termination_signals.h"
#include "shell/close_requests.h"
#include "shell/frame.h"
#include "shell/input_queue.h"
#include "shell/keyboard_navigation.h"
#include "shell/window_icon.h"
#include "ui/fonts.h"
#include "ui/textures.h"

namespace {

constexpr const char* kWindowTitle = "Varno | Tarrow - Audio to Video Layout Designer for Broadcast and Record";
constexpr int kWindowWidth = 1600;
constexpr int kWindowHeight = 900;
constexpr int kMinWindowWidth = 1400;
constexpr int kMinWindowHeight = 700;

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

// After input, the toolkit needs a few more frames to settle its layout
// (windows sizing to their contents, popups appearing) without more input.
constexpr int kFramesAfterInput = 3;

std::string g_glfw_error;
int g_frames_to_run = kFramesAfterInput;
// The window's input waits here for the frames that hand it to the toolkit.
tarrow::InputQueue g_input;
// Set by a worker that has sent its answer (see wake_worker_answered).
std::atomic<bool> g_worker_answered{false};
// Set when SIGTERM, SIGHUP or SIGINT asked the program to end.
std::atomic<bool> g_end_asked{false};

void on_glfw_error(int code, const char* description) {
    g_glfw_error = std::string(description ? description : "unknown error") + " (GLFW error " +
                   std::to_string(code) + ")";
    spdlog::debug("GLFW: {}", g_glfw_error);
}

void wake_for_frames() { g_frames_to_run = kFramesAfterInput; }

// The frame waker, called on a worker's thread: the frame loop sees the
// flag and runs the frames that show the answer, as it does after input (a
// window that grows to a longer text settles in the frame after).
void wake_worker_answered() {
    g_worker_answered = true;
    glfwPostEmptyEvent();
}

void queue_input(const tarrow::InputEvent& event) {
    g_input.push(event);
    wake_for_frames();
}

// The window's callbacks, in place of the toolkit backend's own: every input
// event is queued in the order it came (the frame hands it on, see
// InputQueue), and anything that changes what the window shows keeps the loop
// running for the next few frames.
void install_input_callbacks(GLFWwindow* window) {
    glfwSetCursorPosCallback(window, [](GLFWwindow*, double x, double y) {
        queue_input(tarrow::PointerMoved{static_cast<float>(x), static_cast<float>(y)});
    });
    // Entering, the window layer reports the pointer's place as a move.
    glfwSetCursorEnterCallback(window, [](GLFWwindow*, int entered) {
        if (entered)
            wake_for_frames();
        else
            queue_input(tarrow::PointerLeft{});
    });
    glfwSetMouseButtonCallback(window, [](GLFWwindow*, int button, int action, int) {
        if (action == GLFW_PRESS || action == GLFW_RELEASE)
            queue_input(tarrow::MouseButton{button, action == GLFW_PRESS});
    });
    glfwSetScrollCallback(window, [](GLFWwindow*, double x, double y) {
        queue_input(tarrow::WheelTurned{static_cast<float>(x), static_cast<float>(y)});
    });
    glfwSetKeyCallback(window, [](GLFWwindow*, int key, int, int action, int) {
        // Repeats are the toolkit's own business: it repeats a key held down.
        if (action == GLFW_PRESS || action == GLFW_RELEASE)
            queue_input(tarrow::KeyChanged{key, action == GLFW_PRESS});
    });
    glfwSetCharCallback(window, [](GLFWwindow*, unsigned int code) { queue_input(tarrow::CharacterTyped{code}); });
    glfwSetWindowFocusCallback(window,
                               [](GLFWwindow*, int focused) { queue_input(tarrow::FocusChanged{focused != 0}); });
    glfwSetFramebufferSizeCallback(window, [](GLFWwindow*, int, int) { wake_for_frames(); });
    glfwSetWindowRefreshCallback(window, [](GLFWwindow*) { wake_for_frames(); });
    // A close request from the window manager (title-bar button, Alt+F4):
    // the frames that show the Unsaved Changes dialog, or close, follow at
    // once, without waiting for more input.
    glfwSetWindowCloseCallback(window, [](GLFWwindow*) { wake_for_frames(); });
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
    std::cerr << "Error: " << reason << std::endl;
    return 1;
}

// Fonts first: the App's start-up copies the toolkit's style and may show
// messages, which need the fonts in place.
std::unique_ptr<tarrow::App> create_app(ImGuiIO& io) {
    tarrow::load_fonts(*io.Fonts);
    return tarrow::app_new();
}

void run_frames(GLFWwindow* window, tarrow::App& app) {
    tarrow::CloseRequests close_requests;
    for (;;) {
        if (g_frames_to_run > 0 || close_requests.deliver_next_frame) {
            glfwPollEvents();
            g_frames_to_run = std::max(0, g_frames_to_run - 1);
        } else {
            // An idle window sleeps until input arrives or a worker wakes
            // it with its answer; an expired status message is picked up by
            // the next frame.
            glfwWaitEvents();
        }
        // Ends as after the window closed, without asking anything.
        if (g_end_asked) return;
        if (g_worker_answered.exchange(false)) wake_for_frames();

        tarrow::FrameContext ctx;
        ctx.now = std::chrono::steady_clock::now();
        // The frame decides whether a close goes through, so the window's
        // own flag is taken back at once.
        const bool window_asked = glfwWindowShouldClose(window);
        glfwSetWindowShouldClose(window, GLFW_FALSE);
        ctx.close_requested = tarrow::close_requested_this_frame(close_requests, window_asked);

        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        // After the backend's update, which polls the pointer and buttons:
        // the queue's state overrules it.
        if (g_input.apply(ImGui::GetIO())) wake_for_frames();  // the rest goes in the next frames
        tarrow::hand_keys_to_navigation(app, ImGui::GetIO());
        ImGui::NewFrame();
        tarrow::app_update(app, ctx);
        ImGui::Render();

        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(window, &width, &height);
        glViewport(0, 0, width, height);
        const ImVec4 bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
        glClearColor(bg.x, bg.y, bg.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glfwSwapBuffers(window);

        if (tarrow::window_closes_after_frame(close_requests, ctx)) return;
    }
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

    GLFWwindow* window = nullptr;
    const char* glsl_version = nullptr;
    for (const GlContext& context : kGlContexts) {
        // The defaults reset the program's class names too: they follow.
        glfwDefaultWindowHints();
        tarrow::set_app_identity();
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, context.major);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, context.minor);
        if (context.core_profile) glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        window = glfwCreateWindow(kWindowWidth, kWindowHeight, kWindowTitle, nullptr, nullptr);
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
    glfwSetWindowSizeLimits(window, kMinWindowWidth, kMinWindowHeight, GLFW_DONT_CARE, GLFW_DONT_CARE);

    tarrow::IconImage icon = tarrow::load_window_icon();
    const GLFWimage icon_image{icon.width, icon.height, icon.rgba.data()};
    glfwSetWindowIcon(window, 1, &icon_image);

    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    install_input_callbacks(window);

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
            // Workers (the PDF converters, the update check and install)
            // wake the idle loop when they finish.
            tarrow::set_frame_waker(wake_worker_answered);
            std::unique_ptr<tarrow::App> app = create_app(io);
            run_frames(window, *app);
            // The App ends the background work it owns (a running PDF
            // converter, with what it started) before the program does.
            app.reset();
            tarrow::set_frame_waker({});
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
