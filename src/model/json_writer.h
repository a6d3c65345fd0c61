#pragma once
// A streaming writer of pretty JSON: two blanks of indentation per level, one
// member or element per line, empty containers as "{}" and "[]", no line
// break after the last bracket. Strings are escaped with \" \\ \b \t \n \f \r,
// other control characters as \u00xx, everything else written as itself.
//
// The first failure (a text that is not valid UTF-8) sticks: later calls
// still append, and the caller checks status() once at the end.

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

private:
    void before_value();
    void open(char bracket);
    void close(char bracket);
    void newline_indent(int depth);

    static constexpr int kMaxDepth = 64;
    std::string& out_;
    int depth_ = 0;
    bool in_array_[kMaxDepth] = {};
    bool has_members_[kMaxDepth] = {};
    bool after_key_ = false;
    bool failed_ = false;
    std::string error_;
};

// Appends `text` as a JSON string; false when it is not valid UTF-8.
bool append_escaped(std::string& out, std::string_view text);

}  // namespace tarrow::json
