#pragma once
// A strict reader for the project file and the settings file, walking the
// document that simdjson has parsed and validated as a whole.
//
// The rules every record follows: a record is an object (keys in any order,
// unknown keys skipped with their value, a field given twice is an error,
// required fields enforced, absent optional fields defaulted) or an array of
// its values in declaration order; numbers are integers in the field's range;
// texts are strings; enumerations are a name or a one-key object of the name
// and null.
//
// Read functions return false on failure and leave the description in the
// reader; callers on the way out add where it happened (field names and list
// positions), so the success path pays nothing for error locations.

#include <simdjson.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "model/result.h"

namespace tarrow::json {

using Value = simdjson::dom::element;

// The room after a text that spares the parser a copy of it (see Reader::parse).
inline constexpr size_t kParsePadding = simdjson::SIMDJSON_PADDING;

class Reader {
public:
    // Parses the whole text. Fails on an empty text, a byte-order mark,
    // anything but whitespace after the root, invalid UTF-8, raw control
    // characters or lone surrogates in strings, and any syntax error.
    // `readable_after`: how many bytes after the end of the text may be read
    // (the spare capacity of its string); with kParsePadding or more, the
    // text is parsed where it lies instead of in a padded copy.
    bool parse(std::string_view text, size_t readable_after = 0);
    Value root() const { return root_; }

    // Records a failure; always returns false.
    bool fail(std::string what);
    // Adds the place of a failure on the way out; always return false.
    bool in_field(std::string_view key);
    bool in_element(size_t index);

    // "at sdi_channels[2].assignments[0].muted: expected true or false"
    Error error() const;

private:
    simdjson::dom::parser parser_;
    Value root_;
    std::string what_;
    std::vector<std::string> path_;  // innermost first
};

// How a record is laid out: its field names in declaration order, which of
// them an object must give, and how many values its array form holds.
struct RecordShape {
    std::string_view record_name;
    const std::string_view* fields;
    size_t field_count;
    uint32_t required_mask;  // bit i: field i is required in the object form
    size_t min_values;       // the array form holds min_values..field_count values
};

inline int match_field(const RecordShape& shape, std::string_view key) {
    for (size_t i = 0; i < shape.field_count; ++i)
        if (shape.fields[i] == key) return static_cast<int>(i);
    return -1;
}

bool fail_missing_field(Reader& r, const RecordShape& shape, uint32_t given);
bool fail_value_count(Reader& r, const RecordShape& shape, size_t count);
bool fail_not_record(Reader& r, const RecordShape& shape);

// Walks one record in object or array form; read_field(index, value) reads
// one field into the caller's record.
template <class ReadField>
bool read_record(Reader& r, Value v, const RecordShape& shape, ReadField&& read_field) {
    simdjson::dom::object object;
    if (v.get_object().get(object) == simdjson::SUCCESS) {
        uint32_t given = 0;
        for (simdjson::dom::key_value_pair member : object) {
            const int field = match_field(shape, member.key);
            if (field < 0) continue;
            const uint32_t bit = uint32_t{1} << field;
            if (given & bit) {
                r.fail("field given twice in " + std::string(shape.record_name));
                return r.in_field(member.key);
            }
            given |= bit;
            if (!read_field(static_cast<size_t>(field), member.value)) return r.in_field(member.key);
        }
        if ((given & shape.required_mask) != shape.required_mask) return fail_missing_field(r, shape, given);
        return true;
    }
    simdjson::dom::array array;
    if (v.get_array().get(array) == simdjson::SUCCESS) {
        const size_t count = array.size();
        if (count < shape.min_values || count > shape.field_count) return fail_value_count(r, shape, count);
        size_t i = 0;
        for (Value element : array) {
            if (!read_field(i, element)) return r.in_element(i);
            ++i;
        }
        return true;
    }
    return fail_not_record(r, shape);
}

// A list: an array whose elements are read one by one.
template <class T, class ReadElement>
bool read_list(Reader& r, Value v, std::vector<T>& out, ReadElement&& read_element) {
    simdjson::dom::array array;
    if (v.get_array().get(array) != simdjson::SUCCESS) return r.fail("expected an array");
    out.clear();
    out.reserve(array.size());
    size_t i = 0;
    for (Value element : array) {
        if (!read_element(r, element, out.emplace_back())) {
            out.clear();
            return r.in_element(i);
        }
        ++i;
    }
    return true;
}

bool read_u32(Reader& r, Value v, uint32_t& out);
bool read_u64(Reader& r, Value v, uint64_t& out);
bool read_bool(Reader& r, Value v, bool& out);
bool read_string(Reader& r, Value v, std::string& out);
bool read_uuid(Reader& r, Value v, Uuid& out);
bool read_optional_uuid(Reader& r, Value v, std::optional<Uuid>& out);
// null, or an array of exactly three integers 0..255
bool read_color(Reader& r, Value v, std::optional<Rgb>& out);

// An enumeration without data: the name as a string, or a one-key object of
// the name and null. Gives the position of the name in `names`.
bool read_unit_variant(Reader& r, Value v, const std::string_view* names, size_t count, std::string_view enum_name,
                       size_t& out);

}  // namespace tarrow::json
