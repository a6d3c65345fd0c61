#pragma once
// Reading an XLSX workbook back in tests, with openpyxl (read_workbook.py).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/test_env.h"
#include "platform/process.h"

namespace tarrow::testing {

// The workbook as read_workbook.py sees it: per sheet its cells (value "v",
// data type "t", style text "s"), merged ranges, column widths, frozen-pane
// cell and hyperlinks.
inline nlohmann::json read_workbook(const std::string& bytes) {
    TempDir dir;
    write_text(dir / "book.xlsx", bytes);
    const auto run = run_process({"/usr/bin/python3", std::string(TARROW_SOURCE_DIR) + "/tests/exports/read_workbook.py",
                                  (dir / "book.xlsx").string()});
    if (!run || run->exit_code != 0) {
        ADD_FAILURE() << "reader failed: " << (run ? run->err : run.error());
        return nlohmann::json::object();
    }
    return nlohmann::json::parse(run->out);
}

}  // namespace tarrow::testing
