// The harness's own helpers: fields typed into, ticked and chosen as a user
// does, drag and drop with real mouse frames, and the sandbox it runs in.
#include "shell/frame_harness.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shell/shortcuts.h"
#include "ui/widgets.h"

namespace tarrow {
namespace {

using testing::FrameHarness;

// A window of fields like the editor's rows, over plain test state. Its texts
// hold "##" and "%" as names from files may.
struct Fields {
    std::string name = "old name";
    std::string description;
    bool enabled = false;
    bool ignored = false;
    int group = 0;
    std::vector<std::string> groups{"None", "EVS ###1", "EVS ##2 %s###1"};

    // Runs inside each harness frame through extra_widgets and writes straight into the members,
    // so a test reads the outcome of its input from the struct after the call that sent it.
    void draw() {
        ImGui::SetNextWindowPos(ImVec2(200, 150));
        ImGui::SetNextWindowSize(ImVec2(700, 400));
        ImGui::Begin("Fields");
        ui::label("Name:");
        ImGui::SameLine();
        // The empty third argument means no hint. The tests therefore reach this field by the
        // label drawn before it on the same line, or by its id "name".
        ui::text_field("name", name, {}, 300.0f);
        // No label stands before this one, so it is found by its hint or its id. The hint has to
        // come out unchanged although "##" would end a label in ImGui and "%d" would be read as a
        // format.
        ui::text_field("description", description, "MADI 1.02 ##L %d");
        ui::check_box("Enabled", enabled);
        // With an empty caption the box can only be told by the separate id "ignore", which is
        // also the name the tests tick it by.
        ui::check_box("", ignored, "ignore");
        ui::label("Group:");
        ImGui::SameLine();
        if (ui::begin_combo("group", groups[group], 150.0f)) {
            // The list is built only in frames where the combo is open. The chosen index is
            // written at once, so later entries of the same frame already compare against the new
            // group.
            for (int i = 0; i < static_cast<int>(groups.size()); ++i)
                if (ui::combo_entry(groups[i], i == group, i)) group = i;
            // Belongs to an open combo only: ImGui expects the closing call just when the opening
            // one returned true, unlike End() below, which is due in either case.
            ui::end_combo();
        }
        ImGui::End();
    }
};

TEST(HarnessFields, RecordedWithTheirIdsHintsValuesAndWidths) {
    FrameHarness h;
    Fields fields;
    h.extra_widgets = [&] { fields.draw(); };
    h.frame();
    h.frame();

    const DrawnItem* name = h.find_field("Name:");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->kind, DrawnKind::TextField);
    EXPECT_EQ(name->id, "name");
    EXPECT_EQ(name->value, "old name");
    EXPECT_NEAR(name->max.x - name->min.x, 300.0f, 0.5f);
    // Comparing the pointers shows that both names lead to one recorded item, not to two that look
    // alike.
    EXPECT_EQ(h.find_field("MADI 1.02 ##L %d"), h.find_field("description")) << "found by hint and by id";
    EXPECT_EQ(h.find_field("Enabled")->kind, DrawnKind::CheckBox);
    EXPECT_EQ(h.find_field("ignore")->kind, DrawnKind::CheckBox);
    const DrawnItem* group = h.find_field("Group:");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->kind, DrawnKind::Combo);
    EXPECT_EQ(group->text, "None");
    EXPECT_NEAR(group->max.x - group->min.x, 150.0f, 0.5f);
    // The window's own title is no field, and a field is not found when the search is limited to a
    // window it is not in.
    EXPECT_EQ(h.find_field("Fields"), nullptr);
    EXPECT_EQ(h.find_field("Name:", "Other window"), nullptr);
}

TEST(HarnessFields, TypingReplacesTheTextThroughTheKeyboard) {
    FrameHarness h;
    Fields fields;
    h.extra_widgets = [&] { fields.draw(); };
    h.frame();
    // The member pointer names the text a case should change, so one loop can check both fields.
    // The cases run in order on the same Fields: the second empties what the first typed, and the
    // fourth replaces "Ämter → 2" with "x" through the id instead of the hint.
    const struct {
        const char* field;
        const char* typed;
        std::string Fields::*text;
    } cases[] = {
        {"Name:", "Studio ##B %s", &Fields::name},
        {"Name:", "", &Fields::name},
        {"MADI 1.02 ##L %d", "Ämter → 2", &Fields::description},
        {"description", "x", &Fields::description},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(h.type_into(c.field, c.typed)) << c.field;
        EXPECT_EQ(fields.*c.text, c.typed) << c.field;
        EXPECT_EQ(ImGui::GetActiveID(), 0u) << "Enter confirmed the field";
    }
    // Draws the field once more with the confirmed text, so the record read next shows the last
    // case's value.
    h.frame();
    EXPECT_EQ(h.find_field("MADI 1.02 ##L %d")->value, "x");
    EXPECT_FALSE(h.type_into("Enabled", "x")) << "not a text field";
    EXPECT_FALSE(h.type_into("No such field", "x"));
}

