#include "app/app.h"

namespace tarrow {

void set_status_message(App& app, std::string text, MonotonicInstant now) {
    app.status_message = std::move(text);
    app.status_expires_at = now + std::chrono::seconds(8);
}

}  // namespace tarrow
