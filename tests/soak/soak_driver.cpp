/*
 * Drives the editor through long runs of simulated user input and checks its invariants as the
 * frames go by. run_random_episode invents steps from a seed and replay_episode takes them from a
 * list; both hand a step source to run_episode, which asks it for a step, given the widgets last
 * drawn, and runs that step in an Episode. Episode hooks the harness's frames: before_frame takes
 * baselines, after_frame compares against them and throws through broken(), and run() turns the
 * throw into a Failure. A failure, a closed window or an exhausted source ends the episode.
 */
#include "soak/soak_driver.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <exception>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "app/project_io.h"
#include "app/settings.h"
#include "editor/group_dialogs_logic.h"
#include "editor/matrix_view.h"
#include "shell/frame_harness.h"
#include "model/legacy.h"
#include "model/project_file.h"
#include "model/sources.h"
#include "model/time_text.h"
#include "platform/file_ops.h"
#include "platform/files.h"
#include "shell/shortcuts.h"
#include "soak/soak_world.h"

namespace tarrow::soak {

namespace {

using testing::FrameHarness;

// A failure found inside a frame's checks ends the step.
struct InvariantBroken {
    // The step number is still unset here; run_episode fills it in, since the checks know only the
    // invariant and its detail.
    Failure failure;
};

// Leaves whatever is running, often the harness's after_frame hook, so the rest of the step is
// abandoned. InvariantBroken does not derive from std::exception, which keeps a handler for that
// type from taking it for an ordinary exception.
[[noreturn]] void broken(std::string invariant, std::string detail) {
    throw InvariantBroken{Failure{std::move(invariant), std::move(detail)}};
}

// Processor time of the calling thread alone: sleeping, worker threads and a busy machine do not
// add to it. 2 s and 500000 ns give 2000.5.
double thread_cpu_ms() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// What a configuration is, as far as saving is concerned: the header fields
// that reach the file and the eight lists.
struct ConfigView {
    // modified_at is not among them: a new stamp alone is no change to the configuration, and
    // check_modified reads it separately as the sign that the configuration was replaced.
    std::string name, author, completed_by, completed_at, created_at;
    ConfigurationLists lists;
    bool operator==(const ConfigView&) const = default;
};

ConfigView view_of(const App& app) {
    const RoutingConfiguration& h = app.config_header;
    // The last member copies the ConfigurationLists part out of the App, so the view keeps its
    // contents while the App goes on changing.
    return {h.name, h.author, h.buzz_out_completed_by, h.buzz_out_completed_at, h.created_at, app};
}

// As saved: an empty name is written as "Audio Configuration".
ConfigView saved_form(ConfigView view) {
    // The App's side of a comparison goes through this, the file's side does not: for an unnamed
    // configuration the file holds "Audio Configuration" while the App still holds an empty name.
    if (view.name.empty()) view.name = "Audio Configuration";
    return view;
}

// The configuration a project file holds, read the way loading reads it;
// none when it holds none.
std::optional<ConfigView> read_project(const fs::path& path) {
    const auto text = read_utf8_file(path, kMaxProjectFileBytes);
    if (!text) return std::nullopt;
    // The current format is tried first and the legacy one only when that fails. Both end in the
    // same ConfigView, so callers can compare without knowing which format the file had.
    if (auto current = json_from_str_new_audio_configuration(text.value())) {
        NewAudioConfiguration& c = current.value();
        return ConfigView{c.name, c.author, c.buzz_out_completed_by, c.buzz_out_completed_at, c.created_at, c};
    }
    if (auto legacy = read_routing_configuration(text.value())) {
        auto converted = convert_legacy_configuration(std::move(legacy).value(), kMaxProjectFileBytes);
        // A legacy file that parses but does not convert counts as holding no configuration.
        if (!converted) return std::nullopt;
        ConvertedConfiguration& c = converted.value();
        const RoutingConfiguration& h = c.header;
        return ConfigView{h.name, h.author, h.buzz_out_completed_by, h.buzz_out_completed_at, h.created_at, c};
    }
    return std::nullopt;
}

// What "Clear Recent Files" leaves: a fresh configuration without a file,
// which has nothing to lose.
bool is_fresh_and_empty(const App& app) {
    // check_modified lets a change go unmarked only when this holds or the current file already
    // holds the same content. A single channel left in a list, or a saved path still set, makes it
    // false.
    const RoutingConfiguration& h = app.config_header;
    return !app.current_file && h.name == "New Configuration" && h.author == app.default_author &&
           h.buzz_out_completed_by.empty() && h.buzz_out_completed_at.empty() &&
           static_cast<const ConfigurationLists&>(app) == ConfigurationLists{};
}

// The stamp of a regular file; none for anything else.
std::optional<FileStamp> stamp_of(const fs::path& path) {
    // The error_code form answers false for a missing path instead of throwing. Absence thus
    // becomes an empty stamp, and comparing two stamps also shows a file that appeared or
    // vanished.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    return file_stamp(path);
}

std::string shown(const fs::path& path) { return "\"" + path.string() + "\""; }

// Channels whose slot count already disagreed with their slots when the
// configuration came in.
std::set<Uuid> mismatched_channels(const App& app) {
    // A channel counting 16 slots but holding 8 when it is loaded is remembered here by id, and
    // check_indices then lets it pass; the same mismatch arising later is a failure.
    std::set<Uuid> ids;
    for (const SdiChannel& c : app.sdi_channels)
        if (c.embedded_audio_count != c.assignments.size()) ids.insert(c.id);
    return ids;
}

bool request_target_exists(App& app, const GroupNumberRequest& request) {
    return group_exists(request.source_kind,
                        SourceListRefs{app.madi_channels, app.dante_channels, app.waves_channels, app.milan_channels,
                                       app.aes_channels, app.embedded_channels},
                        request.group_number);
}

// The matrix view's rows: every source not ignored, in kind and list order,
// with their labels beside them.
bool matrix_rows_current(const App& app) {
    // Built afresh from the channel lists, without a look at the cache. Rows are compared by
    // position, so the order of the six calls is part of the expectation: swapping two would
    // report a current cache as stale.
    std::vector<AudioSource> expected;
    collect_active_madi_sources(app.madi_channels, expected);
    collect_active_sources(app.dante_channels, expected);
    collect_active_sources(app.waves_channels, expected);
    collect_active_sources(app.milan_channels, expected);
    collect_active_aes_sources(app.aes_channels, expected);
    collect_active_embedded_sources(app.embedded_channels, expected);
    return app.matrix_cache.rows == expected && app.matrix_cache.row_labels == matrix_row_labels(expected);
}

// One run of the editor in a harness of its own. The last_ and stamp members hold what earlier
// frames left, so a frame is judged by what it changed, not just by where it ended. The options
// are kept by reference and must outlive the episode.
class Episode {
public:
    explicit Episode(const EpisodeOptions& options) : options_(options), world_(h_.sandbox().root() / "soak") {
        set_wall_clock([this] {
            // Time depends only on how often it has been read: each reading is one millisecond
            // later than the one before, from a fixed start. The machine's clock therefore has no
            // part in a replay.
            return SystemTime(std::chrono::seconds(1767225600)) + std::chrono::milliseconds(++clock_ticks_);
        });
        // Loaded before the frame hooks are set and before remember_configuration(), so the start
        // file is the baseline and not the first change.
        if (const auto file = world_.start_file(options.project)) load_configuration_from_path(h_.app, *file);
        tracked_ = world_.pools().project_targets;
        for (const std::string& name : start_project_names())
            if (const auto file = world_.start_file(name)) tracked_.push_back(*file);
        // A target that does not exist yet gets an empty stamp, so its creation later counts as a
        // write.
        for (const fs::path& path : tracked_) stamps_[path] = stamp_of(path);
        for (const fs::path& path : world_.pools().export_targets) export_stamps_[path] = stamp_of(path);
        remember_configuration();
        // Both hooks capture this, and so does the wall clock above; the destructor takes them
        // back.
        h_.before_frame = [this] { before_frame(); };
        h_.after_frame = [this](const FrameContext&) { after_frame(); };
    }
    ~Episode() {
        // The harness is a member and outlives this body, so its hooks must let go of the episode
        // first. Then a pending conversion gets up to 3000 waits of 10 ms, about 30 seconds,
        // before the world and the harness are destroyed.
        h_.before_frame = nullptr;
        h_.after_frame = nullptr;
        // A conversion still running must not outlive the fake programs.
        for (int k = 0; k < 3000 && h_.app.pdf_export && !h_.app.pdf_export->answer.try_recv(); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        set_wall_clock({});
    }

    // Runs one step and the frames it takes; a failure found on the way.
    std::optional<Failure> run(const Step& step) {
        try {
            // Points at the caller's step, which must stay alive while its frames run:
            // note_frame_time describes it when a frame is slow.
            current_step_ = &step;
            world_.set_answers(step.answers);
            perform(step);
            // The export checks follow only once the workers are done. Before that an output file
            // could still be missing or half written.
            settle_workers();
            check_exports_and_leftovers();
            return std::nullopt;
        } catch (InvariantBroken& b) {
            // This handler takes the failures the checks found; the two below turn anything else
            // that escapes into a failure named "exception", so the run still reports the step.
            return std::move(b.failure);
        } catch (const std::exception& e) {
            return Failure{"exception", std::string("an exception left a frame: ") + e.what()};
        } catch (...) {
            return Failure{"exception", "an exception of unknown type left a frame"};
        }
    }

    bool closed() const { return h_.window_closed(); }
    FrameHarness& harness() { return h_; }

private:
    void remember_configuration() {
        // Called once the start file is loaded. Slot counts that file brought along wrong are
        // thereby known and not held against the first frame.
        last_view_ = view_of(h_.app);
        last_modified_at_ = h_.app.config_header.modified_at;
        mismatched_ = mismatched_channels(h_.app);
    }

    void before_frame() {
        runs_before_ = world_.program_runs();
        textures_before_ = h_.uploaded_textures().size();
        cpu_before_ = thread_cpu_ms();
        // Runs after the baselines are taken, so whatever the caller's hook changes or costs
        // counts as part of the frame.
        if (options_.before_frame) options_.before_frame(h_.app);
    }

    void after_frame() {
        // Read before the checks below, which read files back and copy the configuration; their
        // cost must not count as the frame's.
        const double cpu = thread_cpu_ms() - cpu_before_;
        const bool wrote_project = check_written_files();
        // Must be worked out before check_modified(), which takes over the new stamp and would
        // make this false for good.
        const bool loaded = h_.app.config_header.modified_at != last_modified_at_;
        // Programs run, project files read or written and pictures loaded
        // hold the frame by design.
        const bool held = wrote_project || loaded || world_.program_runs() != runs_before_ ||
                          h_.uploaded_textures().size() != textures_before_;
        // The harness's time moves by 16 ms a frame, however long the frame really took.
        h_.advance(std::chrono::milliseconds(16));
        note_frame_time(cpu, held);
        check_modified();
        check_indices();
        if (h_.window_closed() && h_.app.modified)
            broken("closed-with-changes", "the window closed while the configuration had unsaved changes");
    }

    void note_frame_time(double cpu_ms, bool held) const {
        SoakStats* stats = options_.stats;
        if (!stats) return;
        ++stats->frames;
        // Held frames are counted apart and kept out of the slowest list, where loading a file
        // would crowd out frames that are slow for no such reason.
        if (held) {
            ++stats->programs_run;
            return;
        }
        // The list is sorted with the slowest first, so back() is the mark to beat once it is
        // full. Leaving here spares most frames the text describe_step builds.
        if (stats->slowest.size() == kSlowFramesKept && cpu_ms <= stats->slowest.back().ms) return;
        keep_slowest(stats->slowest,
                     SlowFrame{cpu_ms, current_step_ ? describe_step(*current_step_) : "(first frame)"});
    }

    void check_modified() {
        const App& app = h_.app;
        ConfigView now = view_of(app);
        // Compared with the view the last changed frame left, so an edit is judged in the very
        // frame that made it.
        const bool changed = !(now == last_view_);
        // Loading, a new configuration and Clear Recent Files stamp the
        // header's modified_at; nothing else does.
        const bool replaced = app.config_header.modified_at != last_modified_at_;
        if (replaced) {
            last_modified_at_ = app.config_header.modified_at;
            // A configuration that came in anew brings its own slot counts.
            mismatched_ = mismatched_channels(app);
            // Only a configuration with a current file is held against one: a new configuration
            // has none. A loaded one must be unmodified and equal to what read_project finds on
            // disk, in its saved form.
            if (app.current_file && (app.modified || !(read_project(*app.current_file) == saved_form(now))))
                broken("load", "the configuration just loaded is not what its file holds, or is marked modified");
        }
        if (changed) {
            if (options_.stats) ++options_.stats->changes;
            if (!app.modified) {
                // An edit and its save may fall into one frame, which leaves the configuration
                // changed yet rightly unmodified. The file is read only in this case, as reading
                // it each frame would be slow.
                const bool equals_file = app.current_file && read_project(*app.current_file) == saved_form(now);
                if (!equals_file && !is_fresh_and_empty(app))
                    broken("modified", "the configuration changed in a frame that left it marked unmodified");
            }
            // Moved only now, since the comparisons above still need it. Without this the same
            // change would be reported again in the next frame.
            last_view_ = std::move(now);
        }
    }

    // True when a project file was written in the frame.
    bool check_written_files() {
        bool wrote = false;
        // A file loaded from anywhere is saved to from then on.
        if (const auto& file = h_.app.current_file; file && !stamps_.contains(*file)) {
            // Its present stamp becomes the baseline, so the load itself does not count as a
            // write; a save to it in a later frame does.
            tracked_.push_back(*file);
            stamps_[*file] = stamp_of(*file);
        }
        for (const fs::path& path : tracked_) {
            const std::optional<FileStamp> stamp = stamp_of(path);
            // Files that did not change stop here, so only those just written are parsed.
            if (stamp == stamps_[path]) continue;
            stamps_[path] = stamp;
            if (!stamp) continue;  // gone (the user cannot remove files here, but be safe)
            wrote = true;
            // Read back in the same frame as the write, while the App still holds what was saved;
            // one frame later an edit could make the two differ without fault.
            const std::optional<ConfigView> read = read_project(path);
            if (options_.stats) ++options_.stats->files_read_back;
            if (!read) broken("readback", "the written project file " + shown(path) + " does not read back");
            if (!(*read == saved_form(view_of(h_.app))))
                broken("readback", "the written project file " + shown(path) + " differs from the configuration");
        }
        // Settings are checked in each frame too, but a write to them does not enter the result,
        // which speaks of project files only.
        check_settings_file();
        return wrote;
    }

    // The settings file, whenever it is written, reads back as the App's
    // mirror of it, naming the current file as the last opened one.
    void check_settings_file() {
        const fs::path path = h_.sandbox().settings_file();
        const std::optional<FileStamp> stamp = stamp_of(path);
        // Before the file first appears both stamps are empty and nothing is checked. Once it has
        // been seen it may change but not disappear.
        if (stamp == settings_stamp_) return;
        settings_stamp_ = stamp;
        if (!stamp) broken("settings", "the settings file is gone");
        const auto text = read_utf8_file(path);
        // A read error is passed on as a result of the parsing type, so the next test handles an
        // unreadable and an unparsable file alike, and the message keeps the cause.
        const auto read = text ? read_app_settings(text.value()) : Result<AppSettings>(Error{text.error()});
        if (!read) broken("settings", "the written settings file does not read back: " + read.error());
        const App& app = h_.app;
        const AppSettings& settings = read.value();
        if (settings.recent_files != app.recent_files || settings.default_author != app.default_author ||
            settings.theme_mode != app.theme_mode || settings.last_opened_file != app.current_file)
            broken("settings", "the written settings file differs from the App's settings");
    }

    // Exports finish on worker threads: looked at once the step's workers
    // have answered.
    void check_exports_and_leftovers() {
        // Bound by reference so that the new stamp replaces the old one: each written export is
        // looked at once, after the step that wrote it.
        for (auto& [path, old] : export_stamps_) {
            const std::optional<FileStamp> stamp = stamp_of(path);
            if (stamp == old) continue;
            old = stamp;
            if (stamp && stamp->size == 0) broken("export", "the export " + shown(path) + " was written empty");
        }
        // Relies on SoakWorld putting the read-only file last among the project targets, with "{}"
        // as its whole content. A change to that order has to be followed here.
        const fs::path read_only = world_.pools().project_targets.back();
        const auto untouched = read_utf8_file(read_only);
        if (!untouched || untouched.value() != "{}")
            broken("unwritable", "the read-only file " + shown(read_only) + " was written");
        for (const char* folder : {"projects", "exports", "start"})
            for (const auto& entry : fs::directory_iterator(h_.sandbox().root() / "soak" / folder))
                if (entry.path().filename().string().starts_with(".tarrow-"))
                    broken("temporary-file", "a temporary file was left behind: " + shown(entry.path()));
    }

    void check_indices() {
        App& app = h_.app;
        // buzz_index means something only while the check window is open
        // over a queue (an empty rebuild leaves it as it was).
        if (app.buzz_out_open && !app.buzz_queue.empty() && app.buzz_index >= app.buzz_queue.size())
            broken("index", "the open Buzz Out check window stands at entry " + std::to_string(app.buzz_index) +
                                " of a queue of " + std::to_string(app.buzz_queue.size()));
        // The editor's dialog closes when it next draws and finds its group
        // gone: a configuration replaced after the editor drew leaves the
        // request for one frame.
        const bool dangling = !app.matrix_view_enabled && app.group_number_request &&
                              !request_target_exists(app, *app.group_number_request);
        // Counts frames in a row. A request left dangling in one frame gives 1 and passes; still
        // dangling in the next it gives 2 and fails; a good frame between them starts again at 0.
        dangling_frames_ = dangling ? dangling_frames_ + 1 : 0;
        if (dangling_frames_ > 1)
            broken("index", "the group number request names " + app.group_number_request->source_kind + " group " +
                                std::to_string(app.group_number_request->group_number) + ", which does not exist");
        if (app.reorder_channels_open && app.reorder_group_id &&
            std::none_of(app.video_groups.begin(), app.video_groups.end(),
                         [&](const VideoSourceGroup& g) { return g.id == *app.reorder_group_id; }))
            broken("index", "the reorder window names a video group that does not exist");
        if (app.source_view >= kSourceKindCount)
            broken("index", "source_view " + std::to_string(app.source_view) + " names no source kind");
        // The matrix view refreshes its rows when it draws: a change after it
        // drew shows from the next frame on.
        const bool stale = app.matrix_view_enabled && !matrix_rows_current(app);
        // The same allowance of one frame as for the group request. Turning the matrix view off
        // resets the count, since its cache need not be current while hidden.
        stale_matrix_frames_ = stale ? stale_matrix_frames_ + 1 : 0;
        if (stale_matrix_frames_ > 1)
            broken("matrix-cache", "the matrix view shows rows that are not the sources it should show");
        if (app.matrix_cache.rows.size() != app.matrix_cache.row_labels.size())
            broken("index", "the matrix cache holds " + std::to_string(app.matrix_cache.rows.size()) + " rows but " +
                                std::to_string(app.matrix_cache.row_labels.size()) + " row labels");
        // A channel is reported only when its mismatch arose while the editor ran; those it came
        // in with are in mismatched_.
        for (const SdiChannel& c : app.sdi_channels)
            if (c.embedded_audio_count != c.assignments.size() && !mismatched_.contains(c.id))
                broken("slot-count", "channel \"" + c.name + "\" counts " + std::to_string(c.embedded_audio_count) +
                                         " slots but holds " + std::to_string(c.assignments.size()));
    }

    // Finds the widget in the last frame (or, when a click just brought it
    // about, in the next one).
    const DrawnItem* resolve(const Target& target) {
        // Two looks at most: at the frame already drawn, then at one more. The pointer returned
        // refers to the harness's list of drawn items, so use it before another frame runs.
        for (int attempt = 0; attempt < 2; ++attempt) {
            uint32_t seen = 0;
            for (const DrawnItem& item : h_.drawn()) {
                if (item.kind != target.kind || item.window != target.window || item.text != target.text) continue;
                // nth counts from 0 among widgets alike in kind, window and text, just as
                // target_of counts them: nth 2 is the third.
                if (seen++ == target.nth) return &item;
            }
            if (attempt == 0) h_.frame();
        }
        return nullptr;
    }

    static ImVec2 centre(const DrawnItem& item) {
        return ImVec2((item.min.x + item.max.x) / 2.0f, (item.min.y + item.max.y) / 2.0f);
    }

    // Rests the pointer on the widget until it stays put; its centre then.
    std::optional<ImVec2> point_at(const Target& target) {
        const DrawnItem* item = resolve(target);
        if (!item) return std::nullopt;
        h_.move_to(centre(*item));
        h_.frame();
        // Looked up again, because the frame with the pointer on it may have moved the widget or
        // removed it. A click at the old centre could hit something else.
        item = resolve(target);
        if (!item) return std::nullopt;
        return centre(*item);
    }

    // A step whose widget cannot be found does nothing beyond its frames and is no failure. A step
    // list therefore still runs when an earlier step it relied on had another effect.
    void perform(const Step& step) {
        switch (step.action) {
            case Action::Click:
                if (const auto at = point_at(step.target)) h_.click_at(*at);
                break;
            case Action::Drag: {
                const DrawnItem* from = resolve(step.target);
                // Taken as a point before the second lookup, which may run a frame and leave the
                // first item's pointer stale.
                const std::optional<ImVec2> from_at = from ? std::optional<ImVec2>(centre(*from)) : std::nullopt;
                const DrawnItem* to = resolve(step.to);
                if (from_at && to) h_.drag(*from_at, centre(*to));
                break;
            }
            case Action::Type:
                if (const auto at = point_at(step.target)) {
                    h_.click_at(*at);
                    // Ctrl+A and Backspace empty the field first, so the text replaces the old
                    // content instead of being added to it.
                    h_.press(key::A, testing::kCtrl);
                    h_.press(key::Backspace);
                    h_.type_text(step.text);
                    h_.frame();
                    // A key of 0 means none: the field is left with the text typed and the focus
                    // still in it.
                    if (step.key) h_.press(step.key);
                }
                break;
            case Action::Key: h_.press(step.key, testing::Mods{.ctrl = step.ctrl, .shift = step.shift}); break;
            case Action::Scroll: h_.scroll_to(step.target.window, step.fraction); break;
            case Action::Hover:
                if (point_at(step.target)) {
                    // The extra frames give a tooltip time to appear and its drawing to pass the
                    // checks too.
                    h_.frame();
                    h_.frame();
                }
                break;
            case Action::Close:
                h_.request_close();
                h_.frame();
                break;
            // No real waiting: only the harness's time jumps ahead, and the frame at the end sees
            // whatever ran out in between.
            case Action::Wait: h_.advance(std::chrono::seconds(9)); break;
            case Action::Resize:
                ImGui::GetIO().DisplaySize = ImVec2(static_cast<float>(step.width), static_cast<float>(step.height));
                h_.frame();
                break;
        }
        // Gives each action a last frame in which its effect shows, so the widgets the next step
        // is chosen from are up to date.
        h_.frame();
    }

    // The PDF converters and the update check answer from threads: frames run
    // until they have, as the window's frames would, so that a step list
    // replays the same way.
    void settle_workers() {
        // Real time, unlike the harness's: worker threads run on the machine's clock. A worker
        // still busy after 30 seconds is reported as a failure rather than waited for without end.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const auto busy = [this] {
            return h_.app.pdf_export.has_value() || std::holds_alternative<update::Checking>(h_.app.update_state) ||
                   std::holds_alternative<update::Installing>(h_.app.update_state);
        };
        while (busy()) {
            if (std::chrono::steady_clock::now() > deadline) broken("worker", "a worker thread never answered");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // An answer is taken up by a frame, so sleeping alone would not end the loop. These
            // frames go through the usual checks.
            h_.frame();
        }
    }

