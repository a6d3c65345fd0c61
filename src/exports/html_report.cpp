/*
 * Writes the audio report as one HTML string, style sheet and status icon included, by appending
 * to a shared `doc` from top to bottom: header, video channels by group, a table per source kind,
 * footer. Each step closes its own elements, so the order of the calls is the order on the page.
 * The video section starts from the channels and shows the source in each slot; the kind tables
 * start from the sources and find the slots that use them. Names and descriptions from the
 * configuration pass through append_html_escaped on their way into `doc`, while fixed texts go in
 * directly.
 */
#include "exports/html_report.h"

#include <sodium.h>

#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "app/app.h"
#include "exports/download_page.h"
#include "exports/report_buzz_status.h"
#include "exports/report_common.h"
#include "model/configuration.h"
#include "model/labels.h"
#include "model/sort_orders.h"
#include "model/source_key.h"
#include "model/time_text.h"
#include "model/utf8.h"

namespace tarrow {

namespace {

// Used for both the page title and the heading, and appended without escaping, so it must stay
// free of markup characters.
constexpr std::string_view kTitle = "Varno | Tarrow \u2013 Audio Report";

// The class names here are repeated as plain text in the append functions below and in the badge
// constants; a rename has to be made in both places or the element loses its style.
constexpr std::string_view kStyleSheet =
    "\n"
    "        :root {\n"
    "            --accent: #2c3e50;\n"
    "            --accent-2: #3498db;\n"
    "            --ok: #27ae60;\n"
    "            --warn: #f39c12;\n"
    "            --err: #e74c3c;\n"
    "            --ink: #333;\n"
    "        }\n"
    "        * { box-sizing: border-box; }\n"
    "        body { font-family: Segoe UI, Tahoma, Geneva, Verdana, sans-serif; margin: 0; color: var(--ink); }\n"
    "        .page { width: 210mm; min-height: 297mm; padding: 14mm 16mm; margin: 0 auto; background: #fff; }\n"
    "        header { display: flex; align-items: center; gap: 12px; border-bottom: 2px solid var(--accent-2); padding-bottom: 10px; margin-bottom: 14px; }\n"
    "        header img { height: 20mm; width: auto; }\n"
    "        header .titles { display: flex; flex-direction: column; }\n"
    "        header .titles h1 { margin: 0; font-size: 18pt; color: var(--accent); }\n"
    "        header .meta { color: #555; font-size: 9.5pt; }\n"
    "\n"
    "        .badge { display: inline-block; padding: 4px 8px; border-radius: 6px; font-size: 10pt; font-weight: 600; }\n"
    "        .badge.ok { background: #e8f6ee; color: var(--ok); }\n"
    "        .badge.incomplete { background: #fff6e5; color: var(--warn); }\n"
    "        .badge.error { background: #fdecea; color: var(--err); }\n"
    "        .section { margin-top: 16px; }\n"
    "        .section h2 { color: var(--accent); font-size: 14pt; margin: 0 0 8px; border-bottom: 1px solid #ddd; padding-bottom: 4px; }\n"
    "        .subtle { color: #666; font-size: 10pt; }\n"
    "\n"
    "        table { width: 100%; border-collapse: collapse; margin-top: 6px; }\n"
    "        th, td { border: 1px solid #ccc; padding: 4px 6px; font-size: 8pt; vertical-align: top; }\n"
    "        th { background: #f0f3f6; color: #27323b; text-align: left; font-size: 8.5pt; }\n"
    "        .nowrap { white-space: nowrap; }\n"
    "        .source-table th:nth-child(1), .source-table td:nth-child(1) { width: 90px; }\n"
    "        .source-table th:nth-child(2), .source-table td:nth-child(2) { width: 160px; max-width: 160px; word-wrap: break-word; }\n"
    "        .source-table th:nth-child(3), .source-table td:nth-child(3) { width: auto; }\n"
    "        .source-table th:nth-child(4), .source-table td:nth-child(4) { width: 60px; text-align: center; }\n"
    "\n"
    "        .sdi-title { font-weight: 600; margin-top: 12px; }\n"
    "        ul.compact { margin: 6px 0 0 18px; }\n"
    "        ul.compact li { margin: 2px 0; }\n"
    "\n"
    "        @media print {\n"
    "            @page {\n"
    "                size: A4;\n"
    "                margin-top: 12mm;\n"
    "                margin-right: 0;\n"
    "                margin-bottom: 0;\n"
    "                margin-left: 0;\n"
    "            }\n"
    "            html, head, body { display: block !important; background: #fff !important; }\n"
    "            body { margin: 0 !important; }\n"
    "            .page { padding: 0 16mm; width: auto; min-height: auto; transform: scale(0.9); transform-origin: top left; }\n"
    "        }\n"
    "        ";

// A status mark: `css_class` picks one of the `.badge` colour rules of the style sheet, and
// `symbol` is the text shown inside. Both go into the page unescaped.
struct Badge {
    std::string_view css_class;
    std::string_view symbol;
};
constexpr Badge kErrorBadge{"error", "\u26a0"};
constexpr Badge kIncompleteBadge{"incomplete", "?"};
constexpr Badge kOkBadge{"ok", "\u2713"};

void append_number(std::string& doc, uint64_t n) {
    // The largest 64-bit number has 20 digits, so the conversion cannot run out of room and its
    // error code needs no check.
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
    (void)ec;
    doc.append(buffer, end);
}

void append_badge(std::string& doc, const Badge& badge) {
    doc += "<span class=\"badge ";
    doc += badge.css_class;
    doc += "\">";
    doc += badge.symbol;
    doc += "</span>";
}

// Notes that mention "fail", "error" or "missing" in any case. Comparing
// ASCII letters without case finds exactly what full Unicode lower-casing
// would: the only other letters that lower-case into these words' letters
// (the dotted capital I becomes "i" plus a combining dot) break the word.
bool notes_signal_problem(std::string_view notes) {
    // The words must stay in lower case, since they are compared with a lower-cased copy. They
    // match inside longer words too: "Failed" and "ERRORS" both count.
    static constexpr std::array<std::string_view, 3> words = {"fail", "error", "missing"};
    std::string lower(notes);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (std::string_view word : words)
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

// Writes the colour as a CSS value with decimal parts: 68, 114 and 196 give "rgb(68,114,196)".
void append_rgb(std::string& doc, const Rgb& color) {
    doc += "rgb(";
    append_number(doc, color.r);
    doc += ',';
    append_number(doc, color.g);
    doc += ',';
    append_number(doc, color.b);
    doc += ')';
}

// The first group of each id, found once per section.
class GroupLookup {
public:
    // `emplace` keeps the entry already present, which is what makes the first of two groups with
    // the same id win. The map holds pointers into `groups`, so that vector must outlive the
    // lookup and must not change meanwhile.
    explicit GroupLookup(const std::vector<VideoSourceGroup>& groups) {
        for (const VideoSourceGroup& group : groups) by_id_.emplace(group.id, &group);
    }
    // Null both for a channel without a group and for an id that no group has; callers treat the
    // two alike.
    const VideoSourceGroup* find(const std::optional<Uuid>& id) const {
        if (!id) return nullptr;
        const auto it = by_id_.find(*id);
        return it == by_id_.end() ? nullptr : it->second;
    }

private:
    std::map<Uuid, const VideoSourceGroup*> by_id_;
};

// " [name]" behind a channel of a group; nothing otherwise.
void append_group_tag(std::string& text, const VideoSourceGroup* group) {
    // The name is added raw because `text` is still plain text here; callers escape the whole
    // string once it is complete. Escaping here as well would show entities on the page.
    if (!group) return;
    text += " [";
    text += group->name;
    text += ']';
}

// The two halves of a heading's opening tag; the caller writes the border colour between them,
// then the heading's text and the closing tag.
constexpr std::string_view kHeadingStart =
    "<div style=\"margin-top: 18px; padding: 8px; background: #f8f9fa; border-left: 4px solid ";
constexpr std::string_view kHeadingRest = "; font-weight: bold; font-size: 11pt;\">";

// A group without a colour gets a grey border, and one without a description ends after its name.
void append_group_heading(std::string& doc, const VideoSourceGroup& group) {
    doc += kHeadingStart;
    if (group.color) append_rgb(doc, *group.color);
    else doc += "#666";
    doc += kHeadingRest;
    doc += "Group: ";
    append_html_escaped(doc, group.name);
    doc += ' ';
    if (!group.description.empty()) {
        doc += "\u2013 ";
        append_html_escaped(doc, group.description);
    }
    doc += "</div>";
}

// Writes one row of a channel's table. `position` counts from 1 and forms the label, so the third
// slot reads "CH3" whatever its own name is.
void append_slot_row(std::string& doc, const SdiAssignment& slot, size_t position) {
    doc += "<tr><td class=\"nowrap\">CH";
    append_number(doc, position);
    doc += "</td>";
    // An empty slot still fills the four columns of the table: label, one cell spanning
    // description and audio, and status. The muted flag is looked at only here; an assigned slot
    // is shown by its source even when muted.
    if (!slot.assigned) {
        if (slot.muted) {
            // The speaker with a stroke: a page glyph, not one the window draws.
            doc += "<td colspan=\"2\"><em>Muted</em></td><td style=\"text-align: center;\"><span class=\"badge "
                   "incomplete\">";
            append_utf8(doc, U'\U0001F507');
            doc += "</span></td></tr>";
        } else {
            doc += "<td colspan=\"2\"><em>Unassigned</em></td><td style=\"text-align: center;\"><span class=\"badge "
                   "error\">-</span></td></tr>";
        }
        return;
    }
    doc += "<td>";
    append_html_escaped(doc, audio_source_label(*slot.assigned));
    doc += "</td><td class=\"nowrap\">";
    append_html_escaped(doc, audio_source_short_label(*slot.assigned));
    doc += "</td><td style=\"text-align: center;\">";
    // Notes that report a problem outrank the confirmation: a confirmed slot with the note "cable
    // missing" gets the error badge, not the tick.
    append_badge(doc, notes_signal_problem(slot.notes) ? kErrorBadge : slot.confirmed ? kOkBadge : kIncompleteBadge);
    doc += "</td></tr>";
}

void append_channel_block(std::string& doc, const SdiChannel& channel, const VideoSourceGroup* group) {
    doc += "<div style=\"break-inside: avoid; margin-top: 12px;\">";
    // The title is put together as plain text and escaped once below. Name "Cam 1", location
    // "Stage" and group "Main" give the type's name followed by " - Cam 1 (Stage) [Main]".
    std::string title = shown_name(channel.source_type);
    title += " - ";
    title += channel.name;
    if (!channel.location.empty()) {
        title += " (";
        title += channel.location;
        title += ')';
    }
    append_group_tag(title, group);
    doc += "<div style=\"background: ";
    // The title bar takes the group's colour; without a group, or with a group that has no colour,
    // it falls back to a fixed blue.
    if (group && group->color) append_rgb(doc, *group->color);
    else doc += "#4472C4";
    doc += "; color: white; padding: 4px 8px; font-weight: bold; font-size: 10pt; margin-bottom: 2px;\">";
    append_html_escaped(doc, title);
    doc += "</div>";
    doc += "<table><thead><tr><th style=\"width: 60px;\">Ch</th><th>Description</th><th>Audio</th>"
           "<th style=\"width: 70px;\">Status</th></tr></thead><tbody>";
    for (size_t k = 0; k < channel.assignments.size(); ++k) append_slot_row(doc, channel.assignments[k], k + 1);
    doc += "</tbody></table></div>";
}

// Where one slot lies: channel and slot positions.
struct SlotPlace {
    // Positions in `app.sdi_channels` and in that channel's `assignments`, counted from 0. They
    // hold as long as neither list changes, which is the case while one section is written.
    uint32_t channel;
    uint32_t slot;
};

// The row label of a source in its kind's table: the short label, except
// MADI, which is written by its numbers ("1.3 L"; the blank stays when the
// side is empty).
template <class Record>
std::string row_label(const Record& record) {
    // Decided at compile time, so the MADI fields are named only in the branch built for
    // MadiChannel and other record types need not have them.
    if constexpr (std::is_same_v<Record, MadiChannel>) {
        std::string label;
        append_number(label, record.major);
        label += '.';
        append_number(label, record.minor);
        label += ' ';
        label += record.side;
        return label;
    } else {
        return audio_source_short_label(AudioSource{record});
    }
}

template <class Record>
void write_kind_section(const App& app, const std::vector<Record>& list, SourceKind kind, std::string& doc) {
    // A kind without sources gets no section at all, not even a heading.
    if (list.empty()) return;
    // Sorting works in place and the configuration is read-only here, so a copy is sorted.
    std::vector<Record> sorted = list;
    // MADI, AES and embedded sources each have an order of their own; the remaining kinds share
    // the numbered one.
    if constexpr (std::is_same_v<Record, MadiChannel>) sort_madi(sorted);
    else if constexpr (std::is_same_v<Record, AesChannel>) sort_aes(sorted);
    else if constexpr (std::is_same_v<Record, EmbeddedChannel>) sort_embedded(sorted);
    else sort_numbered(sorted);

    // Every slot of this kind, keyed once by its source's numbers, in the
    // order of the channels and their slots.
    std::unordered_map<SourceNumbers, std::vector<SlotPlace>, SourceNumbersHash> destinations;
    // One pass over the slots before the table is written; each source then needs a single lookup
    // instead of a search through all channels.
    for (size_t c = 0; c < app.sdi_channels.size(); ++c) {
        const auto& slots = app.sdi_channels[c].assignments;
        for (size_t s = 0; s < slots.size(); ++s) {
            const auto& source = slots[s].assigned;
            // Empty slots and slots of other kinds are left out, so the map holds just the places
            // this table can ask for.
            if (!source || source_kind(*source) != kind) continue;
            destinations[source_numbers(*source)].push_back({static_cast<uint32_t>(c), static_cast<uint32_t>(s)});
        }
    }
    const GroupLookup groups(app.video_groups);

    const char* word = kind_word(kind);
    doc += "<div class=\"section\"><h2>";
    append_html_escaped(doc, word);
    doc += " Sources</h2><table class=\"source-table\"><thead><tr><th class=\"nowrap\">";
    append_html_escaped(doc, word);
    doc += " Channel</th><th>Description</th><th>Video Assignments</th><th>Status</th></tr></thead><tbody>";

    // Stands in for the list of a source that no slot uses. It gives the reference below something
    // lasting to bind to, and `find` with this fallback adds no empty entries to the map as
    // indexing would.
    static const std::vector<SlotPlace> none;
    // Declared outside the loops so that its memory is reused from one list item to the next.
    std::string destination;
    for (const Record& record : sorted) {
        const auto found = destinations.find(source_numbers(record));
        const std::vector<SlotPlace>& places = found == destinations.end() ? none : found->second;
        // Gathered over the source's slots while they are listed and turned into one badge at the
        // end of the row, so both start afresh for each source.
        bool problem = false;
        bool unconfirmed = false;

        doc += "<tr><td class=\"nowrap\">";
        append_html_escaped(doc, row_label(record));
        doc += "</td><td>";
        append_html_escaped(doc, record.description);
        doc += "</td><td>";
        if (places.empty()) {
            doc += "<em>UNASSIGNED</em>";
        } else {
            doc += "<ul class=\"compact\">";
            for (const SlotPlace& place : places) {
                const SdiChannel& channel = app.sdi_channels[place.channel];
                const SdiAssignment& slot = channel.assignments[place.slot];
                // One slot with a problem note marks the whole source, and likewise one
                // unconfirmed slot below.
                problem = problem || notes_signal_problem(slot.notes);
                unconfirmed = unconfirmed || !slot.confirmed;
                // Plain text until it is escaped as a whole: channel "Cam 1" in group "Main" with
                // slot "A1" gives "Cam 1 [Main] (A1)".
                destination = channel.name;
                append_group_tag(destination, groups.find(channel.group_id));
                destination += " (";
                destination += slot.name;
                destination += ')';
                doc += "<li>";
                append_html_escaped(doc, destination);
                doc += "</li>";
            }
            doc += "</ul>";
        }
        doc += "</td><td>";
        // The worst finding wins. A source that no slot uses or that has a problem note gets the
        // error badge; of three clear slots with one unconfirmed, the question mark; the tick
        // needs all of them confirmed.
        append_badge(doc, places.empty() || problem ? kErrorBadge : unconfirmed ? kIncompleteBadge : kOkBadge);
        doc += "</td></tr>";
    }
    doc += "</tbody></table></div>";
}

// Embeds the icon in the page as base64, so the saved report needs no image file beside it. An
// icon that cannot be read gives an empty string: the header then lacks its picture, but the
// report is still built.
std::string status_icon_element(const char* icon_path) {
    auto bytes = read_status_icon(icon_path);
    if (!bytes) return {};
    const std::string& raw = bytes.value();
    // The length sodium asks for includes the closing NUL: 3 bytes need 4 characters and the NUL,
    // so 5 are allocated and the resize below leaves 4. Left in, the NUL would end up inside the
    // image address.
    std::string encoded(sodium_base64_encoded_len(raw.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    encoded.resize(encoded.size() - 1);  // the closing NUL
    return "<img alt=\"Status Icon\" src=\"data:image/png;base64," + encoded + "\">";
}

// A line of the header's meta block that holds its labelled value only when
// there is one; the indent and the line break stand either way.
void append_optional_meta_line(std::string& doc, const std::string& indent, std::string_view label,
                               const std::string& value) {
    doc += indent;
    if (!value.empty()) {
        doc += "<div><strong>";
        doc += label;
        doc += ":</strong> ";
        append_html_escaped(doc, value);
        doc += "</div>";
    }
    doc += "\n";
}

void append_header(std::string& doc, const App& app) {
    // The status text is worked out once and feeds the badge's line, its colour class and the
    // icon, so the three cannot disagree.
    const ReportBuzzStatus buzz = report_buzz_status(app);
    const ReportStatusIcon icon = report_status_icon(buzz.status, app.buzz_queue);
    std::string buzz_line = "Buzz Out Test: " + buzz.status;
    // The time is optional; without it the line ends after the status.
    if (buzz.completion_time) buzz_line += " - " + *buzz.completion_time;
    const RoutingConfiguration& header = app.config_header;
    const std::string indent16(16, ' ');
    const std::string indent20(20, ' ');
    const std::string indent24(24, ' ');

    doc += "<header>\n";
    doc += indent16 + status_icon_element(icon.icon_path) + "\n";
    doc += indent16 + "<div class=\"titles\">\n";
    doc += indent20 + "<h1>";
    doc += kTitle;
    doc += "</h1>\n";
    doc += indent20 + "<div class=\"meta\">\n";
    doc += indent24 + "<div><strong>Configuration:</strong> ";
    append_html_escaped(doc, header.name);
    doc += "</div>\n";
    append_optional_meta_line(doc, indent24, "Author", header.author);
    doc += indent24 + "<div><strong>Generated:</strong> " + format_report_time(wall_clock_now()) + "</div>\n";
    append_optional_meta_line(doc, indent24, "Buzz Out Completed By", header.buzz_out_completed_by);
    doc += indent24 + "<div><span class=\"badge " + icon.badge_class + "\">";
    append_html_escaped(doc, buzz_line);
    doc += "</span></div>\n";
    doc += indent20 + "</div>\n";
    doc += indent16 + "</div>\n";
    doc += std::string(12, ' ') + "</header>";
}

void append_footer(std::string& doc) {
    // The address is written twice, as the link's target and as its visible text, so a printed
    // report still shows it.
    const std::string_view address = download_page_address();
    doc += "<div style=\"margin-top: 40px; padding-top: 20px; border-top: 1px solid #ddd; font-size: 9pt; color: #666; "
           "font-style: italic; text-align: center;\">";
    doc += "Report made by Varno | Tarrow \u2013 Download from ";
    doc += "<a href=\"";
    doc += address;
    doc += "\" style=\"color: #3498db; text-decoration: none;\">";
    doc += address;
    doc += "</a></div>";
}

}  // namespace

// Covers both quote marks besides the markup characters, so the result fits into element text and
// quoted attributes alike. An ampersand that already begins an entity is escaped too, so a text
// must pass through here once only. Bytes of multi-byte UTF-8 characters equal none of the five
// and are copied unchanged.
void append_html_escaped(std::string& doc, std::string_view text) {
    // One pass does what the five passes (ampersands first) would.
    for (const char c : text) {
        switch (c) {
            case '&': doc += "&amp;"; break;
            case '<': doc += "&lt;"; break;
            case '>': doc += "&gt;"; break;
            case '"': doc += "&quot;"; break;
            case '\'': doc += "&#39;"; break;
            default: doc += c;
        }
    }
}

std::string html_escape(std::string_view text) {
    std::string out;
    // The result is at least as long as the input; the string grows further only when something is
    // escaped.
    out.reserve(text.size());
    append_html_escaped(out, text);
    return out;
}

// Chooses badge class and icon for a status. The queue matters only for "Incomplete"; a status not
// named here, such as "No MADI Assignments", ends with the normal icon and the incomplete badge.
ReportStatusIcon report_status_icon(std::string_view status, const std::vector<BuzzQueueEntry>& queue) {
    if (status == "Errors/Incomplete") return {"error", status_icon::worry};
    if (status == "Completed") return {"ok", status_icon::happy};
    if (status == "Incomplete") {
        size_t verified = 0;
        for (const BuzzQueueEntry& entry : queue)
            if (entry.result == BuzzResult::Verified) ++verified;
        // Tells a test under way from one not started: 3 of 10 entries verified give the listening
        // icon, while none verified, all verified or an empty queue give the normal one.
        if (verified > 0 && verified < queue.size()) return {"incomplete", status_icon::listen};
    }
    return {"incomplete", status_icon::normal};
}

void write_video_sources_section(const App& app, std::string& doc) {
    doc += "<div class=\"section\"><h2>Video Sources</h2>";

    // Channels by group, each keeping the channels' list order. As in the
    // editor, a channel whose group no longer exists is ungrouped.
    const GroupLookup groups(app.video_groups);
    // The empty key collects the ungrouped channels. The entries are pointers into the
    // configuration's channel list, which stays unchanged while the report is built. A group
    // without channels never gets a key and so has no heading.
    std::map<GroupId, std::vector<const SdiChannel*>> by_group;
    for (const SdiChannel& channel : app.sdi_channels)
        by_group[groups.find(channel.group_id) ? channel.group_id : std::nullopt].push_back(&channel);
    // The map runs in the order of the ids, which says nothing about the groups' positions, so the
    // keys are copied out and sorted separately.
    std::vector<GroupId> keys;
    keys.reserve(by_group.size());
    for (const auto& entry : by_group) keys.push_back(entry.first);
    sort_group_ids_by_position(keys, app.video_groups);

    for (const GroupId& key : keys) {
        // Null only for the ungrouped key, because ids without a group were turned into the empty
        // key above.
        const VideoSourceGroup* group = groups.find(key);
        if (group) {
            append_group_heading(doc, *group);
        } else {
            doc += kHeadingStart;
            doc += "#999";
            doc += kHeadingRest;
            doc += "Ungrouped Video Sources</div>";
        }
        for (const SdiChannel* channel : by_group[key]) append_channel_block(doc, *channel, group);
    }
    doc += "</div>";
}

void write_source_section(const App& app, SourceKind kind, std::string& doc) {
    // The lambda is instantiated for every record type of the source lists, but writes only for
    // the list whose kind was asked for. The kind is taken from the type, so empty lists are
    // handled too.
    for_each_source_list(app, [&](const auto& list) {
        using Record = typename std::decay_t<decltype(list)>::value_type;
        if (source_kind_of<Record>() == kind) write_kind_section(app, list, kind, doc);
    });
}

// Puts the page together in order. Nothing in here returns an error; the Result type lets the
// report go to save_export like the other exports' documents.
Result<std::string> build_html_report(const App& app) {
    std::string doc;
    doc += "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">";
    doc += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";
    doc += "<title>";
    doc += kTitle;
    doc += "</title>";
    doc += "<style>";
    doc += kStyleSheet;
    doc += "</style></head><body><div class=\"page\">";
    append_header(doc, app);
    write_video_sources_section(app, doc);
    // The sections follow the numeric order of SourceKind, which must run from 0 without gaps for
    // the cast to be valid.
    for (int k = 0; k < kSourceKindCount; ++k) write_source_section(app, static_cast<SourceKind>(k), doc);
    append_footer(doc);
    doc += "</div></body></html>";
    return doc;
}

}  // namespace tarrow
