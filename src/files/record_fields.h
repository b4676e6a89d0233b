// Settings records described once, as a table of fields: where each field sits, which member
// holds it, its kind, its default and the values it may take. Defaults, reading, writing and
// validation all follow from the table, so each field is named in one place.
//
// A table is a std::tuple of the field kinds below, in record order, with Unused rows for the
// bytes no field holds; FieldsFillRecord checks at compile time that the rows follow each
// other without gap or overlap from byte 0 to the record's size. A record whose rows belong to
// two owners (a part the other holds) has a table for each: the part's table is joined into the
// whole's with JoinRows, and FieldsTileRecord checks the joined rows in any order.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "files/log_font.h"
#include "files/record.h"

namespace nbx {

// What a stored value outside its field's range becomes.
enum class OutOfRange : uint8_t {
    Keep,     // every value is sound
    Clamp,    // the nearest end of the range
    Default,  // the field's default
};

struct ValidRange {
    int32_t low = INT32_MIN;
    int32_t high = INT32_MAX;
    OutOfRange rule = OutOfRange::Keep;

    constexpr int32_t Apply(int32_t value, int32_t fallback) const {
        if (value >= low && value <= high) return value;
        switch (rule) {
            case OutOfRange::Clamp:
                return value < low ? low : high;
            case OutOfRange::Default:
                return fallback;
            case OutOfRange::Keep:
                break;
        }
        return value;
    }
};

constexpr ValidRange AnyValue() {
    return {};
}
constexpr ValidRange ClampedTo(int32_t low, int32_t high) {
    return {low, high, OutOfRange::Clamp};
}
// A value outside low ... high means the field's default.
constexpr ValidRange WithinElseDefault(int32_t low, int32_t high) {
    return {low, high, OutOfRange::Default};
}

// A 32-bit integer, or an enumeration stored as one.
template <class Owner, class T>
struct Int32Field {
    size_t offset;
    T Owner::*member;
    T fallback;
    ValidRange valid;

    constexpr size_t Size() const { return 4; }
    void Default(Owner& o) const { o.*member = fallback; }
    void Write(RecordWriter& w, const Owner& o) const {
        w.PutInt32(offset, static_cast<int32_t>(o.*member));
    }
    void Read(const RecordReader& r, Owner& o) const {
        o.*member = static_cast<T>(valid.Apply(r.GetInt32(offset), static_cast<int32_t>(fallback)));
    }
};

// A switch stored as a 32-bit integer: anything but 0 is on (1).
template <class Owner>
struct FlagField {
    size_t offset;
    int32_t Owner::*member;
    int32_t fallback;

    constexpr size_t Size() const { return 4; }
    void Default(Owner& o) const { o.*member = fallback; }
    void Write(RecordWriter& w, const Owner& o) const { w.PutInt32(offset, o.*member); }
    void Read(const RecordReader& r, Owner& o) const {
        o.*member = r.GetInt32(offset) != 0 ? 1 : 0;
    }
};

// An unsigned 32-bit value of which only the mask's bits are kept (a colour's high byte).
template <class Owner>
struct UInt32Field {
    size_t offset;
    uint32_t Owner::*member;
    uint32_t fallback;
    uint32_t mask = 0xFFFFFFFFu;

    constexpr size_t Size() const { return 4; }
    void Default(Owner& o) const { o.*member = fallback; }
    void Write(RecordWriter& w, const Owner& o) const { w.PutUInt32(offset, o.*member); }
    void Read(const RecordReader& r, Owner& o) const { o.*member = r.GetUInt32(offset) & mask; }
};

template <class Owner>
struct DoubleField {
    size_t offset;
    double Owner::*member;
    double fallback;

    constexpr size_t Size() const { return 8; }
    void Default(Owner& o) const { o.*member = fallback; }
    void Write(RecordWriter& w, const Owner& o) const { w.PutDouble(offset, o.*member); }
    void Read(const RecordReader& r, Owner& o) const { o.*member = r.GetDouble(offset); }
};

// N values of 32-bit integers or doubles one after the other, each taken as stored.
template <class Owner, class T, size_t N>
struct ArrayField {
    static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, double>);
    static constexpr size_t kEach = sizeof(T) == 4 ? 4 : 8;
    size_t offset;
    T (Owner::*member)[N];
    T fallback;  // every element

