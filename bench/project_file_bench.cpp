// Writing, reading and opening the project file of a large facility, next to
// simdjson's bare parse of the same text, which bounds what reading can reach.
#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>

#include "app/app.h"
#include "app/project_io.h"
#include "large_facility.h"
#include "model/legacy.h"
#include "model/project_file.h"
#include "platform/files.h"

namespace tarrow {
namespace {

namespace fs = std::filesystem;

const std::string& large_facility_text() {
    static const std::string text = json_to_string_pretty_configuration(make_large_facility()).value();
    return text;
}

void report(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_WriteProjectFile(benchmark::State& state) {
    const NewAudioConfiguration config = make_large_facility();
    size_t bytes = 0;
    for (auto _ : state) {
        auto text = json_to_string_pretty_configuration(config);
        bytes = text.value().size();
        benchmark::DoNotOptimize(text);
    }
    report(state, bytes);
}
BENCHMARK(BM_WriteProjectFile)->Unit(benchmark::kMillisecond);

void BM_ReadProjectFile(benchmark::State& state) {
    const std::string& text = large_facility_text();
    for (auto _ : state) {
        auto config = json_from_str_new_audio_configuration(text);
        if (!config.ok()) state.SkipWithError(config.error().c_str());
        benchmark::DoNotOptimize(config);
    }
    report(state, text.size());
}
BENCHMARK(BM_ReadProjectFile)->Unit(benchmark::kMillisecond);

// A new folder of the benchmark's own under `base`, removed with what it
// holds when it goes.
class ScratchFolder {
public:
    explicit ScratchFolder(const fs::path& base) {
        std::string pattern = (base / "tarrow-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (path_) fs::remove_all(*path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::optional<fs::path>& path() const { return path_; }

private:
    std::optional<fs::path> path_;
};

// XDG_CONFIG_HOME names `folder` while it lives (the settings go there) and
// is restored when it goes.
class ConfigHome {
public:
    explicit ConfigHome(const fs::path& folder) {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~ConfigHome() {
        if (old_) ::setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
    }
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

private:
    std::optional<std::string> old_;
};

// Standard output goes nowhere while it lives (opening names the loaded
// configuration there).
class QuietOutput {
public:
    QuietOutput() : old_(std::cout.rdbuf(&nothing_)) {}
    ~QuietOutput() { std::cout.rdbuf(old_); }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    struct Nothing : std::streambuf {
        int overflow(int c) override { return traits_type::not_eof(c); }
    } nothing_;
    std::streambuf* old_;
};

// File > Open of the large facility's file, the whole way: reading the file,
// the checks, the parse, the App filled in place of the configuration open
// before, and the recent files saved. To compare with BM_ReadProjectFile,
// the parse of the same text. The file lies in the temporary folder, read
// from the file system's cache as a project saved or opened before is; the
// settings go to a memory file system, so that no disk latency enters.
void BM_OpenProjectFile(benchmark::State& state) {
    const ScratchFolder projects(temp_directory());
    const ScratchFolder settings(fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : temp_directory());
    if (!projects.path() || !settings.path()) {
        state.SkipWithError("no folders for the project file and the settings");
        return;
    }
    const ConfigHome config_home(*settings.path());
    const fs::path path = *projects.path() / "large-facility.trwc";
    const std::string& text = large_facility_text();
    if (!write_file_atomic(path, text)) {
        state.SkipWithError("the project file could not be written");
        return;
    }
    App app;
    app.config_header = new_configuration();
    const QuietOutput quiet;
    for (auto _ : state) {
        app.current_file.reset();
        load_configuration_from_path(app, path);
        if (app.current_file != path || app.sdi_channels.size() != 200) {
            state.SkipWithError("the project file did not open");
            break;
        }
    }
    report(state, text.size());
}
BENCHMARK(BM_OpenProjectFile)->Unit(benchmark::kMillisecond);

// The limit: simdjson's parse and validation alone, with a fresh parser per
// call as the reader uses.
void BM_SimdjsonParseOnly(benchmark::State& state) {
    const std::string& text = large_facility_text();
    for (auto _ : state) {
        simdjson::dom::parser parser;
        auto doc = parser.parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc);
    }
    report(state, text.size());
}
BENCHMARK(BM_SimdjsonParseOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarrow
