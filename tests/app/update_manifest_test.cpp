// The release manifest, version precedence and the release date text.
#include <gtest/gtest.h>

#include "app/semantic_version.h"
#include "app/update_manifest.h"

namespace tarrow {
namespace {

// Each row is parsed on both sides before the comparison, so a version that the parser refuses
// fails the test as such and not as a wrong ordering.
TEST(UpdateVersions, PrecedenceOfReleasesAndPreReleases) {
    const struct {
        const char* a;
        const char* b;
        // An exact ordering is expected, so "equal" is a real outcome: 1.0.41+build.7 and 1.0.41
        // differ as text but rank the same, because build metadata has no part in precedence. In
        // the same way beta.11 ranks above beta.2 since 11 > 2, while a text comparison would put
        // it below.
        std::strong_ordering expected;
    } cases[] = {
        {"1.0.42", "1.0.41", std::strong_ordering::greater},
        {"1.0.41", "1.0.41", std::strong_ordering::equal},
        {"1.0.9", "1.0.41", std::strong_ordering::less},  // numbers, not texts
        {"2.0.0", "1.99.99", std::strong_ordering::greater},
        {"1.0.42-beta.1", "1.0.41", std::strong_ordering::greater},
        {"1.0.41-rc.1", "1.0.41", std::strong_ordering::less},
        {"1.0.41-alpha", "1.0.41-alpha.1", std::strong_ordering::less},
        {"1.0.41-alpha.1", "1.0.41-alpha.beta", std::strong_ordering::less},  // numeric below alphanumeric
        {"1.0.41-beta.11", "1.0.41-beta.2", std::strong_ordering::greater},
        {"1.0.41+build.7", "1.0.41", std::strong_ordering::equal},
    };
    for (const auto& c : cases) {
        const auto a = parse_semantic_version(c.a);
        const auto b = parse_semantic_version(c.b);
        // Stops the test here, since value() below needs both results to hold a version.
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        EXPECT_EQ(compare_versions(a.value(), b.value()), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(UpdateVersions, RefusesWhatIsNotASemanticVersion) {
    // Most texts break a single rule: a missing or extra number, a leading zero (01.0.0, and
    // 1.0.0-01 for a numeric identifier), an empty identifier (after "-", after "+", between the
    // dots of a..b) or a stray character. The last has a major number of 20 digits, above the
    // 64-bit maximum of 18446744073709551615, and must be refused instead of wrapping round.
    for (const char* text : {"", "1", "1.0", "1.0.", "v1.0.0", "1.0.0.0", "01.0.0", "1.0.0-", "1.0.0-01", "1.0.0-a..b",
                             "1.0.0+", "1.0.0 ", "1.x.0", "99999999999999999999.0.0"})
        EXPECT_FALSE(parse_semantic_version(text)) << '"' << text << '"';
    EXPECT_EQ(parse_semantic_version("1.x.0").error(), "unexpected character 'x'");
}

// Three members without enclosing braces, so that the same text can stand in a platform entry or
// directly in the top-level object.
constexpr const char* kPackageFields =
    R"("url": "https://updates.example/tarrow.AppImage", "signature": "c2ln", "format": "appimage")";

TEST(UpdateManifest, ReadsThePlatformEntryOrTheTopLevelPackage) {
    // The Windows entry comes first and differs in all three fields, so the package checks below
    // fail if the parser takes the first entry instead of linux-x86_64. The closing "}}}" ends the
    // entry, "platforms" and the manifest.
    const std::string by_platform = std::string(R"({"version": "1.0.42", "notes": "Fixes", "pub_date": "2025-03-07T09:30:00Z",
        "platforms": {"windows-x86_64": {"url": "https://updates.example/setup.exe", "signature": "d2lu", "format": "nsis"},
                      "linux-x86_64": {)") + kPackageFields + "}}}";
    const auto manifest = parse_update_manifest(by_platform);
    ASSERT_TRUE(manifest) << manifest.error();
    EXPECT_EQ(manifest->version, "1.0.42");
    EXPECT_EQ(manifest->notes, "Fixes");
    EXPECT_EQ(manifest->pub_date, "2025-03-07T09:30:00Z");
    EXPECT_EQ(manifest->package.url, "https://updates.example/tarrow.AppImage");
    EXPECT_EQ(manifest->package.signature, "c2ln");
    EXPECT_EQ(manifest->package.format, "appimage");

    // Without "platforms", the package is read from the top level.
    const auto top_level = parse_update_manifest(std::string(R"({"version": "1.0.42", )") + kPackageFields + "}");
    ASSERT_TRUE(top_level) << top_level.error();
    // Leaving out the notes or the date is no error; the field just stays empty. A value of the
    // wrong type is refused, as the table in the next test shows.
    EXPECT_FALSE(top_level->notes);
    EXPECT_FALSE(top_level->pub_date);
    EXPECT_EQ(top_level->package.format, "appimage");
}

TEST(UpdateManifest, MalformedManifestsSayWhatIsWrong) {
    const std::string fields = kPackageFields;
    const struct {
        std::string json;
        // Only a fragment of the message. A field missing at the top level is named alone, one
        // missing in a platform entry along with its platform, as in "format" of linux-x86_64.
        std::string error;
    } cases[] = {
        {"{ not json", "syntax error"},
        {"[1, 2]", "it is not a JSON object"},
        {"{" + fields + "}", "\"version\" is missing or not a text"},
        {R"({"version": 42, )" + fields + "}", "\"version\" is missing or not a text"},
        {R"({"version": "1.0.42", "notes": 3, )" + fields + "}", "\"notes\" is not a text"},
        {R"({"version": "1.0.42", "pub_date": "yesterday", )" + fields + "}",
         "\"pub_date\" is not an RFC 3339 date and time"},
        {R"({"version": "1.0.42", "platforms": {"windows-x86_64": {)" + fields + "}}}",
         "it offers no package for linux-x86_64"},
        {R"({"version": "1.0.42", "platforms": []})", "\"platforms\" is not an object"},
        {R"({"version": "1.0.42", "url": "https://u.example/p", "format": "appimage"})",
         "\"signature\" is missing or not a text"},
        {R"({"version": "1.0.42", "platforms": {"linux-x86_64": {"url": "https://u.example/p", "signature": "s"}}})",
         "\"format\" of linux-x86_64 is missing or not a text"},
        {R"({"version": "1.0.42", "url": "https://u.example/p", "signature": "s", "format": "deb"})",
         "the package format \"deb\" is not one of nsis, wix, app, appimage"},
        {R"({"version": "1.0.42", "url": "http://u.example/p", "signature": "s", "format": "appimage"})",
         "the package address is not an https address"},
    };
    for (const auto& c : cases) {
        const auto manifest = parse_update_manifest(c.json);
        ASSERT_FALSE(manifest) << c.json;
        // The opening words are the same for each failure, while the cause may stand anywhere
        // after them.
        EXPECT_TRUE(manifest.error().starts_with("The update manifest is not valid: ")) << manifest.error();
        EXPECT_NE(manifest.error().find(c.error), std::string::npos) << manifest.error();
    }
}

TEST(UpdateReleaseDate, RendersTheTimeAsWrittenWithItsOffset) {
    // The clock time is kept as written and not converted to UTC. The hour loses its leading zero,
    // minutes and seconds keep two digits, and the fraction drops trailing zeros but keeps at
    // least one digit: .250 gives .25, and both .000 and no fraction give .0. The offset gains
    // seconds, Z becomes +00:00:00, and lower-case t and z are accepted.
    const struct {
        const char* rfc3339;
        const char* shown;
    } cases[] = {
        {"2025-03-07T09:30:00Z", "2025-03-07 9:30:00.0 +00:00:00"},
        {"2025-03-07T00:05:09.250+02:00", "2025-03-07 0:05:09.25 +02:00:00"},
        {"2025-12-31T23:59:59.123456789-05:30", "2025-12-31 23:59:59.123456789 -05:30:00"},
        {"2025-01-02t03:04:05.000z", "2025-01-02 3:04:05.0 +00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_release_date(c.rfc3339), c.shown) << c.rfc3339;
    // Well formed, but no such day exists, so checking the pattern alone would not be enough.
    EXPECT_FALSE(format_release_date("2025-02-30T00:00:00Z"));
    EXPECT_FALSE(format_release_date("2025-03-07"));
}

}  // namespace
}  // namespace tarrow
