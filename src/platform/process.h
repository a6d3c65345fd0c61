#pragma once
// Child processes run from an argument vector (never through a shell), with
// their standard output and standard error captured.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/result.h"

namespace tarrow {

struct ProcessOutput {
    int exit_code = -1;  // the exit status, or -1 when a signal ended the child
    std::string out;
    std::string err;
};

// The first executable regular file called `name` in the folders of $PATH,
// looked up now (the environment may change between calls).
std::optional<std::filesystem::path> find_program(std::string_view name);

// Runs argv[0] (looked up on $PATH when it holds no '/') with the given
// arguments, standard input from /dev/null, and waits for it. An error means
// the program could not be started at all.
Result<ProcessOutput> run_process(const std::vector<std::string>& argv);

}  // namespace tarrow
