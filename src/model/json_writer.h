#pragma once
// A streaming writer of pretty JSON: two blanks of indentation per level, one
// member or element per line, empty containers as "{}" and "[]", no line
// break after the last bracket. Strings are escaped with \" \\ \b \t \n \f \r,
// other control characters as \u00xx, everything else written as itself.
//
// The first failure (a text that is not valid UTF-8) sticks: later calls
// still append, and the caller checks status() once at the end.
//
// A writer may be told to stop past a length: once the text is longer than
// that, later calls append nothing, so the text written is a prefix of the
// whole. It may also keep only the length: it then writes nothing and adds
// up the lengths of what it would write, by the same layout code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/result.h"

namespace tarrow::json {

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    // Starts an object member: line break, indentation, "key": .
    void key(std::string_view name);
    // The same for a name that is plain text (see is_plain_text), which
    // needs no escaping and no check.
    void plain_key(std::string_view name);

    void string(std::string_view text);
    void u64(uint64_t value);
    void boolean(bool value);
    void null();

    bool failed() const { return failed_; }
    Status status() const;

    // Stops writing soon after the text grows longer than `max_bytes`.
    void stop_past(uint64_t max_bytes) { max_bytes_ = max_bytes; }
    // Keeps only the length of the text from here on: the buffer is left as
    // it is, and texts are not checked for UTF-8.
    void count_only() { count_only_ = true; }
    // The length of the text: the buffer's, or what a writer that keeps
    // only the length counted. Beyond the limit of stop_past() exactly when
    // the whole text would be.
    uint64_t length() const { return count_only_ ? counted_ : out_.size(); }

private:
    // Where the layout goes (json_writer.cpp): Text appends it to the
    // buffer, Length only adds up its length. Each piece of the layout is
    // written once for both.
    struct Text;
    struct Length;
    // Runs `layout` with this writer and where the text goes, unless the
    // text is already longer than the limit of stop_past().
    template <class Layout>
    void emit(Layout layout);
    template <class Layout>
    void emit_text(Layout layout);

    template <class Out>
    static void newline_indent(Out out, int depth);
    // Line break and indentation of the next member, after a comma where
    // one came before.
    template <class Out>
    void begin_member(Out out);
    template <class Out>
    void before_value(Out out);
    template <class Out>
    void open(Out out, char bracket);
    template <class Out>
    void close(Out out, char bracket);
    // `text` as a JSON string; one that is not UTF-8 fails the writer with `what`.
    template <class Out>
    void put_escaped(Out out, std::string_view text, const char* what);
    void fail(const char* what);

    static constexpr int kMaxDepth = 64;
    std::string& out_;
    int depth_ = 0;
    bool in_array_[kMaxDepth] = {};
    bool has_members_[kMaxDepth] = {};
    bool after_key_ = false;
    bool failed_ = false;
    std::string error_;
    uint64_t max_bytes_ = UINT64_MAX;
    bool count_only_ = false;
    uint64_t counted_ = 0;
};

// Appends `text` as a JSON string; false when it is not valid UTF-8.
bool append_escaped(std::string& out, std::string_view text);

// Whether `text` is written between the quotes as it is: printable ASCII
// without a quote or a backslash.
constexpr bool is_plain_text(std::string_view text) {
    for (const char c : text)
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
    return true;
}

}  // namespace tarrow::json
