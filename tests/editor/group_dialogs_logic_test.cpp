// The decisions behind Change Group Number and Rename Embedded Group.
#include "editor/group_dialogs_logic.h"

#include <gtest/gtest.h>

#include "editor/editor_fixtures.h"
#include "ui/icons.h"

namespace tarrow {
namespace {

using testing::channel_holding;
using testing::SourceLists;

TEST(GroupNumberDialog, ReadsTrimmedUnsignedDecimals) {
    const struct {
        const char* text;
        std::optional<uint32_t> want;
    } cases[] = {
        {" 7 ", 7},
        {"+5", 5},
        {"\t\u00A012\u3000\u2003", 12},
        {"007", 7},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"-5", std::nullopt},
        {"5a", std::nullopt},
        {"5.0", std::nullopt},
        {"+", std::nullopt},
        {"++5", std::nullopt},
        {"5 5", std::nullopt},
        {"\u0665", std::nullopt},  // a digit of another script
        {"   ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(read_group_number(c.text), c.want) << '"' << c.text << '"';
}

TEST(GroupNumberDialog, CheckGivesTheFirstMatchingMessage) {
    // Group numbers in use: MADI 1 and 4, Dante 2, Embedded 3. Duplicates are looked for within
    // the requested kind alone, so MADI may take 2 while Dante may not.
    SourceLists l;
    l.madi = {{.major = 1, .minor = 1}, {.major = 4, .minor = 1}};
    l.dante = {{.major = 2, .index = 1}};
    l.embedded = {{.group = 3, .index = 1}};
    using M = GroupNumberMessage;
    // The order of the tests shows in two rows. An empty input gives no message yet cannot be
    // applied, whereas two spaces are reported as not a number, so emptiness is judged before
    // trimming. MADI 1 is both the current number and present in the list, and the message about
    // the current number wins.
    const struct {
        const char* kind;
        const char* input;
        M message;
        bool can_apply;
    } cases[] = {
        {"MADI", " 7 ", M::None, true},
        {"MADI", "+5", M::None, true},
        {"MADI", "-5", M::NotANumber, false},
        {"MADI", "  ", M::NotANumber, false},
        {"MADI", "", M::None, false},
        {"MADI", "0", M::OutOfRange, false},
        {"MADI", "100", M::OutOfRange, false},
        {"MADI", "99", M::None, true},
        {"MADI", "1", M::CurrentNumber, false},
        {"MADI", "4", M::AlreadyExists, false},
        {"MADI", "2", M::None, true},  // used only by Dante
        {"Dante", "2", M::AlreadyExists, false},
        {"Embedded", "3", M::AlreadyExists, false},
        {"Waves", "4", M::None, true},
        {"AES", "4", M::None, true},  // no list of that name: no duplicates
    };
    for (const auto& c : cases) {
        // Each request starts from group 1, so an input of 1 means no change.
        const GroupNumberRequest request{c.kind, 1, c.input};
        const GroupNumberCheck check = check_group_number(request, l.refs());
        EXPECT_EQ(check.message, c.message) << c.kind << " '" << c.input << "'";
        EXPECT_EQ(check.can_apply, c.can_apply) << c.kind << " '" << c.input << "'";
    }
}

TEST(GroupNumberDialog, MessagesAndTheirColours) {
    const std::string warning = icon_to_string(icon::warning);
    EXPECT_EQ(group_number_message_text(GroupNumberMessage::NotANumber), warning + " Please enter a valid number");
    EXPECT_EQ(group_number_message_text(GroupNumberMessage::OutOfRange), warning + " Number must be between 1 and 99");
    EXPECT_EQ(group_number_message_text(GroupNumberMessage::AlreadyExists),
              warning + " This group number already exists");
    const std::string current = group_number_message_text(GroupNumberMessage::CurrentNumber);
    EXPECT_EQ(current, icon_to_string(icon::info) + " This is the current number");
    EXPECT_EQ(group_number_message_text(GroupNumberMessage::None), "");

    // The colour is chosen from the finished text, not from the enum value, so the tests pass in a
    // warning and an info text as the user would see them.
    const ImVec4 orange = group_number_message_color(warning + " Number must be between 1 and 99");
    const ImVec4 grey = group_number_message_color(current);
    // Colour parts are stored as fractions of 1. Scaling by 255 brings back the byte value, and
    // the float comparison absorbs the rounding.
    EXPECT_FLOAT_EQ(orange.x * 255, 220);
    EXPECT_FLOAT_EQ(orange.y * 255, 100);
    EXPECT_FLOAT_EQ(orange.z * 255, 50);
    EXPECT_FLOAT_EQ(grey.x * 255, 160);
}

TEST(GroupNumberDialog, ApplyRenumbersTheGroupAndItsSlotCopiesOnly) {
    SourceLists l;
    // The two records of group 1 are not neighbours, so renumbering has to go through the whole
    // list.
    l.madi = {{.major = 1, .minor = 1, .side = "L"}, {.major = 2, .minor = 1}, {.major = 1, .minor = 1, .side = "R"}};
    l.dante = {{.major = 1, .index = 1}};
    l.embedded = {{.group = 1, .index = 1}};
    // Slots 0 to 3 hold MADI 1 R, Dante 1, MADI 2 and Embedded 1. Three of them share the group
    // number 1, but just the MADI one may follow the first change.
    std::vector<SdiChannel> sdi{channel_holding({AudioSource{l.madi[2]}, AudioSource{l.dante[0]},
                                                 AudioSource{l.madi[1]}, AudioSource{l.embedded[0]}})};
    sdi.push_back(channel_holding({AudioSource{l.madi[0]}}));
    // Renumbering has to step over a slot without a source; reading its assigned value would be
    // undefined.
    sdi[1].assignments.push_back(SdiAssignment{});  // an empty slot

    // The result has three states: true when something was renumbered, false when the input was
    // valid but nothing had the old number, and no value when the input was refused.
    EXPECT_EQ(apply_group_number_change({"MADI", 1, " 5"}, l.refs(), sdi), std::optional<bool>(true));
    EXPECT_EQ(l.madi[0].major, 5u);
    EXPECT_EQ(l.madi[1].major, 2u);
    EXPECT_EQ(l.madi[2].major, 5u);
    // Compares the whole copy with its record, so a side or description lost while renumbering
    // would fail as well.
    EXPECT_EQ(std::get<MadiChannel>(*sdi[0].assignments[0].assigned), l.madi[2]);
    EXPECT_EQ(std::get<MadiChannel>(*sdi[1].assignments[0].assigned), l.madi[0]);
    EXPECT_EQ(std::get<MadiChannel>(*sdi[0].assignments[2].assigned).major, 2u);
    EXPECT_EQ(std::get<DanteChannel>(*sdi[0].assignments[1].assigned).major, 1u) << "other kinds keep theirs";
    EXPECT_EQ(l.dante[0].major, 1u);

    // Embedded sources keep their number in group instead of major, so they need a case of their
    // own.
    EXPECT_EQ(apply_group_number_change({"Embedded", 1, "9"}, l.refs(), sdi), std::optional<bool>(true));
    EXPECT_EQ(l.embedded[0].group, 9u);
    EXPECT_EQ(std::get<EmbeddedChannel>(*sdi[0].assignments[3].assigned).group, 9u);
}

TEST(GroupNumberDialog, ApplyChecksTheNumberAgain) {
    SourceLists l;
    l.waves = {{.major = 1, .index = 1}, {.major = 2, .index = 1}};
    std::vector<SdiChannel> sdi{channel_holding({AudioSource{l.waves[0]}})};
    // A real copy of the vectors, taken before any call, since refs() lets the function change the
    // lists in place.
    const SourceLists before = l;
    const std::vector<SdiChannel> sdi_before = sdi;
    // One input for each reason to refuse: already used, below and above the range, the current
    // number, not a number, and empty. A refusal must leave both the list and the slots untouched.
    for (const char* input : {"2", "0", "100", "1", "x", ""}) {
        EXPECT_EQ(apply_group_number_change({"Waves", 1, input}, l.refs(), sdi), std::nullopt) << input;
        EXPECT_EQ(l.waves, before.waves) << input;
        EXPECT_EQ(sdi, sdi_before) << input;
    }
}

TEST(GroupNumberDialog, CopiesOfADeletedGroupAreRenumberedAndThatIsAChange) {
    // The lists stay empty. Only the slot still knows Milan group 3, and changing that copy is
    // enough to report true.
    SourceLists l;
    std::vector<SdiChannel> sdi{channel_holding({AudioSource{MilanChannel{.major = 3, .index = 2}}})};
    EXPECT_EQ(apply_group_number_change({"Milan", 3, "4"}, l.refs(), sdi), std::optional<bool>(true));
    EXPECT_EQ(std::get<MilanChannel>(*sdi[0].assignments[0].assigned).major, 4u);
    // Nothing of that number anywhere: nothing changed.
    EXPECT_EQ(apply_group_number_change({"Milan", 3, "5"}, l.refs(), sdi), std::optional<bool>(false));
}

TEST(RenameEmbeddedGroup, NamesEveryRecordOfTheGroupOnly) {
    std::vector<EmbeddedChannel> list{{.group = 2, .index = 1, .group_name = ""},
                                      {.group = 1, .index = 1, .group_name = "Other"},
                                      {.group = 2, .index = 2, .group_name = "Cameras"}};
    // The name is stored exactly as typed, surrounding spaces included.
    EXPECT_TRUE(rename_embedded_group(list, 2, "  Mics  "));
    EXPECT_EQ(list[0].group_name, "  Mics  ");
    EXPECT_EQ(list[2].group_name, "  Mics  ");
    EXPECT_EQ(list[1].group_name, "Other");
    // An empty name is a valid one: it clears the group's name and still reports true, while the
    // missing group 5 below gives false.
    EXPECT_TRUE(rename_embedded_group(list, 2, ""));
    EXPECT_EQ(list[2].group_name, "");
    EXPECT_FALSE(rename_embedded_group(list, 5, "x"));
}

TEST(RenameEmbeddedGroup, TargetIsKeptInWidgetMemory) {
    ImGuiStorage storage;
    // Before anything is stored, the number reads as no value and the name as empty. The number is
    // the one that tells whether a target exists, because an empty name can also be stored on
    // purpose.
    EXPECT_EQ(gui_data_get_temp_u32_fixed_id(storage), std::nullopt);
    EXPECT_EQ(gui_data_get_temp_string_fixed_id(storage), "");

    // Every name overwrites the one before, so leftovers of a longer name would show. The lengths
    // run from 0 to 1000 bytes, one name has bytes above 127, and the last needs its explicit
    // length of 10, since the constructor would otherwise stop at the zero byte.
    for (const std::string& name : {std::string("Cameras"), std::string(), std::string("a"), std::string("abcd"),
                                   std::string("Caf\xc3\xa9 \xe2\x82\xac"), std::string(1000, 'x'),
                                   std::string("nul\0inside", 10)}) {
        store_group_dialog_target(storage, 0, name);
        // Group 0 must come back as a stored 0 and not as the missing value.
        EXPECT_EQ(gui_data_get_temp_u32_fixed_id(storage), std::optional<uint32_t>(0));
        EXPECT_EQ(gui_data_get_temp_string_fixed_id(storage), name);
    }
    // ImGuiStorage keeps plain int values, so the largest unsigned number shows that all 32 bits
    // survive the round trip.
    store_group_dialog_target(storage, UINT32_MAX, "long name first");
    // Replaces the name alone; the group number stored one line earlier has to remain.
    store_group_dialog_name(storage, "short");
    EXPECT_EQ(gui_data_get_temp_string_fixed_id(storage), "short");
    EXPECT_EQ(gui_data_get_temp_u32_fixed_id(storage), std::optional<uint32_t>(UINT32_MAX));

    clear_group_dialog_target(storage);
    EXPECT_EQ(gui_data_get_temp_u32_fixed_id(storage), std::nullopt);
    EXPECT_EQ(gui_data_get_temp_string_fixed_id(storage), "");
}

}  // namespace
}  // namespace tarrow
