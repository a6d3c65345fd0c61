/*
 * Drives loading, saving and auto-saving of project files through one App and checks what each
 * step leaves behind: the App's fields, the captured output and error streams, the dialog calls
 * recorded by the sandbox's fakes, and the files on disk. The ProjectIo fixture supplies the App,
 * a temporary folder and helpers that run an action with both streams captured. ProjectFileBound
 * builds on it with a small size bound and a frozen clock, so that the length of a saved file can
 * be worked out to the byte beforehand. Dialog answers, size bounds and clocks have to be set
 * before the action that uses them, and flags are often preset to the opposite of the expected
 * value so that a change shows.
 */
#include "app/project_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/test_env.h"
#include "app/app.h"
#include "model/legacy.h"
#include "model/project_file.h"
#include "model/time_text.h"

namespace tarrow {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;
using testing::Sandbox;
using testing::read_text;
using testing::TempDir;
using testing::write_text;
using Args = std::vector<std::string>;
namespace fs = std::filesystem;

// The description contains the quoted word report_version, so a plain text search for that key
// would take this configuration for an exported report. Several tests also compare the file with
// this text byte for byte after a save that must not have happened.
const char* const kCurrentFile = R"({
  "name": "Studio B",
  "version": "2.1",
  "author": "Kim",
  "created_at": "2024-03-01T10:00:00+00:00",
  "modified_at": "2024-03-02T10:00:00+00:00",
  "madi_channels": [
    {"major": 1, "minor": 1, "side": "L", "muted": false, "description": "say \"report_version\" here"}
  ],
  "dante_channels": [{"major": 2, "index": 3, "muted": false, "description": "Host"}],
  "sdi_channels": []
})";

// Has no "version" and lists "aes_channels" instead of "dante_channels"; loading it must take the
// converting path.
const char* const kLegacyFile = R"({
  "name": "Old Truck",
  "author": "Lee",
  "madi_channels": [],
  "aes_channels": [],
  "sdi_channels": [],
  "created_at": "2020-01-01T00:00:00+00:00",
  "modified_at": "2020-01-02T00:00:00+00:00"
})";

// Recorded calls start with the program's name, so this is the first element of each expected
// argument list.
const std::string kZenity = "zenity";

// Members are built in the order written and destroyed in reverse, so the sandbox and the folder
// exist before the App and outlive it.
class ProjectIo : public ::testing::Test {
protected:
    Sandbox user;
    TempDir dir;
    App app;

    // Gives the header the name "New Configuration". Tests of refused loads look for that name
    // afterwards to see that nothing was replaced.
    ProjectIo() { app.config_header = new_configuration(); }

    // Returns the full path inside the temporary folder, which is also how the path appears in
    // messages and in the App's fields.
    fs::path file(const std::string& name, const std::string& text) {
        write_text(dir / name, text);
        return dir / name;
    }

    // Loads with standard output and standard error captured.
    std::pair<std::string, std::string> load(const fs::path& path) {
        // GoogleTest allows one active capture per stream, and fetching the text ends it, so both
        // must be fetched before the next load. The result is output first, errors second,
        // although the errors are collected first.
        CaptureStdout();
        CaptureStderr();
        load_configuration_from_path(app, path);
        std::string err = GetCapturedStderr();
        return {GetCapturedStdout(), err};
    }

    // Runs a save with both streams captured.
    template <class Fn>
    std::pair<std::string, std::string> captured(Fn fn) {
        // Same pairing as load(): output first, errors second. Whatever fn prints ends up in the
        // pair, including GoogleTest's own failure messages on standard output.
        CaptureStdout();
        CaptureStderr();
        fn();
        std::string err = GetCapturedStderr();
        return {GetCapturedStdout(), err};
    }
};

