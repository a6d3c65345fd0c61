// One frame of the program, in a fixed order: the background jobs' answers,
// the first update check, status expiry, shortcuts, Escape, the close
// request, then the panels, windows and dialogs.
#include <imgui.h>

#include "app/update_check.h"
#include "check/routing_check.h"
#include "editor/video_group_windows.h"
#include "shell/central_panel.h"
#include "shell/command_guard.h"
#include "shell/config_dialogs.h"
#include "shell/frame.h"
#include "shell/job_answers.h"
#include "shell/menu_bar.h"
#include "shell/shell_actions.h"
#include "shell/shortcuts.h"
#include "shell/status_bar.h"
#include "shell/tool_windows.h"
#include "shell/update_window.h"

namespace tarrow {

namespace {

void handle_shortcuts(App& app, FrameContext& ctx, const ShortcutTable& shortcuts, KeyConsumer& consumer) {
    ImGuiIO& io = ImGui::GetIO();
    for (const Shortcut& shortcut : shortcuts)
        if (consume_shortcut(io, shortcuts, shortcut, consumer)) run_shortcut_action(app, ctx, shortcut.action);
}

}  // namespace

void app_update(App& app, FrameContext& ctx) {
    ImGuiIO& io = ImGui::GetIO();
    KeyConsumer consumer;
    const ShortcutTable shortcuts = build_shortcuts();

    // Each part runs also when one before it failed.
    run_frame_part(app, [&] {
        apply_job_answers(app, ctx);
        if (app.startup_update_check_pending) {
            app.startup_update_check_pending = false;
            start_update_check(app, false);
        }
        expire_status_message(app, ctx.now);
        show_running_jobs(app, ctx.now);
    });
    run_frame_part(app, [&] {
        handle_shortcuts(app, ctx, shortcuts, consumer);
        if (consume_escape(io, consumer)) close_first_escapable_window(app);
        handle_close_request(app, ctx);
    });

    float top = 0.0f;
    run_frame_part(app, [&] { top = top_panel_contents(app, ctx, shortcuts); });
    const float bottom = bottom_panel_height();
    run_frame_part(app, [&] { central_panel_contents(app, top, bottom); });
    run_frame_part(app, [&] { show_tool_windows(app); });
    run_frame_part(app, [&] { show_configuration_dialogs(app, ctx); });
    run_frame_part(app, [&] { bottom_panel_contents(app, !routing_has_issues(app), bottom); });
    run_frame_part(app, [&] {
        if (show_video_group_windows(app)) app.modified = true;
    });

    // Consumed keys come back for the next frame's timing and repeats.
    consumer.restore(io);
}

}  // namespace tarrow
