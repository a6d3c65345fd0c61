/*
 * Builds the surroundings of a soak run on disk and in the process environment. The constructor
 * fills a root folder with start projects, awkward files and shell scripts that act as desktop
 * programs, gathers the path pools and then points PATH at the scripts. Before a step, set_answers
 * turns its picks into SOAK_* variables; a script started later inherits them, answers accordingly
 * and appends its name to runs.log, whose size program_runs reports. The environment belongs to
 * the whole process, so two worlds alive at once would overwrite each other's settings.
 */
#include "soak/soak_world.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "model/project_file.h"
#include "model/video.h"

namespace tarrow::soak {

namespace {

const std::string kFixtureDir = TARROW_TEST_DATA_DIR;

// Repeats the four bytes of n, lowest first, over the 16 and adds 37 per position, so the same n
// gives the same id in every run. Bytes 0 to 3 alone tell any two n apart. Bytes 6 and 8 then get
// the version 4 and variant bits: for n = 1, byte 6 goes from 0xDE to 0x4E.
Uuid numbered_uuid(uint32_t n) {
    Uuid id;
    for (int i = 0; i < 16; ++i) id.bytes[i] = static_cast<uint8_t>((n >> ((i % 4) * 8)) + i * 37);
    id.bytes[6] = static_cast<uint8_t>((id.bytes[6] & 0x0F) | 0x40);
    id.bytes[8] = static_cast<uint8_t>((id.bytes[8] & 0x3F) | 0x80);
    return id;
}

void write_bytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void write_configuration(const fs::path& path, const NewAudioConfiguration& config) {
    const auto text = json_to_string_pretty_configuration(config);
    if (!text) throw std::runtime_error("cannot serialise " + path.string() + ": " + text.error());
    write_bytes(path, text.value());
}

// Every source of the configuration, in kind order.
std::vector<AudioSource> all_sources(const NewAudioConfiguration& c) {
    std::vector<AudioSource> sources;
    for_each_source_list(c, [&](const auto& list) { sources.insert(sources.end(), list.begin(), list.end()); });
    return sources;
}

// The fake desktop programs. Each notes its name in runs.log. The dialog
// program answers from the SOAK_* variables that the driver sets per step
// (empty: cancelled); message boxes just close.
const char* const kDialogScript = R"(#!/bin/sh
printf '%s\n' zenity >> "$SOAK_RUNS"
mode=open
project=0
for a in "$@"; do
  case "$a" in
    --save) mode=save ;;
    --error|--info|--warning|--question) mode=box ;;
    "--file-filter=Tarrow Configuration"*) project=1 ;;
  esac
done
case "$mode" in
  box) exit 0 ;;
  open) answer="$SOAK_OPEN" ;;
  save) if [ "$project" = 1 ]; then answer="$SOAK_SAVE_PROJECT"; else answer="$SOAK_SAVE_EXPORT"; fi ;;
esac
[ -n "$answer" ] || exit 1
printf '%s\n' "$answer"
)";

// Only SOAK_OPENER=fail makes this one fail; unset means success. The scripts keep to shell syntax
// and commands such as printf, which sh usually has built in: a cat, say, would have to be found
// on PATH, where only the fakes are.
const char* const kOpenerScript = R"(#!/bin/sh
printf '%s\n' xdg-open >> "$SOAK_RUNS"
[ "$SOAK_OPENER" = fail ] && exit 4
exit 0
)";

// Writes a whole PDF-looking file of more than 501 bytes to its last
// argument when SOAK_CONVERTER is "ok"; fails otherwise.
const char* const kConverterScript = R"(#!/bin/sh
printf '%s\n' wkhtmltopdf >> "$SOAK_RUNS"
[ "$SOAK_CONVERTER" = ok ] || exit 1
for a in "$@"; do last="$a"; done
printf '%%PDF-1.4\n' > "$last"
i=0
while [ $i -lt 40 ]; do printf '%% filler line of the fake converter\n' >> "$last"; i=$((i+1)); done
printf '%%%%EOF\n' >> "$last"
exit 0
)";

