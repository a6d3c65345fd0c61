/*
 * Runs frames of the program without a window and acts on what they drew. The helpers look a
 * widget up in the recorder's items, aim at its centre, push events and run frames until the queue
 * has delivered them. Every frame() empties the items first, so a DrawnItem pointer is good only
 * until the next frame. Beside the queue, push() keeps a second record of the pointer and buttons,
 * which backend_new_frame() writes into ImGui's io as a polling window layer would.
 */
#include "shell/frame_harness.h"

#include <imgui_internal.h>

#include <cstdio>
#include <cstdlib>

#include "model/legacy.h"
#include "shell/display_scale.h"
#include "shell/keyboard_navigation.h"
#include "ui/fonts.h"
#include "ui/textures.h"

namespace tarrow::testing {

namespace {

ImVec2 centre(const DrawnItem& item) {
    return ImVec2((item.min.x + item.max.x) / 2.0f, (item.min.y + item.max.y) / 2.0f);
}

// An empty window name accepts every item; otherwise the name need only occur somewhere in the
// item's window name.
bool in_window(const DrawnItem& item, std::string_view window) {
    return window.empty() || item.window.find(window) != std::string::npos;
}

// The first window (child windows too) whose name contains `name`.
ImGuiWindow* window_named(ImGuiContext* context, std::string_view name) {
    // ImGui keeps its windows in display order, back to front, and the list still holds windows
    // that are no longer drawn.
    for (ImGuiWindow* w : context->Windows)
        if (std::string_view(w->Name).find(name) != std::string_view::npos) return w;
    return nullptr;
}

bool is_field(DrawnKind kind) {
    return kind == DrawnKind::TextField || kind == DrawnKind::CheckBox || kind == DrawnKind::Combo;
}

// What the renderer does with a built atlas: takes its pixels and gives it
// a texture (a fake id here).
void make_font_texture(ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Asking for the pixels also builds the atlas if that has not happened yet.
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
}
}  // namespace

ImFontAtlas& shared_font_atlas() {
    // Built on the first call and never freed, so it outlives every context that was created on
    // it.
    static ImFontAtlas* const atlas = [] {
        auto* built = IM_NEW(ImFontAtlas)();
        load_fonts(*built);
        make_font_texture(*built);
        return built;
    }();
    return *atlas;
}

FrameHarness::FrameHarness()
    : frames_({.backend_new_frame = [this] { backend_new_frame(); }, .extra_widgets = [this] {
                   // Tested at each call, because a test can set extra_widgets only after
                   // construction.
                   if (extra_widgets) extra_widgets();
               }}) {
    context_ = ImGui::CreateContext(&shared_font_atlas());
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from reading or writing its settings and log files, so no window
    // layout carries over between tests.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(1600.0f, 900.0f);
    // As the window's renderer (OpenGL 3.2): meshes may pass 64K vertices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    io.DeltaTime = delta_time;
    enable_keyboard_navigation(io);
    app.config_header = new_configuration();
    app.system_visuals = ImGui::GetStyle();
    app.startup_update_check_pending = false;  // no network check in frames under test
    // This hook and the uploader below refer to this object, so the destructor has to take both
    // back.
    set_ui_recorder(&recorder_);
    set_texture_uploader([this](const RgbaImage& image) -> std::optional<ImTextureID> {
        // The id is 100 plus the number of uploads so far: the third texture gets 102 and sits at
        // index 2 of uploaded_textures_.
        const auto id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(100 + uploaded_textures_.size()));
        uploaded_textures_.push_back({id, image.width, image.height});
        return id;
    });
}

FrameHarness::~FrameHarness() {
    set_texture_uploader({});
    set_ui_recorder(nullptr);
    ImGui::DestroyContext(context_);  // before the atlas it may use
}

void FrameHarness::set_content_scale(float scale) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Done once; later calls reuse this atlas. Working on the shared one would change the fonts of
    // every other context in the process.
    if (!own_atlas_) {
        own_atlas_ = std::make_unique<ImFontAtlas>();
        load_fonts(*own_atlas_);
        io.Fonts = own_atlas_.get();
    }
    if (follow_content_scale(app, scale)) make_font_texture(*io.Fonts);
    const WindowSizes sizes = window_sizes(scale);
    io.DisplaySize = ImVec2(static_cast<float>(sizes.width), static_cast<float>(sizes.height));
}

FrameContext FrameHarness::frame() {
    if (before_frame) before_frame();
    // A test or before_frame may have made another context current.
    ImGui::SetCurrentContext(context_);
    // Cleared before the frame and not after it, so what a frame drew stays readable until the
    // next one starts.
    recorder_.items.clear();
    const FrameContext ctx = frames_.run_frame(app, now);
    if (after_frame) after_frame(ctx);
    return ctx;
}

