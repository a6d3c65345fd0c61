#include "model/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "model/utf8.h"

namespace tarrow::json {

namespace {

// 0: copied as it is; 1: escaped; 2: first byte of a multi-byte sequence.
constexpr std::array<uint8_t, 256> make_byte_classes() {
    std::array<uint8_t, 256> classes{};
    for (int c = 0; c < 0x20; ++c) classes[c] = 1;
    classes['"'] = 1;
    classes['\\'] = 1;
    for (int c = 0x80; c < 0x100; ++c) classes[c] = 2;
    return classes;
}
constexpr std::array<uint8_t, 256> kByteClass = make_byte_classes();

// A writer that keeps only the length empties its buffer at this size.
constexpr uint64_t kDrainBytes = uint64_t{64} << 10;

}  // namespace

bool append_escaped(std::string& out, std::string_view text) {
    out.push_back('"');
    // Plain pointers and a plain table: texts run to hundreds of megabytes,
    // and this loop stays quick also in unoptimised builds.
    const uint8_t* const byte_class = kByteClass.data();
    const char* const data = text.data();
    const size_t size = text.size();
    size_t run_start = 0;
    size_t i = 0;
    while (i < size) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        const uint8_t cls = byte_class[c];
        if (cls == 0) {
            ++i;
            continue;
        }
        if (cls == 2) {
            char32_t cp;
            const size_t length = decode_utf8(text, i, cp);
            if (length == 0) return false;
            i += length;
            continue;
        }
        out.append(data + run_start, i - run_start);
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\b': out.append("\\b"); break;
            case '\t': out.append("\\t"); break;
            case '\n': out.append("\\n"); break;
            case '\f': out.append("\\f"); break;
            case '\r': out.append("\\r"); break;
            default: {
                static constexpr char hex[] = "0123456789abcdef";
                const char escaped[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0x0F]};
                out.append(escaped, 6);
            }
        }
        ++i;
        run_start = i;
    }
    out.append(data + run_start, size - run_start);
    out.push_back('"');
    return true;
}

void Writer::update_check_at() {
    const uint64_t room = max_bytes_ - emptied_;  // emptied_ never passes max_bytes_
    const uint64_t at = room == UINT64_MAX ? room : room + 1;
    check_at_ = static_cast<size_t>(std::min<uint64_t>(at, count_only_ ? kDrainBytes : SIZE_MAX));
}

void Writer::stop_past(uint64_t max_bytes) {
    max_bytes_ = max_bytes;
    update_check_at();
}

void Writer::count_only() {
    count_only_ = true;
    update_check_at();
}

bool Writer::check_length() {
    if (stopped_) return false;
    if (length() > max_bytes_) {
        stopped_ = true;
        check_at_ = 0;  // every later call comes here
        return false;
    }
    if (count_only_) {
        emptied_ += out_.size();
        out_.clear();
    }
    update_check_at();
    return true;
}

bool Writer::may_write() { return out_.size() < check_at_ || check_length(); }

void Writer::newline_indent(int depth) {
    out_.push_back('\n');
    out_.append(static_cast<size_t>(depth) * 2, ' ');
}

void Writer::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (depth_ > 0 && in_array_[depth_ - 1]) {
        if (has_members_[depth_ - 1]) out_.push_back(',');
        has_members_[depth_ - 1] = true;
        newline_indent(depth_);
    }
}

void Writer::open(char bracket) {
    before_value();
    out_.push_back(bracket);
    if (depth_ >= kMaxDepth) {
        // Nothing this program writes nests this deep.
        if (!failed_) error_ = "nesting too deep";
        failed_ = true;
        return;
    }
    in_array_[depth_] = bracket == '[';
    has_members_[depth_] = false;
    ++depth_;
}

void Writer::close(char bracket) {
    if (depth_ == 0) return;
    --depth_;
    if (has_members_[depth_]) newline_indent(depth_);
    out_.push_back(bracket);
}

void Writer::begin_object() {
    if (may_write()) open('{');
}
void Writer::end_object() {
    if (may_write()) close('}');
}
void Writer::begin_array() {
    if (may_write()) open('[');
}
void Writer::end_array() {
    if (may_write()) close(']');
}

void Writer::key(std::string_view name) {
    if (!may_write()) return;
    if (depth_ > 0) {
        if (has_members_[depth_ - 1]) out_.push_back(',');
        has_members_[depth_ - 1] = true;
    }
    newline_indent(depth_);
    if (!append_escaped(out_, name) && !failed_) {
        failed_ = true;
        error_ = "invalid UTF-8 in a key";
    }
    out_.append(": ");
    after_key_ = true;
}

void Writer::string(std::string_view text) {
    if (!may_write()) return;
    before_value();
    if (!append_escaped(out_, text) && !failed_) {
        failed_ = true;
        error_ = "invalid UTF-8 in a text";
    }
}

void Writer::u64(uint64_t value) {
    if (!may_write()) return;
    before_value();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, static_cast<size_t>(end - digits));
}

void Writer::boolean(bool value) {
    if (!may_write()) return;
    before_value();
    out_.append(value ? "true" : "false");
}

void Writer::null() {
    if (!may_write()) return;
    before_value();
    out_.append("null");
}

Status Writer::status() const {
    if (failed_) return Error{error_};
    return ok_status();
}

}  // namespace tarrow::json