TEST_F(ProjectIo, ReadErrorsShowTheSystemTextInABox) {
    const fs::path missing = dir / "gone.trwc";
    // The byte F6 is "ö" in Latin-1 and cannot occur in valid UTF-8. The escape ends after F6
    // because "l" is not a hexadecimal digit.
    const fs::path latin1 = file("latin1.trwc", "{\"name\": \"K\xF6ln\"}");
    // Current-format files that would open but for one byte that is not
    // UTF-8, in a field and in a member the reader skips.
    const std::string current_head = R"({"name":"Studio","version":"2.1","madi_channels":[],"sdi_channels":[])";
    const fs::path latin1_field = file("latin1_field.trwc", current_head + ",\"author\":\"K\xF6ln\"}");
    const fs::path latin1_skipped = file("latin1_skipped.trwc", current_head + ",\"other\":[\"K\xF6ln\"]}");
    // Refused before reading: a pipe would hang the window, a device or an
    // oversized file (sparse here) would exhaust memory.
    const fs::path pipe = dir / "pipe.trwc";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path huge = file("huge.trwc", "");
    // One byte past the bound, the smallest size that has to be refused: 268435456 + 1 bytes.
    fs::resize_file(huge, kMaxProjectFileBytes + 1);
    fs::create_directory(dir / "folder.trwc");
    const struct {
        fs::path path;
        std::string error;
    } cases[] = {
        {missing, "No such file or directory"},
        {latin1, "stream did not contain valid UTF-8"},
        {latin1_field, "stream did not contain valid UTF-8"},
        {latin1_skipped, "stream did not contain valid UTF-8"},
        {pipe, "Not a regular file"},
        {"/dev/zero", "Not a regular file"},
        {dir / "folder.trwc", "Is a directory"},
        {huge, "File is larger than 256 MiB"},
    };
    // One App goes through all the cases, so the checks after the loop cover whatever any of them
    // might have changed.
    for (const auto& c : cases) {
        // The same text is expected on the error stream, with a newline added, and in the dialog
        // box.
        const std::string message = "Failed to read file: " + c.path.string() + "\n\nError: " + c.error;
        const auto [out, err] = load(c.path);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, message + "\n");
        const auto calls = user.fakes().calls();
        ASSERT_FALSE(calls.empty());
        // Calls pile up over the loop, so the last one belongs to this case. With --no-markup the
        // box shows characters such as "&" or "<" in a path as they are instead of reading them as
        // markup.
        EXPECT_EQ(calls.back(), (Args{kZenity, "--error", "--title=File Read Error", "--text=" + message, "--no-markup"}));
    }
    EXPECT_EQ(app.config_header.name, "New Configuration");
    EXPECT_EQ(app.current_file, std::nullopt);
}

TEST_F(ProjectIo, ExportedReportAndForeignFilesAreRefused) {
    const fs::path report = file("report.json", R"({"report_version": "1.0", "sources": []})");
    const fs::path empty = file("empty.trwc", "");
    const fs::path other = file("other.json", R"({"hello": "world"})");

    // Not const, because std::tie assigns the later results to the same two variables.
    auto [out, err] = load(report);
    const std::string refusal = "Cannot load file: " + report.string() +
                                "\n\nThis appears to be an exported report file, not a configuration file.\n\n"
                                "To load a configuration, please select a .trwc file or a configuration .json file.";
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, refusal + "\n");
    EXPECT_EQ(user.fakes().last_call(),
              (Args{kZenity, "--error", "--title=Configuration Load Error", "--text=" + refusal, "--no-markup"}));

    // An empty file can be read without an error, so it gets the same refusal as JSON of some
    // other kind and not the read error box.
    for (const auto& path : {empty, other}) {
        std::tie(out, err) = load(path);
        EXPECT_EQ(err, "Failed to load configuration: " + path.string() +
                           "\n\nThe file does not appear to be a valid Tarrow configuration file.\n\n"
                           "Please ensure the file was created by Varno | Tarrow.\n");
    }
    EXPECT_EQ(app.current_file, std::nullopt);
    // No settings file has appeared, so none of the refused loads stored anything there, such as
    // an entry for a recent file.
    EXPECT_FALSE(fs::exists(user.settings_file()));
}

TEST_F(ProjectIo, LoadsTheCurrentFormat) {
    // Set beforehand so that the false expected below shows that loading clears the flag.
    app.modified = true;
    const fs::path path = file("studio.trwc", kCurrentFile);
    const auto [out, err] = load(path);
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "Loaded new format configuration: Studio B\n");
    EXPECT_EQ(app.config_header.name, "Studio B");
    EXPECT_EQ(app.config_header.author, "Kim");
    EXPECT_EQ(app.config_header.created_at, "2024-03-01T10:00:00+00:00");
    // The creation time comes from the file, but the modification time in memory must not be the
    // one the file holds.
    EXPECT_NE(app.config_header.modified_at, "2024-03-02T10:00:00+00:00");
    ASSERT_EQ(app.madi_channels.size(), 1u);
    ASSERT_EQ(app.dante_channels.size(), 1u);
    EXPECT_EQ(app.current_file, path);
    EXPECT_EQ(app.recent_files, std::vector<fs::path>{path});
    EXPECT_FALSE(app.modified);
    EXPECT_TRUE(user.fakes().calls().empty());
}

