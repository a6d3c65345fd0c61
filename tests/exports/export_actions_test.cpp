// The File menu's exports that write one file, as one table: each builds its
// document before the save dialog, writes it to the chosen file (the HTML
// report then opens it), and tells of its failures on standard error and in
// an "Export Error" box. What each document holds is its own tests' part.
#include <gtest/gtest.h>

#include <functional>

#include "exports/csv_export.h"
#include "exports/excel_export.h"
#include "exports/export_fixture.h"
#include "exports/export_test_env.h"
#include "exports/html_export.h"
#include "exports/html_report.h"
#include "exports/json_report.h"
#include "workbook_reader.h"

namespace tarrow {
namespace {

namespace fs = std::filesystem;
using testing::export_fixture;
using testing::FakePrograms;
using testing::read_text;
using testing::TempDir;
using testing::write_text;
using Args = std::vector<std::string>;

struct ExportAction {
    const char* name;
    void (*run)(const App&);
    Result<std::string> (*build)(const App&);
    const char* filter;  // the save dialog's filter before "All files"
    std::string suffix;  // of the default file name
    std::string save_failure;
    std::string save_closing;
    // What a document says, to compare a written file with a built one.
    std::function<std::string(const std::string&)> content = [](const std::string& bytes) { return bytes; };
    // Makes the fixture's document fail to build, and the line that tells
    // of it; none for an export whose document always builds.
    std::function<void(App&)> break_build = {};
    std::string build_failure_line = {};
    bool opens = false;  // the saved file is opened with the default application
    // A write that stops part-way (a size limit) can be made: not for the
    // workbook, whose build writes files of its own under the same limit.
    bool part_way_write = true;
};

Result<std::string> build_csv(const App& app) { return build_csv_export(app); }

const std::string kCheckClosing = "Please check that the file is not open in another program.";

const ExportAction kExports[] = {
    {.name = "CSV",
     .run = export_csv,
     .build = build_csv,
     .filter = "--file-filter=CSV files | *.csv",
     .suffix = "_routing.csv",
     .save_failure = "Failed to save CSV file:",
     .save_closing = kCheckClosing},
    {.name = "JSON report",
     .run = export_json_report,
     .build = build_json_report,
     .filter = "--file-filter=JSON files | *.json",
     .suffix = "_routing_report.json",
     .save_failure = "Failed to save JSON file:",
     .save_closing = kCheckClosing,
     .break_build = [](App& app) { app.config_header.name = "Studio \xff"; },
     .build_failure_line = "Failed to generate JSON report: JSON serialize error: invalid UTF-8 in a text"},
    {.name = "Excel workbook",
     .run = export_excel,
     .build = build_excel_workbook,
     .filter = "--file-filter=Excel files | *.xlsx",
     .suffix = "_routing.xlsx",
     .save_failure = "Failed to save Excel file:",
     .save_closing = "If the file is open in Excel, please close it and try again.",
     .content = [](const std::string& bytes) { return testing::read_workbook(bytes).dump(); },
     .break_build = [](App& app) { app.dante_channels[0].description = std::string(40000, 'd'); },
     .build_failure_line = "Failed to generate Excel file: String exceeds Excel's limit of 32,767 characters.",
     .part_way_write = false},
    {.name = "HTML report",
     .run = export_html_report,
     .build = build_html_report,
     .filter = "--file-filter=HTML files | *.html *.htm",
     .suffix = "_routing_report.html",
     .save_failure = "Failed to save HTML file:",
     .save_closing = kCheckClosing,
     .opens = true},
};

Args save_dialog(const ExportAction& e, const std::string& configuration_name) {
    return {"zenity", "--file-selection", "--save", "--confirm-overwrite", e.filter, "--file-filter=All files | *",
            "--filename=" + configuration_name + e.suffix};
}

Args export_error_box(const std::string& text) {
    return {"zenity", "--error", "--title=Export Error", "--text=" + text, "--no-markup"};
}

class ExportActions : public ::testing::Test {
protected:
    ExportActions() {
        fakes.install("zenity");
        fakes.install("xdg-open");
    }

    // Runs the export; what it wrote to standard error.
    std::string run(const ExportAction& e) {
        ::testing::internal::CaptureStderr();
        e.run(app);
        return ::testing::internal::GetCapturedStderr();
    }

    // Each export starts from the fixture, a fresh log of calls and an empty
    // folder.
    void next() {
        app = export_fixture();
        write_text(fakes.dir() / "calls.log", "");
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
    }

    std::vector<fs::path> files_in_dir() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir.path())) out.push_back(entry.path());
        return out;
    }

    FakePrograms fakes;
    TempDir dir;
    App app = export_fixture();
};

