#pragma once
// Work on a thread of its own that belongs to whoever holds the job. When the
// job goes (its holder is dropped, or the App that holds it is destroyed as
// the program ends), the work is asked to stop through its stop token and
// waited for, so nothing it started outlives its owner.

#include <functional>
#include <stop_token>
#include <thread>
#include <utility>

namespace tarrow {

class BackgroundJob {
public:
    BackgroundJob() = default;

    // Starts `work` on a new thread, handing it the job's stop token. When
    // no thread can be had (nor the memory to start one), runs it here, to
    // its end, with a token that never stops. `work` lets no exception out:
    // on a thread of its own that would end the program.
    explicit BackgroundJob(std::function<void(std::stop_token)> work) {
        try {
            thread_ = std::jthread(work);
        } catch (...) {
            work(std::stop_token{});
        }
    }

    // Starts `work` on a new thread, handing it the job's stop token. When
    // no thread can be had, calls `without_thread` here instead (for work
    // that must not hold the caller, such as a download).
    BackgroundJob(std::function<void(std::stop_token)> work, const std::function<void()>& without_thread) {
        try {
            thread_ = std::jthread(std::move(work));
        } catch (const std::system_error&) {
            without_thread();
        }
    }

    // Taking over another job first stops and waits for the one held, as
    // dropping it does.
    BackgroundJob(BackgroundJob&&) noexcept = default;
    BackgroundJob& operator=(BackgroundJob&&) noexcept = default;
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;
    ~BackgroundJob() = default;

private:
    // A joinable std::jthread asks its thread to stop and joins it when it
    // is destroyed or assigned over.
    std::jthread thread_;
};

}  // namespace tarrow
