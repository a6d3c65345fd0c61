/*
 * Turns soak steps into one-line records and back, and into sentences for people. Encoding lays a
 * step out as tab-separated fields whose texts are escaped first; decoding splits the line, checks
 * the field count and then reads the fields by fixed position, giving up at the first one it
 * refuses. Writer and reader agree only through the field order and kFieldCount, so a change to
 * one side must be made on the other.
 */
#include "soak/soak_steps.h"

#include <charconv>
#include <cstdio>

#include "shell/frame_harness.h"
#include "shell/shortcuts.h"

namespace tarrow::soak {

namespace {

// A tab inside a text leaves escape() as \x09, so a raw tab in an encoded line can only be a field
// border.
constexpr char kSeparator = '\t';

// Doubles backslashes and writes 0x7F and the bytes below 0x20 as \xNN: a newline becomes \x0A,
// which keeps a step on one line. Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable.
std::string escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// Undoes escape(). A backslash must be followed by a second backslash or by x and two hex digits;
// anything else gives nullopt, as does an escape cut off by the end of the text.
std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
            continue;
        }
        if (i + 3 >= text.size() || text[i + 1] != 'x') return std::nullopt;
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(text.data() + i + 2, text.data() + i + 4, value, 16);
        // from_chars stops at the first character that is no hex digit, so \x1g parses as 1 and is
        // refused only by the end check.
        if (ec != std::errc() || end != text.data() + i + 4) return std::nullopt;
        out += static_cast<char>(value);
        // Three here and one from the loop skip the four characters of \xNN.
        i += 3;
    }
    return out;
}

// Keeps empty fields, since an empty text is a valid one: two tabs in a row give an empty field
// between them, and an empty line gives one empty field. The views point into `line`, which must
// outlive them.
std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t end = line.find(kSeparator, start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

// Accepts only a text that is a number from first to last character: an empty one, "12x" and
// values too large for the type fail. `value` may change even on failure, as "12x" stores 12
// first.
template <class Number>
bool parse_number(std::string_view text, Number& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

std::string number_text(long long value) { return std::to_string(value); }

long long pick_number(const std::optional<uint32_t>& pick) { return pick ? static_cast<long long>(*pick) : -1; }

// Reads what pick_number wrote, where -1 stands for no pick. The range test comes before the
// narrowing cast, which would otherwise wrap 4294967296 to 0.
bool parse_pick(std::string_view text, std::optional<uint32_t>& pick) {
    long long value = 0;
    if (!parse_number(text, value) || value < -1 || value > UINT32_MAX) return false;
    pick = value < 0 ? std::nullopt : std::optional<uint32_t>(static_cast<uint32_t>(value));
    return true;
}

void add_target(std::vector<std::string>& fields, const Target& target) {
    fields.push_back(number_text(static_cast<int>(target.kind)));
    fields.push_back(escape(target.window));
    fields.push_back(escape(target.text));
    fields.push_back(number_text(target.nth));
}

// Reads the four fields that add_target wrote, from index `at` on. It does not check that they
// exist; decode_step has done so by the field count. On failure `target` may be partly filled.
bool read_target(const std::vector<std::string_view>& fields, size_t at, Target& target) {
    int kind = 0;
    if (!parse_number(fields[at], kind) || kind < 0 || kind > static_cast<int>(DrawnKind::Shape)) return false;
    target.kind = static_cast<DrawnKind>(kind);
    auto window = unescape(fields[at + 1]);
    auto text = unescape(fields[at + 2]);
    if (!window || !text || !parse_number(fields[at + 3], target.nth)) return false;
    target.window = std::move(*window);
    target.text = std::move(*text);
    return true;
}

// Action, target, to, text, then key with ctrl, shift and fraction, then width and height, then
// the five answers: 21 fields, at indexes 0 to 20 in decode_step.
constexpr size_t kFieldCount = 1 + 4 + 4 + 1 + 4 + 2 + 5;

const char* kind_name(DrawnKind kind) {
    switch (kind) {
        case DrawnKind::Label: return "Label";
        case DrawnKind::Button: return "Button";
        case DrawnKind::MenuItem: return "MenuItem";
        case DrawnKind::Menu: return "Menu";
        case DrawnKind::Tooltip: return "Tooltip";
        case DrawnKind::TextField: return "TextField";
        case DrawnKind::CheckBox: return "CheckBox";
        case DrawnKind::Combo: return "Combo";
        case DrawnKind::ComboEntry: return "ComboEntry";
        case DrawnKind::Image: return "Image";
        case DrawnKind::Link: return "Link";
        case DrawnKind::Painted: return "Painted";
        case DrawnKind::Shape: return "Shape";
    }
    return "?";
}

// The limit counts bytes before escaping, so 60 tabs are shown whole, in 240 characters. A text of
// 2000 bytes shows its first 60 and then ...(2000 bytes).
std::string quote(std::string_view text, size_t limit = 60) {
    std::string shown = escape(text.substr(0, limit));
    if (text.size() > limit) shown += "...(" + std::to_string(text.size()) + " bytes)";
    return "\"" + shown + "\"";
}

std::string describe_target(const Target& target) {
    std::string out = std::string(kind_name(target.kind)) + " " + quote(target.text) + " in " + quote(target.window);
    if (target.nth != 0) out += " #" + std::to_string(target.nth);
    return out;
}

std::string key_name(int key, bool ctrl, bool shift) {
    std::string out = ctrl ? (shift ? "Ctrl+Shift+" : "Ctrl+") : (shift ? "Shift+" : "");
    switch (key) {
        case key::Escape: return out + "Escape";
        case key::Enter: return out + "Enter";
        case key::Tab: return out + "Tab";
        case key::Space: return out + "Space";
        case key::Up: return out + "Up";
        case key::Down: return out + "Down";
        case key::Left: return out + "Left";
        case key::Right: return out + "Right";
        case key::LeftAlt: return out + "Alt";
        default: break;
    }
    if (key >= 'A' && key <= 'Z') return out + static_cast<char>(key);
    return out + "key " + std::to_string(key);
}

// Names only what differs from the default answers, so a plain step gets no suffix. With just open
// = 3 the result is "  [dialogs: open=3]".
std::string describe_answers(const DialogAnswers& answers) {
    std::string out;
    const auto add = [&](const char* name, const std::optional<uint32_t>& pick) {
        if (pick) out += std::string(" ") + name + "=" + std::to_string(*pick);
    };
    add("open", answers.open);
    add("save-project", answers.save_project);
    add("save-export", answers.save_export);
    if (answers.converter_works) out += " converter-works";
    if (!answers.opener_works) out += " opener-fails";
    return out.empty() ? out : "  [dialogs:" + out + "]";
}

}  // namespace

std::string encode_step(const Step& step) {
    std::vector<std::string> fields;
    fields.push_back(number_text(static_cast<int>(step.action)));
    add_target(fields, step.target);
    add_target(fields, step.to);
    fields.push_back(escape(step.text));
    fields.push_back(number_text(step.key));
    fields.push_back(step.ctrl ? "1" : "0");
    fields.push_back(step.shift ? "1" : "0");
    // Written in whole thousandths, cut toward zero: 0.25 becomes 250 and 0.1239 becomes 123, so
    // finer parts do not survive the line.
    fields.push_back(number_text(static_cast<long long>(step.fraction * 1000.0f)));
    fields.push_back(number_text(step.width));
    fields.push_back(number_text(step.height));
    fields.push_back(number_text(pick_number(step.answers.open)));
    fields.push_back(number_text(pick_number(step.answers.save_project)));
    fields.push_back(number_text(pick_number(step.answers.save_export)));
    fields.push_back(step.answers.converter_works ? "1" : "0");
    fields.push_back(step.answers.opener_works ? "1" : "0");
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        // A tab goes only between fields. One at the end would make split() count 22 fields, and
        // decode_step would refuse the line.
        if (i) line += kSeparator;
        line += fields[i];
    }
    return line;
}