    const EpisodeOptions& options_;
    // Declared before world_, whose constructor asks it for the sandbox, and so also destroyed
    // after it.
    FrameHarness h_;
    SoakWorld world_;
    int64_t clock_ticks_ = 0;
    ConfigView last_view_;
    std::string last_modified_at_;
    std::set<Uuid> mismatched_;
    std::vector<fs::path> tracked_;
    std::map<fs::path, std::optional<FileStamp>> stamps_;
    std::map<fs::path, std::optional<FileStamp>> export_stamps_;
    std::optional<FileStamp> settings_stamp_;
    int stale_matrix_frames_ = 0;
    // Null until the first step runs; a slow frame before that is listed as "(first frame)".
    const Step* current_step_ = nullptr;
    int dangling_frames_ = 0;
    size_t runs_before_ = 0;
    size_t textures_before_ = 0;
    double cpu_before_ = 0.0;
};

// ---- Inventing steps ----

class StepMaker {
public:
    // The seed settles the whole sequence, provided the widgets drawn are the same. Adding,
    // removing or reordering a single random draw below changes all later steps of a seed.
    explicit StepMaker(uint64_t seed) : random_(seed) {}

    Step next(const std::vector<DrawnItem>& drawn) {
        Step step;
        // Drawn for every step, even one that opens no dialog, since the step cannot know whether
        // its action will bring one up.
        step.answers = answers();
        // The bounds add up, so each share is the difference to the bound before: 52 in 100 click,
        // 10 drag, 12 type, 14 press keys, 5 scroll and 4 hover. Closing, resizing and waiting get
        // one each; a close may end the episode, so it stays rare.
        const uint32_t roll = below(100);
        if (roll < 52) {
            click(step, drawn);
        } else if (roll < 62) {
            drag(step, drawn);
        } else if (roll < 74) {
            type(step, drawn);
        } else if (roll < 88) {
            key(step);
        } else if (roll < 93) {
            scroll(step, drawn);
        } else if (roll < 97) {
            step.action = Action::Hover;
            // With nothing to point at the step still has to be a valid one, so it becomes a wait.
            if (!pick_target(drawn, step.target, false)) step.action = Action::Wait;
        } else if (roll < 98) {
            step.action = Action::Close;
        } else if (roll < 99) {
            // The window's smallest size, the usual ones, a tall and a large one.
            static constexpr int kSizes[][2] = {{1400, 700}, {1600, 900}, {1920, 1080}, {1400, 2000}, {3840, 2160}};
            const auto& size = kSizes[below(std::size(kSizes))];
            step.action = Action::Resize;
            step.width = size[0];
            step.height = size[1];
        } else {
            step.action = Action::Wait;
        }
        return step;
    }

private:
    // Gives 0 to n - 1. With n of 0 it gives 0 and draws nothing; callers that index a list with
    // it make sure first that the list is not empty.
    uint32_t below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(random_() % n); }
    bool chance(uint32_t percent) { return below(100) < percent; }