TEST_F(ProjectIo, LoadsAndConvertsTheLegacyFormat) {
    // As in the test above, a true flag that the load has to clear.
    app.modified = true;
    const fs::path path = file("old.trwc", kLegacyFile);
    const auto [out, err] = load(path);
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "Loaded and converted legacy format configuration: Old Truck\n");
    EXPECT_EQ(app.config_header.author, "Lee");
    EXPECT_EQ(app.current_file, path);
    EXPECT_FALSE(app.modified);
}

TEST_F(ProjectIo, ABrokenCurrentFormatFileIsNeverReadAsLegacy) {
    // Valid as legacy (which skips unknown keys), but the Dante list of this
    // current-format file is damaged: reading it as legacy would drop it.
    const fs::path path = file("damaged.trwc", R"({
  "name": "Damaged", "version": "2.1",
  "madi_channels": [], "aes_channels": [], "sdi_channels": [],
  "dante_channels": [{"major": "one", "index": 1, "muted": false, "description": ""}],
  "created_at": "", "modified_at": ""
})");
    // Makes sure the legacy reader would accept this text. Without that, the refusal below could
    // come from the legacy reader itself and would say nothing about how the format is chosen.
    ASSERT_TRUE(read_routing_configuration(read_text(path)));
    const auto [out, err] = load(path);
    EXPECT_EQ(out, "");
    // rfind with position 0 matches at the very start or not at all, so this checks the beginning
    // of the message and leaves the rest of its wording open.
    EXPECT_EQ(err.rfind("Failed to load configuration: " + path.string(), 0), 0u) << err;
    EXPECT_EQ(app.config_header.name, "New Configuration");
}

TEST_F(ProjectIo, AFailedLoadKeepsTheOpenConfiguration) {
    const fs::path good = file("studio.trwc", kCurrentFile);
    load(good);
    // Stands for unsaved edits: a failed load must neither replace the configuration nor clear the
    // flag that says it still needs saving.
    app.modified = true;
    load(file("broken.trwc", "{"));
    EXPECT_EQ(app.config_header.name, "Studio B");
    EXPECT_EQ(app.current_file, good);
    EXPECT_TRUE(app.modified);
    // Opening the same file a second time must leave one entry in the recent files, not two.
    load(good);
    EXPECT_EQ(app.recent_files, std::vector<fs::path>{good});
}

TEST_F(ProjectIo, SavingANewConfigurationAsksForANameFirst) {
    // Even with a file to write to, a configuration still called "New Configuration" is not saved.
    // The rename prompt opens with that name filled in, and neither a dialog nor a file results.
    app.current_file = dir / "from_disk.trwc";
    const auto [out, err] = captured([&] { save_configuration(app); });
    EXPECT_TRUE(app.rename_open);
    EXPECT_EQ(app.name_input, "New Configuration");
    EXPECT_EQ(out + err, "");
    EXPECT_FALSE(fs::exists(dir / "from_disk.trwc"));
    EXPECT_TRUE(user.fakes().calls().empty());
}

TEST_F(ProjectIo, SaveWithoutNameUsesAudioConfiguration) {
    app.config_header.name = "";
    app.modified = true;
    const fs::path target = dir / "chosen.trwc";
    // Has to be set before the save: it is the path that the faked file dialog hands back as the
    // user's choice.
    user.fakes().answer(target.string());
    const auto [out, err] = captured([&] { save_configuration(app); });
    EXPECT_EQ(out, "Configuration saved successfully\n");
    EXPECT_EQ(err, "");

    const auto calls = user.fakes().calls();
    ASSERT_EQ(calls.size(), 1u);
    // The suggested file name is the last argument, built from the substitute name plus the
    // extension.
    EXPECT_EQ(calls[0].back(), "--filename=Audio Configuration.trwc");
    auto saved = json_from_str_new_audio_configuration(read_text(target));
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved->name, "Audio Configuration");
    EXPECT_EQ(saved->version, "2.1");
    // The substitute name goes into the written file only; the name in the open configuration
    // stays empty.
    EXPECT_EQ(app.config_header.name, "");
    EXPECT_EQ(app.current_file, target);
    EXPECT_FALSE(app.modified);
    ASSERT_FALSE(app.recent_files.empty());
    EXPECT_EQ(app.recent_files.front(), target);
}

