#pragma once
// While it lives, no background job can have a thread: every start fails as
// when the system has none left to give (std::system_error, EAGAIN). Counts
// the starts asked for.

#include <atomic>
#include <cerrno>
#include <system_error>

#include "app/background_job.h"

namespace tarrow::testing {

class NoThreads {
public:
    NoThreads() {
        set_thread_starter([this](ThreadBody) -> std::jthread {
            ++asked_;
            throw std::system_error(EAGAIN, std::generic_category(), "no thread");
        });
    }
    ~NoThreads() { set_thread_starter({}); }
    NoThreads(const NoThreads&) = delete;
    NoThreads& operator=(const NoThreads&) = delete;

    int asked() const { return asked_; }

private:
    std::atomic<int> asked_{0};
};

}  // namespace tarrow::testing