std::optional<Step> decode_step(std::string_view line) {
    const std::vector<std::string_view> fields = split(line);
    if (fields.size() != kFieldCount) return std::nullopt;
    Step step;
    int action = 0;
    if (!parse_number(fields[0], action) || action < 0 || action > static_cast<int>(Action::Resize)) return std::nullopt;
    step.action = static_cast<Action>(action);
    if (!read_target(fields, 1, step.target) || !read_target(fields, 5, step.to)) return std::nullopt;
    auto text = unescape(fields[9]);
    if (!text) return std::nullopt;
    step.text = std::move(*text);
    int fraction = 0;
    if (!parse_number(fields[10], step.key) || !parse_number(fields[13], fraction)) return std::nullopt;
    // The flags cannot make a line fail: any text other than 1 reads as false.
    step.ctrl = fields[11] == "1";
    step.shift = fields[12] == "1";
    step.fraction = static_cast<float>(fraction) / 1000.0f;
    if (!parse_number(fields[14], step.width) || !parse_number(fields[15], step.height)) return std::nullopt;
    if (!parse_pick(fields[16], step.answers.open) || !parse_pick(fields[17], step.answers.save_project) ||
        !parse_pick(fields[18], step.answers.save_export))
        return std::nullopt;
    step.answers.converter_works = fields[19] == "1";
    step.answers.opener_works = fields[20] == "1";
    return step;
}

std::string describe_step(const Step& step) {
    std::string out;
    switch (step.action) {
        case Action::Click: out = "click " + describe_target(step.target); break;
        case Action::Drag: out = "drag " + describe_target(step.target) + " onto " + describe_target(step.to); break;
        case Action::Type:
            out = "type " + quote(step.text) + " into " + describe_target(step.target);
            if (step.key) out += ", then " + key_name(step.key, false, false);
            break;
        case Action::Key: out = "press " + key_name(step.key, step.ctrl, step.shift); break;
        case Action::Scroll:
            out = "scroll " + quote(step.target.window) + " to " + std::to_string(step.fraction);
            break;
        case Action::Hover: out = "hover " + describe_target(step.target); break;
        case Action::Close: out = "close the window"; break;
        case Action::Wait: out = "wait 9 s"; break;
        case Action::Resize: out = "resize the window to " + std::to_string(step.width) + " x " + std::to_string(step.height); break;
    }
    return out + describe_answers(step.answers);
}

}  // namespace tarrow::soak
