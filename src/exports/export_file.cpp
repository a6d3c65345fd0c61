/*
 * Carries a built document through the save dialog to the disk, with the texts of each export
 * taken from its ExportFile.
 */
#include "exports/export_file.h"

#include "app/app.h"
#include "exports/export_error.h"
#include "platform/files.h"

namespace tarrow {

std::optional<std::filesystem::path> choose_export_target(const App& app, const ExportFile& file) {
    return pick_file_to_save({file.filter, {"All files", {"*"}}}, std::nullopt,
                             app.config_header.name + std::string(file.name_suffix));
}

void report_save_failure(const ExportFile& file, std::string_view error) {
    report_error(export_failure(file.save_failure, error, file.save_closing));
}

std::optional<std::filesystem::path> save_export(const App& app, const Result<std::string>& document,
                                                 const ExportFile& file) {
    // A failed build is reported before the dialog opens, so the user is not asked for a target
    // that would stay unused.
    if (!document) {
        report_error(export_failure(file.build_failure, document.error()));
        return std::nullopt;
    }
    auto target = choose_export_target(app, file);
    // Cancelling is no failure and is not reported; the caller gets the same empty result as after
    // an error.
    if (!target) return std::nullopt;
    if (const Status written = write_file_atomic(*target, document.value()); !written) {
        report_save_failure(file, written.error());
        return std::nullopt;
    }
    return target;
}

}  // namespace tarrow
