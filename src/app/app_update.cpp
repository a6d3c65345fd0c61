// One frame of the program, in a fixed order: update answers, status expiry,
// shortcuts, Escape, the close request, then the panels, windows and dialogs.
#include <imgui.h>

#include "app/central_panel.h"
#include "app/commands.h"
#include "app/config_dialogs.h"
#include "app/frame.h"
#include "app/menu_bar.h"
#include "app/shell_actions.h"
#include "app/shortcuts.h"
#include "app/status_bar.h"
#include "app/tool_windows.h"
#include "app/update_check.h"
#include "check/routing_check.h"
#include "editor/video_group_windows.h"
#include "exports/pdf_export.h"

namespace tarrow {

namespace {

void handle_shortcuts(App& app, FrameContext& ctx, const ShortcutTable& shortcuts, KeyConsumer& consumer) {
    ImGuiIO& io = ImGui::GetIO();
    for (const Shortcut& shortcut : shortcuts)
        if (consume_shortcut(io, shortcuts, shortcut, consumer)) run_shortcut_action(app, ctx, shortcut.action);
}

}  // namespace

void app_update(App& app, FrameContext& ctx) {
    poll_update_channels(app, ctx);
    if (app.startup_update_check_pending) {
        app.startup_update_check_pending = false;
        start_update_check(app, false);
    }
    expire_status_message(app, ctx.now);
    poll_pdf_export(app, ctx.now);

    ImGuiIO& io = ImGui::GetIO();
    KeyConsumer consumer;
    const ShortcutTable shortcuts = build_shortcuts();
    handle_shortcuts(app, ctx, shortcuts, consumer);
    if (consume_escape(io, consumer)) close_first_escapable_window(app);
    handle_close_request(app, ctx);

    const float top = top_panel_contents(app, ctx, shortcuts);
    const float bottom = bottom_panel_height();
    central_panel_contents(app, top, bottom);
    show_tool_windows(app);
    show_configuration_dialogs(app, ctx);
    const bool routing_clean = routing_summary_clean(app);
    bottom_panel_contents(app, routing_clean, bottom);
    if (show_video_group_windows(app)) app.modified = true;

    // Consumed keys come back for the next frame's timing and repeats.
    consumer.restore(io);
}

}  // namespace tarrow
