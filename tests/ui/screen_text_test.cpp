#include "ui/screen_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tarrow {
namespace {

TEST(ScreenText, MapsWhatTheFontsCannotDraw) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Plain caption", "Plain caption"},
        {"", ""},
        // Characters the text font has stay as written.
        {"Opened HTML report in browser \u2014 use Print \u2192 Save as PDF.",
         "Opened HTML report in browser \u2014 use Print \u2192 Save as PDF."},
        {"\u2600 Light Mode", "\u2600 Light Mode"},
        {"\uE86C Done", "\uE86C Done"},
        // Emoji above U+FFFF become icons of the icon font.
        {"\U0001F50D Search", "\uE8B6 Search"},
        {"\U0001F319 Dark Mode", "\uE51C Dark Mode"},
        {"\U0001F512 Privacy Policy", "\uE897 Privacy Policy"},
        {"\U0001F4CB Third-Party Licenses", "\uE14F Third-Party Licenses"},
        {"a\U0001F4E1b\U0001F507c\U0001F504d\U0001F4DCe\U0001F4A1", "a\uE8BFb\uE04Fc\uE627d\uEA3Ee\uE0F0"},
        // Symbols the text font lacks.
        {"\u2705 Verified", "\uE834 Verified"},
        {"\u274C Missing/Wrong Destinations", "\uE5CD Missing/Wrong Destinations"},
        {"\u23ED Skip This Source", "\uE044 Skip This Source"},
        // Presentation selectors and joiners vanish; the symbol stays.
        {"\u26A0\uFE0F Warning", "\u26A0 Warning"},
        // Any other character above U+FFFF: a visible replacement.
        {"x\U0001F600y", "x\uFFFDy"},
        // Bytes that are not UTF-8 are left for the toolkit's own fallback.
        {"a\xFF" "b", "a\xFF" "b"},
        {"end \xF0\x9F\x94", "end \xF0\x9F\x94"},
        {"\xED\xA0\x80", "\xED\xA0\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screen_text(c.text), c.shown) << c.text;
    }
}

}  // namespace
}  // namespace tarrow
