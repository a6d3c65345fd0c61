// The soak runner. Runs random episodes of the whole window from one start
// project until the time is up, each in a child process of its own, so that
// a sanitizer report or a crash still leaves the steps that led there. On a
// failure it cuts the step list down to the shortest one it can find that
// still fails the same way, prints the seed and that list, writes it to a
// file that --replay reads, and exits with status 1.
//
//   tarrow_soak --project NAME [--seconds N] [--seed S] [--steps N]
//               [--reduce-seconds N] [--replay FILE] [--out FOLDER]
//
// Without --seed the seeds start at a value taken from the clock (printed);
// with it exactly that episode runs once. What the program prints during an
// episode goes to FOLDER/<project>-episode.log (kept as
// soak-failure-<project>-<seed>.log when the episode fails), beside the
// step file of a failure. A passing run ends with a summary that names its
// slowest frames (processor time) and the steps that drew them.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/frame_harness.h"
#include "soak/soak_driver.h"
#include "soak/soak_world.h"

namespace {

using namespace tarrow::soak;
using Clock = std::chrono::steady_clock;

struct Options {
    std::string project;
    double seconds = 30;
    std::optional<uint64_t> seed;
    size_t steps = 250;
    double reduce_seconds = 180;
    std::optional<std::string> replay_file;
    std::string out = ".";
};

// What one child run reports: the steps it took, and how it ended.
struct ChildRun {
    std::vector<Step> steps;
    SoakStats stats;
    std::optional<Failure> failure;  // none: the run passed
};

std::string escape_line(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\t') c = ' ';
    return text;
}

void write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Runs `body` (which returns the failure of an episode) in a child process.
// Each step the child takes comes back over a pipe before it runs.
// Where a child's standard output and error go: a file, or /dev/null.
template <class Body>
ChildRun run_in_child(Body body, const std::string& output) {
    int channel[2];
    if (::pipe(channel) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    std::cout.flush();
    std::cerr.flush();
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (child == 0) {
        ::close(channel[0]);
        if (!output.empty()) {
            const int file = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ::dup2(file, 1);
            ::dup2(file, 2);
        }
        const int out = channel[1];
        SoakStats stats;
        const std::optional<Failure> failure =
            body([out](const Step& step) { write_all(out, encode_step(step) + "\n"); }, &stats);
        write_all(out, "#STATS\t" + std::to_string(stats.frames) + "\t" + std::to_string(stats.changes) + "\t" +
                           std::to_string(stats.files_read_back) + "\t" + std::to_string(stats.programs_run) + "\n");
        for (const SlowFrame& frame : stats.slowest)
            write_all(out, "#SLOW\t" + std::to_string(frame.ms) + "\t" + escape_line(frame.step) + "\n");
        if (failure)
            write_all(out, "#FAIL\t" + failure->invariant + "\t" + std::to_string(failure->step) + "\t" +
                               escape_line(failure->detail) + "\n");
        else
            write_all(out, "#OK\n");
        ::close(out);
        std::exit(0);  // leak checks run on the way out
    }
    ::close(channel[1]);
    const auto [text, status] = tarrow::testing::collect_child(child, channel[0]);

    ChildRun run;
    bool finished = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line == "#OK") {
            finished = true;
        } else if (line.starts_with("#FAIL\t")) {
            finished = true;
            Failure f;
            std::istringstream fields(line.substr(6));
            std::string step;
            std::getline(fields, f.invariant, '\t');
            std::getline(fields, step, '\t');
            std::getline(fields, f.detail);
            f.step = std::strtoull(step.c_str(), nullptr, 10);
            run.failure = f;
        } else if (line.starts_with("#STATS\t")) {
            std::istringstream fields(line.substr(7));
            std::string field;
            const auto next = [&] {
                std::getline(fields, field, '\t');
                return field;
            };
            run.stats.frames = std::strtoull(next().c_str(), nullptr, 10);
            run.stats.changes = std::strtoull(next().c_str(), nullptr, 10);
            run.stats.files_read_back = std::strtoull(next().c_str(), nullptr, 10);
            run.stats.programs_run = std::strtoull(next().c_str(), nullptr, 10);
        } else if (line.starts_with("#SLOW\t")) {
            const size_t tab = line.find('\t', 6);
            if (tab != std::string::npos)
                run.stats.slowest.push_back(
                    SlowFrame{std::strtod(line.substr(6, tab - 6).c_str(), nullptr), line.substr(tab + 1)});
        } else if (auto decoded = decode_step(line)) {
            run.steps.push_back(std::move(*decoded));
        }
    }
    if (WIFSIGNALED(status)) {
        run.failure = Failure{"crash", "the process ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
                                           strsignal(WTERMSIG(status)) + "), a sanitizer report or a crash",
                              run.steps.empty() ? 0 : run.steps.size() - 1};
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.failure = Failure{"exit-status",
                              "the process ended with status " + std::to_string(code) +
                                  (finished ? " after the episode (a leak report?)" : " during the episode (a sanitizer report?)"),
                              run.steps.empty() ? 0 : run.steps.size() - 1};
    } else if (!finished) {
        run.failure = Failure{"crash", "the episode ended without a word", run.steps.size()};
    }
    return run;
}