TEST_F(ProjectIo, SaveWritesTheCurrentFileWithoutADialog) {
    const fs::path path = file("studio.trwc", kCurrentFile);
    ::chmod(path.c_str(), 0640);
    load(path);
    app.modified = true;
    // The App has a current file from the load, so the save goes straight to it.
    const auto [out, err] = captured([&] { save_configuration(app); });
    EXPECT_EQ(out, "Configuration saved successfully\n");
    EXPECT_TRUE(user.fakes().calls().empty());
    EXPECT_FALSE(app.modified);

    auto saved = json_from_str_new_audio_configuration(read_text(path));
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved->created_at, "2024-03-01T10:00:00+00:00");
    EXPECT_EQ(saved->dante_channels.size(), 1u);
    struct stat st {};
    ::stat(path.c_str(), &st);
    // The mask keeps the permission bits and drops the file type. A save puts a new file in place
    // of the old one, so the mode 0640 set above survives only if it is carried over to the new
    // file.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ProjectIo, SaveAsStartsAtTheCurrentFileAndCancelWritesNothing) {
    const fs::path path = file("studio.trwc", kCurrentFile);
    load(path);
    const std::string before = read_text(path);
    // With nullopt as the target the user is asked for one. No answer was prepared for the fakes,
    // so the dialog counts as cancelled.
    const auto [out, err] = captured([&] { save_configuration_as(app, std::nullopt); });
    EXPECT_EQ(out + err, "");
    const auto calls = user.fakes().calls();
    ASSERT_EQ(calls.size(), 1u);
    // The filename argument is the full path of the open file, so the dialog starts in its folder
    // with its name filled in.
    EXPECT_EQ(calls[0], (Args{kZenity, "--file-selection", "--save", "--confirm-overwrite",
                              "--file-filter=Tarrow Configuration | *.trwc", "--file-filter=JSON files | *.json",
                              "--file-filter=All files | *", "--filename=" + path.string()}));
    EXPECT_EQ(read_text(path), before);
}

