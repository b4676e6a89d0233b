// The options sheet's pages as data: Mode 108, Display 149, Layout 150, the keypad pages 151
// (one template for both keypads) and Data 222. Group boxes carry ids of their own (from 5001)
// only so that their controls can name them.
#include "resources/data_page_ids.h"
#include "resources/display_page_ids.h"
#include "resources/keypad_page_ids.h"
#include "resources/layout_page_ids.h"
#include "resources/mode_page_ids.h"
#include "resources/templates.h"

namespace nbx {

namespace {

using K = ControlKind;

// Lays out the pages of the options sheet as constant tables, with no code that runs. Each entry
// gives a control's kind, id, text, enclosing group box and row, then where needed its style, the
// id of the field an up-down serves, its width and height, and a name for a control with no label.
// A group of 0 puts the control on the page itself. Rows count from 0 separately in each group
// box, and controls with the same group and row share a line in the order listed. Ids link the
// entries, so a changed id must change wherever it is named.
enum : int {
    // The enumerators run on from here, so kGroup6 is 5006. Each page starts again at kGroup1 for
    // its own boxes: it is Angle on the Mode page and Decimal Format on the Display page. A number
    // therefore identifies a box only within its page. Keep the range clear of the pages' control
    // ids, since a control finds its box by this number.
    kGroup1 = 5001,
    kGroup2,
    kGroup3,
    kGroup4,
    kGroup5,
    // Only the Display page has a sixth box, Colours. A page that needs a seventh takes a new
    // enumerator after this one, which leaves the earlier numbers as they are.
    kGroup6,
};

// Width of the colour swatches, used together with the height below. The swatches are Placeholder
// entries without text, so the template states both measures for them.
constexpr int kSwatchWidth = 24;
// Used for the three swatches of the Display page and the one for the body colour on the Layout
// page, so a change here alters the rows of both pages.
constexpr int kSwatchHeight = 16;
// Shared by the kCsNumber fields of these pages, so that short numbers line up in fields of one
// width. The URL field on the Data page gives no width of its own. A field that must hold longer
// numbers needs its own constant, or the other pages widen with it.
constexpr int kNumberWidth = 48;

}  // namespace

// The one-line groups first, then the tall Mode group beside Precedence and Dimensions: the
// groups read in the order the Tab key visits them.
const DialogTemplate kTemplate108{
    108,
    "Mode",
    {
        {K::GroupBox, kGroup1, "Angle"},
        {K::RadioButton, mode_page_ids::kDeg, "&Deg", kGroup1, 0},
        {K::RadioButton, mode_page_ids::kRad, "&Rad", kGroup1, 0},
        {K::RadioButton, mode_page_ids::kGrad, "&Grad", kGroup1, 0},

        {K::GroupBox, kGroup2, "Power"},
        {K::CheckBox, mode_page_ids::kAuto, "auto", kGroup2, 0},
        {K::Edit, mode_page_ids::kPowerOffField, "", kGroup2, 0, kCsNumber, 0, 0, kNumberWidth, 0,
         "Power off after (s)"},
        {K::Label, -1, "s", kGroup2, 0},

        {K::GroupBox, kGroup3, "Mode", 0, 1},
        {K::RadioButton, mode_page_ids::kDecimalButton, "De&cimal", kGroup3, 0},
        {K::RadioButton, mode_page_ids::kBinaryButton, "&Binary", kGroup3, 1},
        {K::RadioButton, mode_page_ids::kOctalButton, "&Octal", kGroup3, 2},
        {K::RadioButton, mode_page_ids::kHexadecimalButton, "&Hexadecimal", kGroup3, 3},
        {K::RadioButton, mode_page_ids::kBaseNButton, "Base&N", kGroup3, 4},
        {K::Edit, mode_page_ids::kBaseField, "", kGroup3, 4, kCsNumber, 0, 0, kNumberWidth, 0,
         "Base"},
        {K::RadioButton, mode_page_ids::kStatisticsButton, "&Statistics", kGroup3, 5},
        {K::RadioButton, mode_page_ids::kFinancialButton, "&Financial", kGroup3, 6},
        {K::RadioButton, mode_page_ids::kAngleButton, "Ang&le", kGroup3, 7},
        {K::RadioButton, mode_page_ids::kTimeButton, "&Time", kGroup3, 8},

        {K::GroupBox, kGroup4, "Precedence", 0, 1},
        {K::RadioButton, mode_page_ids::kAsEnteredButton, "As &Entered", kGroup4, 0},
        {K::RadioButton, mode_page_ids::kAlgebraicButton, "Algebra&ic", kGroup4, 1},
        {K::RadioButton, mode_page_ids::kRpnButton, "R&PN", kGroup4, 2},

        {K::GroupBox, kGroup5, "Dimensions", 0, 1},
        {K::Label, -1, "I", kGroup5, 0},
        {K::Edit, mode_page_ids::kColumnsField, "", kGroup5, 0, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, mode_page_ids::kColumnsUpDown, "", kGroup5, 0, 0, mode_page_ids::kColumnsField},
        {K::Label, -1, "J", kGroup5, 1},
        {K::Edit, mode_page_ids::kRowsField, "", kGroup5, 1, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, mode_page_ids::kRowsUpDown, "", kGroup5, 1, 0, mode_page_ids::kRowsField},

        {K::CheckBox, mode_page_ids::kAlwaysOnTop, "Always on top", 0, 2},
        {K::CheckBox, mode_page_ids::kErrorBeep, "Error Beep", 0, 3},
        {K::PushButton, mode_page_ids::kMoreButton, "More", 0, 4, kCsHidden},
    }};

// Two rows of groups, in the order the Tab key visits them.
const DialogTemplate kTemplate149{
    149,
    "Display",
    {
        {K::GroupBox, kGroup1, "Decimal Format"},
        {K::RadioButton, display_page_ids::kNormalButton, "&Normal", kGroup1, 0},
        {K::RadioButton, display_page_ids::kFixedButton, "&Fixed", kGroup1, 1},
        {K::RadioButton, display_page_ids::kScientificButton, "&Scientific", kGroup1, 2},
        {K::RadioButton, display_page_ids::kEngineeringButton, "&Engineering", kGroup1, 3},
        {K::Label, -1, "Digits", kGroup1, 4},
        {K::ComboList, display_page_ids::kDigitsList, "", kGroup1, 4},

        {K::GroupBox, kGroup2, "Financial"},
        {K::CheckBox, display_page_ids::kCommas, "Commas", kGroup2, 0},

        {K::GroupBox, kGroup3, "Base (8/16/N)"},
        {K::CheckBox, display_page_ids::kSigned, "Signed", kGroup3, 0},

        {K::GroupBox, kGroup4, "Array Cells"},
        {K::Label, -1, "Width", kGroup4, 0},
        {K::Edit, display_page_ids::kWidthField, "", kGroup4, 0, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, display_page_ids::kWidthUpDown, "", kGroup4, 0, 0,
         display_page_ids::kWidthField},
        {K::Label, -1, "Height", kGroup4, 1},
        {K::Edit, display_page_ids::kHeightField, "", kGroup4, 1, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, display_page_ids::kHeightUpDown, "", kGroup4, 1, 0,
         display_page_ids::kHeightField},

        {K::GroupBox, kGroup5, "Justify", 0, 1},
        {K::RadioButton, display_page_ids::kLeft, "Left", kGroup5, 0},
        {K::RadioButton, display_page_ids::kRight, "Right", kGroup5, 0},
        {K::RadioButton, display_page_ids::kCentre, "Centre", kGroup5, 0},

        {K::GroupBox, kGroup6, "Colours", 0, 1},
        {K::Label, -1, "Cells", kGroup6, 0},
        {K::Placeholder, display_page_ids::kCellsSwatch, "", kGroup6, 0, 0, 0, 0, kSwatchWidth,
         kSwatchHeight},
        {K::Label, -1, "Background", kGroup6, 1},
        {K::Placeholder, display_page_ids::kBackgroundSwatch, "", kGroup6, 1, 0, 0, 0, kSwatchWidth,
         kSwatchHeight},
        {K::Label, -1, "Grid", kGroup6, 2},
        {K::Placeholder, display_page_ids::kGridSwatch, "", kGroup6, 2, 0, 0, 0, kSwatchWidth,
         kSwatchHeight},

        {K::PushButton, display_page_ids::kFontButton, "Font", 0, 2},
        {K::PushButton, display_page_ids::kAxisFontButton, "Axis Font", 0, 2},
    }};

// Row numbers in the group box and on the page are separate: Horizontal is row 1 inside Keypad
// Orientation, while Bevel is row 1 of the page, below the whole box. Body Colour and its swatch
// share row 3, and Status Line and Calculation Line share row 4, each pair side by side. A check
// box put between two rows means renumbering the rows after it. The label has id -1 because
// nothing refers to it, while the swatch has an id of its own.
const DialogTemplate kTemplate150{
    150,
    "Layout",
    {
        {K::GroupBox, kGroup1, "Keypad Orientation"},
        {K::RadioButton, layout_page_ids::kVertical, "Vertical", kGroup1, 0},
        {K::RadioButton, layout_page_ids::kHorizontal, "Horizontal", kGroup1, 1},

        {K::CheckBox, layout_page_ids::kBevel, "Bevel", 0, 1},
        {K::CheckBox, layout_page_ids::kCommandBar, "Command Bar", 0, 2},
        {K::Label, -1, "Body Colour", 0, 3},
        {K::Placeholder, layout_page_ids::kBodyColour, "", 0, 3, 0, 0, 0, kSwatchWidth,
         kSwatchHeight},
        {K::CheckBox, layout_page_ids::kStatusLine, "Status Line", 0, 4},
        {K::CheckBox, layout_page_ids::kCalculationLine, "Calculation &Line", 0, 4},
        {K::CheckBox, layout_page_ids::kHistoryTape, "History Tape", 0, 5},
        {K::CheckBox, layout_page_ids::kCtrlCCopies, "Ctrl+C copies", 0, 6},
    }};

// Each number field is followed by an up-down whose seventh value is that field's id: kRowsUpDown
// names kRows, and kDelayUpDown names kDelay. Copying a pair without changing that value would tie
// the new arrows to the old field. Rows and Cols stand together on row 0, outside the boxes. The
// labels Width and Height occur in both Button Size and Button Spacing, so only the group and the
// id tell those fields apart. The limits of the numbers are not part of this table, which sets
// just kCsNumber and a width.
const DialogTemplate kTemplate151{
    151,
    "Keys",
    {
        {K::Label, -1, "Rows", 0, 0},
        {K::Edit, keypad_page_ids::kRows, "", 0, 0, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, keypad_page_ids::kRowsUpDown, "", 0, 0, 0, keypad_page_ids::kRows},
        {K::Label, -1, "Cols", 0, 0},
        {K::Edit, keypad_page_ids::kColumns, "", 0, 0, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, keypad_page_ids::kColumnsUpDown, "", 0, 0, 0, keypad_page_ids::kColumns},

        {K::GroupBox, kGroup1, "Button Size", 0, 1},
        {K::Label, -1, "Width", kGroup1, 0},
        {K::Edit, keypad_page_ids::kButtonWidth, "", kGroup1, 0, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, keypad_page_ids::kButtonWidthUpDown, "", kGroup1, 0, 0,
         keypad_page_ids::kButtonWidth},
        {K::Label, -1, "Height", kGroup1, 1},
        {K::Edit, keypad_page_ids::kButtonHeight, "", kGroup1, 1, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, keypad_page_ids::kButtonHeightUpDown, "", kGroup1, 1, 0,
         keypad_page_ids::kButtonHeight},

        {K::GroupBox, kGroup2, "Button Spacing", 0, 1},
        {K::Label, -1, "Width", kGroup2, 0},
        {K::Edit, keypad_page_ids::kHSpacing, "", kGroup2, 0, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, keypad_page_ids::kHSpacingUpDown, "", kGroup2, 0, 0,
         keypad_page_ids::kHSpacing},
        {K::Label, -1, "Height", kGroup2, 1},
        {K::Edit, keypad_page_ids::kVSpacing, "", kGroup2, 1, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, keypad_page_ids::kVSpacingUpDown, "", kGroup2, 1, 0,
         keypad_page_ids::kVSpacing},

        {K::GroupBox, kGroup3, "Tool Tips", 0, 1},
        {K::CheckBox, keypad_page_ids::kShowTips, "Show", kGroup3, 0},
        {K::Label, -1, "Delay (ms)", kGroup3, 1},
        {K::Edit, keypad_page_ids::kDelay, "", kGroup3, 1, kCsNumber, 0, 0, kNumberWidth},
        {K::UpDown, keypad_page_ids::kDelayUpDown, "", kGroup3, 1, 0, keypad_page_ids::kDelay},

        {K::PushButton, keypad_page_ids::kFontButton, "Font", 0, 2},
    }};

// The network controls are part of the page but never shown: they still carry the update
// settings from opening to Apply.
const DialogTemplate kTemplate222{
    222,
    "Data",
    {
        {K::GroupBox, kGroup1, "Values"},
        {K::PushButton, data_page_ids::kSaveData, "&Save", kGroup1, 0},
        {K::PushButton, data_page_ids::kLoadData, "&Load", kGroup1, 0},

        {K::GroupBox, kGroup2, "Properties and Constants"},
        {K::PushButton, data_page_ids::kSaveProperties, "Sa&ve", kGroup2, 0},
        {K::PushButton, data_page_ids::kLoadProperties, "L&oad", kGroup2, 0},

        {K::PushButton, data_page_ids::kNetworkUpdate, "&Network Update", 0, 1, kCsHidden},
        {K::CheckBox, data_page_ids::kAutoUpdate, "Auto Network Update every", 0, 2, kCsHidden},
        {K::Edit, data_page_ids::kIntervalField, "", 0, 2, kCsHidden | kCsNumber, 0, 0,
         kNumberWidth, 0, "Days between updates"},
        {K::UpDown, data_page_ids::kIntervalUpDown, "", 0, 2, kCsHidden,
         data_page_ids::kIntervalField},
        {K::Label, -1, "days", 0, 2, kCsHidden},
        {K::Label, -1, "URL:", 0, 3, kCsHidden},
        {K::Edit, data_page_ids::kUrlField, "", 0, 3, kCsHidden},
    }};

}  // namespace nbx
