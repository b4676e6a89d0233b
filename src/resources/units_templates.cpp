// The dialogs of the properties database as data: Properties 131, Find 147, Edit Name 148,
// Units Convert 218 and the edit dialogs 219 (constants), 220 (units) and 221 (properties).
// Group boxes carry ids of their own (from 6001) only so that their controls can name them.
#include "resources/edit_constants_ids.h"
#include "resources/edit_list_ids.h"
#include "resources/edit_name_ids.h"
#include "resources/edit_units_ids.h"
#include "resources/find_dialog_ids.h"
#include "resources/properties_dialog_ids.h"
#include "resources/property_picker_ids.h"
#include "resources/templates.h"
#include "resources/units_convert_ids.h"

namespace nbx {

namespace {

using K = ControlKind;

// Lays out the dialogs for choosing, finding, converting and editing property records as constant
// tables. The two main dialogs share the picker's ids and their lower rows of buttons, and the
// three edit dialogs share the list's ids and the Add, Delete and Rename buttons. Control ids are
// unique only within one dialog, and a control names its group box by id. Ids 1 and 2 are the
// closing buttons throughout.
enum : int {
    // Property is the first box of both main dialogs. From and To belong to Units Convert alone,
    // Units and Constants to Properties alone.
    kGroupProperty = 6001,
    kGroupFrom,
    kGroupTo,
    kGroupUnits,
    kGroupConstants,
};

// Also the width of the Value, Search String and Name fields, so a change here reaches four
// dialogs.
constexpr int kComboWidth = 160;
// The three edit dialogs give their lists this same size.
constexpr int kListWidth = 180;
constexpr int kListHeight = 160;
// For the numbers under the lists: a constant's value, a unit's factor and its offset.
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
        {K::ComboList, property_picker_ids::kPropertyCombo, "", kGroupProperty, 0, kRecordCombo, 0,
         0, kComboWidth},
        {K::PushButton, property_picker_ids::kPropertyEdit, "Edit", kGroupProperty, 0},

        {K::GroupBox, kGroupUnits, "Units", 0, 1},
        {K::ComboList, properties_dialog_ids::kUnitCombo, "", kGroupUnits, 0, kRecordCombo, 0, 0,
         kComboWidth},
        {K::PushButton, properties_dialog_ids::kUnitSI, "SI", kGroupUnits, 0},
        {K::PushButton, properties_dialog_ids::kUnitEdit, "Edit", kGroupUnits, 0},

        {K::GroupBox, kGroupConstants, "Constants", 0, 2},
        {K::ComboList, properties_dialog_ids::kConstantCombo, "", kGroupConstants, 0, kRecordCombo,
         0, 0, kComboWidth, 0, "Constant"},
        {K::PushButton, properties_dialog_ids::kConstantEdit, "Edit", kGroupConstants, 0},
        {K::Edit, properties_dialog_ids::kValueField, "", kGroupConstants, 1, kCsReadOnly, 0, 0,
         kComboWidth, 0, "Value"},

        {K::PushButton, 1, "OK", 0, 3, kCsDefault},
        {K::PushButton, 2, "Cancel", 0, 3},
        {K::PushButton, property_picker_ids::kFind, "&Find", 0, 4},
        {K::PushButton, property_picker_ids::kFindNext, "Find &Next", 0, 4},
        {K::PushButton, property_picker_ids::kSave, "&Save", 0, 5},
        {K::PushButton, property_picker_ids::kLoad, "&Load", 0, 5},
    }};

// The search text is the only input. OK is the default button, and the Find and Find Next buttons
// that go with this dialog are in the two main dialogs.
const DialogTemplate kTemplate147{
    147,
    "Find",
    {
        {K::Label, -1, "Search String:", 0, 0},
        {K::Edit, find_dialog_ids::kSearchField, "", 0, 0, 0, 0, 0, kComboWidth},
        {K::PushButton, 1, "OK", 0, 1, kCsDefault},
        {K::PushButton, 2, "Cancel", 0, 1},
    }};

// The template has no title and no label, so the field's last value, Name, is the only text here
// that tells what is typed in it.
const DialogTemplate kTemplate148{
    148,
    "",
    {
        {K::Edit, edit_name_ids::kNameField, "", 0, 0, 0, 0, 0, kComboWidth, 0, "Name"},
        {K::PushButton, 1, "OK", 0, 1, kCsDefault},
        {K::PushButton, 2, "Cancel", 0, 1},
    }};