TEST_F(ProjectIo, AFailedSaveIsShownAndKeepsTheOldFile) {
    const fs::path path = file("studio.trwc", kCurrentFile);
    load(path);
    app.modified = true;

    // A full disk while writing the current file: the saved text is far
    // longer than the room left.
    app.madi_channels.resize(300);
    // The size limit stands in for the full disk. The five quoted key names of a channel alone
    // take 40 bytes, so 300 channels need at least 12000 bytes against the 4096 allowed.
    const auto [out, err] = testing::with_file_size_limit(4096, [&] { return captured([&] { save_configuration(app); }); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "Failed to save configuration: File too large\n");
    // The old content is complete, so the part that was written before the failure never reached
    // this path.
    EXPECT_EQ(read_text(path), kCurrentFile);
    EXPECT_TRUE(app.modified);
    EXPECT_EQ(user.fakes().last_call(), (Args{kZenity, "--error", "--title=Save Error",
                                                 "--text=Failed to save configuration: File too large", "--no-markup"}));

    // A folder in the way of the chosen target.
    fs::create_directory(dir / "folder.trwc");
    captured([&] { save_configuration_as(app, dir / "folder.trwc"); });
    // The chosen target becomes the current file only once it has been written; after a failure
    // the next plain save still goes to the old one.
    EXPECT_EQ(app.current_file, path);
    EXPECT_TRUE(app.modified);

    // A file its owner marked read-only stays as it is (also for root).
    const fs::path read_only = file("read_only.trwc", "kept");
    ::chmod(read_only.c_str(), 0444);
    // Renaming a new file over this one needs write permission on the folder, not on the file, and
    // root passes permission checks anyway. The system would therefore not refuse by itself, and
    // the save has to respect the file's mode.
    const auto [out2, err2] = captured([&] { save_configuration_as(app, read_only); });
    EXPECT_EQ(out2, "");
    EXPECT_EQ(err2, "Failed to save configuration: Permission denied\n");
    EXPECT_EQ(user.fakes().last_call(), (Args{kZenity, "--error", "--title=Save Error",
                                                 "--text=Failed to save configuration: Permission denied", "--no-markup"}));
    EXPECT_EQ(read_text(read_only), "kept");
    EXPECT_EQ(app.current_file, path);
    EXPECT_TRUE(app.modified);
}

// The bound of a project file also holds for what a loaded file would save
// to (a compact or legacy file grows in the program's layout), so whatever
// opens saves within the bound and opens again, and no save writes a file
// beyond it. The tests hold their App to a bound of a few MiB, so that their
// files stay small, and check the program's figure where it costs little.
class ProjectFileBound : public ProjectIo {
protected:
    // 8 shifted left by 20 bits is 8388608 bytes, or 8 MiB.
    static constexpr uint64_t kBound = uint64_t{8} << 20;
    // Replaces the App's own bound; tests that check the 256 MiB figure set kMaxProjectFileBytes
    // again before they load or save.
    ProjectFileBound() { app.max_project_file_bytes = kBound; }

    // The longest time text a save writes.
    struct FixedClock {
        // A frozen clock gives the size computed in file_saving_to() and the later save the same
        // time text. With a running clock its length could differ and sizes would no longer match
        // to the byte.
        FixedClock() { set_wall_clock([] { return *parse_time_text("2026-01-02T03:04:05.123456789+00:00"); }); }
        // An empty function takes the frozen clock away again, so that it does not reach into
        // later tests.
        ~FixedClock() { set_wall_clock({}); }
    } clock;

    // A compact file of one MADI channel whose description makes the saved
    // file `saved_bytes` long.
    fs::path file_saving_to(const std::string& name, uint64_t saved_bytes) {
        // Holds the same values as the compact text below but with an empty description, so its
        // size in the saved layout is everything except the description.
        NewAudioConfiguration c;
        c.name = "Big";
        c.version = "2.1";
        c.madi_channels = {{1, 1, "L", false, ""}};
        c.modified_at = current_time_text();
        // Each "d" needs no escaping and adds exactly one byte. If the rest took 300 bytes, a
        // target of 8388608 would give a description of 8388308. The target must not be smaller
        // than the rest, or the unsigned subtraction wraps around.
        const std::string description(saved_bytes - pretty_configuration_size(c), 'd');
        // Written without line breaks or indentation, so the file on disk is shorter than what it
        // saves to.
        return file(name, R"({"name":"Big","version":"2.1","madi_channels":[{"major":1,"minor":1,"side":"L",)"
                          R"("muted":false,"description":")" +
                              description + R"("}],"sdi_channels":[]})");
    }

    // A legacy file of `channels` video channels of `slots` slots, the first
    // `named` of each naming the one MADI channel, whose description is
    // `description_bytes` long.
    fs::path legacy_file(const std::string& name, int channels, const std::string& slots, int named,
                         size_t description_bytes) {
        // Shared by the MADI channel and every assignment to it, which is how a slot finds the
        // description it copies.
        const std::string id = "11111111-1111-4111-8111-111111111101";
        std::string ids;
        // Puts a comma before each id but the first; with `named` 0 the list stays empty.
        for (int k = 0; k < named; ++k) ids += (k == 0 ? "\"" : ",\"") + id + "\"";
        std::string sdi;
        for (int n = 0; n < channels; ++n)
            sdi += std::string(n == 0 ? "" : ",") + R"({"id":"33333333-3333-4333-8333-333333333301","name":"v",)" +
                   R"("channel_number":1,"assigned_audio_channels":[)" + ids + R"(],"max_audio_channels":)" + slots + "}";
        // `slots` is inserted as text, so a test can put any number in the file, such as
        // 4294967295.
        return file(name, R"({"name":"Old","madi_channels":[{"id":")" + id + R"(","name":"MADI Ch 1","description":")" +
                              std::string(description_bytes, 'd') + R"(","enabled":true}],"aes_channels":[],)" +
                              R"("sdi_channels":[)" + sdi + R"(],"created_at":"c","modified_at":"m"})");
    }

    // Whole MiB, any remainder dropped: 8388608 >> 20 gives "8 MiB".
    static std::string bound_text(uint64_t max_bytes) { return std::to_string(max_bytes >> 20) + " MiB"; }
    // The wording for saves and auto-saves. A refused load words it differently, since there the
    // file that would be too large is one not yet written.
    const std::string too_large = "The file would be larger than " + bound_text(kBound) +
                                  ", the largest project file that can be opened";
};

