/*
 * Pins down the two texts made for an audio source and the identity that goes with them. The long
 * label shows a MADI or Dante description in place of the numbers, while the short one is built
 * from kind, numbers and side, so editing a description or the ignore flag leaves a source the
 * same. The last test holds the packed SourceKey to that same identity, so that sets keyed by it
 * and comparisons by text cannot drift apart.
 */
#include "model/labels.h"

#include <unordered_set>

#include "model/source_key.h"

#include <gtest/gtest.h>

namespace tarrow {
namespace {

struct LabelCase {
    AudioSource source;
    const char* long_label;
    const char* short_label;
};

TEST(Labels, LongAndShortForEveryKind) {
    // The second number is padded to at least two digits, so 5 reads 05 and 128 stays whole; the
    // short embedded label is the exception and gives 2.3. MADI drops the blank before an empty
    // side but AES keeps it, hence the trailing blank in its texts. The 4294967295 row takes both
    // numbers to the 32-bit limit.
    const LabelCase cases[] = {
        {MadiChannel{1, 5, "", false, ""}, "MADI 1.05", "M 1.05"},
        {MadiChannel{2, 12, "L", false, ""}, "MADI 2.12 L", "M 2.12 L"},
        {MadiChannel{1, 3, "R", false, "Presenter mic"}, "Presenter mic", "M 1.03 R"},
        {DanteChannel{3, 7, false, ""}, "Dante 3.07", "D 3.07"},
        {WavesChannel{1, 128, false, ""}, "Waves 1.128", "W 1.128"},
        {MilanChannel{10, 0, false, ""}, "Milan 10.00", "Mi 10.00"},
        {AesChannel{4, "R", false, ""}, "AES 1.04 R", "A 1.04 R"},
        {AesChannel{12, "", false, ""}, "AES 1.12 ", "A 1.12 "},
        {EmbeddedChannel{2, 3, 8, false, "", ""}, "Embedded 2.03", "E 2.3"},
        {EmbeddedChannel{2, 10, 16, true, "", "Cam"}, "Embedded 2.10", "E 2.10"},
        {EmbeddedChannel{11, 0, 8, false, "", ""}, "Embedded 11.00", "E 11.0"},
        // A description of one blank is kept as it is, never trimmed.
        {DanteChannel{1, 1, false, " "}, " ", "D 1.01"},
        {MadiChannel{4294967295u, 4294967295u, "L", true, ""}, "MADI 4294967295.4294967295 L",
         "M 4294967295.4294967295 L"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(audio_source_label(c.source), c.long_label);
        EXPECT_EQ(audio_source_short_label(c.source), c.short_label);
    }
}

TEST(Labels, MadiChannelLabelMatchesSourceLabel) {
    MadiChannel plain{2, 12, "L", false, ""};
    MadiChannel described{1, 3, "R", false, "Presenter mic"};
    EXPECT_EQ(madi_channel_label(plain), audio_source_label(AudioSource{plain}));
    EXPECT_EQ(madi_channel_label(described), "Presenter mic");
}

TEST(Labels, IdentityIsKindAndShortLabel) {
    AudioSource left = MadiChannel{1, 1, "L", false, ""};
    AudioSource right = MadiChannel{1, 1, "R", false, ""};
    AudioSource sequential = MadiChannel{1, 1, "", false, ""};
    // Both the flag and the description differ from left, yet this must still count as the same
    // source.
    AudioSource left_edited = MadiChannel{1, 1, "L", true, "Renamed"};
    EXPECT_FALSE(same_source(left, right));
    EXPECT_FALSE(same_source(left, sequential));
    EXPECT_TRUE(same_source(left, left_edited));
    // Equal numbers in different kinds are different sources.
    EXPECT_FALSE(same_source(AudioSource{DanteChannel{1, 1, false, ""}}, AudioSource{WavesChannel{1, 1, false, ""}}));
    // Run together, both pairs of numbers would read 110, so only the dot's place tells them
    // apart.
    EXPECT_FALSE(same_source(AudioSource{EmbeddedChannel{1, 10, 8, false, "", ""}},
                             AudioSource{EmbeddedChannel{11, 0, 8, false, "", ""}}));
}


// The packed key and the label text must agree on identity for every pair,
// including unusual sides a file may hold and numbers whose digits could run
// together in the text.
TEST(Labels, SourceKeyAgreesWithKindAndShortLabel) {
    // MADI 11/1 and 1/101 both give the digits 1101 once padded. Three entries repeat an earlier
    // identity with or without other details changed, so the 21 entries hold 18 identities.
    const AudioSource sources[] = {
        MadiChannel{1, 1, "", false, ""},      MadiChannel{1, 1, "L", false, ""},
        MadiChannel{1, 1, "R", true, "x"},     MadiChannel{1, 1, "L ", false, ""},
        MadiChannel{11, 1, "", false, ""},     MadiChannel{1, 11, "", false, ""},
        MadiChannel{1, 101, "", false, ""},    MadiChannel{11, 1, "", false, ""},
        DanteChannel{1, 1, false, ""},         DanteChannel{1, 1, true, "d"},
        WavesChannel{1, 1, false, ""},         MilanChannel{1, 1, false, ""},
        MilanChannel{4294967295u, 0, false, ""},
        AesChannel{1, "L", false, ""},         AesChannel{1, "", false, ""},
        AesChannel{1, "R", false, ""},         AesChannel{10, "L", false, ""},
        EmbeddedChannel{1, 10, 8, false, "", ""}, EmbeddedChannel{11, 0, 8, false, "", ""},
        EmbeddedChannel{1, 10, 16, true, "e", "Cam"}, EmbeddedChannel{1, 1, 8, false, "", ""},
    };
    std::unordered_set<SourceKey, SourceKeyHash> keys;
    std::unordered_set<std::string> labels;
    for (const AudioSource& a : sources) {
        keys.insert(source_key(a));
        labels.insert(std::string(kind_word(source_kind(a))) + "|" + audio_source_short_label(a));
        for (const AudioSource& b : sources) {
            const bool by_label = a.index() == b.index() && audio_source_short_label(a) == audio_source_short_label(b);
            EXPECT_EQ(source_key(a) == source_key(b), by_label)
                << audio_source_short_label(a) << " / " << audio_source_short_label(b);
            // Equal keys must hash alike or a set would keep both; unequal keys may share a hash,
            // so that direction is not tested.
            if (by_label) {
                EXPECT_EQ(SourceKeyHash{}(source_key(a)), SourceKeyHash{}(source_key(b)));
            }
        }
    }
    // Both sets must have folded the repeated entries in the same way.
    EXPECT_EQ(keys.size(), labels.size());
}

}  // namespace
}  // namespace tarrow
