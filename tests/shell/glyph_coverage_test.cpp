// Every text the program's sources contain must reach the screen as real
// glyphs once passed through screen_text(): no fallback "?" and no boxes.
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/frame_harness.h"
#include "source_literals.h"
#include "ui/fonts.h"
#include "ui/screen_text.h"

namespace tarrow {
namespace {

using test::SourceLiteral;
using test::string_literals;

// The code points of a UTF-8 text; nullopt when the bytes are not UTF-8
// (a literal holding binary data rather than a text).
std::optional<std::vector<char32_t>> code_points(std::string_view text) {
    std::vector<char32_t> out;
    // The loop head has no step of its own: each round moves on by the length of the sequence it
    // read.
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length: 0 means one byte, 110 two, 1110 three and
        // 11110 four. Anything else, such as a continuation byte in first place, gives 0 and ends
        // the reading.
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // The length is checked against the bytes left before the inner loop runs, so a sequence
        // cut off at the end is refused without reading past the text.
        if (length == 0 || i + length > text.size()) return std::nullopt;
        // The shift keeps just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
        // three, 0x07 for four. For "→", the bytes E2 86 92, it leaves 2; the next byte makes that
        // 0x86 and the last one 0x2192.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (cont & 0x3F);
        }
        out.push_back(cp);
        i += length;
    }
    return out;
}

// Written without leading zeros, so 0x41 becomes U+41. Used for messages only.
std::string hex(char32_t cp) {
    std::ostringstream out;
    out << "U+" << std::uppercase << std::hex << static_cast<uint32_t>(cp);
    return out.str();
}

// A headless toolkit context with the program's fonts built.
class FontsLoaded : public ::testing::Test {
protected:
    void SetUp() override {
        // The atlas is passed in and stays outside the context, so the tests of this fixture share
        // one set of built fonts and destroying a context leaves it alone.
        context_ = ImGui::CreateContext(&testing::shared_font_atlas());
        // A failed ASSERT in SetUp() keeps the test body from running, so the bodies may use
        // fonts().text without checking it.
        ASSERT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
        ASSERT_NE(fonts().text, nullptr);
    }
    void TearDown() override { ImGui::DestroyContext(context_); }

    // The range is checked before the cast: a narrow ImWchar would cut U+1F50D down to 0xF50D and
    // ask for a different character. The lookup without fallback returns null for a missing glyph
    // instead of the "?" glyph.
    static bool drawable(const ImFont* font, char32_t cp) {
        return cp <= 0xFFFF && font->FindGlyphNoFallback(static_cast<ImWchar>(cp)) != nullptr;
    }

private:
    ImGuiContext* context_ = nullptr;
};

