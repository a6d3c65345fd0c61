#include "exports/export_file.h"

#include "app/app.h"
#include "exports/export_error.h"
#include "exports/report_common.h"
#include "platform/files.h"

namespace tarrow {

void save_export(const App& app, const Result<std::string>& document, const ExportFile& file) {
    if (!document) {
        report_export_failure(file.build_failure, document.error());
        return;
    }
    const auto target =
        choose_export_target(file.filter_name, file.extension, app.config_header.name + std::string(file.name_suffix));
    if (!target) return;
    if (const Status written = write_file_atomic(*target, document.value()); !written)
        report_export_failure(file.save_failure, written.error(), file.save_closing);
}

}  // namespace tarrow
