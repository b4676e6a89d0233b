// The options sheet's pages as data: Mode 108, Display 149, Layout 150, the keypad pages 151
// (one template for both keypads) and Data 222. Group boxes carry ids of their own (from 5001)
// only so that their controls can name them.
#include "resources/templates.h"

namespace nbx {

namespace {

using K = ControlKind;

enum : int {
    kGroup1 = 5001,
    kGroup2,
    kGroup3,
    kGroup4,
    kGroup5,
    kGroup6,
};

constexpr int kSwatchWidth = 24;
constexpr int kSwatchHeight = 16;
constexpr int kNumberWidth = 48;

}  // namespace

// The one-line groups first, then the tall Mode group beside Precedence and Dimensions: the
// groups read in the order the Tab key visits them.
const DialogTemplate kTemplate108{
    108,
    "Mode",
    {
        {K::GroupBox, kGroup1, "Angle"},
        {K::RadioButton, 118, "&Deg", kGroup1, 0},
        {K::RadioButton, 119, "&Rad", kGroup1, 0},
        {K::RadioButton, 120, "&Grad", kGroup1, 0},

        {K::GroupBox, kGroup2, "Power"},
        {K::CheckBox, 122, "auto", kGroup2, 0},
        {K::Edit, 1033, "", kGroup2, 0, kCsNumber, 0, 0, kNumberWidth, 0, "Power off after (s)"},
        {K::Label, -1, "s", kGroup2, 0},

        {K::GroupBox, kGroup3, "Mode", 0, 1},
        {K::RadioButton, 121, "De&cimal", kGroup3, 0},
        {K::RadioButton, 123, "&Binary", kGroup3, 1},
        {K::RadioButton, 124, "&Octal", kGroup3, 2},
        {K::RadioButton, 125, "&Hexadecimal", kGroup3, 3},
        {K::RadioButton, 126, "Base&N", kGroup3, 4},
        {K::Edit, 1034, "", kGroup3, 4, kCsNumber, 0, 0, kNumberWidth, 0, "Base"},
        {K::RadioButton, 130, "&Statistics", kGroup3, 5},
        {K::RadioButton, 131, "&Financial", kGroup3, 6},
        {K::RadioButton, 1173, "Ang&le", kGroup3, 7},
        {K::RadioButton, 1015, "&Time", kGroup3, 8},

        {K::GroupBox, kGroup4, "Precedence", 0, 1},
        {K::RadioButton, 161, "As &Entered", kGroup4, 0},
        {K::RadioButton, 162, "Algebra&ic", kGroup4, 1},
        {K::RadioButton, 163, "R&PN", kGroup4, 2},

        {K::GroupBox, kGroup5, "Dimensions", 0, 1},
        {K::Label, -1, "I", kGroup5, 0},
        {K::Edit, 211, "", kGroup5, 0, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, 1021, "", kGroup5, 0, 0, 211},
        {K::Label, -1, "J", kGroup5, 1},
        {K::Edit, 210, "", kGroup5, 1, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, 1022, "", kGroup5, 1, 0, 210},

        {K::CheckBox, 1039, "Always on top", 0, 2},
        {K::CheckBox, 1169, "Error Beep", 0, 3},
        {K::PushButton, 1001, "More", 0, 4, kCsHidden},
    }};

// Two rows of groups, in the order the Tab key visits them.
const DialogTemplate kTemplate149{
    149,
    "Display",
    {
        {K::GroupBox, kGroup1, "Decimal Format"},
        {K::RadioButton, 126, "&Normal", kGroup1, 0},
        {K::RadioButton, 127, "&Fixed", kGroup1, 1},
        {K::RadioButton, 128, "&Scientific", kGroup1, 2},
        {K::RadioButton, 129, "&Engineering", kGroup1, 3},
        {K::Label, -1, "Digits", kGroup1, 4},
        {K::ComboList, 1029, "", kGroup1, 4},

        {K::GroupBox, kGroup2, "Financial"},
        {K::CheckBox, 132, "Commas", kGroup2, 0},

        {K::GroupBox, kGroup3, "Base (8/16/N)"},
        {K::CheckBox, 133, "Signed", kGroup3, 0},

        {K::GroupBox, kGroup4, "Array Cells"},
        {K::Label, -1, "Width", kGroup4, 0},
        {K::Edit, 1194, "", kGroup4, 0, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, 1034, "", kGroup4, 0, 0, 1194},
        {K::Label, -1, "Height", kGroup4, 1},
        {K::Edit, 1195, "", kGroup4, 1, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, 1035, "", kGroup4, 1, 0, 1195},

        {K::GroupBox, kGroup5, "Justify", 0, 1},
        {K::RadioButton, 161, "Left", kGroup5, 0},
        {K::RadioButton, 162, "Right", kGroup5, 0},
        {K::RadioButton, 163, "Centre", kGroup5, 0},

        {K::GroupBox, kGroup6, "Colours", 0, 1},
        {K::Label, -1, "Cells", kGroup6, 0},
        {K::Placeholder, 1203, "", kGroup6, 0, 0, 0, 0, kSwatchWidth, kSwatchHeight},
        {K::Label, -1, "Background", kGroup6, 1},
        {K::Placeholder, 1204, "", kGroup6, 1, 0, 0, 0, kSwatchWidth, kSwatchHeight},
        {K::Label, -1, "Grid", kGroup6, 2},
        {K::Placeholder, 1205, "", kGroup6, 2, 0, 0, 0, kSwatchWidth, kSwatchHeight},

        {K::PushButton, 1032, "Font", 0, 2},
        {K::PushButton, 1206, "Axis Font", 0, 2},
    }};

const DialogTemplate kTemplate150{
    150,
    "Layout",
    {
        {K::GroupBox, kGroup1, "Keypad Orientation"},
        {K::RadioButton, 161, "Vertical", kGroup1, 0},
        {K::RadioButton, 162, "Horizontal", kGroup1, 1},

        {K::CheckBox, 1031, "Bevel", 0, 1},
        {K::CheckBox, 1032, "Command Bar", 0, 2},
        {K::Label, -1, "Body Colour", 0, 3},
        {K::Placeholder, 1134, "", 0, 3, 0, 0, 0, kSwatchWidth, kSwatchHeight},
        {K::CheckBox, 1041, "Status Line", 0, 4},
        {K::CheckBox, 1042, "History Tape", 0, 5},
        {K::CheckBox, 1043, "Ctrl+C copies", 0, 6},
    }};

const DialogTemplate kTemplate151{
    151,
    "Keys",
    {
        {K::Label, -1, "Rows", 0, 0},
        {K::Edit, 1031, "", 0, 0, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, 1184, "", 0, 0, 0, 1031},
        {K::Label, -1, "Cols", 0, 0},
        {K::Edit, 1033, "", 0, 0, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, 1185, "", 0, 0, 0, 1033},

        {K::GroupBox, kGroup1, "Button Size", 0, 1},
        {K::Label, -1, "Width", kGroup1, 0},
        {K::Edit, 1194, "", kGroup1, 0, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, 1034, "", kGroup1, 0, 0, 1194},
        {K::Label, -1, "Height", kGroup1, 1},
        {K::Edit, 1195, "", kGroup1, 1, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, 1035, "", kGroup1, 1, 0, 1195},

        {K::GroupBox, kGroup2, "Button Spacing", 0, 1},
        {K::Label, -1, "Width", kGroup2, 0},
        {K::Edit, 1196, "", kGroup2, 0, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, 1188, "", kGroup2, 0, 0, 1196},
        {K::Label, -1, "Height", kGroup2, 1},
        {K::Edit, 1197, "", kGroup2, 1, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, 1189, "", kGroup2, 1, 0, 1197},

        {K::GroupBox, kGroup3, "Tool Tips", 0, 1},
        {K::CheckBox, 1039, "Show", kGroup3, 0},
        {K::Label, -1, "Delay (ms)", kGroup3, 1},
        {K::Edit, 1210, "", kGroup3, 1, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, 1190, "", kGroup3, 1, 0, 1210},

        {K::PushButton, 1032, "Font", 0, 2},
    }};

// The network controls are part of the page but never shown: they still carry the update
// settings from opening to Apply.
const DialogTemplate kTemplate222{
    222,
    "Data",
    {
        {K::GroupBox, kGroup1, "Values"},
        {K::PushButton, 345, "&Save", kGroup1, 0},
        {K::PushButton, 344, "&Load", kGroup1, 0},

        {K::GroupBox, kGroup2, "Properties and Constants"},
        {K::PushButton, 75, "Sa&ve", kGroup2, 0},
        {K::PushButton, 74, "L&oad", kGroup2, 0},

        {K::PushButton, 1007, "&Network Update", 0, 1, kCsHidden},
        {K::CheckBox, 1008, "Auto Network Update every", 0, 2, kCsHidden},
        {K::Edit, 1010, "", 0, 2, kCsHidden | kCsNumber, 0, 0, kNumberWidth, 0,
         "Days between updates"},
        {K::UpDown, 1009, "", 0, 2, kCsHidden, 1010},
        {K::Label, -1, "days", 0, 2, kCsHidden},
        {K::Label, -1, "URL:", 0, 3, kCsHidden},
        {K::Edit, 1165, "", 0, 3, kCsHidden},
    }};

}  // namespace nbx
