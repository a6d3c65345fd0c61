#include "platform/termination_signals.h"

#include <pthread.h>

#include <utility>

namespace tarrow {

namespace {

// The three, but for those that the program was started with ignored (as
// nohup starts it with SIGHUP): they stay ignored.
sigset_t termination_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
        sigaddset(&set, signal);
    }
    return set;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> on_signal) {
    const sigset_t set = termination_signals();
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        if (sigismember(&set, signal) == 1) {
            wake_signal_ = signal;
            break;
        }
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
                try {
                    if (on_signal) on_signal();
                } catch (...) {
                    // The request stands; the next signal asks again.
                }
            }
        });
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
}

TerminationSignals::~TerminationSignals() {
    if (!thread_.joinable()) return;
    stopping_ = true;
    // The waiting thread takes this one itself and sees that it is to stop.
    pthread_kill(thread_.native_handle(), wake_signal_);
    thread_.join();
}

}  // namespace tarrow
