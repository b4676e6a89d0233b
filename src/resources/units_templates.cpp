// The dialogs of the properties database as data: Properties 131, Find 147, Edit Name 148,
// Units Convert 218 and the edit dialogs 219 (constants), 220 (units) and 221 (properties).
// Group boxes carry ids of their own (from 6001) only so that their controls can name them.
#include "resources/templates.h"

namespace nbx {

namespace {

using K = ControlKind;

enum : int {
    kGroupProperty = 6001,
    kGroupFrom,
    kGroupTo,
    kGroupUnits,
    kGroupConstants,
};

constexpr int kComboWidth = 160;
constexpr int kListWidth = 180;
constexpr int kListHeight = 160;
constexpr int kFieldWidth = 120;

// Drop-down lists of records: sorted, no typing.
constexpr unsigned kRecordCombo = kCsSorted;
// The edit dialogs' list: sorted, extended selection, reporting changes and double clicks.
constexpr unsigned kRecordList = kCsSorted | kCsMultiSelect | kCsNotify;

}  // namespace

// The frames of both main dialogs stand one above the other, the buttons in pairs under them.
const DialogTemplate kTemplate131{
    131,
    "Properties",
    {
        {K::GroupBox, kGroupProperty, "Property"},
        {K::ComboList, 149, "", kGroupProperty, 0, kRecordCombo, 0, 0, kComboWidth},
        {K::PushButton, 1136, "Edit", kGroupProperty, 0},

        {K::GroupBox, kGroupUnits, "Units", 0, 1},
        {K::ComboList, 152, "", kGroupUnits, 0, kRecordCombo, 0, 0, kComboWidth},
        {K::PushButton, 1131, "SI", kGroupUnits, 0},
        {K::PushButton, 1135, "Edit", kGroupUnits, 0},

        {K::GroupBox, kGroupConstants, "Constants", 0, 2},
        {K::ComboList, 153, "", kGroupConstants, 0, kRecordCombo, 0, 0, kComboWidth, 0, "Constant"},
        {K::PushButton, 1137, "Edit", kGroupConstants, 0},
        {K::Edit, 154, "", kGroupConstants, 1, kCsReadOnly, 0, 0, kComboWidth, 0, "Value"},

        {K::PushButton, 1, "OK", 0, 3, kCsDefault},
        {K::PushButton, 2, "Cancel", 0, 3},
        {K::PushButton, 71, "&Find", 0, 4},
        {K::PushButton, 78, "Find &Next", 0, 4},
        {K::PushButton, 75, "&Save", 0, 5},
        {K::PushButton, 74, "&Load", 0, 5},
    }};

const DialogTemplate kTemplate147{147,
                                  "Find",
                                  {
                                      {K::Label, -1, "Search String:", 0, 0},
                                      {K::Edit, 1171, "", 0, 0, 0, 0, 0, kComboWidth},
                                      {K::PushButton, 1, "OK", 0, 1, kCsDefault},
                                      {K::PushButton, 2, "Cancel", 0, 1},
                                  }};

const DialogTemplate kTemplate148{148,
                                  "",
                                  {
                                      {K::Edit, 131, "", 0, 0, 0, 0, 0, kComboWidth, 0, "Name"},
                                      {K::PushButton, 1, "OK", 0, 1, kCsDefault},
                                      {K::PushButton, 2, "Cancel", 0, 1},
                                  }};

const DialogTemplate kTemplate218{
    218,
    "Units Convert",
    {
        {K::GroupBox, kGroupProperty, "Property"},
        {K::ComboList, 149, "", kGroupProperty, 0, kRecordCombo, 0, 0, kComboWidth},
        {K::PushButton, 1136, "Edit", kGroupProperty, 0},

        {K::GroupBox, kGroupFrom, "From", 0, 1},
        {K::ComboList, 1168, "", kGroupFrom, 0, kRecordCombo, 0, 0, kComboWidth},
        {K::PushButton, 1167, "SI", kGroupFrom, 0},
        {K::PushButton, 1135, "Edit", kGroupFrom, 0},

        {K::GroupBox, kGroupTo, "To", 0, 2},
        {K::ComboList, 153, "", kGroupTo, 0, kRecordCombo, 0, 0, kComboWidth},
        {K::PushButton, 1132, "SI", kGroupTo, 0},
        {K::PushButton, 1137, "Edit", kGroupTo, 0},

        {K::PushButton, 1, "OK", 0, 3, kCsDefault},
        {K::PushButton, 2, "Cancel", 0, 3},
        {K::PushButton, 71, "&Find", 0, 4},
        {K::PushButton, 78, "Find &Next", 0, 4},
        {K::PushButton, 75, "&Save", 0, 5},
        {K::PushButton, 74, "&Load", 0, 5},
    }};

const DialogTemplate kTemplate219{
    219,
    "Edit Constants",
    {
        {K::ListBox, 1032, "", 0, 0, kRecordList, 0, 0, kListWidth, kListHeight, "Constants"},
        {K::Label, -1, "Value:", 0, 1},
        {K::Edit, 139, "", 0, 1, 0, 0, 0, kFieldWidth},
        {K::Label, 1180, "", 0, 1},
        {K::PushButton, 224, "&Add", 0, 2},
        {K::PushButton, 4, "&Delete", 0, 2},
        {K::PushButton, 5, "&Rename", 0, 2},
        {K::PushButton, 1, "OK", 0, 3, kCsDefault},
        {K::PushButton, 2, "Close", 0, 3},
    }};

const DialogTemplate kTemplate220{
    220,
    "Edit Units",
    {
        {K::ListBox, 1032, "", 0, 0, kRecordList, 0, 0, kListWidth, kListHeight, "Units"},
        {K::Label, -1, "Factor", 0, 1},
        {K::Edit, 151, "", 0, 1, 0, 0, 0, kFieldWidth},
        {K::Label, -1, "Offset", 0, 2},
        {K::Edit, 150, "", 0, 2, 0, 0, 0, kFieldWidth},
        {K::PushButton, 224, "&Add", 0, 3},
        {K::PushButton, 4, "&Delete", 0, 3},
        {K::PushButton, 5, "&Rename", 0, 3},
        {K::PushButton, 1, "OK", 0, 4, kCsDefault},
        {K::PushButton, 2, "Close", 0, 4},
    }};

const DialogTemplate kTemplate221{
    221,
    "Edit Properties",
    {
        {K::ListBox, 1032, "", 0, 0, kRecordList, 0, 0, kListWidth, kListHeight, "Properties"},
        {K::PushButton, 224, "&Add", 0, 1},
        {K::PushButton, 4, "&Delete", 0, 1},
        {K::PushButton, 5, "&Rename", 0, 1},
        {K::PushButton, 1, "OK", 0, 2, kCsDefault},
        {K::PushButton, 2, "Close", 0, 2},
    }};

}  // namespace nbx
