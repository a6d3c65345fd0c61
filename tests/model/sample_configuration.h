/*
 * Two builders return a complete configuration by value and share fixed_uuid for ids. Both fill
 * the flat channel lists first, because the SDI slots then take their sources from those lists,
 * and add the video groups last. One uses constants throughout; the other draws from a seeded
 * generator, so the order of its draws is part of what a seed means.
 */
#pragma once
// Configurations for the project-file tests: one holding every record kind,
// every optional value both present and absent, and awkward texts.

#include <random>
#include <string>

#include "model/configuration.h"
#include "model/uuid.h"

namespace tarrow::testing {

// Spreads one seed over all 16 bytes, modulo 256: seed 1 gives 17, 46, 75 and so on up to 196. As
// 17 is odd, different seeds give different ids, and repeating a seed is how a channel names a
// group.
inline Uuid fixed_uuid(uint8_t seed) {
    Uuid id;
    for (int i = 0; i < 16; ++i) id.bytes[i] = static_cast<uint8_t>(seed * 17 + i * 29);
    return id;
}

// Quotation mark, backslash, every escape, other controls, DEL, "/" and
// letters outside ASCII (two, three and four bytes).
inline const std::string kAwkwardText = std::string("q\"b\\s/\b\t\n\f\r") + '\x01' + '\x1f' + '\x7f' +
                                        "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xa7" + std::string(1, '\0') + "end";

inline NewAudioConfiguration every_record_kind() {
    NewAudioConfiguration c;
    c.name = "Studio \"A\" " + kAwkwardText;
    c.version = "2.1";
    c.author = "Jos\xc3\xa9";
    c.buzz_out_completed_by = "tech";
    c.buzz_out_completed_at = "2025-03-14T09:26:53.250+00:00";
    // The second entry is reused below as the source of a slot, so its position matters. The third
    // holds the largest 32-bit number, which a signed 32-bit type could not carry.
    c.madi_channels = {{1, 1, "L", false, ""}, {1, 1, "R", true, kAwkwardText}, {4294967295u, 0, "", false, "seq"}};
    c.dante_channels = {{2, 3, false, "dante"}};
    c.waves_channels = {{5, 6, true, ""}};
    c.milan_channels = {{7, 8, false, "milan"}};
    c.aes_channels = {{1, "L", false, ""}, {1, "R", true, "r"}};
    c.embedded_channels = {{1, 2, 16, false, "", ""}, {3, 4, 8, true, "d", "Camera \xe2\x82\xac"}};

    SdiChannel a;
    a.id = fixed_uuid(1);
    a.name = "SDI 1";
    a.channel_number = 1;
    a.embedded_audio_count = 18446744073709551615ull;  // does not match the slots, as a file may say
    SdiAssignment s1;
    s1.name = "CH1";
    s1.assigned = AudioSource{c.madi_channels[1]};
    s1.muted = true;
    s1.confirmed = true;
    s1.notes = kAwkwardText;
    s1.buzz_result = BuzzResult::Verified;
    s1.buzz_updated_at = "2025-03-14T09:26:53+00:00";
    SdiAssignment s2;
    s2.name = "Embedded 2";
    SdiAssignment s3;
    s3.name = "CH3";
    s3.buzz_result = BuzzResult::Skipped;
    a.assignments = {s1, s2, s3};
    // Covers the five source kinds that s1 does not. The name is built before the push, so with
    // three slots present these become CH4 to CH8.
    for (const AudioSource& src : {AudioSource{c.dante_channels[0]}, AudioSource{c.waves_channels[0]},
                                   AudioSource{c.milan_channels[0]}, AudioSource{c.aes_channels[1]},
                                   AudioSource{c.embedded_channels[1]}}) {
        SdiAssignment s;
        s.name = "CH" + std::to_string(a.assignments.size() + 1);
        s.assigned = src;
        s.buzz_result = BuzzResult::Failed;
        a.assignments.push_back(s);
    }
    a.enabled = false;
    a.location = "Router out 12 / 10.0.0.1";
    a.source_type = VideoSourceType::ST2110;
    a.group_id = fixed_uuid(9);

    SdiChannel b;
    b.id = fixed_uuid(2);
    b.name = "NDI cam";
    b.channel_number = 4294967295u;
    b.source_type = VideoSourceType::NDI;
    SdiChannel d;
    d.id = fixed_uuid(3);
    d.name = "ST 2022";
    d.source_type = VideoSourceType::ST2022;
    d.embedded_audio_count = 2;
    d.assignments = {SdiAssignment{"CH1"}, SdiAssignment{"CH2"}};
    c.sdi_channels = {a, b, d};

    // Seed 9 is also the group id of the first SDI channel, so that link resolves; no channel
    // names the second group.
    c.video_groups = {{fixed_uuid(9), "Cameras", "all cameras", Rgb{33, 150, 243}},
                      {fixed_uuid(10), "Empty", "", std::nullopt}};
    c.created_at = "2025-01-01T00:00:00+00:00";
    c.modified_at = "2025-03-14T09:26:53.123456789+00:00";
    return c;
}

// A random configuration drawn from `seed`, for round trips.
inline NewAudioConfiguration random_configuration(uint32_t seed) {
    // The standard fixes the output of mt19937 for a seed. Adding, removing or moving a draw
    // shifts the later ones, so a seed noted from a failure would then yield other data.
    std::mt19937 rng(seed);
    auto number = [&] { return static_cast<uint32_t>(rng()); };
    auto flag = [&] { return rng() % 2 == 0; };
    auto text = [&] {
        static const std::string pieces[] = {"", "a", "\"", "\\", "\n", "\x01", "\xc3\xa9", "/", " ", "\xf0\x9f\x8e\xa7"};
        std::string out;
        // The count, 0 to 4, is drawn once, in the initialiser; a call in the condition would draw
        // again on each pass. The 10 must match the number of pieces. Each piece is whole UTF-8,
        // so the joined text is valid too.
        for (uint32_t i = rng() % 5; i > 0; --i) out += pieces[rng() % 10];
        return out;
    };
    NewAudioConfiguration c;
    c.name = text();
    c.version = text();
    c.author = text();
    c.created_at = text();
    for (uint32_t i = rng() % 4; i > 0; --i) c.madi_channels.push_back({number(), number(), text(), flag(), text()});
    for (uint32_t i = rng() % 3; i > 0; --i) c.dante_channels.push_back({number(), number(), flag(), text()});
    for (uint32_t i = rng() % 3; i > 0; --i) c.aes_channels.push_back({number(), text(), flag(), text()});
    for (uint32_t i = rng() % 3; i > 0; --i)
        c.embedded_channels.push_back({number(), number(), number(), flag(), text(), text()});
    for (uint32_t i = rng() % 3; i > 0; --i) {
        SdiChannel ch;
        ch.id = fixed_uuid(static_cast<uint8_t>(rng()));
        ch.name = text();
        ch.channel_number = number();
        ch.embedded_audio_count = (uint64_t{number()} << 32) | number();
        for (uint32_t k = rng() % 4; k > 0; --k) {
            SdiAssignment s;
            s.name = text();
            // The emptiness tests guard the [0]. With both lists filled, about half the slots take
            // the MADI source, a quarter the embedded one, and a quarter stay unassigned.
            if (flag() && !c.madi_channels.empty()) s.assigned = AudioSource{c.madi_channels[0]};
            else if (flag() && !c.embedded_channels.empty()) s.assigned = AudioSource{c.embedded_channels[0]};
            s.muted = flag();
            s.confirmed = flag();
            s.notes = text();
            s.buzz_result = static_cast<BuzzResult>(rng() % 4);
            s.buzz_updated_at = text();
            ch.assignments.push_back(s);
        }
        ch.enabled = flag();
        ch.location = text();
        ch.source_type = static_cast<VideoSourceType>(rng() % 4);
        // One of 256 ids, drawn independently of the group ids below, so it may name no group in
        // the list.
        if (flag()) ch.group_id = fixed_uuid(static_cast<uint8_t>(rng()));
        c.sdi_channels.push_back(ch);
    }
    for (uint32_t i = rng() % 3; i > 0; --i) {
        std::optional<Rgb> color;
        if (flag()) color = Rgb{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())};
        c.video_groups.push_back({fixed_uuid(static_cast<uint8_t>(rng())), text(), text(), color});
    }
    return c;
}

}  // namespace tarrow::testing