int FrameHarness::run_due_frames(int max_frames) {
    int frames = 0;
    // A program that keeps asking for frames ends here with a count equal to max_frames instead of
    // hanging the test.
    while (frames_due() && !window_closed() && frames < max_frames) {
        frame();
        ++frames;
    }
    return frames;
}

void FrameHarness::push(const InputEvent& event) {
    // The polled copies change at once, the queue's state only as frames take its steps. A press
    // and release pushed before one frame leave the polled button up, while the queue still holds
    // both events.
    if (const auto* moved = std::get_if<PointerMoved>(&event)) polled_pointer_ = ImVec2(moved->x, moved->y);
    // ImGui's own value for a mouse that is nowhere.
    if (std::holds_alternative<PointerLeft>(event)) polled_pointer_ = ImVec2(-FLT_MAX, -FLT_MAX);
    // A button number outside the array is not mirrored here, but the event is still queued.
    if (const auto* button = std::get_if<MouseButton>(&event);
        button && button->button >= 0 && button->button < InputQueue::kButtons)
        polled_buttons_[button->button] = button->down;
    frames_.push(event, now);
}

namespace {
// The toolkit rounds the pointer it was given down to whole pixels.
bool same_pointer(ImVec2 in_io, ImVec2 queued) {
    // A queued 10.7 may stand in io as 10.7 or, once ImGui has rounded it, as 10.
    return (in_io.x == queued.x && in_io.y == queued.y) ||
           (in_io.x == ImFloor(queued.x) && in_io.y == ImFloor(queued.y));
}
}  // namespace

void FrameHarness::backend_new_frame() {
    ImGuiIO& io = ImGui::GetIO();
    // Input written past the queue would be overruled without a trace: a
    // test that does so stops here, saying what to use instead.
    const InputQueue& input = frames_.input();
    // This must run before io is overwritten below. It compares with the queue's state and not
    // with the polled copies, since the queue has the last word on io in each frame.
    bool buttons_as_queued = true;
    for (int b = 0; b < InputQueue::kButtons; ++b)
        buttons_as_queued = buttons_as_queued && io.MouseDown[b] == input.button_down(b);
    if (!same_pointer(io.MousePos, input.pointer()) || !buttons_as_queued) {
        std::fputs("FrameHarness: io.MousePos or io.MouseDown was written directly; queue the input "
                   "(move_to, mouse_button, click_at, ...)\n",
                   stderr);
        std::abort();
    }
    io.DeltaTime = delta_time;
    // GLFW's backend asks the window where the pointer is and which buttons
    // are down now: a click pressed and let go since the last frame is up.
    io.MousePos = polled_pointer_;
    for (int b = 0; b < InputQueue::kButtons; ++b) io.MouseDown[b] = polled_buttons_[b];
}

// Unlike frame(), this neither empties the recorded items nor calls before_frame and after_frame.
void FrameHarness::start_frame() {
    ImGui::SetCurrentContext(context_);
    frames_.start_frame(now, app);
}

void FrameHarness::frames_until_applied() {
    // Bounded only against a queue that never empties; a step is a frame.
    int frames = 0;
    // One frame runs even when nothing is queued, and a closed window does not end the loop. If
    // the queue never empties, the 200th frame is the last.
    do frame();
    while (input_waiting() && ++frames < 200);
}

int FrameHarness::run_input(int max_frames) {
    int frames = 0;
    // Nothing runs on an empty queue. A closed window ends the loop early, so a count below
    // max_frames does not prove that all input was delivered.
    while (input_waiting() && !window_closed() && frames < max_frames) {
        frame();
        ++frames;
    }
    return frames;
}

namespace {
// press() uses the length of this list to find its key in the queue, so queue_stroke() must push
// exactly one event per entry ahead of the key.
std::vector<int> modifier_keys(Mods mods) {
    std::vector<int> keys;
    if (mods.ctrl) keys.push_back(key::LeftControl);
    if (mods.shift) keys.push_back(key::LeftShift);
    if (mods.alt) keys.push_back(key::LeftAlt);
    return keys;
}
}  // namespace

void FrameHarness::key_down(int key, Mods mods) {
    for (int modifier : modifier_keys(mods)) key_event(modifier, true);
    key_event(key, true);
}

void FrameHarness::release_all_keys() {
    // Goes through all key codes instead of remembering what key_down() pressed, so keys put down
    // by key_event() are let go too.
    for (int k = 0; k < InputQueue::kKeys; ++k)
        if (frames_.input().key_down(k)) key_event(k, false);
}

void FrameHarness::queue_stroke(int key, Mods mods) {
    const std::vector<int> modifiers = modifier_keys(mods);
    for (int modifier : modifiers) key_event(modifier, true);
    key_event(key, true);
    key_event(key, false);
    // Reverse order: Ctrl+Shift+E goes down as Ctrl, Shift, E and comes up as E, Shift, Ctrl.
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) key_event(*it, false);
}

