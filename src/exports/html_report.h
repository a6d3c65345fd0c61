#pragma once
// The HTML report: one self-contained page (inline style sheet, status icon
// as a data address) that documents the open configuration for print. Built
// from the App by plain functions that return or append text; saving,
// converting and opening it live elsewhere.

#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "model/result.h"

namespace tarrow {

struct App;
struct BuzzQueueEntry;

// `&`, `<`, `>`, `"` and `'` as entities; everything else unchanged.
std::string html_escape(std::string_view text);
void append_html_escaped(std::string& doc, std::string_view text);

// The header's badge class ("ok", "incomplete", "error") and status icon
// (its path under the working folder, as read_status_icon takes it) for a
// Buzz Out status text.
struct ReportStatusIcon {
    const char* badge_class;
    const char* icon_path;
};
ReportStatusIcon report_status_icon(std::string_view status, const std::vector<BuzzQueueEntry>& queue);

// The video channels, grouped by video source group, one slot table each;
// channels without a group, or whose group no longer exists, come last under
// "Ungrouped Video Sources".
void write_video_sources_section(const App& app, std::string& doc);
// The table of one source kind with where each source is routed; nothing
// when the configuration holds no source of that kind.
void write_source_section(const App& app, SourceKind kind, std::string& doc);

// The whole document. The generation time comes from the wall clock; the
// status icon is read by read_status_icon ("assets/" under the working
// folder, else the program's own copy).
Result<std::string> build_html_report(const App& app);

}  // namespace tarrow
