#pragma once
// The three Buzz Out windows: the check window that walks the queue source by
// source, the summary, and the completion window that asks who completed the
// test. Each draws while its flag is set; the buttons call the functions of
// check/buzz_queue.h.

#include <string>

#include "app/app.h"
#include "check/buzz_queue.h"

namespace tarrow {

// The Buzz Out window is drawn only when its position holds a source.
bool buzz_window_visible(const App& app);

void show_buzz_out_window(App& app);
void show_buzz_summary_window(App& app);
void show_buzz_complete_window(App& app);

// position: 1-based place of the entry; entry: a copy of the current queue
// entry, taken before anything in the frame can change the queue.
void buzz_window_body(App& app, size_t position, const BuzzQueueEntry& entry);
void buzz_summary_window_body(App& app);
void buzz_complete_window_body(App& app);

// "Pending", or the result's glyph and word, as the summary lists it.
std::string buzz_status_label(BuzzResult result);

}  // namespace tarrow