FrameContext FrameHarness::press(int key, Mods mods) {
    // The zero-based position of the key's own press in the queue. With 10 events pushed before
    // and two modifiers, these take 10 and 11 and the key takes 12, so the loop below ends once 13
    // events are applied.
    const std::uint64_t key_press = frames_.input().pushed() + modifier_keys(mods).size();
    queue_stroke(key, mods);
    FrameContext ctx;
    do ctx = frame();
    while (frames_.input().applied() <= key_press);
    return ctx;
}

void FrameHarness::type_text(std::string_view utf8) {
    const std::string text(utf8);
    const char* at = text.c_str();
    const char* const end = at + text.size();
    while (at < end) {
        unsigned int code = 0;
        // The length is in bytes: a two-byte character advances by two but is queued as one
        // CharacterTyped.
        const int length = ImTextCharFromUtf8(&code, at, end);
        if (length <= 0) break;
        at += length;
        if (code != 0) push(CharacterTyped{code});
    }
}

void FrameHarness::queue_click(ImVec2 pos, int clicks) {
    move_to(pos);
    for (int k = 0; k < clicks; ++k) {
        mouse_button(true);
        mouse_button(false);
    }
}

void FrameHarness::click_at(ImVec2 pos) {
    move_to(pos);
    // The move gets its own frame, so the widget is under the pointer before the button goes down.
    frames_until_applied();
    press_and_release_mouse();
}

const DrawnItem* FrameHarness::find_if(const std::function<bool(const DrawnItem&)>& matches) const {
    const DrawnItem* found = nullptr;
    // The search goes on after a match, so the last one drawn wins, such as an entry in a popup
    // over a page with the same caption.
    for (const DrawnItem& item : recorder_.items)
        if (matches(item)) found = &item;
    return found;
}

const DrawnItem* FrameHarness::find(std::string_view text, std::string_view window) const {
    return find_if([&](const DrawnItem& item) { return item.text == text && in_window(item, window); });
}

const DrawnItem* FrameHarness::focused() const {
    return find_if([](const DrawnItem& item) { return item.focused; });
}

const DrawnItem* FrameHarness::find_field(std::string_view name, std::string_view window) const {
    const std::vector<DrawnItem>& items = recorder_.items;
    const DrawnItem* found = nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawnItem& item = items[i];
        if (!is_field(item.kind) || !in_window(item, window)) continue;
        // The item drawn just before it in its own window (tooltips and
        // popups are windows of their own, so they do not come between).
        const DrawnItem* before = nullptr;
        // Testing k before the decrement starts at i - 1 and stops at 0 without wrapping the
        // unsigned index.
        for (size_t k = i; k-- > 0;)
            if (items[k].window == item.window) {
                before = &items[k];
                break;
            }
        // For a text field or combo the item before must be a Label; a button drawn between the
        // two breaks the match.
        const bool by_caption = item.kind == DrawnKind::CheckBox
                                    ? item.text == name
                                    : before && before->kind == DrawnKind::Label && before->text == name;
        const bool by_hint = item.kind == DrawnKind::TextField && item.text == name;
        // Any one of the three is enough, and a later field replaces an earlier one however either
        // was matched.
        if (by_caption || by_hint || item.id == name) found = &item;
    }
    return found;
}

bool FrameHarness::hover_found(const std::function<const DrawnItem*()>& find_item) {
    // Windows that appeared in the last frame are still being sized and
    // placed; a settling frame (with the pointer already on the spot) gives
    // the final rect.
    // A widget that a click in the last frame brought about is drawn from the
    // next frame on.
    if (!find_item()) frame();
    // Each pass looks the item up again, because the frames just run replaced the items and may
    // have moved it. The first pass aims at where it was, the second at where it settled.
    for (int settle = 0; settle < 2; ++settle) {
        const DrawnItem* item = find_item();
        if (!item) return false;
        move_to(centre(*item));
        frames_until_applied();
    }
    // Hovering itself can make the item disappear, so it must still be drawn now.
    return find_item() != nullptr;
}

bool FrameHarness::hover(std::string_view caption, std::string_view window) {
    return hover_found([&] { return find(caption, window); });
}

void FrameHarness::press_and_release_mouse() {
    mouse_button(true);
    // The press and the release reach separate frames; an ordinary ImGui button acts on the
    // release.
    frames_until_applied();
    mouse_button(false);
    frames_until_applied();
}

bool FrameHarness::click(std::string_view caption, std::string_view window) {
    if (!hover(caption, window)) return false;
    press_and_release_mouse();
    return true;
}

