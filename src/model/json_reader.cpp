/*
 * Turns project text into a parsed JSON tree and converts its values one at a time into integers,
 * strings, ids and colours, rejecting the wrong type instead of coercing it. Parsing comes first,
 * since the values walked afterwards live in the reader's parser and last until its next parse.
 * The first failing conversion stores a message in the shared reader and returns false; each
 * caller then appends its field name or list position while unwinding. The final error joins that
 * message with the places, outermost first.
 */
#include "model/json_reader.h"

#include "model/uuid.h"

namespace tarrow::json {

using simdjson::SUCCESS;

bool Reader::parse(std::string_view text, size_t readable_after) {
    // simdjson refuses a byte-order mark as a syntax error; say what it is.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        return fail("the text begins with a byte-order mark");
    // simdjson reads in wide blocks past the end of the text, so skipping its padded copy is
    // allowed only when that many bytes after the text are readable.
    const bool padded = readable_after >= kParsePadding;
    const auto error = parser_.parse(text.data(), text.size(), !padded).get(root_);
    if (error == SUCCESS) return true;
    switch (error) {
        case simdjson::EMPTY: return fail("empty text: no JSON value");
        case simdjson::TAPE_ERROR:
            return fail("syntax error: unbalanced brackets, missing or extra commas, or text after the value");
        default: return fail(std::string("syntax error: ") + simdjson::error_message(error));
    }
}

// Clearing the path ties the places to this message, so call this before in_field or in_element;
// calling it after them would discard the location.
bool Reader::fail(std::string what) {
    what_ = std::move(what);
    path_.clear();
    return false;
}

bool Reader::in_field(std::string_view key) {
    path_.emplace_back(key);
    return false;
}

// The leading bracket is what error_with_place checks to join an index without a dot.
bool Reader::in_element(size_t index) {
    std::string place = "[";
    place += std::to_string(index);
    place += ']';
    path_.push_back(std::move(place));
    return false;
}

namespace {

// Places were pushed from the inside out, so they are walked backwards: "muted", "[0]",
// "assignments" becomes "assignments[0].muted".
Error error_with_place(const std::string& what, const std::vector<std::string>& path) {
    if (path.empty()) return Error{what};
    std::string where;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (!where.empty() && it->front() != '[') where += '.';
        where += *it;
    }
    return Error{"at " + where + ": " + what};
}

}  // namespace

Error Reader::error() const { return error_with_place(what_, path_); }

// Names the first missing field in declaration order. With required mask 0b101 and given 0b001,
// bit 2 is the first one required but absent, so field 2 is reported.
bool fail_missing_field(Reader& r, const RecordShape& shape, uint32_t given) {
    for (size_t i = 0; i < shape.field_count; ++i) {
        const uint32_t bit = uint32_t{1} << i;
        if ((shape.required_mask & bit) && !(given & bit))
            return r.fail("missing field `" + std::string(shape.fields[i]) + "` in " +
                          std::string(shape.record_name));
    }
    return r.fail("missing field in " + std::string(shape.record_name));
}

bool fail_value_count(Reader& r, const RecordShape& shape, size_t count) {
    // A minimum of 2 with 4 fields gives "2 to 4"; equal bounds give just "4".
    std::string expected = shape.min_values == shape.field_count
                               ? std::to_string(shape.field_count)
                               : std::to_string(shape.min_values) + " to " + std::to_string(shape.field_count);
    return r.fail("invalid length " + std::to_string(count) + ", expected " + expected + " values for " +
                  std::string(shape.record_name));
}

bool fail_not_record(Reader& r, const RecordShape& shape) {
    return r.fail("expected " + std::string(shape.record_name) + " as an object or an array");
}

