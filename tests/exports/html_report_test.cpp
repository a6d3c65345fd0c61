/*
 * Builds small configurations in memory and checks the HTML report made from them, both as a whole
 * document against a golden file and section by section through the writers that append to a
 * string. The small builders at the top make ids, slots and channels for the tests. Tests that
 * build the whole document use the fixture, which fixes the clock and enters a folder with fake
 * icons first, since the document carries the time and a status picture. Tests of single sections
 * need neither and run without it.
 */
#include "exports/html_report.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "app/app.h"
#include "exports/export_test_env.h"
#include "model/time_text.h"
#include "ui/embedded_data.h"

namespace tarrow {
namespace {

using testing::ScopedWorkingDir;
using testing::TempDir;

// Only the last byte carries n, so different numbers give different ids, and a channel joins a
// group by using the same number, as with id_of(50).
Uuid id_of(uint8_t n) {
    Uuid id;
    id.bytes[15] = n;
    return id;
}

// By default a slot is confirmed and its buzz result pending, so a test names just what differs
// from that.
SdiAssignment slot(std::string name, std::optional<AudioSource> source, bool confirmed = true,
                   BuzzResult result = BuzzResult::Pending) {
    SdiAssignment s;
    s.name = std::move(name);
    s.assigned = std::move(source);
    s.confirmed = confirmed;
    s.buzz_result = result;
    return s;
}

SdiChannel channel(uint8_t n, std::string name, VideoSourceType type, std::optional<Uuid> group,
                   std::vector<SdiAssignment> slots) {
    SdiChannel c;
    c.id = id_of(n);
    c.name = std::move(name);
    c.source_type = type;
    c.group_id = group;
    // The count must be read before the next statement moves the slots away.
    c.embedded_audio_count = slots.size();
    c.assignments = std::move(slots);
    return c;
}

void fix_clock() {
    using namespace std::chrono;
    // Time stands still at 2025-06-01 12:34:56 UTC until another clock is set; the fixture's
    // TearDown does that by passing an empty function.
    set_wall_clock([] { return SystemTime{sys_days{year{2025} / 6 / 1} + hours{12} + minutes{34} + seconds{56}}; });
}

// A small facility that touches every piece of the document: two groups
// (with and without colour and description), a channel whose group is gone,
// an ungrouped channel, every kind of slot row, sources of four kinds (two
// embedded sources told apart only by group size) and a Buzz Out halfway.
App small_facility() {
    App app;
    app.config_header.name = "Studio B";
    app.config_header.author = "Ana";
    app.config_header.modified_at = "2025-05-30T08:00:00Z";

    const MadiChannel kick{1, 3, "L", false, "Kick & Snare"};
    const MadiChannel spare{1, 4, "", true, ""};
    const DanteChannel dante{2, 5, false, "Host"};
    const AesChannel aes{2, "R", false, ""};
    // These two agree in their first two numbers, 3 and 4. The 8 and the 16 are the group sizes
    // that must keep them apart when slots are matched to sources.
    const EmbeddedChannel emb8{3, 4, 8, false, "", "Cam"};
    const EmbeddedChannel emb16{3, 4, 16, false, "wide", ""};
    // Channel 4 stands before channel 3 here, so list order and number order differ and the golden
    // document shows which one the report follows.
    app.madi_channels = {spare, kick};
    app.dante_channels = {dante};
    app.aes_channels = {aes};
    app.embedded_channels = {emb16, emb8};

    app.video_groups = {{id_of(50), "Studio A", "Main floor", Rgb{33, 150, 243}}, {id_of(51), "Remote", "", std::nullopt}};

    // Four slot states in one channel: verified with a source, muted without a source, plainly
    // empty, and assigned but not confirmed.
    SdiChannel cam1 = channel(1, "Cam 1", VideoSourceType::SDI, id_of(50),
                              {slot("CH1", AudioSource{kick}, true, BuzzResult::Verified), slot("CH2", std::nullopt),
                               slot("CH3", std::nullopt), slot("Talk", AudioSource{dante}, false)});
    cam1.location = "Rack 4";
    cam1.assignments[1].muted = true;
    // No group has id 77, as the list above holds only 50 and 51, so this channel has a group id
    // that leads nowhere.
    SdiChannel cam2 = channel(2, "Cam 2", VideoSourceType::ST2110, id_of(77),
                              {slot("CH1", AudioSource{kick}, true, BuzzResult::Pending)});
    // The buzz result stays pending; it is the word in the notes that marks this slot as a
    // problem.
    cam2.assignments[0].notes = "Level FAILED";
    SdiChannel feed = channel(3, "Feed", VideoSourceType::NDI, std::nullopt,
                              {slot("CH1", AudioSource{aes}), slot("CH2", AudioSource{emb8})});
    SdiChannel backup = channel(4, "Backup", VideoSourceType::ST2022, id_of(51), {slot("CH1", AudioSource{spare})});
    backup.assignments[0].muted = true;
    app.sdi_channels = {cam1, feed, cam2, backup};

    // Two of five queue entries verified: the listening icon.
    app.buzz_queue.resize(5);
    // The verified entries, 0 and 3, are not neighbours, so the count of them matters and not a
    // run from the start.
    app.buzz_queue[0].result = BuzzResult::Verified;
    app.buzz_queue[3].result = BuzzResult::Verified;
    return app;
}

class HtmlReport : public ::testing::Test {
protected:
    void SetUp() override {
        fix_clock();
        testing::write_fake_icons(dir_.path());
    }
    void TearDown() override { set_wall_clock({}); }