// A field being edited writes its own copy back in every frame: text changed
// underneath it (another configuration loaded, rows moved by a delete) ends
// the edit instead of being overwritten by the old text.
TEST(TextField, AnEditInProgressGivesWayToTextChangedUnderIt) {
    FrameHarness h;
    Fields fields;
    h.extra_widgets = [&] { fields.draw(); };
    h.frame();
    ASSERT_TRUE(h.type_into("Name:", "typed"));
    const DrawnItem* field = h.find_field("Name:");
    // A click in the middle gives the field the keyboard without changing its text. From here
    // ImGui edits a buffer of its own, apart from fields.name.
    h.click_at(ImVec2((field->min.x + field->max.x) / 2, (field->min.y + field->max.y) / 2));
    ASSERT_NE(ImGui::GetActiveID(), 0u) << "the field is being edited";

    // Changes the string behind the widget's back while that buffer still holds "typed". Were the
    // buffer written back in the next frames, "loaded" would be lost.
    fields.name = "loaded";
    h.frame();
    h.frame();
    EXPECT_EQ(fields.name, "loaded");
    EXPECT_EQ(ImGui::GetActiveID(), 0u);
    EXPECT_EQ(h.find_field("Name:")->value, "loaded");

    // Typing goes on as before once the field is clicked again.
    ASSERT_TRUE(h.type_into("Name:", "again"));
    EXPECT_EQ(fields.name, "again");
}

TEST(HarnessFields, CheckBoxesToggleAndCombosChooseByShownText) {
    FrameHarness h;
    Fields fields;
    h.extra_widgets = [&] { fields.draw(); };
    h.frame();

    // The second box is checked as well, to show that the click reached the box named and not its
    // neighbour. Ticking "Enabled" again later proves that a toggle also goes back to off.
    ASSERT_TRUE(h.toggle("Enabled"));
    EXPECT_TRUE(fields.enabled);
    EXPECT_FALSE(fields.ignored);
    ASSERT_TRUE(h.toggle("ignore"));
    EXPECT_TRUE(fields.ignored);
    ASSERT_TRUE(h.toggle("Enabled"));
    EXPECT_FALSE(fields.enabled);
    h.frame();
    EXPECT_TRUE(h.find_field("ignore")->checked);

    // Entries named by outside text are told apart by their given ids, and
    // found by their whole text.
    ASSERT_TRUE(h.choose("Group:", "EVS ##2 %s###1"));
    // ImGui takes an id from "###" onwards, so groups 1 and 2 would both be "###1". The index
    // given to combo_entry() keeps them apart, and the choice lands on 2 and then on 1.
    EXPECT_EQ(fields.group, 2);
    ASSERT_TRUE(h.choose("group", "EVS ###1"));
    EXPECT_EQ(fields.group, 1);
    h.frame();
    EXPECT_EQ(h.find_field("Group:")->text, "EVS ###1");
    // A text that matches no entry is reported as a failure and leaves the earlier choice, 1, in
    // place.
    EXPECT_FALSE(h.choose("Group:", "No such group"));
    EXPECT_EQ(fields.group, 1);
}

TEST(HarnessFields, ButtonsCaptionedWithOutsideTextKeepTheGivenIds) {
    // Names from a file that ImGui would read as the same id "k".
    const std::string names[] = {"Cam 1###k", "Cam 2###k"};
    const std::string ids[] = {"first", "second"};
    int clicked = -1;
    FrameHarness h;
    // Captures by reference, so the names, ids and result are declared before the harness and
    // outlive it.
    h.extra_widgets = [&] {
        ImGui::Begin("Rows");
        for (int row = 0; row < 2; ++row)
            if (ui::button(names[row], ids[row])) clicked = row;
        ImGui::End();
    };
    h.frame();
    // Takes the second row first: clicked goes from -1 to 1 and then to 0, so neither result can
    // be left over from the start or from the other row.
    ASSERT_TRUE(h.click("Cam 2###k"));
    EXPECT_EQ(clicked, 1);
    ASSERT_TRUE(h.click("Cam 1###k"));
    EXPECT_EQ(clicked, 0);
}

// A source chip and two targets, like a source dragged onto slots.
struct DragScene {
    // The bytes Slot 1 received. It stays empty as long as nothing was dropped there, which the
    // later drags rely on.
    std::string dropped_on_slot;
    bool dropped_elsewhere = false;

