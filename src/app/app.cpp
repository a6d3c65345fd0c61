/*
 * Sets and resets the App's short-lived state.
 */
#include "app/app.h"

namespace tarrow {

void set_status_message(App& app, std::string text, MonotonicInstant now) {
    // A new text replaces the old one and gets its full 8 s.
    app.status_message = std::move(text);
    app.status_expires_at = now + std::chrono::seconds(8);
}

void forget_buzz_out(App& app) noexcept {
    app.buzz_queue.clear();
    app.buzz_index = 0;
    app.buzz_out_open = false;
    app.buzz_summary_open = false;
    app.buzz_complete_open = false;
}

}  // namespace tarrow
