#include "exports/report_buzz_status.h"

#include "app/app.h"
#include "model/time_text.h"

namespace tarrow {

ReportBuzzStatus report_buzz_status(const App& app) {
    // A MADI source is verified when every slot carrying it is Verified, so
    // the whole test is complete exactly when every MADI slot is, and has
    // errors when any MADI slot Failed: one pass over the slots decides.
    bool any = false;
    bool all_verified = true;
    bool failed = false;
    for (const SdiChannel& channel : app.sdi_channels) {
        for (const SdiAssignment& slot : channel.assignments) {
            if (!slot.assigned || !std::holds_alternative<MadiChannel>(*slot.assigned)) continue;
            any = true;
            if (slot.buzz_result != BuzzResult::Verified) all_verified = false;
            if (slot.buzz_result == BuzzResult::Failed) failed = true;
        }
    }
    if (!any) return {"No MADI Assignments", std::nullopt};
    if (all_verified) {
        const SystemTime when = parse_time_text(app.config_header.modified_at).value_or(wall_clock_now());
        return {"Completed", format_report_time(when)};
    }
    return {failed ? "Errors/Incomplete" : "Incomplete", std::nullopt};
}

}  // namespace tarrow
