#include "shell/tool_windows.h"

#include "check/buzz_windows.h"
#include "check/routing_check_window.h"
#include "shell/about_page.h"
#include "shell/update_window.h"

namespace tarrow {

// Each window arrives with its subsystem and is drawn here, in this order:
// Routing Check Results, Buzz Out (while buzz_window_visible), Buzz Out
// summary, Buzz Out completion, About, Third-Party Software Licenses, Check
// for Updates.
void show_tool_windows(App& app) {
    show_routing_check_window(app);
    show_buzz_out_window(app);
    show_buzz_summary_window(app);
    show_buzz_complete_window(app);
    if (app.about_state.about_open || app.about_state.third_party_licenses_open) {
        const AboutInfo about = build_about_info();
        show_about_window(app.about_state, about, about_images());
        show_third_party_licenses(app.about_state, about);
    }
    show_update_window(app);
}

}  // namespace tarrow
