#pragma once
// The world a soak run lives in: the start projects, the pools of paths that
// the fake file dialogs answer from, and the fake desktop programs
// (dialogs, the default-application opener, an HTML-to-PDF converter) that
// stand alone on PATH, so that nothing real opens, converts or connects.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/configuration.h"
#include "soak/soak_steps.h"

namespace tarrow::soak {

namespace fs = std::filesystem;

// The start projects, by name: "empty" (no file), "forms" and "legacy" (the
// small fixtures of the project-file tests), "facility" (a generated
// mid-size facility) and "hostile" (huge numbers, duplicate group names,
// dangling group ids, awkward texts).
const std::vector<std::string>& start_project_names();
bool is_start_project(std::string_view name);

// A mid-size facility: 8 MADI streams, Dante, Waves, Milan, AES and embedded
// groups, 48 video channels of 16 slots in four groups, partly assigned, with
// some verdicts.
NewAudioConfiguration make_mid_size_facility();
NewAudioConfiguration make_hostile_configuration();

// The paths the dialogs answer from, made in `root`. Saving a project goes
// to `project_targets`, exports to `export_targets` (both with writable and
// unwritable entries); the open dialog picks from `open_choices`, which
// holds all of those and hostile files besides.
struct PathPools {
    std::vector<fs::path> project_targets;
    std::vector<fs::path> export_targets;
    std::vector<fs::path> open_choices;
};

class SoakWorld {
public:
    // Builds the pools and the fake programs in `root` and puts the fakes
    // alone on PATH (and TMPDIR under `root`) until destroyed.
    explicit SoakWorld(const fs::path& root);
    ~SoakWorld();
    SoakWorld(const SoakWorld&) = delete;
    SoakWorld& operator=(const SoakWorld&) = delete;

    const PathPools& pools() const { return pools_; }
    // The file the named start project is loaded from (none for "empty").
    std::optional<fs::path> start_file(std::string_view project) const;

    // What the fakes answer during the next step.
    void set_answers(const DialogAnswers& answers) const;
    // The number of programs the fakes have run so far.
    size_t program_runs() const;

private:
    fs::path root_;
    PathPools pools_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_environment_;
};

}  // namespace tarrow::soak