EpisodeOptions episode_options(const Options& o) {
    EpisodeOptions e;
    e.project = o.project;
    return e;
}

std::string episode_log(const Options& o) { return o.out + "/" + o.project + "-episode.log"; }

ChildRun replay_in_child(const Options& o, const std::vector<Step>& steps, const std::string& output) {
    return run_in_child(
        [&](auto on_step, SoakStats* stats) {
            EpisodeOptions e = episode_options(o);
            e.on_step = on_step;
            e.stats = stats;
            return replay_episode(e, steps);
        },
        output);
}

bool fails_the_same_way(const Options& o, const std::vector<Step>& steps, const Failure& wanted) {
    const ChildRun run = replay_in_child(o, steps, "/dev/null");
    return run.failure && run.failure->invariant == wanted.invariant;
}

// Delta debugging: drops ever smaller chunks of steps while the run still
// fails the same way, until single steps cannot go or the time is up.
std::vector<Step> reduce(const Options& o, std::vector<Step> steps, const Failure& failure) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(o.reduce_seconds);
    if (failure.step + 1 < steps.size()) steps.resize(failure.step + 1);
    size_t parts = 2;
    while (steps.size() >= 2 && Clock::now() < deadline) {
        const size_t chunk = (steps.size() + parts - 1) / parts;
        bool dropped = false;
        for (size_t start = 0; start < steps.size() && Clock::now() < deadline; start += chunk) {
            std::vector<Step> candidate(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(start));
            candidate.insert(candidate.end(), steps.begin() + static_cast<std::ptrdiff_t>(std::min(start + chunk, steps.size())),
                             steps.end());
            if (fails_the_same_way(o, candidate, failure)) {
                steps = std::move(candidate);
                parts = std::max<size_t>(parts - 1, 2);
                dropped = true;
                std::cerr << "  reduced to " << steps.size() << " steps\n";
                break;
            }
        }
        if (!dropped) {
            if (parts >= steps.size()) break;
            parts = std::min(steps.size(), parts * 2);
        }
    }
    return steps;
}

std::vector<Step> read_steps(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << file << "\n";
        std::exit(2);
    }
    std::vector<Step> steps;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.starts_with("#")) continue;
        auto step = decode_step(line);
        if (!step) {
            std::cerr << "not a step: " << line << "\n";
            std::exit(2);
        }
        steps.push_back(std::move(*step));
    }
    return steps;
}

std::string failure_name(const Options& o, std::optional<uint64_t> seed) {
    return o.out + "/soak-failure-" + o.project + (seed ? "-" + std::to_string(*seed) : "");
}

void report(const Options& o, std::optional<uint64_t> seed, const Failure& failure, const std::vector<Step>& steps) {
    const std::string file = failure_name(o, seed) + ".steps";
    std::ofstream out(file, std::ios::binary);
    out << "# project " << o.project;
    if (seed) out << " seed " << *seed;
    out << ": " << failure.invariant << ": " << failure.detail << "\n";
    for (const Step& step : steps) out << encode_step(step) << "\n";

    std::cout << "\nSOAK FAILURE on start project \"" << o.project << "\"";
    if (seed) std::cout << ", seed " << *seed;
    std::cout << "\n  " << failure.invariant << ": " << failure.detail << "\n";
    std::cout << "  Shortest step list found (" << steps.size() << " steps, written to " << file
              << "; replay with --project " << o.project << " --replay " << file << "):\n";
    for (size_t i = 0; i < steps.size(); ++i) std::cout << "  " << (i + 1) << ". " << describe_step(steps[i]) << "\n";
    std::cout << std::flush;
}

// Keeps the episode's output, reduces, reports, and replays the short list
// once more with its output shown, so that a sanitizer's report of it is
// there to read.
int handle_failure(const Options& o, std::optional<uint64_t> seed, const ChildRun& run) {
    const std::string kept = failure_name(o, seed) + ".log";
    std::rename(episode_log(o).c_str(), kept.c_str());
    std::cout << "Failure (" << run.failure->invariant << ": " << run.failure->detail << ") after "
              << run.steps.size() << " steps; the episode's output is in " << kept << "; reducing...\n"
              << std::flush;
    const std::vector<Step> steps = reduce(o, run.steps, *run.failure);
    std::cout << "Replaying the shortest step list found:\n" << std::flush;
    const ChildRun again = replay_in_child(o, steps, "");
    report(o, seed, again.failure.value_or(*run.failure), steps);
    return 1;
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--project") o.project = value();
        else if (arg == "--seconds") o.seconds = std::stod(value());
        else if (arg == "--seed") o.seed = std::stoull(value());
        else if (arg == "--steps") o.steps = std::stoull(value());
        else if (arg == "--reduce-seconds") o.reduce_seconds = std::stod(value());
        else if (arg == "--replay") o.replay_file = value();
        else if (arg == "--out") o.out = value();
        else {
            std::cerr << "unknown argument " << arg << "\n";
            std::exit(2);
        }
    }
    if (!is_start_project(o.project)) {
        std::cerr << "--project must be one of:";
        for (const std::string& name : start_project_names()) std::cerr << " " << name;
        std::cerr << "\n";
        std::exit(2);
    }
    return o;
}

void print_slowest(const std::vector<SlowFrame>& slowest) {
    std::cout << "Slowest frames (processor time under the sanitizers):\n";
    for (const SlowFrame& frame : slowest)
        std::cout << "  " << static_cast<int>(frame.ms + 0.5) << " ms: " << frame.step << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    // Built once here; every child inherits it.
    (void)tarrow::testing::shared_font_atlas();

    if (o.replay_file) {
        const std::vector<Step> steps = read_steps(*o.replay_file);
        const ChildRun run = replay_in_child(o, steps, "");
        if (!run.failure) {
            std::cout << "Replay of " << steps.size() << " steps passed\n";
            print_slowest(run.stats.slowest);
            return 0;
        }
        report(o, std::nullopt, *run.failure, steps);
        return 1;
    }

    const auto run_seed = [&](uint64_t seed, Clock::time_point deadline) {
        return run_in_child(
            [&](auto on_step, SoakStats* stats) {
                EpisodeOptions e = episode_options(o);
                e.on_step = on_step;
                e.stats = stats;
                return run_random_episode(e, seed, o.steps, deadline);
            },
            episode_log(o));
    };

    if (o.seed) {
        const ChildRun run = run_seed(*o.seed, Clock::time_point::max());
        if (run.failure) return handle_failure(o, o.seed, run);
        std::cout << "Seed " << *o.seed << " passed (" << run.steps.size() << " steps)\n";
        print_slowest(run.stats.slowest);
        return 0;
    }

    const auto start = Clock::now();
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    const uint64_t first_seed =
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007u;
    std::cout << "Soak of \"" << o.project << "\" for " << o.seconds << " s from seed " << first_seed << "\n"
              << std::flush;
    size_t episodes = 0, steps = 0;
    SoakStats total;
    for (uint64_t seed = first_seed; Clock::now() < deadline; ++seed) {
        const ChildRun run = run_seed(seed, deadline);
        ++episodes;
        steps += run.steps.size();
        if (run.failure) return handle_failure(o, seed, run);
        total.frames += run.stats.frames;
        total.changes += run.stats.changes;
        total.files_read_back += run.stats.files_read_back;
        total.programs_run += run.stats.programs_run;
        for (const SlowFrame& frame : run.stats.slowest)
            keep_slowest(total.slowest, SlowFrame{frame.ms, frame.step + " (seed " + std::to_string(seed) + ")"});
    }
    std::cout << "Soak of \"" << o.project << "\" passed: " << episodes << " episodes, " << steps << " steps, "
              << total.frames << " frames; " << total.changes << " changed the configuration, "
              << total.programs_run << " ran a dialog or other program; " << total.files_read_back
              << " project files read back\n";
    print_slowest(total.slowest);
    return 0;
}