TEST_F(ProjectFileBound, AFileThatWouldSaveBeyondTheBoundDoesNotOpen) {
    const fs::path over = file_saving_to("over.trwc", kBound + 1);
    // The file itself is within the bound, so a refusal can only be about the size it would be
    // saved with.
    ASSERT_LT(fs::file_size(over), kBound);
    // 64 slots copying a description of nearly 1/64 of the bound: within it
    // by the slots alone, beyond it as saved (the MADI list holds the
    // description once more).
    const fs::path copies = legacy_file("copies.json", 1, "64", 64, kBound / 64 - 1024);
    // In the last case 131072 slots of 4096 bytes come to 512 MiB, twice the bound, although the
    // file names the description only once. In the one before, 4294967295 slots exceed 256 MiB
    // even at a single byte each.
    const struct {
        fs::path path;
        uint64_t max_bytes;
        std::string bound;
    } cases[] = {
        {over, kBound, bound_text(kBound)},
        {copies, kBound, bound_text(kBound)},
        // At the program's bound: more slots than it holds, and a description
        // of 4 KiB copied into 131072 slots.
        {legacy_file("slots.json", 1, "4294967295", 0, 0), kMaxProjectFileBytes, "256 MiB"},
        {legacy_file("many_copies.json", 2, "65536", 65536, 4096), kMaxProjectFileBytes, "256 MiB"},
    };
    for (const auto& c : cases) {
        // Must come before the load, because the bound that applies is the App's at that moment.
        app.max_project_file_bytes = c.max_bytes;
        const auto [out, err] = load(c.path);
        const std::string refusal = "Failed to load configuration: " + c.path.string() +
                                    "\n\nError: Its saved file would be larger than " + c.bound +
                                    ", the largest project file that can be opened.";
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, refusal + "\n");
        EXPECT_EQ(user.fakes().last_call(),
                  (Args{kZenity, "--error", "--title=Configuration Load Error", "--text=" + refusal, "--no-markup"}));
        EXPECT_EQ(app.config_header.name, "New Configuration");
        EXPECT_EQ(app.current_file, std::nullopt);
    }
}

TEST_F(ProjectFileBound, AFileAtTheBoundSavesAndOpensAgainAndNoSaveGoesBeyond) {
    // Saves to exactly the bound, the largest size that must still open and save.
    const fs::path path = file_saving_to("at.trwc", kBound);
    auto [out, err] = load(path);
    EXPECT_EQ(err, "");
    ASSERT_EQ(app.current_file, path);
    app.modified = true;
    std::tie(out, err) = captured([&] { save_configuration(app); });
    EXPECT_EQ(out, "Configuration saved successfully\n");
    // Also confirms the arithmetic of file_saving_to(): the size predicted there is the size
    // really written.
    EXPECT_EQ(fs::file_size(path), kBound);
    // Identity, time and size of the good file, kept to compare with after the refused saves.
    struct stat saved {};
    ASSERT_EQ(::stat(path.c_str(), &saved), 0);

    // One byte more: neither Save nor auto-save writes, and the file stays.
    app.config_header.name += "!";
    app.modified = true;
    std::tie(out, err) = captured([&] { save_configuration(app); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "Failed to save configuration: " + too_large + "\n");
    EXPECT_EQ(user.fakes().last_call(), (Args{kZenity, "--error", "--title=Save Error",
                                                 "--text=Failed to save configuration: " + too_large, "--no-markup"}));
    EXPECT_TRUE(app.modified);
    // The box of the refused save is already counted here. A failed auto-save prints its message
    // but must not add another box.
    const size_t boxes = user.fakes().calls().size();
    std::tie(out, err) = captured([&] { auto_save(app); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "Auto-save failed: " + too_large + "\n");
    EXPECT_EQ(user.fakes().calls().size(), boxes);
    EXPECT_TRUE(app.modified);
    EXPECT_EQ(app.current_file, path);
    struct stat now {};
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, saved.st_ino);  // a save would have renamed a new file over it
    // The nanosecond part alone would be a thin check; together with the inode and the size it
    // shows that the file was neither replaced nor rewritten.
    EXPECT_EQ(now.st_mtim.tv_nsec, saved.st_mtim.tv_nsec);
    EXPECT_EQ(now.st_size, saved.st_size);

    // A name the file does not hold, so "Big" in the output has to come from reading it again.
    app.config_header.name = "Other";
    std::tie(out, err) = load(path);
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "Loaded new format configuration: Big\n");
}

