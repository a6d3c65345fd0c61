// Writes every file the program produces for two fixed configurations, so
// that two builds can be compared byte for byte (scripts/compare-outputs):
// the large facility of the benchmarks, made deterministic and given groups,
// verdicts, muted sources and texts that need escaping, and the small
// configuration of the export tests. For each: the project file as Save As
// writes it, the HTML report (the page that the PDF export converts), the
// CSV text, the JSON report, the Excel workbook, the fallback PDF and the
// routing check's issues. Then the test project files as loading and saving
// again write them, and the settings file those saves left.
//
//   tarrow_write_outputs <folder>
//
// The wall clock stands still, the status icons are the program's own copies
// (the folder is the working folder, which holds no assets/), and settings go
// to <folder>/config. The folder's absolute path is part of the settings
// file, so compare outputs written to the same folder.

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/project_io.h"
#include "check/routing_check.h"
#include "exports/csv_export.h"
#include "exports/excel_export.h"
#include "exports/export_fixture.h"
#include "exports/html_report.h"
#include "exports/json_report.h"
#include "exports/fallback_pdf.h"
#include "exports/report_buzz_status.h"
#include "large_facility.h"
#include "model/time_text.h"

namespace tarrow {
namespace {

namespace fs = std::filesystem;

bool failed = false;

void write_bytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << "Cannot write " << path << '\n';
        failed = true;
    }
}

template <class Built>
void write_result(const fs::path& path, const Built& built) {
    if (!built) {
        std::cerr << path.filename().string() << ": " << built.error() << '\n';
        failed = true;
        return;
    }
    write_bytes(path, built.value());
}

Uuid numbered_uuid(uint32_t kind, uint32_t n) {
    Uuid id;
    for (int i = 0; i < 4; ++i) {
        id.bytes[i] = static_cast<uint8_t>(kind >> (24 - 8 * i));
        id.bytes[12 + i] = static_cast<uint8_t>(n >> (24 - 8 * i));
    }
    id.bytes[6] = 0x40;  // version 4
    id.bytes[8] = 0x80;  // variant 1
    return id;
}

// The large facility with fixed ids and what the reports show besides plain
// routing: groups (one without colour, one channel naming a deleted group),
// every video type, disabled channels, muted sources and slots, empty slots,
// verdicts with notes, and texts with markup, separators and non-ASCII.
App facility() {
    App app;
    load_large_facility(app);
    app.config_header.author = "Bench & \"Co\" <Ltd>";
    app.config_header.created_at = "2025-01-01T00:00:00+00:00";
    app.config_header.modified_at = "2025-02-03T04:05:06+00:00";
    app.video_groups = {
        {numbered_uuid(1, 1), "Stage, left", "Main <hall> & \"booth\"", Rgb{255, 0, 128}},
        {numbered_uuid(1, 2), "Trucks", "", std::nullopt},
        {numbered_uuid(1, 3), "Régie ünicode ✓", "Zweite Ebene", Rgb{0x21, 0x96, 0xF3}},
    };
    for (size_t m = 0; m < app.madi_channels.size(); m += 37) app.madi_channels[m].muted = true;
    for (size_t d = 0; d < app.dante_channels.size(); d += 11) app.dante_channels[d].description = "Vocal, \"lead\"";
    app.aes_channels[3].description = "Line 1\nLine 2";
    uint32_t n = 0;
    for (SdiChannel& channel : app.sdi_channels) {
        ++n;
        channel.id = numbered_uuid(2, n);
        channel.source_type = static_cast<VideoSourceType>(n % 4);
        channel.enabled = n % 9 != 0;
        if (n % 5 == 0) channel.location = "Truck " + std::to_string(n / 5);
        if (n % 4 != 3) channel.group_id = numbered_uuid(1, n % 4 + 1);  // 4: a group that is gone
        uint32_t k = 0;
        for (SdiAssignment& slot : channel.assignments) {
            ++k;
            if ((n + k) % 13 == 0) slot.assigned.reset();
            if ((n * k) % 17 == 0) slot.muted = true;
            if ((n + 2 * k) % 7 == 0) slot.confirmed = true;
            if (slot.assigned && (n + k) % 3 != 0) {
                slot.buzz_result = static_cast<BuzzResult>(1 + (n + k) % 3);
                slot.buzz_updated_at = "2025-02-0" + std::to_string(1 + k % 9) + "T10:00:00+00:00";
            }
            if ((n + k) % 29 == 0) slot.notes = "Hum, <check> & \"retest\"";
        }
    }
    return app;
}

void write_exports(App& app, const fs::path& folder, const std::string& name) {
    write_result(folder / (name + ".html"), build_html_report(app));
    write_bytes(folder / (name + ".csv"), build_csv_export(app));
    write_result(folder / (name + ".report.json"), build_json_report(app));
    write_result(folder / (name + ".xlsx"), build_excel_workbook(app));
    write_fallback_pdf(app.config_header.name, report_buzz_status(app).status, folder / (name + ".pdf"));
    std::string issues;
    for (const std::string& issue : run_routing_check(app, GlyphForm::Plain)) issues += issue + '\n';
    write_bytes(folder / (name + ".routing-check.txt"), issues);
    save_configuration_as(app, folder / (name + ".trwc"));
}

}  // namespace
}  // namespace tarrow

int main(int argc, char** argv) {
    using namespace tarrow;
    if (argc != 2) {
        std::cerr << "usage: tarrow_write_outputs <folder>\n";
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    fs::create_directories(folder / "config");
    fs::current_path(folder);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    set_wall_clock([] { return SystemTime(std::chrono::sys_days(std::chrono::year(2025) / 3 / 7) + std::chrono::hours(9)); });

    App large = facility();
    write_exports(large, folder, "facility");
    App studio = testing::export_fixture();
    write_exports(studio, folder, "studio");

    // Loading and saving again: the current format, the legacy conversion
    // and the large facility's own file.
    for (const char* file : {"current_forms.trwc", "legacy_small.json"}) {
        App app;
        load_configuration_from_path(app, fs::path(TARROW_TEST_DATA_DIR) / file);
        save_configuration_as(app, folder / (std::string("resaved_") + file + ".trwc"));
    }
    App reloaded;
    load_configuration_from_path(reloaded, folder / "facility.trwc");
    save_configuration_as(reloaded, folder / "resaved_facility.trwc");
    write_exports(reloaded, folder, "reloaded");

    for (const char* expected : {"facility.trwc", "studio.trwc", "resaved_current_forms.trwc.trwc",
                                 "resaved_legacy_small.json.trwc", "resaved_facility.trwc", "config/tarrow/settings.json"})
        if (!fs::exists(folder / expected)) {
            std::cerr << "Not written: " << expected << '\n';
            failed = true;
        }
    return failed ? 1 : 0;
}
