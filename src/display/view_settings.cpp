#include "display/view_settings.h"

#include <cstddef>

#include "files/record.h"
#include "platform/settings_store.h"

namespace nbx {
namespace {

// The record described once: defaults, reading, writing and validation come from here.
struct ViewField {
    size_t offset;
    int32_t ViewSettings::*member;
    int32_t minimum;
    int32_t maximum;
};
constexpr ViewField kViewFields[] = {
    {0, &ViewSettings::statusLine, 0, 1},   {4, &ViewSettings::tapeShown, 0, 1},
    {8, &ViewSettings::tapeSize, 60, 4000}, {12, &ViewSettings::ctrlCCopies, 0, 1},
    {16, &ViewSettings::tapeUsed, 0, 1},    {20, &ViewSettings::calculationLine, 0, 1},
};

// Runs at compile time: each offset must equal the end of the field before it, here 0, 4, 8 and
// 12, ending at 16.
constexpr bool FieldsFitAndDefaultsAreValid() {
    const ViewSettings defaults;
    size_t end = 0;
    for (const ViewField& f : kViewFields) {
        if (f.offset != end) return false;
        end = f.offset + 4;
        const int32_t d = defaults.*f.member;
        if (d < f.minimum || d > f.maximum) return false;
    }
    return end == kViewRecordSize;
}
static_assert(FieldsFitAndDefaultsAreValid(), "View fields must tile the record, defaults valid");

}  // namespace

void WriteViewRecord(const ViewSettings& view, uint8_t* record) {
    RecordWriter w(record, kViewRecordSize);
    for (const ViewField& f : kViewFields) w.PutInt32(f.offset, view.*f.member);
}

ViewSettings ReadViewRecord(const uint8_t* record) {
    RecordReader r(record, kViewRecordSize);
    ViewSettings view;
    const ViewSettings defaults;
    for (const ViewField& f : kViewFields) {
        const int32_t v = r.GetInt32(f.offset);
        // Only the bad field falls back: a tapeSize of 59 takes its default while the others keep
        // their stored values.
        view.*f.member = v < f.minimum || v > f.maximum ? defaults.*f.member : v;
    }
    return view;
}

ViewSettings LoadViewSettings() {
    // The whole record, or one written by a version that had only its first fields (in the
    // first, the fourth was reserved, 0): the fields added since take their defaults.
    for (const int size : {kViewRecordSize, kSecondViewRecordSize, kFirstViewRecordSize}) {
        uint8_t record[kViewRecordSize];
        WriteViewRecord(ViewSettings{}, record);
        if (ReadSettings(kViewValueName, record, size)) return ReadViewRecord(record);
    }
    return ViewSettings{};
}

bool SaveViewSettings(const ViewSettings& view, int* error) {
    uint8_t record[kViewRecordSize];
    // The array starts uninitialised, but the fields cover every byte of it.
    WriteViewRecord(view, record);
    return WriteSettings(kViewValueName, record, kViewRecordSize, error);
}

}  // namespace nbx
