#pragma once
// Child processes run from an argument vector (never through a shell), with
// their standard output and standard error captured.

#include <chrono>
#include <filesystem>
#include <optional>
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
// With a deadline the child leads a process group of its own. Once the
// deadline passes, whatever is left of that group (the child, and anything
// it started that still holds its output open) is killed and the call
// returns; the run is timed out unless the child itself had already exited.
Result<ProcessOutput> run_process(const std::vector<std::string>& argv,
                                  std::optional<ProcessDeadline> deadline = std::nullopt);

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