    constexpr size_t Size() const { return N * kEach; }
    void Default(Owner& o) const {
        for (T& v : o.*member) v = fallback;
    }
    void Write(RecordWriter& w, const Owner& o) const {
        for (size_t i = 0; i < N; ++i) {
            if constexpr (std::is_same_v<T, double>) {
                w.PutDouble(offset + kEach * i, (o.*member)[i]);
            } else {
                w.PutInt32(offset + kEach * i, (o.*member)[i]);
            }
        }
    }
    void Read(const RecordReader& r, Owner& o) const {
        for (size_t i = 0; i < N; ++i) {
            if constexpr (std::is_same_v<T, double>) {
                (o.*member)[i] = r.GetDouble(offset + kEach * i);
            } else {
                (o.*member)[i] = r.GetInt32(offset + kEach * i);
            }
        }
    }
};

// A text of `size` bytes, zero after its end, held in a member of N characters that keeps at
// most N - 1 of them and its NUL: a stored text may lack its NUL.
template <class Owner, size_t N>
struct TextField {
    size_t offset;
    char (Owner::*member)[N];
    size_t size;
    const char* fallback;

    constexpr size_t Size() const { return size; }
    void Default(Owner& o) const { Keep(o, fallback, std::strlen(fallback)); }
    void Write(RecordWriter& w, const Owner& o) const {
        const char* text = o.*member;
        w.PutFixedString(offset, std::string_view(text, strnlen(text, N - 1)), size);
    }
    void Read(const RecordReader& r, Owner& o) const {
        const std::string text = r.GetFixedString(offset, size);
        Keep(o, text.data(), text.size());
    }

private:
    void Keep(Owner& o, const char* text, size_t length) const {
        char* field = o.*member;
        const size_t n = length < N - 1 ? length : N - 1;
        std::memset(field, 0, N);
        if (n > 0) std::memcpy(field, text, n);
    }
};

// A font in the 60-byte layout. A damaged height falls back to the default's.
template <class Owner>
struct FontField {
    size_t offset;
    LogFont Owner::*member;
    int32_t height;
    int32_t weight;
    const char* face;

    constexpr size_t Size() const { return LogFont::kSerializedSize; }
    void Default(Owner& o) const { o.*member = LogFont::Make(height, weight, face); }
    void Write(RecordWriter& w, const Owner& o) const { w.PutLogFont(offset, o.*member); }
    void Read(const RecordReader& r, Owner& o) const {
        LogFont font = r.GetLogFont(offset);
        font.Sanitize(height);
        o.*member = font;
    }
};

// A field whose value lives outside the owner's members or is made from several of them:
// its own write, read and default (each may be null: nothing is done).
template <class Owner>
struct CustomField {
    size_t offset;
    size_t size;
    void (*write)(RecordWriter& w, size_t offset, const Owner& o);
    void (*read)(const RecordReader& r, size_t offset, Owner& o);
    void (*fallback)(Owner& o);

    constexpr size_t Size() const { return size; }
    void Default(Owner& o) const {
        if (fallback) fallback(o);
    }
    void Write(RecordWriter& w, const Owner& o) const {
        if (write) write(w, offset, o);
    }
    void Read(const RecordReader& r, Owner& o) const {
        if (read) read(r, offset, o);
    }
};

// Bytes no field holds: written as zero, never read.
struct Unused {
    size_t offset;
    size_t size;

    constexpr size_t Size() const { return size; }
    template <class Owner>
    void Default(Owner&) const {}
    template <class Owner>
    void Write(RecordWriter& w, const Owner&) const {
        w.Fill(offset, size, 0);
    }
    template <class Owner>
    void Read(const RecordReader&, Owner&) const {}
};

// A row of a part of the owner (a settings struct it holds): the inner row acts on that part.
template <class Owner, class Part, class Row>
struct PartField {
    Part Owner::*part;
    Row row;
    size_t offset = row.offset;

    constexpr size_t Size() const { return row.Size(); }
    void Default(Owner& o) const { row.Default(o.*part); }
    void Write(RecordWriter& w, const Owner& o) const { row.Write(w, o.*part); }
    void Read(const RecordReader& r, Owner& o) const { row.Read(r, o.*part); }
};

