#include "platform/termination_signals.h"

#include <pthread.h>

#include <utility>

namespace tarrow {

namespace {

sigset_t termination_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> on_signal) {
    const sigset_t set = termination_signals();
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
    pthread_kill(thread_.native_handle(), SIGTERM);
    thread_.join();
}

}  // namespace tarrow