bool FrameHarness::type_into(std::string_view field, std::string_view text, std::string_view window) {
    const auto find_it = [&]() -> const DrawnItem* {
        const DrawnItem* item = find_field(field, window);
        // find_field() returns the last match of any field kind, so a later combo with this name
        // makes the call fail even if an earlier text field has it too.
        return item && item->kind == DrawnKind::TextField ? item : nullptr;
    };
    if (!hover_found(find_it)) return false;
    press_and_release_mouse();  // the click puts the cursor into the field
    // press() can return with its releases still queued. They lie ahead of the next stroke, so
    // Ctrl is up again before Backspace goes down.
    press(key::A, kCtrl);     // select all
    press(key::Backspace);    // and delete it
    type_text(text);
    frames_until_applied();
    press(key::Enter);
    return true;
}

bool FrameHarness::toggle(std::string_view check_box, std::string_view window) {
    const auto find_it = [&]() -> const DrawnItem* {
        const DrawnItem* item = find_field(check_box, window);
        return item && item->kind == DrawnKind::CheckBox ? item : nullptr;
    };
    if (!hover_found(find_it)) return false;
    // One click flips the box whatever its state, so a test that needs a certain state must know
    // the current one.
    press_and_release_mouse();
    return true;
}

bool FrameHarness::choose(std::string_view combo, std::string_view entry, std::string_view window) {
    const auto find_combo = [&]() -> const DrawnItem* {
        const DrawnItem* item = find_field(combo, window);
        return item && item->kind == DrawnKind::Combo ? item : nullptr;
    };
    if (!hover_found(find_combo)) return false;
    press_and_release_mouse();
    const auto find_entry = [&] {
        // Searched in all windows, since the open list is a popup of its own that the caller's
        // window name need not match.
        return find_if([&](const DrawnItem& item) { return item.kind == DrawnKind::ComboEntry && item.text == entry; });
    };
    // The list has been opened by now, so a failure here can leave it open.
    if (!hover_found(find_entry)) return false;
    press_and_release_mouse();
    return true;
}

bool FrameHarness::drag(ImVec2 from, ImVec2 to) {
    move_to(from);
    frames_until_applied();
    mouse_button(true);
    frames_until_applied();
    // Several steps, the first past the drag threshold, as a hand moves.
    constexpr int kSteps = 6;
    for (int step = 1; step <= kSteps; ++step) {
        // For a 60 pixel drag each step moves 10, past ImGui's default threshold of 6; the last
        // step has t = 1 and ends on the target.
        const float t = static_cast<float>(step) / kSteps;
        move_to(ImVec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
        frames_until_applied();
    }
    frame();  // resting on the target, which takes the payload in
    // Read while the button is still down, because ImGui clears the payload when the drag ends. It
    // tells that a drag began, not that the target accepted it.
    const bool dragging = ImGui::GetDragDropPayload() != nullptr;
    mouse_button(false);
    frames_until_applied();  // the drop
    frame();
    return dragging;
}

bool FrameHarness::drag(std::string_view from, std::string_view to, std::string_view window) {
    if (!find(from, window) || !find(to, window)) frame();
    // Looked up after the extra frame above, which would have invalidated earlier pointers.
    const DrawnItem* source = find(from, window);
    const DrawnItem* target = find(to, window);
    if (!source || !target) return false;
    return drag(centre(*source), centre(*target));
}

bool FrameHarness::scroll_to(std::string_view window, float fraction) {
    // A window measures its content in the frame after the one that drew it.
    frame();
    frame();
    ImGuiWindow* w = window_named(context_, window);
    if (!w) return false;
    // With a range of 400, a fraction of 0.5 asks for 200; when the content fits, the range is 0
    // and nothing scrolls.
    ImGui::SetScrollY(w, w->ScrollMax.y * fraction);
    frame();
    return true;
}

bool FrameHarness::scroll_to(std::string_view window, ImVec2 offset) {
    ImGuiWindow* w = window_named(context_, window);
    if (!w) return false;
    // ImGui stores both offsets as targets and applies them, held to the scroll range, when the
    // window begins in the frame below.
    ImGui::SetScrollX(w, offset.x);
    ImGui::SetScrollY(w, offset.y);
    frame();
    return true;
}

bool FrameHarness::click_menu(std::string_view menu, std::string_view item) {
    // The order matters: the item is drawn only once its menu is open, and a menu that is not
    // found ends the call.
    return click(menu) && click(item);
}

std::vector<std::string> FrameHarness::texts_in(std::string_view window) const {
    std::vector<std::string> texts;
    for (const DrawnItem& item : recorder_.items)
        if (item.window.find(window) != std::string::npos) texts.push_back(item.text);
    return texts;
}

bool FrameHarness::window_shown(std::string_view name) const {
    // The full name is needed here, not a part of it. ImGui remembers windows that are no longer
    // drawn, hence the test of Active.
    ImGuiWindow* window = ImGui::FindWindowByName(std::string(name).c_str());
    return window && window->Active;
}

}  // namespace tarrow::testing