    void draw() {
        ImGui::SetNextWindowPos(ImVec2(200, 150));
        ImGui::SetNextWindowSize(ImVec2(700, 400));
        ImGui::Begin("Drag");
        ui::button("M 1.01");
        // A drag source attaches to the item drawn just before it, so nothing may be drawn between
        // the button and this call. The same holds for the two targets below.
        if (ImGui::BeginDragDropSource()) {
            static const char payload[] = "MADI|M 1.01";
            // Leaves out the closing zero byte: "MADI|M 1.01" is 11 characters in an array of 12,
            // and 11 are sent.
            ImGui::SetDragDropPayload("SOURCE", payload, sizeof(payload) - 1);
            ui::label("M 1.01");
            ImGui::EndDragDropSource();
        }
        ImGui::SetCursorPos(ImVec2(400, 300));
        ui::button("Slot 1");
        if (ImGui::BeginDragDropTarget()) {
            // Without extra flags ImGui hands the payload over only in the frame the mouse is
            // released on the target. Its data has no closing zero, so the text is built from
            // pointer and size.
            if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload("SOURCE"))
                dropped_on_slot.assign(static_cast<const char*>(p->Data), static_cast<size_t>(p->DataSize));
            ImGui::EndDragDropTarget();
        }
        ImGui::SetCursorPos(ImVec2(100, 300));
        ui::button("Slot 2");
        if (ImGui::BeginDragDropTarget()) {
            if (ImGui::AcceptDragDropPayload("SOURCE")) dropped_elsewhere = true;
            ImGui::EndDragDropTarget();
        }
        ui::label("Not a source");
        ImGui::End();
    }
};

TEST(HarnessDrag, DropsThePayloadOnTheTargetOnly) {
    FrameHarness h;
    DragScene scene;
    h.extra_widgets = [&] { scene.draw(); };
    h.frame();
    ASSERT_TRUE(h.drag("M 1.01", "Slot 1"));
    EXPECT_EQ(scene.dropped_on_slot, "MADI|M 1.01");
    EXPECT_FALSE(scene.dropped_elsewhere) << "passing by is no drop";
    EXPECT_EQ(ImGui::GetDragDropPayload(), nullptr) << "the drag is over";

    // Emptied so that a drop by one of the next drags would show.
    scene.dropped_on_slot.clear();
    // The drag preview draws the same text, so the search names the window to get the button.
    const DrawnItem* chip = h.find("M 1.01", "Drag");
    ASSERT_TRUE(chip);
    // Starts 2 points inside the chip's corner. The window covers x from 200 to 900, so the drop
    // at x 1000 falls beside it. The drag itself still counts as carried out.
    ASSERT_TRUE(h.drag(ImVec2(chip->min.x + 2, chip->min.y + 2), ImVec2(1000, 500))) << "dropped on nothing";
    EXPECT_EQ(scene.dropped_on_slot, "");
    EXPECT_FALSE(h.drag("Not a source", "Slot 1")) << "nothing to drag there";
    EXPECT_EQ(scene.dropped_on_slot, "");
    EXPECT_FALSE(h.drag("M 1.01", "No such slot"));
}

TEST(HarnessSandbox, HomeConfigAndDesktopProgramsAreTheHarnesses) {
    // Copied into a string because the pointer from getenv() need not survive a change of the
    // environment. An unset HOME is kept as an empty text, here and in the comparison at the end.
    const std::string home_before = std::getenv("HOME") ? std::getenv("HOME") : "";
    {
        FrameHarness h;
        const std::string root = h.sandbox().root().string();
        // rfind() with start 0 tries the first position only, so it returns 0 exactly when the
        // path begins with the sandbox's root.
        EXPECT_EQ(std::string(std::getenv("HOME")).rfind(root, 0), 0u);
        EXPECT_EQ(std::string(std::getenv("XDG_CONFIG_HOME")).rfind(root, 0), 0u);

        // A settings write (the theme switch saves them) lands in the sandbox.
        h.press(key::T, testing::kCtrlShift);
        EXPECT_TRUE(std::filesystem::exists(h.sandbox().settings_file()));

        // Both fakes record arguments whole, blanks and line breaks included.
        EXPECT_NE(std::system("xdg-open '/p/a b.html'"), 0);
        // The fakes are run through a real shell and report failure. The single quotes keep the
        // line break inside one argument, so this call is recorded as three texts: the program and
        // two arguments.
        EXPECT_NE(std::system("zenity --info '--text=two\nlines'"), 0);
        EXPECT_EQ(h.sandbox().calls(), (std::vector<std::vector<std::string>>{
                                           {"xdg-open", "/p/a b.html"}, {"zenity", "--info", "--text=two\nlines"}}));
    }
    // The inner scope has ended the harness by now, and with it the sandbox's hold on the
    // environment.
    EXPECT_EQ(std::getenv("HOME") ? std::getenv("HOME") : "", home_before) << "restored";
}

}  // namespace
}  // namespace tarrow
