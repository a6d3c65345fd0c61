/*
 * Draws the windows afresh each frame from the state in App and keeps nothing between frames
 * itself. A show function tests whether its window is open, centres it and calls the body function
 * between Begin and End. The check and summary bodies count the queue once and pass those counts
 * to their parts, so the figures agree within a frame. Buttons are drawn last in each body and act
 * on App at once; the effect of a click on the figures appears in the next frame.
 */
#include "check/buzz_windows.h"

#include <imgui.h>

#include "check/check_ui.h"
#include "check/mascots.h"
#include "model/labels.h"
#include "ui/icons.h"
#include "ui/scale.h"
#include "ui/visuals.h"
#include "ui/widgets.h"

namespace tarrow {

namespace {

// Position and size are set by the code, so the user can neither move, resize nor collapse these
// windows.
constexpr ImGuiWindowFlags kFixedWindow =
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove;

// Anchored at the centre of the screen.
void centre_next_window() {
    // The pivot of 0.5, 0.5 puts the window's own middle, not its corner, on the viewport centre.
    // It applies to the next Begin, so it has to be called just before that, and ImGuiCond_Always
    // repeats it every frame.
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
}

// The three verdict colours serve the counts in both windows and the matching verdict buttons, so
// a change here shows in all of them. The status text of the summary rows uses status_color
// instead.
ImVec4 verified_color() { return dark_or_light(0x50C878, 0x007800); }
ImVec4 failed_color() { return dark_or_light(0xC83232, 0xB42828); }
ImVec4 skipped_color() { return dark_or_light(0xB48C00, 0xA07800); }
ImVec4 neutral_color() { return dark_or_light(0xDCDCDC, 0x505050); }
ImVec4 grey() { return rgb(0xA0A0A0); }

// Puts nothing between glyph and text, which is why callers start their text with a space.
std::string glyph_and(char32_t glyph, std::string_view text) {
    std::string out = icon_to_string(glyph);
    out += text;
    return out;
}

// Kind word, short label and long label in brackets.
std::string source_line(const AudioSource& source) {
    return std::string(kind_word(source_kind(source))) + " " + audio_source_short_label(source) + " (" +
           audio_source_label(source) + ")";
}

// A heading column on the left and the mascot at the right end of the row.
template <class Left>
void header_with_mascot(const App& app, const BuzzCounts& counts, Left left) {
    constexpr ImGuiTableFlags flags = ImGuiTableFlags_None;
    // When BeginTable returns false, nothing may be drawn into the table and EndTable must not be
    // called; the heading column is then left out as well.
    if (!ImGui::BeginTable("##header", 2, flags)) return;
    ImGui::TableSetupColumn("##text", ImGuiTableColumnFlags_WidthStretch);
    // The mascot column is fixed at the picture's width, and the text column stretches over what
    // is left, which pushes the mascot to the right end.
    ImGui::TableSetupColumn("##mascot", ImGuiTableColumnFlags_WidthFixed, pt(static_cast<float>(kMascotSize)));
    ImGui::TableNextColumn();
    left();
    ImGui::TableNextColumn();
    show_buzz_mascot(app, counts);
    ImGui::EndTable();
}

// ---- Check window ----

void count_label(const ImVec4& color, char32_t glyph, size_t n, std::string_view after = {}) {
    // The number follows the glyph and a space; with n = 4 and " remaining" the label reads "4
    // remaining" after its glyph.
    std::string text = icon_to_string(glyph) + " " + std::to_string(n);
    text += after;
    ui::colored_label(color, text);
}

// Used by both the header and the progress line, so the two show the counts in the same order and
// colours.
void verified_failed_skipped(const BuzzCounts& counts) {
    count_label(verified_color(), icon::check_circle, counts.verified);
    ImGui::SameLine();
    count_label(failed_color(), icon::cancel, counts.failed);
    ImGui::SameLine();
    count_label(skipped_color(), icon::arrow_forward, counts.skipped);
}

void remaining_label(const BuzzCounts& counts) {
    count_label(neutral_color(), icon::assignment, counts.remaining(), " remaining");
}

void buzz_window_intro() {
    check_ui::heading("Buzz Out");
    ui::label("Use the controls below to record results.");
    ImGui::Separator();
}

void buzz_progress_counts(const BuzzCounts& counts) {
    verified_failed_skipped(counts);
    // Zero remaining means every entry is verified, and the label is then dropped. Failed and
    // skipped entries keep it visible.
    if (counts.remaining() != 0) {
        ImGui::SameLine();
        remaining_label(counts);
    }
}

void buzz_window_header(const App& app, const BuzzCounts& counts) {
    // Capturing by reference is fine here, because header_with_mascot runs the lambda before it
    // returns.
    header_with_mascot(app, counts, [&] {
        buzz_window_intro();
        buzz_progress_counts(counts);
    });
}

void buzz_progress_line(size_t position, const BuzzCounts& counts) {
    // The position is already 1-based: the first of 12 entries reads "1 of 12".
    ui::label("Progress: " + std::to_string(position) + " of " + std::to_string(counts.total));
    ui::vertical_separator();
    verified_failed_skipped(counts);
    if (counts.remaining() != 0) {
        ui::vertical_separator();
        remaining_label(counts);
    }
}

void buzz_current_source_label(const AudioSource& source) {
    ui::label("Source:");
    ImGui::SameLine();
    check_ui::strong_colored_label(dark_or_light(0xADD8E6, 0x005AB4), kind_word(source_kind(source)));
    ImGui::SameLine();
    ui::label(audio_source_short_label(source));
    ImGui::SameLine();
    // Built by appending: "(" + std::string + ")" trips a false -Wrestrict
    // warning of GCC 12 at -O3.
    std::string long_label = "(";
    long_label.append(audio_source_label(source)).append(")");
    ui::label(long_label);
}

void buzz_destination_row(size_t k, const BuzzDestination& destination) {
    // Rows are numbered from 1 on screen, while k counts from 0.
    ui::colored_label(dark_or_light(0xFFFFFF, 0x000000), std::to_string(k + 1) + ".");
    ImGui::SameLine();
    ui::colored_label(neutral_color(), "[" + destination.source_type_label + "]");
    ImGui::SameLine();
    ui::label(destination.channel_name + " - " + destination.slot_name);
}

void buzz_destination_list(const std::vector<BuzzDestination>& destinations) {
    // Room for eight rows at least: 18 points for each missing one.
    constexpr size_t kReservedRows = 8;
    // Three destinations leave five rows missing, which gives 90 points of padding. The size test
    // comes first because the unsigned subtraction would wrap with more than eight. scrolled_rows
    // still limits rows and padding together to 200 points.
    const float padding =
        destinations.size() < kReservedRows ? pt(18.0f) * static_cast<float>(kReservedRows - destinations.size()) : 0.0f;
    check_ui::scrolled_rows("##destinations", destinations.size(), pt(200.0f), padding,
                            [&](size_t k) { buzz_destination_row(k, destinations[k]); });
}

// The notes field edits the queue entry directly, while the result comes from the copy taken at
// the start of the frame. Typed notes reach the slots only when a verdict is given for the entry.
void buzz_notes_and_result(App& app, BuzzResult shown_result) {
    ImGui::AlignTextToFramePadding();
    ui::label("Notes:");
    // Checked again because this function indexes the live queue and not the copied entry.
    if (app.buzz_index < app.buzz_queue.size()) {
        ImGui::SameLine();
        // One edit state per queue position.
        ImGui::PushID(static_cast<int>(app.buzz_index));
        ui::text_field("notes", app.buzz_queue[app.buzz_index].notes, "Optional notes about this verification...",
                       pt(400.0f));
        ImGui::PopID();
    }
    ImGui::SameLine();
    ui::label("Result:");
    ImGui::SameLine();
    ui::colored_label(neutral_color(), stored_name(shown_result));
}

void buzz_result_buttons(App& app) {
    // Each button both records its verdict and moves on. On the last entry that closes this
    // window, though the rest of it is still drawn in the current frame.
    if (check_ui::filled_button("✅ All Destinations Verified", verified_color()))
        give_buzz_verdict(app, BuzzResult::Verified);
    ImGui::SameLine();
    if (check_ui::filled_button("❌ Missing/Wrong Destinations", failed_color()))
        give_buzz_verdict(app, BuzzResult::Failed);
    ImGui::SameLine();
    // Skipping records a Skipped verdict on the slots, unlike Next, which moves on and leaves the
    // result as it is.
    if (check_ui::filled_button("⏭ Skip This Source", skipped_color())) give_buzz_verdict(app, BuzzResult::Skipped);
}

void buzz_navigation_buttons(App& app) {
    // The three moves save nothing. Next on the last entry leaves the check just as a verdict
    // there does, while Previous stays put on the first.
    if (ui::button("◀ Previous")) buzz_previous(app);
    ImGui::SameLine();
    if (ui::button("▶ Next")) buzz_next(app);
    ImGui::SameLine();
    if (ui::button(glyph_and(icon::arrow_forward, " Next Unverified"))) buzz_next_unverified(app);
    ui::vertical_separator();
    // Only lowers the flag: neither the summary nor the completion window opens, and queue and
    // cursor stay as they are.
    if (ui::button(glyph_and(icon::exit_to_app, " Exit Check"))) app.buzz_out_open = false;
    ImGui::SameLine();
    // This window is open at that moment, so the reset also rebuilds the queue and the cursor
    // starts over.
    if (ui::button("🔄 Reset Test")) reset_buzz_results(app);
    ui::hover_text("Clear all Buzz Out results and restart");
}

// ---- Summary window ----

ImVec4 status_color(BuzzResult result) {
    // There is no default case, so a compiler can warn when a new result is added. Pending leaves
    // the switch and takes the grey below.
    switch (result) {
        case BuzzResult::Verified: return rgb(0x00FF00);
        case BuzzResult::Failed: return rgb(0xFF0000);
        case BuzzResult::Skipped: return rgb(0xFFFF00);
        case BuzzResult::Pending: break;
    }
    return grey();
}

void buzz_summary_header(const App& app, const BuzzCounts& counts) {
    header_with_mascot(app, counts, [] {
        check_ui::heading("Verification Summary");
        ImGui::Separator();
    });
}

// The caption keeps the normal text colour; only the number is coloured.
void count_row(std::string_view caption, const ImVec4& color, size_t n) {
    ui::label(caption);
    ImGui::SameLine();
    ui::colored_label(color, std::to_string(n));
}

void buzz_summary_total_count(const BuzzCounts& c) { count_row("Total Sources Checked:", neutral_color(), c.total); }
void buzz_summary_verified_count(const BuzzCounts& c) {
    count_row(glyph_and(icon::check_circle, " Verified:"), verified_color(), c.verified);
}
void buzz_summary_failed_count(const BuzzCounts& c) {
    count_row(glyph_and(icon::cancel, " Failed:"), failed_color(), c.failed);
}
void buzz_summary_skipped_count(const BuzzCounts& c) {
    count_row(glyph_and(icon::arrow_forward, " Skipped:"), skipped_color(), c.skipped);
}

void buzz_summary_row(const BuzzQueueEntry& entry) {
    ui::colored_label(status_color(entry.result), buzz_status_label(entry.result));
    // The source is optional. Without one the row still shows its status, destination count and
    // notes.
    if (entry.source) {
        ImGui::SameLine();
        ui::label(source_line(*entry.source));
    }
    ImGui::SameLine();
    ui::colored_label(grey(), "→ " + std::to_string(entry.destinations.size()) + " destinations");
    if (!entry.notes.empty()) {
        ImGui::SameLine();
        ui::colored_label(grey(), "- " + entry.notes);
    }
}

void buzz_summary_rows(const std::vector<BuzzQueueEntry>& queue) {
    // No extra height here, unlike the destination list: a short list takes only the height of its
    // rows, and a longer one scrolls at 200 points.
    check_ui::scrolled_rows("##summary_rows", queue.size(), pt(200.0f), 0.0f,
                            [&](size_t i) { buzz_summary_row(queue[i]); });
}

void buzz_summary_buttons(App& app, const BuzzCounts& counts) {
    if (ui::button("Close")) app.buzz_summary_open = false;
    // With an empty queue this button is left out, while Close and the reset stay available.
    if (counts.total > 0) {
        ImGui::SameLine();
        // Builds the queue again from the slots, so verdicts already recorded are kept and the
        // check opens at the first entry not verified.
        if (ui::button("Start New Check")) start_new_buzz_check(app);
    }
    // The number in the caption equals the number of entries the restart keeps, since both leave
    // out just the verified ones.
    if (counts.remaining() != 0) {
        ImGui::SameLine();
        if (ui::button(
                glyph_and(icon::refresh, " Restart Failed/Pending (" + std::to_string(counts.remaining()) + ")")))
            restart_failed_and_pending(app);
    }
    ImGui::SameLine();
    if (ui::button(glyph_and(icon::refresh, " Reset Buzz Out"))) reset_buzz_results(app);
    ui::hover_text("Clear all results across all channels");
}

// ---- Completion window ----

void buzz_complete_buttons(App& app) {
    // Continue with an empty name stamps nothing and then does the same as Skip.
    if (ui::button("Continue")) complete_buzz_out(app);
    ImGui::SameLine();
    if (ui::button("Skip")) skip_buzz_completion(app);
}

}  // namespace

std::string buzz_status_label(BuzzResult result) {
    switch (result) {
        case BuzzResult::Verified: return glyph_and(icon::check_circle, " Verified");
        case BuzzResult::Failed: return glyph_and(icon::cancel, " Failed");
        case BuzzResult::Skipped: return glyph_and(icon::arrow_forward, " Skipped");
        case BuzzResult::Pending: break;
    }
    return "Pending";
}

bool buzz_window_visible(const App& app) {
    // The bounds test has to come before the indexing; an empty queue fails it with any cursor.
    return app.buzz_out_open && app.buzz_index < app.buzz_queue.size() &&
           app.buzz_queue[app.buzz_index].source.has_value();
}

void show_buzz_out_window(App& app) {
    if (!buzz_window_visible(app)) return;
    const size_t position = app.buzz_index + 1;
    // A reference would dangle as soon as a button in the body rebuilt the queue, so the entry is
    // copied along with its destinations and notes.
    const BuzzQueueEntry entry = app.buzz_queue[app.buzz_index];
    centre_next_window();
    ImGui::SetNextWindowSize(pt(960.0f, 600.0f), ImGuiCond_Always);
    // Begin returns false when the window's contents need no drawing; End must be called either
    // way, so it stands outside the condition.
    if (ImGui::Begin((icon_to_string(icon::volume_up) + " Buzz Out Check - Audio Verification").c_str(), nullptr,
                     kFixedWindow))
        buzz_window_body(app, position, entry);
    ImGui::End();
}

void buzz_window_body(App& app, size_t position, const BuzzQueueEntry& entry) {
    load_mascot_textures(app);
    // Counted before the buttons run, so a verdict given in this frame changes the figures only in
    // the next one.
    const BuzzCounts counts = buzz_counts(app.buzz_queue);
    buzz_window_header(app, counts);
    ImGui::Separator();
    buzz_progress_line(position, counts);
    ImGui::Separator();
    check_ui::heading("Current Audio Source:");
    if (entry.source) buzz_current_source_label(*entry.source);
    ImGui::Separator();
    ui::label(
        glyph_and(icon::volume_up, " Blast tone down this source and verify it appears on ALL the following embeds:"));
    check_ui::vertical_space(5.0f);
    check_ui::heading("Expected Video Source Destinations:");
    buzz_destination_list(entry.destinations);
    ImGui::Separator();
    ui::label(glyph_and(icon::volume_up,
                        " Check that tone is present on ALL destinations above before marking as verified."));
    check_ui::vertical_space(5.0f);
    ImGui::Separator();
    ui::label(glyph_and(icon::volume_up,
                        " Listen to the audio on this video output and verify it matches the expected source:"));
    check_ui::vertical_space(5.0f);
    // Gets the result from the copied entry but finds the notes through the cursor, so it must be
    // drawn before the buttons, which can move the cursor.
    buzz_notes_and_result(app, entry.result);
    ImGui::Separator();
    buzz_result_buttons(app);
    ImGui::Separator();
    buzz_navigation_buttons(app);
}

void show_buzz_summary_window(App& app) {
    if (!app.buzz_summary_open) return;
    centre_next_window();
    ImGui::SetNextWindowSize(pt(600.0f, 500.0f), ImGuiCond_Always);
    if (ImGui::Begin((icon_to_string(icon::volume_up) + " Buzz Out Check Complete").c_str(), nullptr, kFixedWindow))
        buzz_summary_window_body(app);
    ImGui::End();
}

void buzz_summary_window_body(App& app) {
    load_mascot_textures(app);
    const BuzzCounts counts = buzz_counts(app.buzz_queue);
    buzz_summary_header(app, counts);
    ImGui::Separator();
    check_ui::heading("Verification Summary");
    ImGui::Separator();
    // An empty queue lands here too, since build_buzz_queue opens the summary when no source is
    // left to check.
    if (counts.total > 0) {
        buzz_summary_total_count(counts);
        buzz_summary_verified_count(counts);
        buzz_summary_failed_count(counts);
        buzz_summary_skipped_count(counts);
        ImGui::Separator();
        buzz_summary_rows(app.buzz_queue);
        // One failure is enough for the warning, and the success line needs every entry verified.
        // With four verified and one skipped out of five, neither line appears.
        if (counts.failed > 0) {
            ImGui::Separator();
            ui::colored_label(rgb(0xFF0000),
                              glyph_and(icon::warning, " Some assignments failed verification - check your routing!"));
        } else if (counts.verified == counts.total) {
            ImGui::Separator();
            ui::colored_label(look_color(kAllVerifiedColor),
                              glyph_and(icon::check_circle, " All assignments verified successfully!"));
        }
    } else {
        ui::colored_label(rgb(0xFFFF00), glyph_and(icon::info, " No assignments found to verify"));
        ui::label("Make sure you have audio sources assigned to SDI embedded channels.");
    }
    ImGui::Separator();
    buzz_summary_buttons(app, counts);
}

void show_buzz_complete_window(App& app) {
    if (!app.buzz_complete_open) return;
    centre_next_window();
    // No size is set for this window; AlwaysAutoResize fits it to its contents.
    if (ImGui::Begin((icon_to_string(icon::check_circle) + " Buzz Out Test Complete!").c_str(), nullptr,
                     kFixedWindow | ImGuiWindowFlags_AlwaysAutoResize))
        buzz_complete_window_body(app);
    ImGui::End();
}

void buzz_complete_window_body(App& app) {
    ui::label("All assignments have been successfully verified!");
    check_ui::vertical_space(8.0f);
    ui::label("Who completed this buzz out test?");
    // Has to name the same id as the text field below it, so that the name can be typed without a
    // click first.
    ui::take_keyboard_when_window_appears("completed_by");
    // Edits the shared input directly: leave_last_entry empties it before the window opens, and
    // complete_buzz_out reads it on Continue.
    ui::text_field("completed_by", app.buzz_completed_by_input);
    check_ui::vertical_space(8.0f);
    buzz_complete_buttons(app);
}

}  // namespace tarrow