namespace {

// simdjson tags an integer as UINT64 only when it exceeds the int64 range, so both integer tags
// must be handled. A whole number written as 1.0 or 1e3 is a DOUBLE and is refused. `out` is
// already assigned when the range check fails, so callers with a narrower range pass a local.
bool read_integer(Reader& r, Value v, uint64_t max, uint64_t& out) {
    using simdjson::dom::element_type;
    switch (v.type()) {
        case element_type::INT64: {
            const int64_t signed_value = v.get_int64().value_unsafe();
            if (signed_value < 0) return r.fail("negative number where an unsigned integer is expected");
            out = static_cast<uint64_t>(signed_value);
            break;
        }
        case element_type::UINT64: out = v.get_uint64().value_unsafe(); break;
        case element_type::DOUBLE: return r.fail("number with a fraction or exponent where an integer is expected");
        default: return r.fail("expected an unsigned integer");
    }
    if (out > max) return r.fail("integer " + std::to_string(out) + " out of range, at most " + std::to_string(max));
    return true;
}

}  // namespace

bool read_u32(Reader& r, Value v, uint32_t& out) {
    uint64_t wide = 0;
    if (!read_integer(r, v, UINT32_MAX, wide)) return false;
    out = static_cast<uint32_t>(wide);
    return true;
}

bool read_u64(Reader& r, Value v, uint64_t& out) { return read_integer(r, v, UINT64_MAX, out); }

bool read_bool(Reader& r, Value v, bool& out) {
    if (v.get_bool().get(out) != SUCCESS) return r.fail("expected true or false");
    return true;
}

bool read_string(Reader& r, Value v, std::string& out) {
    std::string_view text;
    if (v.get_string().get(text) != SUCCESS) return r.fail("expected a string");
    // Copies by length, which keeps embedded zero characters and frees the result from the
    // parser's storage.
    out.assign(text.data(), text.size());
    return true;
}

bool read_uuid(Reader& r, Value v, Uuid& out) {
    std::string_view text;
    if (v.get_string().get(text) != SUCCESS) return r.fail("expected a UUID string");
    auto id = parse_uuid(text);
    if (!id) return r.fail("invalid UUID text");
    out = *id;
    return true;
}

bool read_optional_uuid(Reader& r, Value v, std::optional<Uuid>& out) {
    if (v.is_null()) {
        out.reset();
        return true;
    }
    // Reading into a local leaves `out` unchanged when the id is invalid.
    Uuid id;
    if (!read_uuid(r, v, id)) return false;
    out = id;
    return true;
}

bool read_color(Reader& r, Value v, std::optional<Rgb>& out) {
    if (v.is_null()) {
        out.reset();
        return true;
    }
    simdjson::dom::array array;
    if (v.get_array().get(array) != SUCCESS) return r.fail("expected a colour as an array of three integers or null");
    // Checked before the loop because `i` indexes the three-element buffer without a further
    // bound.
    if (array.size() != 3) return r.fail("invalid length " + std::to_string(array.size()) + ", expected 3 colour components");
    uint8_t components[3] = {};
    size_t i = 0;
    for (Value element : array) {
        uint64_t component = 0;
        // The limit of 255 makes the narrowing below lossless: 256 in the second position fails
        // with place "[1]".
        if (!read_integer(r, element, 255, component)) return r.in_element(i);
        components[i++] = static_cast<uint8_t>(component);
    }
    out = Rgb{components[0], components[1], components[2]};
    return true;
}

// Accepts "X" or {"X": null} and compares names exactly, case included. `out` is set only on a
// match.
bool read_unit_variant(Reader& r, Value v, const std::string_view* names, size_t count, std::string_view enum_name,
                       size_t& out) {
    std::string_view name;
    if (v.get_string().get(name) != SUCCESS) {
        simdjson::dom::object object;
        if (v.get_object().get(object) != SUCCESS || object.size() != 1)
            return r.fail("expected " + std::string(enum_name) + " as a name or a one-key object");
        // The size check above guarantees a first member to dereference.
        const simdjson::dom::key_value_pair member = *object.begin();
        if (!member.value.is_null())
            return r.fail("variant `" + std::string(member.key) + "` of " + std::string(enum_name) + " carries no value");
        // This view refers to the parsed document, not to the local object, so it remains valid
        // after the block.
        name = member.key;
    }
    for (size_t i = 0; i < count; ++i) {
        if (names[i] == name) {
            out = i;
            return true;
        }
    }
    return r.fail("unknown variant `" + std::string(name) + "` of " + std::string(enum_name));
}

}  // namespace tarrow::json
