// The one pattern of background jobs: work on a thread of the job's own that
// answers once, with its failure when it cannot run or throws, and never on
// the thread that started it.
#include "app/background_job.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>
#include <stdexcept>

#include "support/no_threads.h"
#include "support/test_env.h"
#include "support/wake_counter.h"

namespace tarrow {
namespace {

using Answer = std::string;

Answer failure_answer(const JobFailure& failure) { return "failed: " + failure.text(); }

// Waits for the job's answer, within the bound of eventually().
std::optional<Answer> answer_of(std::optional<Job<Answer>>& job) {
    std::optional<Answer> answer;
    testing::eventually([&] { return (answer = take_answer(job)).has_value(); });
    return answer;
}

TEST(BackgroundJob, TheWorkRunsOnAThreadOfItsOwnAndAnswersOnce) {
    const testing::WakeCounter wakes;
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id ran_on;
    std::optional<Job<Answer>> job = start_job<Answer>(
        "test job",
        [&](std::stop_token) {
            ran_on = std::this_thread::get_id();
            return Answer("done");
        },
        failure_answer);
    EXPECT_EQ(answer_of(job), "done");
    EXPECT_FALSE(job) << "taking the answer drops the job";
    EXPECT_NE(ran_on, caller);
    EXPECT_EQ(wakes.count(), 1) << "the answer wakes the window once";
    EXPECT_FALSE(take_answer(job)) << "one answer only";
}

// Whatever keeps the work from giving its answer, the job answers with its
// failure; without a thread at once, the work never run.
TEST(BackgroundJob, FailuresAreAnswers) {
    const struct {
        const char* what;
        bool no_thread;
        std::function<Answer()> work;
        Answer answer;
    } cases[] = {
        {"no thread to be had", true, [] { return Answer("ran"); },
         "failed: The program could not start a thread for the test job."},
        {"a std::exception", false, []() -> Answer { throw std::runtime_error("disk gone"); },
         "failed: The test job stopped with an unexpected error: disk gone"},
        {"no memory", false, []() -> Answer { throw std::bad_alloc(); },
         "failed: The test job stopped with an unexpected error: std::bad_alloc"},
        {"something else thrown", false, []() -> Answer { throw 7; },
         "failed: The test job stopped with an unexpected error: unknown error"},
    };
    for (const auto& c : cases) {
        const testing::WakeCounter wakes;
        std::optional<testing::NoThreads> no_threads;
        if (c.no_thread) no_threads.emplace();
        int runs = 0;
        std::optional<Job<Answer>> job = start_job<Answer>(
            "test job",
            [&](std::stop_token) {
                ++runs;
                return c.work();
            },
            failure_answer);
        if (c.no_thread) {
            EXPECT_EQ(no_threads->asked(), 1) << c.what;
            EXPECT_EQ(runs, 0) << c.what << ": the work ran on the caller's thread";
            EXPECT_EQ(take_answer(job), c.answer) << c.what << ": the answer is there at once";
        } else {
            EXPECT_EQ(answer_of(job), c.answer) << c.what;
            EXPECT_EQ(runs, 1) << c.what;
        }
        EXPECT_EQ(wakes.count(), 1) << c.what;
    }
}

// Dropping a running job asks its work to stop and waits for it: nothing of
// it runs on afterwards.
TEST(BackgroundJob, DroppingTheJobStopsTheWorkAndWaitsForIt) {
    std::mutex mutex;
    std::condition_variable_any changed;
    bool started = false;
    bool ended = false;
    std::optional<Job<Answer>> job = start_job<Answer>(
        "test job",
        [&](std::stop_token stop) {
            std::unique_lock lock(mutex);
            started = true;
            changed.notify_all();
            changed.wait(lock, stop, [] { return false; });
            ended = true;
            return Answer("stopped");
        },
        failure_answer);
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::minutes(1), [&] { return started; }));
    }
    EXPECT_FALSE(take_answer(job)) << "no answer while the work runs";
    ASSERT_TRUE(job);
    job.reset();
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace tarrow