// The rows name their owner and member types through the member pointer.
template <class Owner, class T, class F>
Int32Field(size_t, T Owner::*, F, ValidRange) -> Int32Field<Owner, T>;
template <class Owner, class F>
FlagField(size_t, int32_t Owner::*, F) -> FlagField<Owner>;
template <class Owner, class F, class M>
UInt32Field(size_t, uint32_t Owner::*, F, M) -> UInt32Field<Owner>;
template <class Owner, class F>
DoubleField(size_t, double Owner::*, F) -> DoubleField<Owner>;
template <class Owner, class T, size_t N, class F>
ArrayField(size_t, T (Owner::*)[N], F) -> ArrayField<Owner, T, N>;
template <class Owner, size_t N, class F>
TextField(size_t, char (Owner::*)[N], size_t, F) -> TextField<Owner, N>;
template <class Owner>
FontField(size_t, LogFont Owner::*, int32_t, int32_t, const char*) -> FontField<Owner>;
template <class Owner, class Part, class Row>
PartField(Part Owner::*, Row) -> PartField<Owner, Part, Row>;

// The rows run from byte 0 to recordSize, each starting where the one before it ends.
template <class... Fields>
constexpr bool FieldsFillRecord(const std::tuple<Fields...>& fields, size_t recordSize) {
    size_t next = 0;
    bool tiled = true;
    std::apply(
        [&](const auto&... field) {
            ((tiled = tiled && field.offset == next && field.Size() > 0,
              next = field.offset + field.Size()),
             ...);
        },
        fields);
    return tiled && next == recordSize;
}

namespace detail {
template <class Owner, class Part, class... Rows, size_t... I>
constexpr auto JoinRowsAt(Part Owner::*part, const std::tuple<Rows...>& rows,
                          std::index_sequence<I...>) {
    return std::tuple<PartField<Owner, Part, Rows>...>{
        PartField<Owner, Part, Rows>{part, std::get<I>(rows), std::get<I>(rows).offset}...};
}
}  // namespace detail

// The rows of a part's own table as rows of its owner's.
template <class Owner, class Part, class... Rows>
constexpr auto JoinRows(Part Owner::*part, const std::tuple<Rows...>& rows) {
    return detail::JoinRowsAt(part, rows, std::index_sequence_for<Rows...>{});
}

namespace detail {
template <class... Fields>
constexpr auto SortedExtents(const std::tuple<Fields...>& fields) {
    std::array<std::array<size_t, 2>, sizeof...(Fields)> extents{};
    size_t i = 0;
    std::apply(
        [&](const auto&... field) {
            ((extents[i++] = {field.offset, field.Size()}), ...);
        },
        fields);
    std::sort(extents.begin(), extents.end());
    return extents;
}
}  // namespace detail

// The rows, taken in the order of their offsets, cover 0 ... recordSize once each.
template <class... Fields>
constexpr bool FieldsTileRecord(const std::tuple<Fields...>& fields, size_t recordSize) {
    size_t next = 0;
    for (const auto& [offset, size] : detail::SortedExtents(fields)) {
        if (offset != next || size == 0) return false;
        next = offset + size;
    }
    return next == recordSize;
}

// The rows lie inside the record and none overlaps another: a part's table, which leaves the
// rest of the record to its owner's.
template <class... Fields>
constexpr bool FieldsFitRecord(const std::tuple<Fields...>& fields, size_t recordSize) {
    size_t next = 0;
    for (const auto& [offset, size] : detail::SortedExtents(fields)) {
        if (offset < next || size == 0) return false;
        next = offset + size;
    }
    return next <= recordSize;
}

template <class Owner, class... Fields>
void ApplyFieldDefaults(const std::tuple<Fields...>& fields, Owner& owner) {
    std::apply([&](const auto&... field) { (field.Default(owner), ...); }, fields);
}

// Every byte of the record: the fields' values and zero where no field is.
template <class Owner, class... Fields>
void WriteFields(const std::tuple<Fields...>& fields, const Owner& owner, RecordWriter& w) {
    std::apply([&](const auto&... field) { (field.Write(w, owner), ...); }, fields);
}

// Each field as stored, brought into its valid range.
template <class Owner, class... Fields>
void ReadFields(const std::tuple<Fields...>& fields, const RecordReader& r, Owner& owner) {
    std::apply([&](const auto&... field) { (field.Read(r, owner), ...); }, fields);
}

}  // namespace nbx