// A file made by ofstream has no execute bit, and without one the program could not be started
// from PATH.
void install_script(const fs::path& path, const char* text) {
    write_bytes(path, text);
    ::chmod(path.c_str(), 0755);
}

}  // namespace

const std::vector<std::string>& start_project_names() {
    static const std::vector<std::string> names{"empty", "forms", "legacy", "facility", "hostile"};
    return names;
}

bool is_start_project(std::string_view name) {
    const auto& names = start_project_names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

NewAudioConfiguration make_mid_size_facility() {
    NewAudioConfiguration c;
    c.name = "Mid-size Facility";
    c.version = "2.1";
    c.author = "Soak";
    c.created_at = "2025-01-01T00:00:00+00:00";
    c.modified_at = "2025-01-01T00:00:00+00:00";
    for (uint32_t stream = 1; stream <= 8; ++stream)
        for (uint32_t pair = 1; pair <= 32; ++pair)
            for (const char* side : {"L", "R"})
                c.madi_channels.push_back({stream, pair, side, pair % 13 == 0, pair == 1 ? "Stream lead" : ""});
    for (uint32_t group = 1; group <= 2; ++group)
        for (uint32_t i = 1; i <= 64; ++i) c.dante_channels.push_back({group, i, false, i == 3 ? "Talkback" : ""});
    for (uint32_t i = 1; i <= 128; ++i) {
        c.waves_channels.push_back({1, i, i > 120, ""});
        c.milan_channels.push_back({1, i, false, ""});
    }
    for (uint32_t pair = 1; pair <= 8; ++pair) {
        c.aes_channels.push_back({pair, "L", false, ""});
        c.aes_channels.push_back({pair, "R", pair == 8, ""});
    }
    for (uint32_t group = 1; group <= 4; ++group)
        for (uint32_t i = 1; i <= 8; ++i)
            c.embedded_channels.push_back({group, i, 8, false, "", "Camera " + std::to_string(group)});

    for (uint32_t g = 1; g <= 4; ++g)
        c.video_groups.push_back({numbered_uuid(1000 + g), "Group " + std::to_string(g), "Floor " + std::to_string(g),
                                  g == 4 ? std::nullopt : std::optional<Rgb>(Rgb{static_cast<uint8_t>(60 * g), 120, 200})});

    // Taken once the six lists are filled: 512 + 128 + 128 + 128 + 16 + 32 = 944 entries. With no
    // sources the modulo below would divide by zero.
    const std::vector<AudioSource> sources = all_sources(c);
    size_t next = 0;
    for (uint32_t n = 1; n <= 48; ++n) {
        SdiChannel channel = new_sdi_channel(n, 16);
        channel.id = numbered_uuid(n);
        channel.source_type = static_cast<VideoSourceType>(n % 4);
        // Every third channel has no group, 16 of the 48. The rest go by n % 4, so channel 1 takes
        // index 1, which is Group 2.
        if (n % 3 != 0) channel.group_id = c.video_groups[n % 4].id;
        for (size_t k = 0; k < channel.assignments.size(); ++k) {
            SdiAssignment& slot = channel.assignments[k];
            if ((n + k) % 5 == 0) continue;  // left empty
            if ((n + k) % 11 == 0) {
                slot.muted = true;
                continue;
            }
            // 7 shares no factor with 944, so the picks run through all the sources before one
            // comes back, and 48 channels of 16 slots need fewer than that.
            slot.assigned = sources[(next += 7) % sources.size()];
            // The verdict values run from 1 to 3: n + k = 7 gives 2, 14 gives 3 and 21 gives 1.
            // Only a Verified slot is also confirmed.
            if ((n + k) % 7 == 0) {
                slot.buzz_result = static_cast<BuzzResult>(1 + (n + k) % 3);
                slot.confirmed = slot.buzz_result == BuzzResult::Verified;
                slot.buzz_updated_at = "2025-01-02T03:04:05+00:00";
            }
        }
        c.sdi_channels.push_back(std::move(channel));
    }
    return c;
}

// Holds extreme and zero numbers, repeated ids and entries, dangling references, and counts that
// disagree with the slots. It must still serialise, as the SoakWorld constructor throws otherwise.
NewAudioConfiguration make_hostile_configuration() {
    constexpr uint32_t kMax = 4294967295u;
    // Mixes printf directives, ## marks, multi-byte characters, a tab and a line break. If it
    // reaches a step as a target text, the last two are what escape() has to keep out of the
    // encoded line.
    const std::string awkward = std::string("%s%n%d ## ###id \xf0\x9f\x8e\xa7 \xe2\x80\xae") + "tab\there\nnew line";
    NewAudioConfiguration c;
    c.name = "Hostile %s ## " + std::string(300, 'N');
    c.version = "9.9";
    c.author = awkward;
    c.madi_channels = {{kMax, kMax, "L", false, awkward},
                       {kMax, kMax, "L", false, "duplicate of the first"},
                       {kMax, 0, "", false, ""},
                       {0, 0, "X", false, ""},
                       {7, 3, "", false, std::string(2000, 'd')}};
    c.dante_channels = {{kMax, kMax, false, ""}, {0, 0, true, ""}, {5, 1, false, "%n%n%n"}};
    c.waves_channels = {{kMax, 1, false, ""}};
    c.milan_channels = {{1, kMax, false, ""}, {1, kMax, false, ""}};
    c.aes_channels = {{kMax, "L", false, ""}, {0, "R", false, ""}, {3, "Q", false, "odd side"}};
    c.embedded_channels = {{kMax, kMax, kMax, false, "", "Same name"},
                           {2, 1, 0, false, "", "Same name"},
                           {3, 1, 8, false, "", "Same name"},
                           {3, 2, 8, false, "", "Other ## name"},
                           {4, 9, 2, true, "", ""}};
    c.video_groups = {{numbered_uuid(1), "Twin", "", Rgb{255, 0, 0}},
                      {numbered_uuid(2), "Twin", "same name as the first", std::nullopt},
                      {numbered_uuid(3), "", "no name", Rgb{0, 0, 0}},
                      {numbered_uuid(1), "Twin", "same id as the first", Rgb{1, 2, 3}}};

    SdiChannel huge = new_sdi_channel(kMax, 3);
    huge.id = numbered_uuid(100);
    huge.embedded_audio_count = 18446744073709551615ull;  // says more than it holds
    huge.name = awkward;
    huge.group_id = numbered_uuid(99);  // no such group
    huge.assignments[0].assigned = AudioSource{c.madi_channels[0]};
    huge.assignments[1].assigned = AudioSource{MadiChannel{123, 45, "R", false, "gone from its list"}};
    huge.assignments[1].muted = true;
    huge.assignments[2].assigned = AudioSource{c.embedded_channels[1]};
    huge.assignments[2].buzz_result = BuzzResult::Failed;
    c.sdi_channels.push_back(std::move(huge));

    SdiChannel twin = new_sdi_channel(1, 40);  // more slots than the editor offers
    twin.id = numbered_uuid(101);
    twin.embedded_audio_count = 2;  // says fewer than it holds
    twin.group_id = numbered_uuid(1);
    twin.assignments[39].assigned = AudioSource{c.aes_channels[2]};
    c.sdi_channels.push_back(std::move(twin));

    // Has no slots at all, and the same number and id as the channel before it, so neither tells
    // the two apart.
    SdiChannel same_id = new_sdi_channel(1, 0);
    same_id.id = numbered_uuid(101);
    same_id.name = "";
    same_id.group_id = numbered_uuid(3);
    c.sdi_channels.push_back(std::move(same_id));
    return c;
}

// `root` must be a folder in which no earlier world was built: copy_file and create_symlink throw
// when their target exists. Folders come before files, and the hostile files before the pool that
// lists them.
SoakWorld::SoakWorld(const fs::path& root) : root_(root) {
    const fs::path bin = root / "bin", start = root / "start", projects = root / "projects",
                   exports = root / "exports", hostile = root / "hostile", tmp = root / "tmp";
    for (const fs::path& dir : {bin, start, projects, exports, hostile, tmp}) fs::create_directories(dir);

    install_script(bin / "zenity", kDialogScript);
    install_script(bin / "xdg-open", kOpenerScript);
    install_script(bin / "wkhtmltopdf", kConverterScript);

    fs::copy_file(fs::path(kFixtureDir) / "current_forms.trwc", start / "forms.trwc");
    fs::copy_file(fs::path(kFixtureDir) / "legacy_small.json", start / "legacy.json");
    write_configuration(start / "facility.trwc", make_mid_size_facility());
    write_configuration(start / "hostile.trwc", make_hostile_configuration());

    // Places no file can be written to: a missing folder, a folder below a
    // file, a folder itself, and a file marked read-only (which the program
    // leaves alone even when run by root).
    write_bytes(root / "plain_file", "x");
    fs::create_directories(root / "a_folder.trwc");
    write_bytes(root / "read_only.trwc", "{}");
    ::chmod((root / "read_only.trwc").c_str(), 0444);
    const std::vector<fs::path> unwritable{root / "missing" / "x.trwc", root / "plain_file" / "x.trwc",
                                           root / "a_folder.trwc", root / "read_only.trwc"};

    // A step stores its pick as a number that set_answers takes modulo the pool size, so adding,
    // removing or reordering entries changes what saved step lists do. With the unwritable paths
    // this pool has 7 entries and the next one 10.
    pools_.project_targets = {projects / "saved.trwc", projects / "other.json",
                              projects / "odd #%&;$(x) \xc3\xa9 ##.trwc"};
    pools_.export_targets = {exports / "report.json", exports / "report.csv", exports / "report.xlsx",
                             exports / "report.pdf",  exports / "report.html", exports / "odd #%?.html"};
    for (const fs::path& p : unwritable) {
        pools_.project_targets.push_back(p);
        pools_.export_targets.push_back(p);
    }

    // Files that are no project, or barely one.
    write_bytes(hostile / "empty.trwc", "");
    // The length 14 is given because the text starts with a NUL, at which the constructor would
    // otherwise stop with an empty string.
    write_bytes(hostile / "garbage.trwc", std::string("\x00\xff\xfe{\"version\":", 14) + std::string(300, '\x80'));
    write_bytes(hostile / "report.json", R"({"report_version": "1.0", "configuration": {"name": "x"}})");
    // Opens 200000 arrays and closes none, so a parser that recurses per level would go that deep.
    write_bytes(hostile / "nested.json", std::string(200000, '['));
    write_bytes(hostile / "numbers.trwc",
                R"({"version": "2.1", "name": "n", "madi_channels": [[1e400, -1, "L", false, ""]], "sdi_channels": []})");
    write_bytes(hostile / "not_utf8.trwc", "{\"version\": \"2.1\", \"name\": \"\xff\xfe\"}");
    write_bytes(hostile / "legacy_odd.json", R"({"name": "odd", "sdi_channels": "nope", "madi_channels": [{}]})");
    write_bytes(hostile / "current_bad.trwc", R"({"version": "2.1", "name": 5})");
    ::mkfifo((hostile / "pipe.trwc").c_str(), 0644);
    // The first link points at a name that does not exist yet, which symlinks allow. Once both
    // exist, following either one never reaches a file.
    fs::create_symlink(hostile / "loop_b.trwc", hostile / "loop_a.trwc");
    fs::create_symlink(hostile / "loop_a.trwc", hostile / "loop_b.trwc");
    {
        std::ofstream big(hostile / "big.trwc", std::ios::binary);
    }
    // 200 << 20 is 209715200 bytes. resize_file needs an existing file, hence the empty one made
    // and closed above.
    fs::resize_file(hostile / "big.trwc", uint64_t{200} << 20);  // sparse: takes no room

    pools_.open_choices = {start / "forms.trwc", start / "legacy.json", start / "facility.trwc",
                           start / "hostile.trwc", root / "nothing_here.trwc", hostile};
    for (const auto& entry : fs::directory_iterator(hostile)) pools_.open_choices.push_back(entry.path());
    // The directory iterator has no fixed order; sorting makes a pick mean the same file in each
    // run. The 6 skips the fixed entries above and must change with their number.
    std::sort(pools_.open_choices.begin() + 6, pools_.open_choices.end());
    // That makes 6 + 12 + 17 = 35 choices. As the save targets are among them, a run can open what
    // it saved before.
    for (const auto* pool : {&pools_.project_targets, &pools_.export_targets})
        pools_.open_choices.insert(pools_.open_choices.end(), pool->begin(), pool->end());

    // The fakes alone on PATH: no real dialog, browser or converter is found.
    const std::vector<std::pair<std::string, std::string>> environment{
        {"PATH", bin.string()},
        {"TMPDIR", tmp.string()},
        {"SOAK_RUNS", (root / "runs.log").string()},
    };
    for (const auto& [name, value] : environment) {
        const char* old = std::getenv(name.c_str());
        // Copied into a string before setenv runs, since that call may invalidate the pointer from
        // getenv.
        saved_environment_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    for (const char* name : {"SOAK_OPEN", "SOAK_SAVE_PROJECT", "SOAK_SAVE_EXPORT", "SOAK_CONVERTER", "SOAK_OPENER"})
        saved_environment_.emplace_back(name, std::nullopt);
    write_bytes(root / "runs.log", "");
}

// Gives each variable its saved value back, or unsets it if none was saved. The files in `root`
// stay. The permission change reports through an error code because an exception leaving a
// destructor would end the program.
SoakWorld::~SoakWorld() {
    for (auto it = saved_environment_.rbegin(); it != saved_environment_.rend(); ++it) {
        if (it->second)
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
    }
    std::error_code ec;
    fs::permissions(root_ / "read_only.trwc", fs::perms::owner_write, fs::perm_options::add, ec);
}

// Gives nullopt both for "empty" and for an unknown name; is_start_project tells the two apart.
std::optional<fs::path> SoakWorld::start_file(std::string_view project) const {
    if (project == "forms") return root_ / "start" / "forms.trwc";
    if (project == "legacy") return root_ / "start" / "legacy.json";
    if (project == "facility") return root_ / "start" / "facility.trwc";
    if (project == "hostile") return root_ / "start" / "hostile.trwc";
    return std::nullopt;
}

// Sets or unsets all five variables on each call, so no answer is left over from the step before.
// Only programs started afterwards see the change.
void SoakWorld::set_answers(const DialogAnswers& answers) const {
    const auto set = [](const char* name, const std::vector<fs::path>& pool, const std::optional<uint32_t>& pick) {
        // The modulo brings any pick into range: 9 with the 7 project targets gives index 2. An
        // unset variable reads as empty in the dialog script, which then exits with 1, as if
        // cancelled.
        if (pick && !pool.empty())
            ::setenv(name, pool[*pick % pool.size()].c_str(), 1);
        else
            ::unsetenv(name);
    };
    set("SOAK_OPEN", pools_.open_choices, answers.open);
    set("SOAK_SAVE_PROJECT", pools_.project_targets, answers.save_project);
    set("SOAK_SAVE_EXPORT", pools_.export_targets, answers.save_export);
    if (answers.converter_works)
        ::setenv("SOAK_CONVERTER", "ok", 1);
    else
        ::unsetenv("SOAK_CONVERTER");
    if (answers.opener_works)
        ::unsetenv("SOAK_OPENER");
    else
        ::setenv("SOAK_OPENER", "fail", 1);
}

// Returns the size of runs.log in bytes. A zenity run adds 7, xdg-open 9 and wkhtmltopdf 12,
// newline included, so two readings show whether something ran in between, not how many programs
// did. If the size cannot be read, the result is 0.
size_t SoakWorld::program_runs() const {
    std::error_code ec;
    const auto size = fs::file_size(root_ / "runs.log", ec);
    return ec ? 0 : static_cast<size_t>(size);
}

}  // namespace tarrow::soak