    DialogAnswers answers() {
        DialogAnswers a;
        const auto pick = [this]() -> std::optional<uint32_t> {
            // No answer in 30 of 100 cases; otherwise a number from 0 to 999, chosen without
            // knowing how many files there are to pick from.
            if (chance(30)) return std::nullopt;
            return below(1000);
        };
        a.open = pick();
        a.save_project = pick();
        a.save_export = pick();
        a.converter_works = chance(50);
        a.opener_works = chance(70);
        return a;
    }

    // Where a user's attention goes: an open menu, combo list or popup, or a
    // window of its own (a dialog, a tool window) over the main window.
    static bool in_focus(const std::string& window) {
        if (window.starts_with("##Combo_") || window.starts_with("##Menu_") || window.starts_with("##Popup_"))
            return true;
        // A plain title such as "Settings" passes. "##central_panel" does not, nor does a name
        // with a slash in it.
        return !window.starts_with("##") && window.find('/') == std::string::npos;
    }

    // A widget to act on: popups that are open first (a user who opened a
    // menu mostly picks from it), then widgets by kind, so that the hundreds
    // of matrix cells do not crowd out the buttons.
    bool pick_target(const std::vector<DrawnItem>& drawn, Target& target, bool clickable_only) {
        // The weights count only among the kinds now on screen. Tooltip is not listed and the
        // focused branch skips it, so no step aims at one.
        static constexpr struct {
            DrawnKind kind;
            uint32_t weight;
        } kKinds[] = {
            {DrawnKind::Button, 30},   {DrawnKind::MenuItem, 8}, {DrawnKind::Menu, 8},     {DrawnKind::CheckBox, 6},
            {DrawnKind::Combo, 6},     {DrawnKind::ComboEntry, 6}, {DrawnKind::TextField, 4}, {DrawnKind::Shape, 12},
            {DrawnKind::Label, 6},     {DrawnKind::Painted, 3},  {DrawnKind::Image, 2},    {DrawnKind::Link, 2},
        };
        std::vector<size_t> candidates;
        if (chance(60)) {
            for (size_t i = 0; i < drawn.size(); ++i)
                if (in_focus(drawn[i].window) && drawn[i].kind != DrawnKind::Tooltip &&
                    (!clickable_only || (drawn[i].kind != DrawnKind::Label && drawn[i].kind != DrawnKind::Painted)))
                    candidates.push_back(i);
        }
        // Reached when the 60 in 100 chance fails, and also when it succeeds but no popup or
        // dialog offers a widget.
        if (candidates.empty()) {
            uint32_t total = 0;
            std::vector<std::pair<DrawnKind, uint32_t>> present;
            for (const auto& k : kKinds) {
                if (clickable_only && (k.kind == DrawnKind::Label || k.kind == DrawnKind::Painted)) continue;
                if (std::any_of(drawn.begin(), drawn.end(), [&](const DrawnItem& i) { return i.kind == k.kind; })) {
                    present.emplace_back(k.kind, k.weight);
                    total += k.weight;
                }
            }
            if (present.empty()) return false;
            // Walks the weights until the roll falls inside one. With only buttons (30) and check
            // boxes (6) present the total is 36; a roll of 33 passes the buttons, leaves 3, and 3
            // < 6 picks the check boxes.
            uint32_t roll = below(total);
            DrawnKind kind = present.front().first;
            for (const auto& [k, w] : present) {
                if (roll < w) {
                    kind = k;
                    break;
                }
                roll -= w;
            }
            for (size_t i = 0; i < drawn.size(); ++i)
                if (drawn[i].kind == kind) candidates.push_back(i);
        }
        // Not empty here: a kind becomes present only when at least one drawn item has it.
        const size_t chosen = candidates[below(static_cast<uint32_t>(candidates.size()))];
        target = target_of(drawn, chosen);
        return true;
    }

