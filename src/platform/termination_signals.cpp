#include "platform/termination_signals.h"

#include <pthread.h>

#include <mutex>
#include <utility>

namespace tarrow {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The request of the watch that runs, if any.
std::mutex g_request_mutex;
std::stop_source g_request{std::nostopstate};

void publish_request(std::stop_source request) {
    const std::lock_guard lock(g_request_mutex);
    g_request = std::move(request);
}

// Whether the program was started with this signal ignored (as nohup
// starts it with SIGHUP): it stays ignored, and is not watched.
bool started_ignored(int signal) {
    struct sigaction action {};
    return sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

}  // namespace

std::stop_token termination_requested() {
    const std::lock_guard lock(g_request_mutex);
    return g_request.get_token();
}

TerminationSignals::TerminationSignals(std::function<void()> on_signal) {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndingSignals) {
        if (started_ignored(signal)) continue;
        sigaddset(&set, signal);
        if (wake_signal_ == 0) wake_signal_ = signal;
    }
    if (wake_signal_ == 0) return;  // all ignored: nothing to wait for
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &set, &previous);
    try {
        thread_ = std::thread([this, set, on_signal = std::move(on_signal)] {
            for (;;) {
                int signal = 0;
                if (sigwait(&set, &signal) != 0) continue;
                if (stopping_) return;
                requested_.request_stop();
                try {
                    if (on_signal) on_signal();
                } catch (...) {
                    // The request stands; the next signal asks again.
                }
            }
        });
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return;
    }
    publish_request(requested_);
}

TerminationSignals::~TerminationSignals() {
    if (!thread_.joinable()) return;
    publish_request(std::stop_source(std::nostopstate));
    stopping_ = true;
    // The waiting thread takes this one itself and sees that it is to stop.
    pthread_kill(thread_.native_handle(), wake_signal_);
    thread_.join();
}

}  // namespace tarrow
