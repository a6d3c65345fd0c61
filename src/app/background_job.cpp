/*
 * Routes thread creation through one replaceable starter, kept in a global that is read and set
 * without a lock, and words a job's failure for the user.
 */
#include "app/background_job.h"

namespace tarrow {

namespace {

ThreadStarter g_starter;

}  // namespace

void set_thread_starter(ThreadStarter starter) { g_starter = std::move(starter); }

std::jthread start_thread(ThreadBody body) {
    if (g_starter) return g_starter(std::move(body));
    return std::jthread(std::move(body));
}

std::string JobFailure::text() const {
    if (!exception) return "The program could not start a thread for the " + job + ".";
    return "The " + job + " stopped with an unexpected error: " + *exception;
}

}  // namespace tarrow
