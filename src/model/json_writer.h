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
// whole. It may also keep only the length: the text is then emptied now and
// then, and length() counts it.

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

    void string(std::string_view text);
    void u64(uint64_t value);
    void boolean(bool value);
    void null();

    bool failed() const { return failed_; }
    Status status() const;

    // Stops writing soon after the text grows longer than `max_bytes`.
    void stop_past(uint64_t max_bytes);
    // Keeps only the length of the text: the buffer is emptied from time to time.
    void count_only();
    // The length of all the text written, also what count_only() emptied;
    // beyond the limit of stop_past() exactly when the whole text would be.
    uint64_t length() const { return emptied_ + out_.size(); }

private:
    void before_value();
    void open(char bracket);
    void close(char bracket);
    void newline_indent(int depth);
    // False once the writing stopped; checks the length when the buffer
    // reached check_at_.
    bool may_write();
    // Stops (false), or empties the buffer of a writer that keeps only the length.
    bool check_length();
    void update_check_at();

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
    bool stopped_ = false;
    uint64_t emptied_ = 0;
    size_t check_at_ = SIZE_MAX;  // the buffer length at which check_length() runs
};

// Appends `text` as a JSON string; false when it is not valid UTF-8.
bool append_escaped(std::string& out, std::string_view text);

}  // namespace tarrow::json