    std::string build(const App& app) {
        // A failed build is reported without ending the test, and the empty string returned then
        // avoids calling value() on an error.
        auto doc = build_html_report(app);
        EXPECT_TRUE(doc) << doc.error();
        return doc ? doc.value() : std::string();
    }

    TempDir dir_;
    ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(HtmlReport, SmallFacilityMatchesTheGoldenDocument) {
    const std::string doc = build(small_facility());
    const auto golden = std::filesystem::path(TARROW_TEST_DATA_DIR) / "html_report_small.html";
    // The presence of the variable counts, not its value, so even "0" rewrites the golden file.
    // The comparison after that reads back what was just written, so such a run does not check the
    // document against the earlier golden text.
    if (std::getenv("TARROW_UPDATE_GOLDEN")) testing::write_text(golden, doc);
    EXPECT_EQ(doc, testing::read_text(golden));
}

TEST_F(HtmlReport, EveryTextFromTheConfigurationIsEscaped) {
    // Holds all five characters that need an entity. Each field puts its own word in front, so a
    // failure below names the field that was lost or left raw.
    const std::string raw = "<i>\"q'&";
    const std::string escaped = "&lt;i&gt;&quot;q&#39;&amp;";
    App app;
    app.config_header.name = "name" + raw;
    app.config_header.author = "author" + raw;
    app.config_header.buzz_out_completed_by = "by" + raw;
    app.video_groups = {{id_of(1), "group" + raw, "desc" + raw, std::nullopt}};
    app.madi_channels = {{1, 1, "side" + raw, false, "madi" + raw}};
    app.dante_channels = {{1, 1, false, "dante" + raw}};
    app.waves_channels = {{1, 1, false, "waves" + raw}};
    app.milan_channels = {{1, 1, false, "milan" + raw}};
    app.aes_channels = {{1, "aesside" + raw, false, "aes" + raw}};
    app.embedded_channels = {{1, 1, 8, false, "emb" + raw, "embgroup" + raw}};
    std::vector<SdiAssignment> slots;
    // The slots receive copies of the sources. Changing the first slot's description afterwards
    // therefore leaves the list entry at "madi", and both texts must turn up in the document.
    for (const AudioSource& s :
         {AudioSource{app.madi_channels[0]}, AudioSource{app.dante_channels[0]}, AudioSource{app.waves_channels[0]},
          AudioSource{app.milan_channels[0]}, AudioSource{app.aes_channels[0]}, AudioSource{app.embedded_channels[0]}})
        slots.push_back(slot("slot" + raw, s));
    // A copy whose description differs from its list entry: the label shows it.
    std::get<MadiChannel>(*slots[0].assigned).description = "copy" + raw;
    SdiChannel c = channel(1, "chan" + raw, VideoSourceType::SDI, id_of(1), slots);
    c.location = "loc" + raw;
    c.assignments[1].notes = "note" + raw;
    app.sdi_channels = {c};

    const std::string doc = build(app);
    // This check finds a text that was written unescaped; the loop after it finds one that was
    // dropped or escaped twice, which the first check alone would let pass.
    EXPECT_EQ(doc.find(raw), std::string::npos);
    for (const char* field : {"name", "author", "by", "group", "desc", "side", "madi", "copy", "dante", "waves", "milan",
                              "aesside", "aes", "emb", "slot", "chan", "loc"})
        EXPECT_NE(doc.find(field + escaped), std::string::npos) << field;
}

TEST(HtmlEscape, EntitiesAreMadeOnceInOrder) {
    EXPECT_EQ(html_escape("Tom's <A&B>"), "Tom&#39;s &lt;A&amp;B&gt;");
    // An ampersand that already begins an entity is escaped like any other, so &amp; becomes
    // &amp;amp;. The quotes show the order: were they replaced before the ampersands, their &quot;
    // would end up as &amp;quot;.
    EXPECT_EQ(html_escape("\"&amp;\""), "&quot;&amp;amp;&quot;");
    // The two bytes of a UTF-8 letter pass through unchanged.
    EXPECT_EQ(html_escape("plain \xc3\xa9 text"), "plain \xc3\xa9 text");
}

TEST(HtmlReportStatusIcon, BadgeAndIconFollowTheStatusAndTheQueue) {
    // Makes a queue whose first `verified` entries are verified. That number must not exceed
    // `entries`, or the loop would write past the end.
    const auto queue = [](int entries, int verified) {
        std::vector<BuzzQueueEntry> q(static_cast<size_t>(entries));
        for (int k = 0; k < verified; ++k) q[static_cast<size_t>(k)].result = BuzzResult::Verified;
        return q;
    };
    // The status text is decided first and the queue matters only for "Incomplete". There the
    // listening icon needs some but not all entries verified: 2 of 5 gives it, while 0 of 5, 5 of
    // 5 and an empty queue give the normal one. The same 2 of 5 changes nothing for the error
    // status or for "No MADI Assignments".
    const struct {
        const char* status;
        std::vector<BuzzQueueEntry> queue;
        const char* badge;
        const char* icon;
    } cases[] = {
        {"Errors/Incomplete", queue(5, 2), "error", "assets/tarrow-worry.png"},
        {"Completed", queue(0, 0), "ok", "assets/tarrow-happy.png"},
        {"Incomplete", queue(5, 2), "incomplete", "assets/tarrow-listen.png"},
        {"Incomplete", queue(5, 0), "incomplete", "assets/tarrow-normal.png"},
        {"Incomplete", queue(5, 5), "incomplete", "assets/tarrow-normal.png"},
        {"Incomplete", queue(0, 0), "incomplete", "assets/tarrow-normal.png"},
        {"No MADI Assignments", queue(5, 2), "incomplete", "assets/tarrow-normal.png"},
    };
    for (const auto& c : cases) {
        const ReportStatusIcon got = report_status_icon(c.status, c.queue);
        // The fields are C strings, so the characters have to be compared and not the pointers.
        EXPECT_STREQ(got.badge_class, c.badge) << c.status;
        EXPECT_STREQ(got.icon_path, c.icon) << c.status << " " << c.queue.size();
    }
}

TEST_F(HtmlReport, CompletedBadgeCarriesTheCompletionTime) {
    App app;
    // The badge takes its time from this field and converts it to UTC: 23:30 at two hours behind
    // is 01:30 on the next day, so the date moves from 1 to 2 March.
    app.config_header.modified_at = "2024-03-01T23:30:00-02:00";
    app.config_header.buzz_out_completed_by = "Jo";
    // One verified MADI slot is enough for the status "Completed", even though the Buzz Out queue
    // is empty.
    app.sdi_channels = {channel(1, "A", VideoSourceType::SDI, std::nullopt,
                                {slot("CH1", AudioSource{MadiChannel{1, 1, "", false, ""}}, true, BuzzResult::Verified)})};
    const std::string doc = build(app);
    EXPECT_NE(doc.find("<span class=\"badge ok\">Buzz Out Test: Completed - 2024-03-02 01:30 UTC</span>"),
              std::string::npos);
    EXPECT_NE(doc.find("src=\"data:image/png;base64,aGFwcHk=\""), std::string::npos);  // "happy"
    EXPECT_NE(doc.find("<div><strong>Buzz Out Completed By:</strong> Jo</div>"), std::string::npos);
    EXPECT_NE(doc.find("\n                        \n"), std::string::npos) << "empty author line keeps its blanks";
}

// The status icon's bytes as the document embeds them; empty when it has none.
std::string embedded_icon(const std::string& doc) {
    const std::string start = "<img alt=\"Status Icon\" src=\"data:image/png;base64,";
    const size_t from = doc.find(start);
    if (from == std::string::npos) return {};
    const size_t begin = from + start.size();
    // The data runs up to the quote that closes the src attribute.
    const std::string encoded = doc.substr(begin, doc.find('"', begin) - begin);
    // Base64 text is longer than the bytes it stands for, so a buffer of the encoded length always
    // suffices; it is cut to the real length after decoding.
    std::string decoded(encoded.size(), '\0');
    size_t length = 0;
    // With no characters to ignore and no end pointer, sodium fails unless the whole text is valid
    // base64, so stray characters give an empty result and not a shortened picture.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(decoded.data()), decoded.size(), encoded.data(),
                          encoded.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return {};
    decoded.resize(length);
    return decoded;
}

// One video channel whose MADI slots have these results, and a Buzz Out
// queue with the same results.
App madi_results(const std::vector<BuzzResult>& results) {
    App app;
    std::vector<SdiAssignment> slots;
    for (size_t k = 0; k < results.size(); ++k) {
        // Channel numbers start at 1, so the first result gets channel 1 and no two slots share a
        // source.
        const MadiChannel source{1, static_cast<uint32_t>(k + 1), "", false, ""};
        slots.push_back(slot("CH", AudioSource{source}, true, results[k]));
        app.buzz_queue.emplace_back().result = results[k];
    }
    app.sdi_channels = {channel(1, "A", VideoSourceType::SDI, std::nullopt, slots)};
    return app;
}

TEST_F(HtmlReport, StatusIconIsTheWorkingFoldersPictureElseTheProgramsOwn) {
    {
        // Replaces the fixture's folder until the closing brace, so that the real pictures are
        // found. The part after the brace needs the fixture's folder again.
        ScopedWorkingDir source_dir(TARROW_SOURCE_DIR);
        EXPECT_EQ(embedded_icon(build(App{})),
                  testing::read_text(std::filesystem::path(TARROW_SOURCE_DIR) / "assets/tarrow-normal.png"));
    }
    // Started from a folder without "assets/": each mood's own copy.
    std::filesystem::remove_all(dir_.path() / "assets");
    const auto bytes = [](embedded::Bytes own) { return std::string(own.begin(), own.end()); };
    // The results choose the mood: none gives normal, all verified gives happy, one of two gives
    // listening, and a failed one gives worry.
    const struct {
        std::vector<BuzzResult> results;
        std::string icon;
    } cases[] = {
        {{}, bytes(embedded::tarrow_normal())},
        {{BuzzResult::Verified}, bytes(embedded::tarrow_happy())},
        {{BuzzResult::Verified, BuzzResult::Pending}, bytes(embedded::tarrow_listen())},
        {{BuzzResult::Failed}, bytes(embedded::tarrow_worry())},
    };
    for (const auto& c : cases) {
        const std::string icon = embedded_icon(build(madi_results(c.results)));
        // Without this check, a report with no picture would pass if the program's own copy were
        // empty too.
        EXPECT_FALSE(icon.empty()) << c.results.size();
        // Comparing inside EXPECT_TRUE keeps the binary picture out of the failure message.
        EXPECT_TRUE(icon == c.icon) << c.results.size();
    }
}

TEST_F(HtmlReport, EmptyConfigurationHasOnlyTheFrame) {
    const std::string doc = build(App{});
    // The footer's div follows the video heading directly, so no group, channel or further source
    // section was written between them.
    EXPECT_NE(doc.find("</header><div class=\"section\"><h2>Video Sources</h2></div><div style=\"margin-top: 40px;"),
              std::string::npos);
    EXPECT_EQ(doc.find("Sources</h2><table"), std::string::npos);
}

TEST(HtmlReportSections, ProblemWordsInAnyCaseMakeTheErrorBadge) {
    // A problem word in the notes wins over the confirmed flag: "missing audio" on an unconfirmed
    // slot gives the error badge, not the incomplete one. Words broken by a space do not count,
    // and neither does a letter whose lower-case form leaves an extra mark inside the word.
    const struct {
        const char* notes;
        bool confirmed;
        const char* badge;
    } cases[] = {
        {"", true, "ok"},
        {"", false, "incomplete"},
        {"Level FAILED", true, "error"},
        {"ERROR 3", true, "error"},
        {"missing audio", false, "error"},
        {"Mis sing, fai l", true, "ok"},
        {"FA\xc4\xb0L", true, "ok"},  // dotted capital I lower-cases to "i" plus a combining dot
    };
    for (const auto& c : cases) {
        App app;
        SdiAssignment s = slot("CH1", AudioSource{AesChannel{1, "L", false, ""}}, c.confirmed);
        s.notes = c.notes;
        app.sdi_channels = {channel(1, "A", VideoSourceType::SDI, std::nullopt, {s})};
        app.aes_channels = {{1, "L", false, ""}};
        std::string video;
        write_video_sources_section(app, video);
        std::string sources;
        // The source table derives its badge from the slots that use the source, so the note on
        // the video channel's slot must show here as well.
        write_source_section(app, SourceKind::Aes, sources);
        const std::string badge = std::string("<span class=\"badge ") + c.badge + "\">";
        EXPECT_NE(video.find(badge), std::string::npos) << c.notes;
        EXPECT_NE(sources.find(badge), std::string::npos) << c.notes;
    }
}

// The channel headings and titles of the video sources section, in order.
std::vector<std::string> video_section_outline(const App& app) {
    std::string section;
    write_video_sources_section(app, section);
    std::vector<std::string> outline;
    for (size_t at = 0;;) {
        const size_t heading = section.find("11pt;\">", at);
        const size_t title = section.find("margin-bottom: 2px;\">", at);
        // find() returns npos, the largest value, for a marker that is absent, so the minimum
        // picks whichever marker comes next and is npos only when both have run out.
        const size_t next = std::min(heading, title);
        if (next == std::string::npos) break;
        // The marker begins inside the tag, so the text starts after the tag's closing bracket.
        const size_t begin = section.find('>', next) + 1;
        const size_t end = section.find("</div>", begin);
        outline.push_back(section.substr(begin, end - begin));
        // Searching on from the end of this text keeps the same marker from being found again.
        at = end;
    }
    return outline;
}

TEST(HtmlReportSections, ChannelsOfAGroupThatNoLongerExistsAreUngrouped) {
    App app;
    app.video_groups = {{id_of(50), "Stage", "", std::nullopt}};
    // Ids 77 and 78 belong to no group. "Free" stands between the two lost channels, so the
    // expected order would break if lost and ungrouped channels were listed apart.
    app.sdi_channels = {channel(1, "Lost 1", VideoSourceType::SDI, id_of(77), {}),
                        channel(2, "Free", VideoSourceType::SDI, std::nullopt, {}),
                        channel(3, "On stage", VideoSourceType::SDI, id_of(50), {}),
                        channel(4, "Lost 2", VideoSourceType::NDI, id_of(78), {})};
    // As in the editor: after the groups, every channel without an existing
    // group in list order, under the one heading.
    EXPECT_EQ(video_section_outline(app),
              (std::vector<std::string>{"Group: Stage ", "SDI - On stage [Stage]", "Ungrouped Video Sources",
                                        "SDI - Lost 1", "SDI - Free", "NDI - Lost 2"}));
    // Also when no channel lacks a group id.
    app.sdi_channels.erase(app.sdi_channels.begin() + 1);
    // With "Free" removed, each remaining channel has a group id, yet the ungrouped heading must
    // still appear for the two lost ones.
    EXPECT_EQ(video_section_outline(app),
              (std::vector<std::string>{"Group: Stage ", "SDI - On stage [Stage]", "Ungrouped Video Sources",
                                        "SDI - Lost 1", "NDI - Lost 2"}));
}

}  // namespace
}  // namespace tarrow