// The program writes no file beyond 256 MiB and says so.
TEST_F(ProjectFileBound, ASaveBeyondTheReleasedBoundNames256MiB) {
    const fs::path path = file("studio.trwc", kCurrentFile);
    // Lifts the fixture's 8 MiB to the program's own bound, so that the message names the real
    // figure.
    app.max_project_file_bytes = kMaxProjectFileBytes;
    load(path);
    ASSERT_FALSE(app.madi_channels.empty());
    // The description alone fills the bound, so the rest of the file, however short, takes it
    // beyond.
    app.madi_channels.front().description.assign(kMaxProjectFileBytes, 'd');
    app.modified = true;
    // A given target skips the file dialog, which leaves the error box as the last recorded call.
    const auto [out, err] = captured([&] { save_configuration_as(app, path); });
    const std::string refusal =
        "Failed to save configuration: The file would be larger than 256 MiB, the largest project file that can be opened";
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, refusal + "\n");
    EXPECT_EQ(user.fakes().last_call(), (Args{kZenity, "--error", "--title=Save Error", "--text=" + refusal, "--no-markup"}));
    EXPECT_TRUE(app.modified);
    EXPECT_EQ(read_text(path), kCurrentFile);
}

TEST_F(ProjectIo, AutoSave) {
    // Without a file: nothing at all.
    app.config_header.name = "Unsaved";
    // The name is no longer "New Configuration", so the lack of a file is what keeps auto_save
    // from writing.
    auto [out, err] = captured([&] { auto_save(app); });
    EXPECT_EQ(out + err, "");
    EXPECT_TRUE(fs::is_empty(dir.path()));

    // With a file: rewritten silently; the modified flag and recent files stay.
    const fs::path path = file("studio.trwc", kCurrentFile);
    load(path);
    // Emptied after the load, which had added the path, so that an auto-save adding it again would
    // be noticed.
    app.recent_files.clear();
    app.modified = true;
    app.config_header.author = "Changed";
    std::tie(out, err) = captured([&] { auto_save(app); });
    EXPECT_EQ(out + err, "");
    // Unlike a save by the user, a successful auto-save does not mark the configuration as saved.
    EXPECT_TRUE(app.modified);
    EXPECT_TRUE(app.recent_files.empty());
    EXPECT_NE(read_text(path).find("\"author\": \"Changed\""), std::string::npos);

    // A failed auto-save is printed and leaves the configuration unsaved.
    app.modified = false;
    // A folder of the same name takes the file's place, so that writing to the current path must
    // fail.
    fs::remove(path);
    fs::create_directory(path);
    std::tie(out, err) = captured([&] { auto_save(app); });
    EXPECT_EQ(err, "Auto-save failed: Is a directory\n");
    // The flag was false before, so it is the failed auto-save that set it.
    EXPECT_TRUE(app.modified);
    EXPECT_EQ(app.current_file, path);
}

// An auto-save that throws on its way (here the clock fails while the record
// is built) is caught and printed like the auto-saves that fail to write, and
// leaves the configuration marked unsaved, so that quitting asks first.
TEST_F(ProjectIo, AnAutoSaveThatThrowsLeavesTheConfigurationUnsaved) {
    const fs::path path = file("studio.trwc", kCurrentFile);
    load(path);
    app.modified = false;
    app.config_header.author = "Changed";
    const size_t calls = user.fakes().calls().size();
    // Calling value() on a Result that holds an Error throws, which makes this a clock that fails
    // each time it is asked.
    const auto failing_clock = [] { return Result<SystemTime>(Error{"no clock"}).value(); };
    std::string what;
    try {
        // Called once directly to learn the exception's text, so the expected message below does
        // not depend on how value() words it.
        failing_clock();
    } catch (const std::exception& e) {
        what = e.what();
    }
    // Installed after the load, so that the auto-save is the step that meets the failing clock.
    set_wall_clock(failing_clock);
    // EXPECT_NO_THROW catches an exception that escapes auto_save, so the captures are still ended
    // and the clock is still reset on the next line.
    auto [out, err] = captured([&] { EXPECT_NO_THROW(auto_save(app)); });
    set_wall_clock({});
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "Auto-save failed: " + what + "\n");
    EXPECT_TRUE(app.modified);
    EXPECT_EQ(app.current_file, path);
    // The changed author never reached the file: the failure comes before anything is written.
    EXPECT_EQ(read_text(path), kCurrentFile);
    EXPECT_EQ(user.fakes().calls().size(), calls) << "no box, as for the other failed auto-saves";
}

}  // namespace
}  // namespace tarrow