    static Target target_of(const std::vector<DrawnItem>& drawn, size_t index) {
        const DrawnItem& item = drawn[index];
        // A target names the widget by what it looks like rather than by place, so it can be found
        // again after a resize or scroll. Equal widgets drawn earlier raise nth, the count
        // resolve() repeats.
        Target target{item.kind, item.window, item.text, 0};
        for (size_t i = 0; i < index; ++i)
            if (drawn[i].kind == item.kind && drawn[i].window == item.window && drawn[i].text == item.text) ++target.nth;
        return target;
    }

    void click(Step& step, const std::vector<DrawnItem>& drawn) {
        step.action = Action::Click;
        if (!pick_target(drawn, step.target, false)) step.action = Action::Wait;
    }

    // Mostly from a captioned button (the source chips are) onto a button
    // without a caption (the slot squares are), else anything onto anything.
    void drag(Step& step, const std::vector<DrawnItem>& drawn) {
        step.action = Action::Drag;
        std::vector<size_t> captioned, bare;
        for (size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i].kind == DrawnKind::Button) (drawn[i].text.empty() ? bare : captioned).push_back(i);
        if (!captioned.empty() && !bare.empty() && chance(70)) {
            step.target = target_of(drawn, captioned[below(static_cast<uint32_t>(captioned.size()))]);
            step.to = target_of(drawn, bare[below(static_cast<uint32_t>(bare.size()))]);
            return;
        }
        // The source must be something other than a label or painted text, while the drop may land
        // on those too. When either pick fails the step becomes a wait and its targets are not
        // used.
        if (!pick_target(drawn, step.target, true) || !pick_target(drawn, step.to, false)) step.action = Action::Wait;
    }