// Also the default name of an unnamed configuration: the suffix alone.
TEST_F(ExportActions, CancelWritesNothing) {
    for (const ExportAction& e : kExports) {
        next();
        app.config_header.name = "";
        fakes.cancel();
        EXPECT_EQ(run(e), "") << e.name;
        EXPECT_EQ(fakes.calls(), (std::vector<Args>{save_dialog(e, "")})) << e.name;
        EXPECT_TRUE(files_in_dir().empty()) << e.name;
    }
}

// The document is the one built when the export was chosen; a file already
// at the target is replaced.
TEST_F(ExportActions, WritesTheChosenFile) {
    testing::FixedClock clock;
    for (const ExportAction& e : kExports) {
        next();
        const fs::path target = dir / (std::string("out") + e.suffix);
        write_text(target, "old content");
        fakes.answer(target.string());
        EXPECT_EQ(run(e), "") << e.name;

        const auto built = e.build(app);
        ASSERT_TRUE(built) << e.name;
        EXPECT_EQ(e.content(read_text(target)), e.content(built.value())) << e.name;
        std::vector<Args> calls{save_dialog(e, "Studio A")};
        if (e.opens) calls.push_back({"xdg-open", target.string()});
        EXPECT_EQ(fakes.calls(), calls) << e.name;
        EXPECT_EQ(files_in_dir(), std::vector<fs::path>{target}) << e.name;
        EXPECT_FALSE(app.modified) << e.name;
    }
}

TEST_F(ExportActions, AFailedBuildShowsNoDialog) {
    for (const ExportAction& e : kExports) {
        if (!e.break_build) continue;
        next();
        e.break_build(app);
        fakes.answer((dir / "out").string());
        EXPECT_EQ(run(e), e.build_failure_line + "\n") << e.name;
        const std::string lead = e.build_failure_line.substr(0, e.build_failure_line.find(':') + 1);
        EXPECT_EQ(fakes.calls(), (std::vector<Args>{export_error_box(
                                     lead + "\n\n" + e.build_failure_line.substr(lead.size() + 1))}))
            << e.name;
        EXPECT_TRUE(files_in_dir().empty()) << e.name;
    }
}

// A target in a folder that is not there, and a write that stops part-way
// as on a full disk: the earlier file stays as it was and no other file is
// left.
TEST_F(ExportActions, AFailedWriteIsReportedAndKeepsTheOldFile) {
    for (const ExportAction& e : kExports) {
        for (const bool part_way : {false, true}) {
            if (part_way && !e.part_way_write) continue;
            next();
            app.madi_channels[0].description = std::string(8000, 'x');
            const fs::path target = part_way ? dir / "out" : dir / "gone" / "out";
            const std::string error = part_way ? "File too large" : "No such file or directory";
            constexpr rlim_t kLimit = 4096;
            if (part_way) {
                write_text(target, "the good export");
                ASSERT_GT(e.build(app).value().size(), kLimit) << e.name;
            }
            fakes.answer(target.string());
            const std::string err =
                part_way ? testing::with_file_size_limit(kLimit, [&] { return run(e); }) : run(e);

            EXPECT_EQ(err, e.save_failure + " " + error + "\n") << e.name;
            EXPECT_EQ(fakes.calls(),
                      (std::vector<Args>{save_dialog(e, "Studio A"),
                                         export_error_box(e.save_failure + "\n\n" + error + "\n\n" + e.save_closing)}))
                << e.name << (part_way ? ", part-way" : "");
            if (part_way) {
                EXPECT_EQ(read_text(target), "the good export") << e.name;
                EXPECT_EQ(files_in_dir(), std::vector<fs::path>{target}) << e.name;
            } else {
                EXPECT_TRUE(files_in_dir().empty()) << e.name;
            }
        }
    }
}

// The HTML report that cannot be opened stays saved.
TEST_F(ExportActions, AFailedOpenKeepsTheSavedFile) {
    testing::install_script(fakes.dir(), "xdg-open", "echo 'no handler' >&2; exit 4");
    testing::FixedClock clock;
    for (const ExportAction& e : kExports) {
        if (!e.opens) continue;
        next();
        const fs::path target = dir / "kept";
        fakes.answer(target.string());
        EXPECT_EQ(run(e), "Failed to open report in browser: xdg-open failed with status 4: no handler\n") << e.name;
        EXPECT_EQ(read_text(target), e.build(app).value()) << e.name;
        const auto calls = fakes.calls();
        ASSERT_EQ(calls.size(), 3u) << e.name;
        EXPECT_EQ(calls[2],
                  export_error_box("Failed to open report in browser:\n\nxdg-open failed with status 4: no handler"))
            << e.name;
    }
}

}  // namespace
}  // namespace tarrow