// Built like the Properties dialog, with From and To in place of Units and Constants. Some ids
// mean different controls in the two: 153 is kToCombo here and kConstantCombo there, and 1135 is
// kFromEdit here and kUnitEdit there. Code that handles a command by its number must therefore
// know which dialog it came from.
const DialogTemplate kTemplate218{
    218,
    "Units Convert",
    {
        {K::GroupBox, kGroupProperty, "Property"},
        {K::ComboList, property_picker_ids::kPropertyCombo, "", kGroupProperty, 0, kRecordCombo, 0,
         0, kComboWidth},
        {K::PushButton, property_picker_ids::kPropertyEdit, "Edit", kGroupProperty, 0},

        {K::GroupBox, kGroupFrom, "From", 0, 1},
        {K::ComboList, units_convert_ids::kFromCombo, "", kGroupFrom, 0, kRecordCombo, 0, 0,
         kComboWidth},
        {K::PushButton, units_convert_ids::kFromSI, "SI", kGroupFrom, 0},
        {K::PushButton, units_convert_ids::kFromEdit, "Edit", kGroupFrom, 0},

        {K::GroupBox, kGroupTo, "To", 0, 2},
        {K::ComboList, units_convert_ids::kToCombo, "", kGroupTo, 0, kRecordCombo, 0, 0,
         kComboWidth},
        {K::PushButton, units_convert_ids::kToSI, "SI", kGroupTo, 0},
        {K::PushButton, units_convert_ids::kToEdit, "Edit", kGroupTo, 0},

        {K::PushButton, 1, "OK", 0, 3, kCsDefault},
        {K::PushButton, 2, "Cancel", 0, 3},
        {K::PushButton, property_picker_ids::kFind, "&Find", 0, 4},
        {K::PushButton, property_picker_ids::kFindNext, "Find &Next", 0, 4},
        {K::PushButton, property_picker_ids::kSave, "&Save", 0, 5},
        {K::PushButton, property_picker_ids::kLoad, "&Load", 0, 5},
    }};

// The label after the value starts empty and has the id kUnitName instead of -1, so that code can
// find it and fill in the unit. Button 2 reads Close in the edit dialogs but keeps the id that
// Cancel has elsewhere.
const DialogTemplate kTemplate219{
    219,
    "Edit Constants",
    {
        {K::ListBox, edit_list_ids::kList, "", 0, 0, kRecordList, 0, 0, kListWidth, kListHeight,
         "Constants"},
        {K::Label, -1, "Value:", 0, 1},
        {K::Edit, edit_constants_ids::kValue, "", 0, 1, 0, 0, 0, kFieldWidth},
        {K::Label, edit_constants_ids::kUnitName, "", 0, 1},
        {K::PushButton, edit_list_ids::kAdd, "&Add", 0, 2},
        {K::PushButton, edit_list_ids::kDelete, "&Delete", 0, 2},
        {K::PushButton, edit_list_ids::kRename, "&Rename", 0, 2},
        {K::PushButton, 1, "OK", 0, 3, kCsDefault},
        {K::PushButton, 2, "Close", 0, 3},
    }};

// Factor and Offset each take a row of their own, so the editing buttons stand on row 3 and the
// closing buttons on row 4, one lower than in Edit Constants.
const DialogTemplate kTemplate220{
    220,
    "Edit Units",
    {
        {K::ListBox, edit_list_ids::kList, "", 0, 0, kRecordList, 0, 0, kListWidth, kListHeight,
         "Units"},
        {K::Label, -1, "Factor", 0, 1},
        {K::Edit, edit_units_ids::kFactor, "", 0, 1, 0, 0, 0, kFieldWidth},
        {K::Label, -1, "Offset", 0, 2},
        {K::Edit, edit_units_ids::kOffset, "", 0, 2, 0, 0, 0, kFieldWidth},
        {K::PushButton, edit_list_ids::kAdd, "&Add", 0, 3},
        {K::PushButton, edit_list_ids::kDelete, "&Delete", 0, 3},
        {K::PushButton, edit_list_ids::kRename, "&Rename", 0, 3},
        {K::PushButton, 1, "OK", 0, 4, kCsDefault},
        {K::PushButton, 2, "Close", 0, 4},
    }};

// Properties have only a name to edit, so no field stands between the list and the buttons, which
// move up to rows 1 and 2. The list and the three editing buttons use the same ids as the other
// two edit dialogs, so code for the list can serve all three.
const DialogTemplate kTemplate221{221,
                                  "Edit Properties",
                                  {
                                      {K::ListBox, edit_list_ids::kList, "", 0, 0, kRecordList, 0,
                                       0, kListWidth, kListHeight, "Properties"},
                                      {K::PushButton, edit_list_ids::kAdd, "&Add", 0, 1},
                                      {K::PushButton, edit_list_ids::kDelete, "&Delete", 0, 1},
                                      {K::PushButton, edit_list_ids::kRename, "&Rename", 0, 1},
                                      {K::PushButton, 1, "OK", 0, 2, kCsDefault},
                                      {K::PushButton, 2, "Close", 0, 2},
                                  }};

}  // namespace nbx
