#pragma once
// SIGTERM, SIGHUP and SIGINT as a request to end the program the usual way
// (its objects destroyed, what they own stopped) rather than at once. The
// signals are blocked in every thread, and one thread owned by the watch
// waits for them.

#include <atomic>
#include <csignal>
#include <functional>
#include <stop_token>
#include <thread>

namespace tarrow {

class TerminationSignals {
public:
    // Blocks the three signals (those not ignored already, as nohup ignores
    // SIGHUP) in the calling thread, so that every thread
    // it starts afterwards has them blocked too (make the watch before any
    // other thread), and starts the thread that waits for them: each one
    // that arrives stops termination_requested() and then calls `on_signal`
    // on that thread. Where no thread can be started, the signals are
    // unblocked again and keep their default action (they end the program
    // at once).
    explicit TerminationSignals(std::function<void()> on_signal);
    // Stops and joins the waiting thread. The signals stay blocked in the
    // thread that made the watch: one that arrives afterwards is not acted
    // on.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool watching() const { return thread_.joinable(); }

private:
    int wake_signal_ = 0;  // one of those it waits for
    std::atomic<bool> stopping_{false};
    std::stop_source requested_;
    std::thread thread_;
};

// Stopped once an ending signal has arrived while a watch runs; a token that
// can never stop while none runs. A wait that otherwise only the user could
// end (a dialog, say) ends on it too, so that the program ends promptly.
std::stop_token termination_requested();

}  // namespace tarrow
