// The window's input queue: which events share a frame, what reaches the
// toolkit, and, through whole frames, that input arriving within one frame
// takes effect in the order it came.
#include "shell/input_queue.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cfloat>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/frame_harness.h"
#include "model/project_file.h"
#include "shell/shortcuts.h"
#include "ui/icons.h"

namespace tarrow {
namespace {

using testing::FrameHarness;
using key::Backspace;
using key::Delete;
using key::Enter;

// The short helpers below return the queue's event type, so that mixed events can be listed in one
// braced list. Button 0 is the left one.
InputEvent move(float x, float y) { return PointerMoved{x, y}; }
InputEvent button(bool down) { return MouseButton{0, down}; }
InputEvent key_event(int code, bool down) { return KeyChanged{code, down}; }
// Goes through unsigned char first, because a negative char would turn into a huge character code.
InputEvent typed(char c) { return CharacterTyped{static_cast<unsigned int>(c)}; }

// How many events each frame takes, until the queue is empty.
std::vector<int> steps_of(const std::vector<InputEvent>& events, ImGuiIO& io) {
    // All events get the same default time, so the steps depend on their kind and order alone.
    InputQueue queue;
    for (const InputEvent& event : events) queue.push(event, InputTime{});
    std::vector<int> steps;
    // The limit of 50 ends the loop if the queue stops draining, and the wrong steps then fail the
    // comparison instead of hanging the test.
    while (!queue.empty() && steps.size() < 50) {
        // applied() is a running total, so the difference is what this one frame took. It can be 0
        // while events are still waiting.
        const std::uint64_t before = queue.applied();
        queue.apply(io);
        steps.push_back(static_cast<int>(queue.applied() - before));
    }
    return steps;
}

TEST(InputQueue, AFrameTakesSeveralEventsOnlyWhereTheirOrderCannotShow) {
    const InputEvent ctrl_down = key_event(key::LeftControl, true), ctrl_up = key_event(key::LeftControl, false);
    const InputEvent s_down = key_event(key::S, true), s_up = key_event(key::S, false);
    const struct {
        const char* name;
        std::vector<InputEvent> events;
        // The events taken frame by frame. In the drag case, {1, 1, 2, 0, 1}, the fourth frame
        // takes none: the pointer rests on the target for a frame before the button is let go.
        // Events that are dropped appear in no step.
        std::vector<int> steps;
    } cases[] = {
        {"a click: hover first, the press, then the release", {move(10, 10), button(true), button(false)}, {1, 1, 1}},
        {"Ctrl+S: the press keeps the Ctrl it came with", {ctrl_down, s_down, s_up, ctrl_up}, {2, 2}},
        {"a click, then Ctrl+S", {move(10, 10), button(true), button(false), ctrl_down, s_down, s_up, ctrl_up},
         {1, 1, 1, 2, 2}},
        {"Ctrl+S, then a click", {ctrl_down, s_down, s_up, ctrl_up, move(10, 10), button(true), button(false)},
         {2, 2, 1, 1, 1}},
        {"Ctrl+click: the press sees Ctrl, Ctrl's release waits for the click's",
         {move(10, 10), ctrl_down, button(true), button(false), ctrl_up},
         {1, 2, 1, 1}},
        {"moves in a row: the pointer goes to the last point", {move(1, 1), move(2, 2), move(3, 3)}, {3}},
        {"a drag: the moves together, a frame at rest over the target, then the release",
         {move(10, 10), button(true), move(40, 10), move(80, 10), button(false)},
         {1, 1, 2, 0, 1}},
        {"wheel steps add up and go where the pointer moved before them",
         {move(10, 10), WheelTurned{0, 1}, WheelTurned{0, 2}, move(20, 20)},
         {3, 1}},
        {"a key after the wheel, and a move after a key, wait", {WheelTurned{0, 1}, s_down, move(5, 5)}, {1, 1, 1}},
        {"typing: each character with its key's press", {key_event(key::A, true), typed('a'), key_event(key::A, false),
                                                         key_event(key::B, true), typed('b'), key_event(key::B, false)},
         {2, 3, 1}},
        {"characters without keys, then Enter: together", {typed('a'), typed('b'), key_event(Enter, true)}, {3}},
        {"a key's character waits with its press for the frame after another key's press (text fields take "
         "characters before keys)",
         {key_event(Backspace, true), key_event(key::A, true), typed('a')},
         {1, 2}},
        {"one key press a frame", {key_event(Backspace, true), key_event(Delete, true)}, {1, 1}},
        {"Ctrl after a typed character waits (with Ctrl down it would not be typed)", {typed('a'), ctrl_down}, {1, 1}},
        {"a release of a key that is up changes nothing and goes along", {move(1, 1), button(true), s_up}, {1, 2}},
        {"buttons and keys the toolkit has no place for are dropped",
         {MouseButton{7, true}, key_event(-1, true), key_event(InputQueue::kKeys, true)},
         {}},
        {"the pointer leaving moves it away, like a move", {move(1, 1), PointerLeft{}}, {2}},
        {"a focus change is a step of its own", {s_down, FocusChanged{false}, s_up, s_down}, {1, 1, 2}},
        {"a close request waits for what came before it, and what came after waits for it",
         {ctrl_down, s_down, CloseRequested{}, s_up, ctrl_up}, {2, 1, 2}},
    };
    for (const auto& c : cases) {
        // New for each case, so keys or buttons left down by one cannot change how the next is
        // split.
        ImGuiIO io;
        EXPECT_EQ(steps_of(c.events, io), c.steps) << c.name;
    }
}

TEST(InputQueue, TheToolkitGetsTheStateTheStepLeft) {
    ImGuiIO io;
    InputQueue queue;
    // What the window layer wrote is overruled.
    io.MousePos = ImVec2(500, 500);
    // A button and a key that no event has pressed. Both must be up after the step, since the
    // queue writes the whole state and not just what changed.
    io.MouseDown[1] = true;
    io.KeysDown[key::Q] = true;
    for (const InputEvent& e : std::vector<InputEvent>{move(10, 20), WheelTurned{-1, 1}, WheelTurned{0, 2}})
        queue.push(e, InputTime{});
    // The move and both wheel events fit in one step: the vertical turns add up to 1 + 2 = 3, the
    // horizontal ones to -1 + 0 = -1.
    EXPECT_FALSE(queue.apply(io).events_left);
    EXPECT_EQ(io.MousePos.x, 10.0f);
    EXPECT_EQ(io.MousePos.y, 20.0f);
    EXPECT_FALSE(io.MouseDown[1]);
    EXPECT_FALSE(io.KeysDown[key::Q]);
    EXPECT_EQ(io.MouseWheel, 3.0f);
    EXPECT_EQ(io.MouseWheelH, -1.0f);

    // The right Ctrl key must set KeyCtrl just as the left one does.
    queue.push(key_event(key::RightControl, true), InputTime{});
    queue.push(key_event(key::LeftShift, true), InputTime{});
    queue.push(button(true), InputTime{});
    // The modifiers and the button press share this step, so the press is seen with both keys
    // already down.
    EXPECT_FALSE(queue.apply(io).events_left);
    EXPECT_TRUE(io.KeyCtrl && io.KeyShift && !io.KeyAlt);
    EXPECT_TRUE(io.MouseDown[0]);
    EXPECT_EQ(io.MouseWheel, 0.0f) << "wheel steps count in one frame only";

    queue.push(button(false), InputTime{});
    queue.push(key_event(key::A, true), InputTime{});
    // A release and a key press are not put together: the button goes up now and A goes down one
    // step later.
    EXPECT_TRUE(queue.apply(io).events_left) << "the key waits for the next frame";
    EXPECT_FALSE(io.MouseDown[0]);
    EXPECT_FALSE(io.KeysDown[key::A]);
    EXPECT_FALSE(queue.apply(io).events_left);
    EXPECT_TRUE(io.KeysDown[key::A]);

    queue.push(typed('x'), InputTime{});
    queue.push(CharacterTyped{0x00E9}, InputTime{});
    queue.push(PointerLeft{}, InputTime{});
    EXPECT_TRUE(queue.apply(io).events_left);
    // The characters pile up here because no ImGui frame runs to take them. The pointer's leaving
    // had to wait for the next step.
    EXPECT_EQ(io.InputQueueCharacters.Size, 2);
    EXPECT_EQ(io.InputQueueCharacters[1], 0x00E9);
    EXPECT_FALSE(queue.apply(io).events_left);
    // ImGui's mark for having no mouse position at all.
    EXPECT_EQ(io.MousePos.x, -FLT_MAX) << "the pointer is nowhere over the window";

    // Losing the focus lets go of every key and button.
    queue.push(button(true), InputTime{});
    queue.push(FocusChanged{false}, InputTime{});
    // Two steps are needed: the press first, then the loss of focus, which is a step of its own.
    queue.apply(io);
    queue.apply(io);
    EXPECT_TRUE(io.AppFocusLost);
    // A, Ctrl and Shift were still down from the steps above and were never released by events.
    // Without this they would stay stuck, as their releases go to another window.
    EXPECT_FALSE(io.MouseDown[0] || io.KeysDown[key::A] || io.KeyCtrl || io.KeyShift);
    EXPECT_TRUE(queue.empty());
    // Both totals count the same events, so they meet once nothing is waiting.
    EXPECT_EQ(queue.applied(), queue.pushed());

    // A close request is handed on in its own step.
    queue.push(move(5, 5), InputTime{});
    queue.push(CloseRequested{}, InputTime{});
    const InputStep moved = queue.apply(io);
    // The request must not be reported early: this step takes the move alone and says that more is
    // left.
    EXPECT_TRUE(moved.took_events && !moved.close_requested && moved.events_left);
    const InputStep close = queue.apply(io);
    EXPECT_TRUE(close.took_events && close.close_requested && !close.events_left);
    // Applying an empty queue is allowed and reports that nothing was taken.
    EXPECT_FALSE(queue.apply(io).took_events);
}

// Presses of mouse buttons, each given the time it happened and handled in
// frames of `frame_seconds` on the toolkit's clock: the click counts the
// toolkit gives them (1 a click, 2 a double click, 3 a triple click).
struct Press {
    // Counted from the first press and not from the one before: {0}, {100}, {200} are 100 ms
    // apart.
    int ms;  // when, after the first
    float x = 800.0f;
    int button = 0;
};
std::vector<int> click_counts(const std::vector<Press>& presses, float frame_seconds) {
    FrameHarness h;
    h.frame();
    std::vector<int> counts;
    // Runs inside the frame, where MouseClicked is set for the one frame of the press, so each
    // press is noted once with the count it got.
    h.extra_widgets = [&] {
        const ImGuiIO& io = ImGui::GetIO();
        for (int b = 0; b < 3; ++b)
            if (io.MouseClicked[b]) counts.push_back(io.MouseClickedCount[b]);
    };
    // The frame length is set apart from the times of the presses, which is what lets a case put
    // quick presses into slow frames.
    h.delta_time = frame_seconds;
    const MonotonicInstant start = h.now;
    for (const Press& p : presses) {
        // The harness's clock gives the events their time as they are queued. It is set from the
        // fixed start, so offsets do not add up.
        h.now = start + std::chrono::milliseconds(p.ms);
        h.move_to(ImVec2(p.x, 750.0f));
        h.mouse_button(true, p.button);
        h.mouse_button(false, p.button);
    }
    // Nothing has been handled until here. This runs frames until the queue is empty, and the
    // presses are counted along the way.
    h.run_input();
    return counts;
}

TEST(DoubleClicks, DecidedByWhenAndWhereThePressesHappened) {
    constexpr float kQuick = 1.0f / 60.0f;  // frames as an idle window runs them
    // Far longer than ImGui's double click time of 0.3 s. If the time between frames decided, two
    // presses 100 ms apart would count as single clicks here.
    constexpr float kSlow = 2.0f;           // a frame held by a dialog, a save, a busy machine
    const struct {
        const char* what;
        // A press has a time, then optionally an x and a button. Default positions are equal, so
        // 810 is 10 points away, beyond ImGui's limit of 6, and 805 is within it.
        std::vector<Press> presses;
        float frame_seconds;
        // One count a press, in order. In the last case the press of button 1 comes between two of
        // button 0: it counts 1 and does not keep the third press from being the second of its
        // button.
        std::vector<int> counts;
    } cases[] = {
        {"two presses a second apart, handled in quick frames: two clicks", {{0}, {1000}}, kQuick, {1, 1}},
        {"two presses 100 ms apart: a double click", {{0}, {100}}, kQuick, {1, 2}},
        {"two presses 100 ms apart, handled in slow frames: still a double click", {{0}, {100}}, kSlow, {1, 2}},
        {"two presses 100 ms apart but 10 points away: two clicks", {{0}, {100, 810.0f}}, kQuick, {1, 1}},
        {"two presses 100 ms apart, 5 points away: a double click", {{0}, {100, 805.0f}}, kQuick, {1, 2}},
        {"three quick presses: a double click, then a triple click, not a second double click",
         {{0}, {100}, {200}},
         kQuick,
         {1, 2, 3}},
        {"a press long after a double click: a click again", {{0}, {100}, {1500}}, kSlow, {1, 2, 1}},
        {"each button counts its own presses", {{0}, {100, 800.0f, 1}, {200}}, kQuick, {1, 1, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(click_counts(c.presses, c.frame_seconds), c.counts) << c.what;
}

// A project saved to a file of its own, one MADI channel described, the
// window drawn with the MADI sources in view.
struct Studio {
    // Must stay declared before `file`, whose initialiser asks the harness for its sandbox.
    // Members are initialised in the order they are declared.
    FrameHarness h;
    std::filesystem::path file = h.sandbox().root() / "studio.trwc";

    Studio() {
        h.app.config_header.name = "Studio";
        h.app.madi_channels = {MadiChannel{.major = 1, .minor = 1, .side = "L", .description = "Old words"}};
        // The App already has a file, so Ctrl+S in the tests writes to this one.
        h.app.current_file = file;
        // The helpers below look items up among those drawn, so frames must have run before a case
        // asks for a position.
        h.frame();
        h.frame();
    }

    static ImVec2 centre(const DrawnItem& item) {
        return {(item.min.x + item.max.x) / 2, (item.min.y + item.max.y) / 2};
    }
    // Dereferences the result of find(), so the button has to be on screen when this is called.
    ImVec2 add_button() const { return centre(*h.find(icon_to_string(icon::add) + " Add Full MADI 64")); }
    // Found by its hint, although the field holds a text. This too expects the field to have been
    // drawn.
    const DrawnItem& field() const { return *h.find_field("MADI 1.01 L"); }
    // A point of the field's text after its first `chars` characters.
    ImVec2 in_text(const std::string& chars) const {
        // Left edge, padding, then the width of the text before the point. For "Old wo" that is
        // the gap between "o" and "r" in "Old words".
        const float x = field().min.x + ImGui::GetStyle().FramePadding.x + ImGui::CalcTextSize(chars.c_str()).x;
        return {x, centre(field()).y};
    }
    const std::string& description() const { return h.app.madi_channels.at(0).description; }
    // Channels in the saved file; -1 when nothing was saved.
    int saved_channels() const {
        const std::string text = testing::read_text(file);
        if (text.empty()) return -1;
        const auto saved = json_from_str_new_audio_configuration(text);
        // A file that exists but cannot be read as a configuration gives -2, so a failing test
        // tells it from a file never written.
        return saved ? static_cast<int>(saved->madi_channels.size()) : -2;
    }
    // 3 points from the right edge, which is beyond the text, so the cursor ends up behind the
    // last character.
    void click_into_field() { h.click_at(ImVec2(field().max.x - 3, centre(field()).y)); }
};

TEST(InputOrder, InputArrivingWithinOneFrameActsInTheOrderItCame) {
    // Each order is tested along with its reverse where that gives another result, so handling all
    // clicks before all keys, or the other way round, fails one of the two.
    const struct {
        const char* name;
        std::function<void(Studio&)> before;  // in frames of its own
        std::function<void(Studio&)> queue;   // all before the next frame
        std::function<void(Studio&)> check;
    } cases[] = {
        {"a click on Add Full MADI 64, then Ctrl+S: the file holds the stream, nothing is left unsaved", {},
         [](Studio& s) {
             s.h.queue_click(s.add_button());
             s.h.queue_stroke(key::S, testing::kCtrl);
         },
         [](Studio& s) {
             // The one channel from the start and the 64 that were added.
             EXPECT_EQ(s.saved_channels(), 65);
             EXPECT_FALSE(s.h.app.modified);
         }},
        {"Ctrl+S, then a click on Add Full MADI 64: the file lacks the stream, the App is modified", {},
         [](Studio& s) {
             s.h.queue_stroke(key::S, testing::kCtrl);
             s.h.queue_click(s.add_button());
         },
         [](Studio& s) {
             // Saved before the click took effect: the file has the first channel only, while the
             // App has 65 and is modified again.
             EXPECT_EQ(s.saved_channels(), 1);
             EXPECT_EQ(s.h.app.madi_channels.size(), 65u);
             EXPECT_TRUE(s.h.app.modified);
         }},
        {"a click into a field, typing, then Enter: the text typed, the field left", {},
         [](Studio& s) {
             // The position comes from the last frame drawn. While a case queues its input no
             // frame runs, so the layout cannot shift under it.
             s.h.queue_click(ImVec2(s.field().max.x - 3, Studio::centre(s.field()).y));
             s.h.type_text(" here");
             s.h.queue_stroke(Enter);
         },
         [](Studio& s) {
             EXPECT_EQ(s.description(), "Old words here");
             EXPECT_EQ(ImGui::GetActiveID(), 0u);
         }},
        {"Enter, then typing: the field is left first, the typing goes nowhere",
         [](Studio& s) { s.click_into_field(); },
         [](Studio& s) {
             s.h.queue_stroke(Enter);
             s.h.type_text(" here");
         },
         [](Studio& s) {
             // Enter ended the edit before the characters came, so no field was there to take
             // them.
             EXPECT_EQ(s.description(), "Old words");
             EXPECT_EQ(ImGui::GetActiveID(), 0u);
         }},
        {"a drag across the text, then Delete: the selected text goes", {},
         [](Studio& s) {
             const DrawnItem& f = s.field();
             const float y = Studio::centre(f).y;
             s.h.move_to(ImVec2(f.min.x + 1, y));
             s.h.mouse_button(true);
             // Moves in steps of 20 across the field, with the button held. The last one goes near
             // the right edge so that the selection reaches the end of the text.
             for (float x = f.min.x + 20; x < f.max.x; x += 20) s.h.move_to(ImVec2(x, y));
             s.h.move_to(ImVec2(f.max.x - 3, y));
             s.h.mouse_button(false);
             s.h.queue_stroke(Delete);
         },
         [](Studio& s) { EXPECT_EQ(s.description(), ""); }},
        {"Delete, then a drag across the text: nothing to delete yet", {},
         [](Studio& s) {
             const DrawnItem& f = s.field();
             const float y = Studio::centre(f).y;
             // No field has the keyboard yet, so the key finds nothing to act on. The selection
             // made afterwards must survive it.
             s.h.queue_stroke(Delete);
             s.h.move_to(ImVec2(f.min.x + 1, y));
             s.h.mouse_button(true);
             s.h.move_to(ImVec2(f.max.x - 3, y));
             s.h.mouse_button(false);
         },
         [](Studio& s) {
             EXPECT_EQ(s.description(), "Old words");
             EXPECT_FALSE(s.h.app.modified);
         }},
        {"a double click at the end of a field's text selects its last word, which the typing replaces", {},
         [](Studio& s) {
             // The 2 asks for a double click. The spot lies behind the text, so the last word,
             // "words", is selected and " New" is not: the blank before it stays.
             s.h.queue_click(ImVec2(s.field().max.x - 3, Studio::centre(s.field()).y), 2);
             s.h.type_text("New");
             s.h.queue_stroke(Enter);
         },
         [](Studio& s) {
             EXPECT_EQ(s.description(), "Old New");
             EXPECT_TRUE(s.h.app.modified);
         }},
        {"two clicks a second apart inside a word, handled in one go: the typing goes where they put the cursor",
         {},
         [](Studio& s) {
             s.h.queue_click(s.in_text("Old wo"));
             // Moves the clock between the clicks without running a frame. Both are handled
             // together later, yet their own times, one second apart, make them two single clicks.
             s.h.advance(std::chrono::seconds(1));
             s.h.queue_click(s.in_text("Old wo"));
             s.h.type_text("X");
             s.h.queue_stroke(Enter);
         },
         [](Studio& s) { EXPECT_EQ(s.description(), "Old woXrds"); }},
        {"a quick double click inside a word, handled in slow frames: the word is selected and replaced", {},
         [](Studio& s) {
             // The reverse of the case before: 100 ms apart by their own times, but handled in
             // frames of 2 seconds each.
             s.h.delta_time = 2.0f;
             s.h.queue_click(s.in_text("Old wo"));
             s.h.advance(std::chrono::milliseconds(100));
             s.h.queue_click(s.in_text("Old wo"));
             s.h.type_text("X");
             s.h.queue_stroke(Enter);
         },
         [](Studio& s) { EXPECT_EQ(s.description(), "Old X"); }},
        {"a click on Add Full MADI 64, Ctrl+S, then a close request: the stream is saved, the window closes", {},
         [](Studio& s) {
             s.h.queue_click(s.add_button());
             s.h.queue_stroke(key::S, testing::kCtrl);
             // The save before it has cleared the modified flag by the time the request is looked
             // at, so the window may close without asking.
             s.h.request_close();
         },
         [](Studio& s) {
             EXPECT_EQ(s.saved_channels(), 65);
             EXPECT_TRUE(s.h.window_closed());
         }},
        {"a click on Add Full MADI 64, then a close request: the Unsaved Changes dialog, the window stays", {},
         [](Studio& s) {
             s.h.queue_click(s.add_button());
             // Without the save the stream is an unsaved change, and the request must already see
             // it although both came before the same frame.
             s.h.request_close();
         },
         [](Studio& s) {
             EXPECT_EQ(s.h.app.madi_channels.size(), 65u);
             EXPECT_TRUE(s.h.app.unsaved_changes_open);
             EXPECT_FALSE(s.h.window_closed());
         }},
        {"a close request, then a click on Add Full MADI 64: the window closes first", {},
         [](Studio& s) {
             s.h.request_close();
             s.h.queue_click(s.add_button());
         },
         [](Studio& s) {
             EXPECT_TRUE(s.h.window_closed());
             // The click came after the request and is never carried out, so the count stays at 1.
             EXPECT_EQ(s.h.app.madi_channels.size(), 1u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window, App and sandbox for each case, so a file saved by one cannot be counted by
        // the next.
        Studio s;
        ASSERT_TRUE(s.h.find_field("MADI 1.01 L"));
        // Most cases leave this empty, and an empty std::function must not be called.
        if (c.before) c.before(s);
        c.queue(s);
        s.h.run_input();
        // A closed window runs no more frames; what came after the close
        // request is never handled.
        if (!s.h.window_closed()) {
            ASSERT_FALSE(s.h.input_waiting());
            // One more frame lets the result of the last event settle before the check.
            s.h.frame();
        }
        c.check(s);
    }
}

// The first window (child windows too) whose name contains `name`.
ImGuiWindow* window_named(std::string_view name) {
    // ImGui builds a child window's name from its parent's name and its own, so the search is for
    // a part of the name. Returns null if no window matches.
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (std::string_view(w->Name).find(name) != std::string_view::npos) return w;
    return nullptr;
}

TEST(InputOrder, TheWheelTurnsWhereThePointerMovedBeforeIt) {
    Studio s;
    // Adds 63 channels to the first one, for a full 64. With the 40 video channels below, both
    // columns become taller than the window.
    for (uint32_t minor = 2; minor <= 64; ++minor)
        s.h.app.madi_channels.push_back(MadiChannel{.major = 1, .minor = minor, .side = "L"});
    s.h.app.sdi_channels.resize(40);
    s.h.frame();
    s.h.frame();
    ImGuiWindow* sources = window_named("##sources_column_scroll");
    ImGuiWindow* videos = window_named("##video_column_scroll");
    ASSERT_TRUE(sources && videos);
    // Both columns must be able to scroll. If the video column could not, its position of 0 at the
    // end would prove nothing.
    ASSERT_GT(sources->ScrollMax.y, 0.0f);
    ASSERT_GT(videos->ScrollMax.y, 0.0f);

    s.h.move_to(Studio::centre(s.field()));
    // Negative steps scroll down. The two add up to -3 and belong to the column the move before
    // them pointed at, not to where the pointer was in the last frame.
    s.h.wheel(-2);
    s.h.wheel(-1);
    EXPECT_EQ(s.h.run_input(), 1) << "the move and the wheel steps in one frame";
    s.h.frame();
    EXPECT_GT(sources->Scroll.y, 0.0f);
    EXPECT_EQ(videos->Scroll.y, 0.0f);
}

}  // namespace
}  // namespace tarrow
