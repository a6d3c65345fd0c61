#pragma once
// Field tables: each record of a file has one table listing its fields in
// declaration order, each with its key, the member that holds it and whether
// an object must give it. The writer and the reader both walk the table, so
// a record's fields are spelled once; the field count, the required mask and
// the shortest array form are computed from it.
//
// A field's value is read and written by the read_value / write_value pair
// of the member's type: the plain values below, lists of any of them, and
// records, whose pairs are declared next to their tables (in the records'
// namespace, found by argument-dependent lookup).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/json_reader.h"
#include "model/json_writer.h"
#include "model/records.h"
#include "model/uuid.h"

namespace tarrow::json {

// ---------------------------------------------------------------- values

inline bool read_value(Reader& r, Value v, uint32_t& out) { return read_u32(r, v, out); }
inline bool read_value(Reader& r, Value v, uint64_t& out) { return read_u64(r, v, out); }
inline bool read_value(Reader& r, Value v, bool& out) { return read_bool(r, v, out); }
inline bool read_value(Reader& r, Value v, std::string& out) { return read_string(r, v, out); }
inline bool read_value(Reader& r, Value v, Uuid& out) { return read_uuid(r, v, out); }
inline bool read_value(Reader& r, Value v, std::optional<Uuid>& out) { return read_optional_uuid(r, v, out); }
inline bool read_value(Reader& r, Value v, std::optional<Rgb>& out) { return read_color(r, v, out); }
template <class T>
bool read_value(Reader& r, Value v, std::vector<T>& out) {
    return read_list(r, v, out, [](Reader& r, Value element, T& item) { return read_value(r, element, item); });
}

inline void write_value(uint32_t value, Writer& w) { w.u64(value); }
inline void write_value(uint64_t value, Writer& w) { w.u64(value); }
inline void write_value(bool value, Writer& w) { w.boolean(value); }
inline void write_value(const std::string& text, Writer& w) { w.string(text); }
// The 36-character text.
inline void write_value(const Uuid& id, Writer& w) {
    const UuidText text = uuid_text(id);
    w.string(std::string_view(text.data(), text.size()));
}
inline void write_value(const std::optional<Uuid>& id, Writer& w) {
    if (id) write_value(*id, w);
    else w.null();
}
// null, or an array of the three components
inline void write_value(const std::optional<Rgb>& color, Writer& w) {
    if (!color) {
        w.null();
        return;
    }
    w.begin_array();
    w.u64(color->r);
    w.u64(color->g);
    w.u64(color->b);
    w.end_array();
}
template <class T>
void write_value(const std::vector<T>& list, Writer& w) {
    w.begin_array();
    for (const T& item : list) write_value(item, w);
    w.end_array();
}

// ---------------------------------------------------------------- fields

template <class Pointer>
struct MemberOf;
template <class Class, class Type>
struct MemberOf<Type Class::*> {
    using record = Class;
    using type = Type;
};

// One field: `Member` holds the value; `Read`, when given, is a
// bool(Reader&, Value, T&) that reads it instead of read_value (for a field
// that needs more than its type's rules, a bound say).
template <auto Member, auto Read = nullptr>
struct Field {
    using record = typename MemberOf<decltype(Member)>::record;
    using type = typename MemberOf<decltype(Member)>::type;
    static constexpr auto member = Member;
    std::string_view key;
    bool required;  // an object must give it; else an absent field keeps the member's default

    static bool read(Reader& r, Value v, type& out) {
        if constexpr (std::is_null_pointer_v<decltype(Read)>) return read_value(r, v, out);
        else return Read(r, v, out);
    }
};

template <auto Member, auto Read = nullptr>
constexpr Field<Member, Read> required(std::string_view key) {
    return {key, true};
}
template <auto Member, auto Read = nullptr>
constexpr Field<Member, Read> defaulted(std::string_view key) {
    return {key, false};
}

template <class Record, class... Fields>
struct FieldTable {
    using record = Record;
    std::string_view record_name;  // as errors name it
    std::array<std::string_view, sizeof...(Fields)> keys;
    uint32_t required_mask = 0;  // bit i: field i is required in the object form
    size_t min_values = 0;       // the array form holds min_values..field count values

    constexpr RecordShape shape() const { return {record_name, keys.data(), keys.size(), required_mask, min_values}; }

    // Reads the value of field `index` into its member of `out`.
    bool read_field(Reader& r, size_t index, Value v, Record& out) const {
        return [&]<size_t... I>(std::index_sequence<I...>) {
            bool ok = false;
            static_cast<void>(((index == I && (ok = Fields::read(r, v, out.*Fields::member), true)) || ...));
            return ok;
        }(std::index_sequence_for<Fields...>{});
    }

    // Writes every field as a member of an object, in table order.
    void write_members(const Record& record, Writer& w) const {
        [&]<size_t... I>(std::index_sequence<I...>) {
            ((w.plain_key(keys[I]), write_value(record.*Fields::member, w)), ...);
        }(std::index_sequence_for<Fields...>{});
    }
};

// The table of `Record` from its fields in declaration order. The array form
// gives the values in that order, so it holds at least every value up to the
// last required one.
template <class Record, class... Fields>
constexpr FieldTable<Record, Fields...> field_table(std::string_view record_name, Fields... fields) {
    static_assert(sizeof...(Fields) <= 32, "the required mask has 32 bits");
    static_assert((std::is_base_of_v<typename Fields::record, Record> && ...),
                  "every field is a member of the record");
    FieldTable<Record, Fields...> table{record_name, {fields.key...}};
    const bool required[] = {fields.required...};
    for (size_t i = 0; i < sizeof...(Fields); ++i) {
        if (!is_plain_text(table.keys[i])) throw "a key that is not plain text";
        for (size_t j = 0; j < i; ++j)
            if (table.keys[j] == table.keys[i]) throw "a key given twice in one record";
        if (!required[i]) continue;
        table.required_mask |= uint32_t{1} << i;
        table.min_values = i + 1;
    }
    return table;
}

// Reads one record in object or array form, each field by its row of
// `Table`. The table is a template argument so that its shape is a constant
// the compiler can fold into the key matching.
template <const auto& Table>
bool read_fields(Reader& r, Value v, typename std::remove_cvref_t<decltype(Table)>::record& out) {
    static constexpr RecordShape shape = Table.shape();
    return read_record(r, v, shape, [&](size_t field, Value value) { return Table.read_field(r, field, value, out); });
}

// Writes one record as an object of every field of `Table`, in table order.
template <const auto& Table>
void write_fields(const typename std::remove_cvref_t<decltype(Table)>::record& record, Writer& w) {
    w.begin_object();
    Table.write_members(record, w);
    w.end_object();
}

}  // namespace tarrow::json
