#pragma once
// Work on a thread of its own that answers the UI thread once: the one
// pattern of the program's background jobs (the update check, the update
// install and the PDF export's conversion).
//
// A job belongs to whoever holds it. When it goes (its answer picked up, or
// the App that holds it destroyed as the program ends), its work is asked to
// stop through its stop token and waited for, so nothing it started outlives
// its owner. It answers exactly once, over its channel: with what the work
// returns; with its failure answer when an exception ends the work; and,
// when no thread can be had, with that failure answer at once, the work
// never run. Never does the work run on the caller's thread: that is the UI
// thread, and the window would hang on it. The answer wakes the window
// (wake_frame), and the frame takes it without waiting (take_answer).

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "app/channel.h"
#include "app/error_report.h"
#include "app/frame_waker.h"

namespace tarrow {

// What a job's thread runs.
using ThreadBody = std::function<void(std::stop_token)>;
// How a job gets its thread: a new std::jthread running the body, or an
// exception when none can be had.
using ThreadStarter = std::function<std::jthread(ThreadBody)>;

// Puts `starter` in place of std::jthread's own start for the jobs that
// start afterwards; an empty one puts the default back. For tests, which
// start jobs that can have no thread. Jobs start on the UI thread only, and
// so is this set.
void set_thread_starter(ThreadStarter starter);

// A thread for `body` through the starter in place.
std::jthread start_thread(ThreadBody body);

// Why a job answers without an answer of its work.
struct JobFailure {
    std::string job;  // the job's name: "update check"
    // The text of the exception that ended the work; none when no thread
    // could be had and the work never ran.
    std::optional<std::string> exception;

    // What a user is told: "The update check stopped with an unexpected
    // error: " and the exception's text, or "The program could not start a
    // thread for the update check."
    std::string text() const;
};

// A running job: its one answer, to come, and the thread that sends it.
template <class Answer>
struct Job {
    Receiver<Answer> answer;
    // Last, so that it is stopped and joined first. A joinable std::jthread
    // asks its thread to stop and joins it when it is destroyed or assigned
    // over.
    std::jthread worker;
};

namespace job_detail {

// Sends what `make` gives and wakes the window. When not even that can be
// done (no memory left), the answer is lost and the window shows the job
// as running.
template <class Answer, class Make>
void send_answer(const Sender<Answer>& tx, Make&& make) noexcept {
    try {
        tx.send(std::forward<Make>(make)());
        wake_frame();
    } catch (...) {
    }
}

}  // namespace job_detail

// Starts `work` (given the job's stop token, returning the Answer) on a
// thread that the returned job owns. `failed` makes the failure answer from
// a JobFailure: when an exception ends the work (on the job's thread), and
// at once here when no thread can be had. Both are copied to the thread.
template <class Answer, class Work, class Failed>
Job<Answer> start_job(std::string_view name, Work work, Failed failed) {
    auto [tx, rx] = make_channel<Answer>();
    Job<Answer> job{rx, {}};
    try {
        job.worker = start_thread([tx, name = std::string(name), work = std::move(work),
                                   failed](std::stop_token stop) noexcept {
            job_detail::send_answer(tx, [&]() -> Answer {
                try {
                    return work(stop);
                } catch (...) {
                    return failed(JobFailure{name, current_exception_text()});
                }
            });
        });
    } catch (...) {
        job_detail::send_answer(tx, [&]() -> Answer { return failed(JobFailure{std::string(name), std::nullopt}); });
    }
    return job;
}

// The job's answer once it has come, taken without waiting; the job is then
// dropped, which waits for its thread (it has nothing left to do but
// return). None while the work runs, and none without a job.
template <class Answer>
std::optional<Answer> take_answer(std::optional<Job<Answer>>& job) {
    if (!job) return std::nullopt;
    std::optional<Answer> answer = job->answer.try_recv();
    if (answer) job.reset();
    return answer;
}

}  // namespace tarrow
