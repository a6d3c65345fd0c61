#pragma once
// Child processes run from an argument vector (never through a shell), with
// their standard output and standard error captured.

#include <chrono>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "model/result.h"

namespace tarrow {

struct ProcessOutput {
    int exit_code = -1;  // the exit status, or -1 when a signal ended the child
    // The deadline passed while the child was still running: it was killed
    // together with its process group, and exit_code is -1.
    bool timed_out = false;
    // A stop was asked for while the child was still running: it was killed
    // together with its process group, and exit_code is -1.
    bool stopped = false;
    std::string out;
    std::string err;
};

using ProcessDeadline = std::chrono::steady_clock::time_point;

// The first executable regular file called `name` in the folders of $PATH,
// looked up now (the environment may change between calls).
std::optional<std::filesystem::path> find_program(std::string_view name);

// Runs argv[0] (looked up on $PATH when it holds no '/') with the given
// arguments, standard input from /dev/null, and waits for it. An error means
// the program could not be started at all.
//
// The run ends when the child itself has ended: what it left in its pipes is
// collected then, without waiting for anything it started that still holds
// them open.
//
// With a deadline, or a stop token that can be stopped, the child leads a
// process group of its own, and nothing of that group outlives the call:
// once the child has ended, or the deadline has passed, or a stop has been
// asked for, whatever is left of the group is killed. The run is timed out
// (or stopped) unless the child itself had already exited. What the child
// started in a session of its own has left the group and is not touched.
Result<ProcessOutput> run_process(const std::vector<std::string>& argv,
                                  std::optional<ProcessDeadline> deadline = std::nullopt, std::stop_token stop = {});

// Outcome of a program started to hand something over to another one (an
// opener such as xdg-open).
struct LaunchOutput {
    // The program was still running when the patience ran out; it is left to
    // run and reaped in the background. exit_code and err are then empty.
    bool still_running = false;
    int exit_code = -1;  // as in ProcessOutput
    std::string err;     // its standard error (its standard output is dropped)
};

// Starts argv like run_process but waits only for the program itself, never
// for what it starts: a browser that an opener starts inherits its output
// and may run for hours, which must not hold the caller. Standard error goes
// to an unnamed temporary file rather than a pipe, so nothing blocks on it.
Result<LaunchOutput> launch_process(const std::vector<std::string>& argv, std::chrono::milliseconds patience);

}  // namespace tarrow
