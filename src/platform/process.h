#pragma once
// Child processes run from an argument vector (never through a shell), with
// their standard output and standard error captured.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "model/result.h"

namespace tarrow {

// Of each output stream, a child's run keeps at most the first and the last
// this many bytes, however much it writes: what lies between is read and
// dropped as it arrives.
inline constexpr size_t kKeptOutputPartBytes = size_t{1} << 20;

struct ProcessOutput {
    int exit_code = -1;  // the exit status, or -1 when a signal ended the child
    // The deadline passed while the child was still running: it was killed
    // together with its process group, and exit_code is -1.
    bool timed_out = false;
    // A stop was asked for while the child was still running: it was killed
    // together with its process group, and exit_code is -1.
    bool stopped = false;
    // What it wrote; where that was more than twice kKeptOutputPartBytes,
    // its first and last kKeptOutputPartBytes joined, and the number of
    // bytes left out between them.
    std::string out;
    std::string err;
    uint64_t out_left_out = 0;
    uint64_t err_left_out = 0;
};

using ProcessDeadline = std::chrono::steady_clock::time_point;

// The first executable regular file called `name` in the folders of $PATH,
// looked up now (the environment may change between calls).
std::optional<std::filesystem::path> find_program(std::string_view name);

// The same, with the error that a run of a missing program reports.
Result<std::filesystem::path> locate_program(std::string_view name);

// Every program that this folder starts does so with no signal blocked and
// every signal at its default action, whatever this program blocks or
// ignores for itself; only an ending signal that the program was started
// with ignored (platform/termination_signals.h) stays ignored.

// Runs argv[0] (looked up on $PATH when it holds no '/') with the given
// arguments, standard input from /dev/null, and waits for it. An error means
// the program could not be started at all.
//
// The run ends when the child itself has ended: what it left in its pipes is
// collected then, without waiting for anything it started that still holds
// them open.
//
// With a deadline, or a stop token that can be stopped, the child joins a
// process group of its own, led by a watcher (platform/group_watcher.h), and
// nothing of that group outlives the call, nor this program: once the child
// has ended, or the deadline has passed, or a stop has been asked for,
// whatever is left of the group is killed, and should the program end
// meanwhile, however it ends, the watcher kills the group. The run is timed
// out (or stopped) unless the child itself had already exited. What the
// child started in a session of its own has left the group and is not
// touched. `output_file`, when given, is a file that the child writes: the
// watcher removes it should the program end while the group runs.
Result<ProcessOutput> run_process(const std::vector<std::string>& argv,
                                  std::optional<ProcessDeadline> deadline = std::nullopt, std::stop_token stop = {},
                                  const std::filesystem::path& output_file = {});

// A program started to run on beyond the call (an opener, an installer). An
// intermediate process starts it and waits for it, so that it is never a
// child of this program: once the intermediate has ended, the program
// belongs to the system (the init process, or the session's subreaper),
// which collects it when it ends. Nothing of this program waits for it
// afterwards, and no thread is left behind.
struct HandOver {
    std::filesystem::path program;  // the file to run
    std::vector<std::string> argv;  // its argument vector, argv[0] included
    // Its standard output and error go to these descriptors (-1: to
    // /dev/null); standard input is /dev/null.
    int out_fd = -1;
    int err_fd = -1;
    bool own_session = false;  // it runs in a session of its own
};

struct HandedOver {
    // How it ended, as waitpid reports it, when it ended while the call
    // waited; nullopt when it runs on.
    std::optional<int> wait_status;
};

// Starts the program and waits for it until it ends, `patience` has passed
// or a stop is asked for, whichever comes first. An error means it could
// not be started (the system's text for why).
Result<HandedOver> hand_over(const HandOver& request, std::chrono::milliseconds patience,
                             std::stop_token stop = {});

// Outcome of a program started to hand something over to another one (an
// opener such as xdg-open).
struct LaunchOutput {
    // The program was still running when the patience ran out or a stop was
    // asked for; it is left to run (see HandOver). exit_code and err are
    // then empty.
    bool still_running = false;
    int exit_code = -1;  // as in ProcessOutput
    std::string err;     // the start of its standard error (its standard output is dropped)
};

// Starts argv (argv[0] looked up as in run_process) through hand_over and
// waits only for the program itself, never for what it starts: a browser
// that an opener starts inherits its output and may run for hours, which
// must not hold the caller. Standard error goes to an unnamed temporary file
// rather than a pipe, so nothing blocks on it.
Result<LaunchOutput> launch_process(const std::vector<std::string>& argv, std::chrono::milliseconds patience,
                                    std::stop_token stop = {});

}  // namespace tarrow
