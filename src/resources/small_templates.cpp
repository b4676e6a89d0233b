// The small dialogs of the calculator keys as data: ASCII converter 101, Select Memory 145
// (its title comes from the command that opens it) and Financial Rates 217.
#include "resources/ascii_ids.h"
#include "resources/financial_rates_ids.h"
#include "resources/select_memory_ids.h"
#include "resources/templates.h"

namespace nbx {

namespace {

using K = ControlKind;

// Lays out three small dialogs as constant tables: a character list, a column of ten memories and
// a pair of rates. Entries with the same row number stand side by side, so each memory button is
// next to its field and each rate has its label, field and percent sign on one line. Ids 1 and 2
// are the OK and Cancel buttons, and the dialogs' other ids come from their own headers.
constexpr int kMemoryFieldWidth = 140;
// Both rate fields take this width, which keeps the percent signs after them in line.
constexpr int kRateFieldWidth = 90;
// Wide and tall enough for a few columns of the 256 entries at 50 to 70 pixels each.
constexpr int kAsciiListWidth = 360;
// The height sets how many entries fit in one column before the list goes on to the next.
constexpr int kAsciiListHeight = 220;

}  // namespace

// With a width of 360, entries of 50 to 70 pixels give about seven down to five columns. The list
// has no label beside it, so the entry ends with the name Characters.
const DialogTemplate kTemplate101{
    101,
    "ASCII converter",
    {
        {K::ListBox, ascii_ids::kList, "", 0, 0, kCsMultiColumn | kCsNotify, 0, 0, kAsciiListWidth,
         kAsciiListHeight, "Characters"},
        {K::PushButton, 1, "OK", 0, 1, kCsDefault},
        {K::PushButton, 2, "Cancel", 0, 1},
    }};

// One row per memory: its button, then the field showing it.
const DialogTemplate kTemplate145{
    145,
    "",
    {
        {K::PushButton, select_memory_ids::kFirstButton + 0, "0", 0, 0, kCsDefault},
        {K::Edit, select_memory_ids::kFirstField + 0, "", 0, 0, 0, 0, 0, kMemoryFieldWidth, 0,
         "Memory 0"},
        {K::PushButton, select_memory_ids::kFirstButton + 1, "1", 0, 1},
        {K::Edit, select_memory_ids::kFirstField + 1, "", 0, 1, 0, 0, 0, kMemoryFieldWidth, 0,
         "Memory 1"},
        {K::PushButton, select_memory_ids::kFirstButton + 2, "2", 0, 2},
        {K::Edit, select_memory_ids::kFirstField + 2, "", 0, 2, 0, 0, 0, kMemoryFieldWidth, 0,
         "Memory 2"},
        {K::PushButton, select_memory_ids::kFirstButton + 3, "3", 0, 3},
        {K::Edit, select_memory_ids::kFirstField + 3, "", 0, 3, 0, 0, 0, kMemoryFieldWidth, 0,
         "Memory 3"},
        {K::PushButton, select_memory_ids::kFirstButton + 4, "4", 0, 4},
        {K::Edit, select_memory_ids::kFirstField + 4, "", 0, 4, 0, 0, 0, kMemoryFieldWidth, 0,
         "Memory 4"},
        {K::PushButton, select_memory_ids::kFirstButton + 5, "5", 0, 5},
        {K::Edit, select_memory_ids::kFirstField + 5, "", 0, 5, 0, 0, 0, kMemoryFieldWidth, 0,
         "Memory 5"},
        {K::PushButton, select_memory_ids::kFirstButton + 6, "6", 0, 6},
        {K::Edit, select_memory_ids::kFirstField + 6, "", 0, 6, 0, 0, 0, kMemoryFieldWidth, 0,
         "Memory 6"},
        {K::PushButton, select_memory_ids::kFirstButton + 7, "7", 0, 7},
        {K::Edit, select_memory_ids::kFirstField + 7, "", 0, 7, 0, 0, 0, kMemoryFieldWidth, 0,
         "Memory 7"},
        {K::PushButton, select_memory_ids::kFirstButton + 8, "8", 0, 8},
        {K::Edit, select_memory_ids::kFirstField + 8, "", 0, 8, 0, 0, 0, kMemoryFieldWidth, 0,
         "Memory 8"},
        {K::PushButton, select_memory_ids::kFirstButton + 9, "9", 0, 9},
        {K::Edit, select_memory_ids::kFirstField + 9, "", 0, 9, 0, 0, 0, kMemoryFieldWidth, 0,
         "Memory 9"},
        {K::PushButton, 2, "Cancel", 0, 10},
    }};

// The line break in each label splits it into two lines within one row. The percent signs are
// labels of their own, so the fields hold only the number.
const DialogTemplate kTemplate217{
    217,
    "Financial Rates",
    {
        {K::Label, -1, "Bank Interest rate\n(for term, pmt. etc.)", 0, 0},
        {K::Edit, financial_rates_ids::kBankField, "", 0, 0, 0, 0, 0, kRateFieldWidth},
        {K::Label, -1, "%", 0, 0},
        {K::Label, -1, "Discount rate\n(for NPV, depr. etc.)", 0, 1},
        {K::Edit, financial_rates_ids::kDiscountField, "", 0, 1, 0, 0, 0, kRateFieldWidth},
        {K::Label, -1, "%", 0, 1},
        {K::PushButton, 1, "OK", 0, 2, kCsDefault},
        {K::PushButton, 2, "Cancel", 0, 2},
    }};

}  // namespace nbx
