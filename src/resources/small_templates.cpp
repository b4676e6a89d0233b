// The small dialogs of the calculator keys as data: ASCII converter 101, Select Memory 145
// (its title comes from the command that opens it) and Financial Rates 217.
#include "resources/templates.h"

namespace nbx {

namespace {

using K = ControlKind;

constexpr int kMemoryFieldWidth = 140;
constexpr int kRateFieldWidth = 90;
// Wide and tall enough for a few columns of the 256 entries at 50 to 70 pixels each.
constexpr int kAsciiListWidth = 360;
constexpr int kAsciiListHeight = 220;

}  // namespace

const DialogTemplate kTemplate101{101,
                                  "ASCII converter",
                                  {
                                      {K::ListBox, 1027, "", 0, 0, kCsMultiColumn | kCsNotify, 0, 0,
                                       kAsciiListWidth, kAsciiListHeight, "Characters"},
                                      {K::PushButton, 1, "OK", 0, 1, kCsDefault},
                                      {K::PushButton, 2, "Cancel", 0, 1},
                                  }};

// One row per memory: its button, then the field showing it.
const DialogTemplate kTemplate145{
    145,
    "",
    {
        {K::PushButton, 48, "0", 0, 0, kCsDefault},
        {K::Edit, 1029, "", 0, 0, 0, 0, 0, kMemoryFieldWidth, 0, "Memory 0"},
        {K::PushButton, 49, "1", 0, 1},
        {K::Edit, 1030, "", 0, 1, 0, 0, 0, kMemoryFieldWidth, 0, "Memory 1"},
        {K::PushButton, 50, "2", 0, 2},
        {K::Edit, 1031, "", 0, 2, 0, 0, 0, kMemoryFieldWidth, 0, "Memory 2"},
        {K::PushButton, 51, "3", 0, 3},
        {K::Edit, 1032, "", 0, 3, 0, 0, 0, kMemoryFieldWidth, 0, "Memory 3"},
        {K::PushButton, 52, "4", 0, 4},
        {K::Edit, 1033, "", 0, 4, 0, 0, 0, kMemoryFieldWidth, 0, "Memory 4"},
        {K::PushButton, 53, "5", 0, 5},
        {K::Edit, 1034, "", 0, 5, 0, 0, 0, kMemoryFieldWidth, 0, "Memory 5"},
        {K::PushButton, 54, "6", 0, 6},
        {K::Edit, 1035, "", 0, 6, 0, 0, 0, kMemoryFieldWidth, 0, "Memory 6"},
        {K::PushButton, 55, "7", 0, 7},
        {K::Edit, 1036, "", 0, 7, 0, 0, 0, kMemoryFieldWidth, 0, "Memory 7"},
        {K::PushButton, 56, "8", 0, 8},
        {K::Edit, 1037, "", 0, 8, 0, 0, 0, kMemoryFieldWidth, 0, "Memory 8"},
        {K::PushButton, 57, "9", 0, 9},
        {K::Edit, 1038, "", 0, 9, 0, 0, 0, kMemoryFieldWidth, 0, "Memory 9"},
        {K::PushButton, 2, "Cancel", 0, 10},
    }};

const DialogTemplate kTemplate217{
    217,
    "Financial Rates",
    {
        {K::Label, -1, "Bank Interest rate\n(for term, pmt. etc.)", 0, 0},
        {K::Edit, 1029, "", 0, 0, 0, 0, 0, kRateFieldWidth},
        {K::Label, -1, "%", 0, 0},
        {K::Label, -1, "Discount rate\n(for NPV, depr. etc.)", 0, 1},
        {K::Edit, 1030, "", 0, 1, 0, 0, 0, kRateFieldWidth},
        {K::Label, -1, "%", 0, 1},
        {K::PushButton, 1, "OK", 0, 2, kCsDefault},
        {K::PushButton, 2, "Cancel", 0, 2},
    }};

}  // namespace nbx