TEST(SourceLiterals, ReadsLiteralsAsTheCompilerDoes) {
    const struct {
        const char* source;
        std::vector<std::string> expected;
    } cases[] = {
        {"auto a = \"plain\"; // \"comment\"\n", {"plain"}},
        {"/* \"block\"\n */ f(\"after\");", {"after"}},
        {"#include \"app/app.h\"\n  # include <x>\nx = \"kept\";", {"kept"}},
        {"#define ICON \"\\xee\\xa1\\xac\"\n", {"\xee\xa1\xac"}},
        {"s = \"a\\\"b\\\\c\\n\";", {"a\"b\\c\n"}},
        {"s = \"\\u2192 \\U0001F50D\";", {"\u2192 \U0001F50D"}},
        {"s = \"one \" /* between */ \"two\"\n \"three\";", {"one twothree"}},
        {"f(\"one\", \"two\");", {"one", "two"}},
        {"s = R\"(raw \\n \"quoted\")\";", {"raw \\n \"quoted\""}},
        {"s = R\"x(a)\"b)x\";", {"a)\"b"}},
        {"s = u8\"wide\"; c = '\"'; d = L'\\''; n = 1'000'000; t = \"after\";", {"wide", "after"}},
        {"s = \"\\101\\x42\";", {"AB"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        // Just the bytes are compared here, in source order. Line numbers have their own check
        // below.
        for (const SourceLiteral& literal : string_literals(c.source)) got.push_back(literal.bytes);
        EXPECT_EQ(got, c.expected) << c.source;
    }
    const auto lines = string_literals("a\n/*\n*/\nb = \"x\";\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].line, 4);
}

TEST_F(FontsLoaded, EveryTextOfTheProgramHasRealGlyphs) {
    const std::filesystem::path src = std::filesystem::path(TARROW_SOURCE_DIR) / "src";
    // Collected rather than reported on the spot, so that one run lists all the gaps.
    std::vector<std::string> missing;
    // Together with the count of texts this guards against an empty pass: a wrong folder or a
    // reader that finds nothing would otherwise leave nothing missing.
    bool saw_window_title = false;
    size_t texts = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        // Binary mode keeps the bytes and line breaks as they are in the file.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (const SourceLiteral& literal : string_literals(source)) {
            if (literal.bytes.find("Varno | Tarrow - Audio to Video Layout Designer") != std::string::npos) {
                saw_window_title = true;
            }
            if (!code_points(literal.bytes)) continue;  // binary data, not a text
            ++texts;
            // What is tested is the text after replacement, since that is what gets drawn. If it
            // is no longer UTF-8 the test stops, as there would be no characters to look up.
            const auto shown = code_points(screen_text(literal.bytes));
            ASSERT_TRUE(shown) << "screen_text broke the UTF-8 of " << literal.bytes;
            for (char32_t cp : *shown) {
                if (cp < 0x20 || cp == 0x7F) continue;  // line breaks and tabs are layout, not glyphs
                // U+FFFD is what screen_text() shows for a character it has
                // no glyph for; only a text that holds it itself may show it.
                const bool replaced = cp == 0xFFFD && literal.bytes.find("\uFFFD") == std::string::npos;
                // A character that was replaced by U+FFFD counts as missing even when the font can
                // draw U+FFFD, because the reader would not see what was written.
                if (!replaced && drawable(fonts().text, cp)) continue;
                std::ostringstream where;
                where << std::filesystem::relative(entry.path(), src).string() << ':' << literal.line << ": "
                      << hex(cp) << " in \"" << literal.bytes << '"';
                missing.push_back(where.str());
            }
        }
    }
    EXPECT_TRUE(saw_window_title) << "the walk did not reach the program's sources";
    EXPECT_GT(texts, 0u);
    for (const std::string& m : missing) ADD_FAILURE() << "no glyph: " << m;
}

TEST_F(FontsLoaded, EveryReplacementIsNeededAndDrawable) {
    for (const GlyphReplacement& r : glyph_replacements()) {
        SCOPED_TRACE(hex(r.from) + " -> " + hex(r.to));
        // Zero means that the character is left out of the shown text, so there is no glyph to
        // look for.
        if (r.to == 0) continue;  // invisible characters, dropped
        // A character the text font draws itself stays as written.
        EXPECT_FALSE(drawable(fonts().text, r.from));
        // 0xE000 is where Unicode's private use area begins; a replacement below it would be an
        // ordinary character.
        EXPECT_GE(r.to, 0xE000u) << "replacements are icons of the icon font";
        EXPECT_TRUE(drawable(fonts().text, r.to));
        // The same replacement may turn up in text set in either font, so both must have it.
        EXPECT_TRUE(drawable(fonts().mono, r.to));
    }
}

TEST_F(FontsLoaded, IconsAreMergedIntoTextAndMonoAndSitOnTheTextLine) {
    const char32_t icons[] = {0xE002, 0xE050, 0xE0BC, 0xE145, 0xE5C9, 0xE86C, 0xE872, 0xE88E, 0xEACD, 0xF01F};
    for (char32_t cp : icons) {
        EXPECT_TRUE(drawable(fonts().text, cp)) << hex(cp);
        EXPECT_TRUE(drawable(fonts().mono, cp)) << hex(cp);
    }
    // The icon's box overlaps the capital letters' box: neither floating
    // above the line nor hanging below it.
    const ImFontGlyph* letter = fonts().text->FindGlyphNoFallback('H');
    // One of the icons checked above, taken as the sample for height.
    const ImFontGlyph* icon = fonts().text->FindGlyphNoFallback(0xE86C);
    ASSERT_NE(letter, nullptr);
    ASSERT_NE(icon, nullptr);
    // Y0 and Y1 are a glyph's top and bottom measured within the line, so the two middles can be
    // compared directly. A difference of up to 2 is allowed.
    const float letter_middle = (letter->Y0 + letter->Y1) / 2;
    const float icon_middle = (icon->Y0 + icon->Y1) / 2;
    EXPECT_NEAR(icon_middle, letter_middle, 2.0f);
    // The three styles have to be fonts of their own, not the text font under another name.
    EXPECT_NE(fonts().bold, fonts().text);
    EXPECT_NE(fonts().italic, fonts().text);
    EXPECT_NE(fonts().mono, fonts().text);
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts[0], fonts().text) << "the text font is the default font";
}

}  // namespace
}  // namespace tarrow