    void type(Step& step, const std::vector<DrawnItem>& drawn) {
        std::vector<size_t> fields, focused;
        for (size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i].kind == DrawnKind::TextField) (in_focus(drawn[i].window) ? focused : fields).push_back(i);
        // With fields in a dialog and elsewhere, 70 in 100 picks keep to the dialog's; the rest
        // draw from both lists together.
        if (!focused.empty() && (fields.empty() || chance(70))) fields = std::move(focused);
        else fields.insert(fields.end(), focused.begin(), focused.end());
        if (fields.empty()) return click(step, drawn);
        step.action = Action::Type;
        step.target = target_of(drawn, fields[below(static_cast<uint32_t>(fields.size()))]);
        step.text = random_text(drawn);
        // Repeats serve as weights: Enter comes four times in seven, and Tab, Escape and no key
        // once each.
        static constexpr int kEndKeys[] = {key::Enter, key::Enter, key::Enter, key::Enter, key::Tab, key::Escape, 0};
        step.key = kEndKeys[below(std::size(kEndKeys))];
    }

    std::string random_text(const std::vector<DrawnItem>& drawn) {
        // Texts that tend to upset a field: printf conversions, the ## marks ImGui reads as part
        // of an id, numbers at and beyond the 32-bit limit, surrounding blanks and characters of
        // several bytes.
        static const char* const kTexts[] = {
            "",
            "A",
            "Studio 1",
            "%s%s%n%d%%",
            "##",
            "###hidden",
            "a##b",
            "\xf0\x9f\x8e\xa7 \xf0\x9d\x84\x9e",
            "0",
            "1",
            "2",
            "7",
            "99",
            "100",
            "4294967295",
            "4294967296",
            "-1",
            "99999999999999999999",
            " 7 ",
            "3.5",
            "0x10",
            "New Configuration",
            "Audio Configuration",
            "\xe2\x80\xae\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d",
            "e\xcc\x81\xe2\x80\x8b",
            "tab\there",
        };
        const uint32_t roll = below(100);
        if (roll < 10) {
            // A long text of mixed characters.
            static const char* const kPieces[] = {"a", "Z", " ", "%", "#", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x8e\xa7"};
            std::string text;
            // Half of the long texts have exactly 1000 pieces, the others 0 to 299. A piece takes
            // up to four bytes, so the text can reach 4000 bytes.
            const size_t length = chance(50) ? 1000 : below(300);
            for (size_t i = 0; i < length; ++i) text += kPieces[below(std::size(kPieces))];
            return text;
        }
        if (roll < 20 && !drawn.empty()) {
            // A text the window shows (an existing name, a number).
            return drawn[below(static_cast<uint32_t>(drawn.size()))].text;
        }
        return kTexts[below(std::size(kTexts))];
    }

    void key(Step& step) {
        step.action = Action::Key;
        const uint32_t roll = below(100);
        if (roll < 60) {
            // Taken from the program's own table, so a new shortcut is tried without a change
            // here. Ctrl is set for all of them; Shift follows the entry.
            const ShortcutTable table = build_shortcuts();
            const Shortcut& s = table[below(static_cast<uint32_t>(table.size()))];
            step.key = s.key;
            step.ctrl = true;
            step.shift = s.shift;
        } else if (roll < 75) {
            step.key = key::Escape;
        } else {
            // Keys of text fields and of the keyboard's navigation: the
            // arrows move the focus, Space and Enter act on it, Alt goes to
            // the menu bar, Ctrl+Tab to another window.
            static constexpr int kOther[] = {key::Enter, key::Tab,  key::Delete, key::Space,  key::Up,
                                             key::Down,  key::Left, key::Right,  key::LeftAlt};
            step.key = kOther[below(std::size(kOther))];
            // The chance is drawn only for Tab, so half of the Tabs become Ctrl+Tab and the other
            // keys stay plain.
            step.ctrl = step.key == key::Tab && chance(50);
        }
    }

    void scroll(Step& step, const std::vector<DrawnItem>& drawn) {
        // Each window is listed once, so one with hundreds of widgets is scrolled no more often
        // than one with a single button.
        std::vector<std::string> windows;
        for (const DrawnItem& item : drawn)
            if (std::find(windows.begin(), windows.end(), item.window) == windows.end()) windows.push_back(item.window);
        if (windows.empty()) return click(step, drawn);
        step.action = Action::Scroll;
        step.target.window = windows[below(static_cast<uint32_t>(windows.size()))];
        // From 0 to 1 in steps of a thousandth, both ends included: 250 gives 0.25.
        step.fraction = static_cast<float>(below(1001)) / 1000.0f;
    }

    std::mt19937_64 random_;
};

template <class NextStep>
std::optional<Failure> run_episode(const EpisodeOptions& options, NextStep next_step) {
    Episode episode(options);
    // Without a first frame there are no widgets yet for the first step to be chosen from.
    episode.harness().frame();
    for (size_t index = 0;; ++index) {
        const std::optional<Step> step = next_step(episode.harness().drawn());
        if (!step) return std::nullopt;
        // Reported before it runs, so a log has the step even when running it brings the process
        // down.
        if (options.on_step) options.on_step(*step);
        if (auto failure = episode.run(*step)) {
            // Counted from 0, so it is also the step's place in a list given to replay_episode.
            failure->step = index;
            return failure;
        }
        // The step that closed the window has passed its checks by now; no further step is asked
        // for.
        if (episode.closed()) return std::nullopt;
    }
}

}  // namespace

void keep_slowest(std::vector<SlowFrame>& slowest, SlowFrame frame) {
    // The first slower place found is that of a smaller time, which keeps the order falling and
    // puts equals behind: 7 put into 9, 7, 4 gives 9, 7, 7, 4.
    const auto at = std::find_if(slowest.begin(), slowest.end(), [&](const SlowFrame& f) { return f.ms < frame.ms; });
    // A full list turns away a frame no slower than its last; any other goes in, and the last one
    // drops out below.
    if (at == slowest.end() && slowest.size() >= kSlowFramesKept) return;
    slowest.insert(at, std::move(frame));
    if (slowest.size() > kSlowFramesKept) slowest.pop_back();
}

std::optional<Failure> run_random_episode(const EpisodeOptions& options, uint64_t seed, size_t max_steps,
                                          std::chrono::steady_clock::time_point deadline) {
    StepMaker maker(seed);
    size_t made = 0;
    return run_episode(options, [&](const std::vector<DrawnItem>& drawn) -> std::optional<Step> {
        // With a max_steps of 3 the counter stands at 0, 1 and 2 for the steps made, and the
        // fourth call ends the run. The deadline is looked at only between steps, so one under way
        // is finished.
        if (made++ == max_steps || std::chrono::steady_clock::now() > deadline) return std::nullopt;
        return maker.next(drawn);
    });
}

std::optional<Failure> replay_episode(const EpisodeOptions& options, const std::vector<Step>& steps) {
    // The drawn widgets are ignored, as the recorded steps already name their targets. For the
    // same outcome the options must name the same start project.
    size_t next = 0;
    return run_episode(options, [&](const std::vector<DrawnItem>&) -> std::optional<Step> {
        if (next == steps.size()) return std::nullopt;
        return steps[next++];
    });
}

}  // namespace tarrow::soak
