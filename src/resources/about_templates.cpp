// The Help menu's dialogs as data: About 100, the splash 105, the authors 112, the maker 113
// and the system information 132. The doubled program icon is painted by a child window over
// a placeholder; the banner and the authors' picture are bitmap pictures.
#include "resources/about_ids.h"
#include "resources/authors_ids.h"
#include "resources/help_art.h"
#include "resources/maker_ids.h"
#include "resources/splash_ids.h"
#include "resources/system_info_ids.h"
#include "resources/templates.h"

namespace nbx {

namespace {

using K = ControlKind;

// Five constant tables describe dialogs as data: each gives a template number, a title and a list
// of controls with kind, id, text, row, style, bitmap and size. Controls that repeat the same row
// number share a line, so moving one down means renumbering those below it. Labels with empty text
// still carry an id, through which code can fill them in, while pictures use -1 and cannot be told
// apart by id. Pushbuttons 1 and 2 are the usual OK and Cancel ids on Windows.
constexpr int kTextWidth = 260;
constexpr int kValueWidth = 240;
// A caption and its value share a row in template 132, so each line there needs 130 + 240 = 370 in
// width before any gap between them.
constexpr int kLabelWidth = 130;

}  // namespace

// The placeholder reserves a square of 2 * 32 + 6 = 70, which leaves room for the doubled icon's
// frame and shadow. OK and Cancel share row 6, and the three buttons that carry ids of their own
// share row 7.
const DialogTemplate kTemplate100{
    100,
    "About...",
    {
        {K::Placeholder, kDoubledIconItem, "", 0, 0, 0, 0, 0, kDoubledIconExtent,
         kDoubledIconExtent},
        {K::Label, about_ids::kNameLine, "Numbrix", 0, 1, 0, 0, 0, kTextWidth},
        {K::Label, about_ids::kVersionLine, "Version", 0, 2, 0, 0, 0, kTextWidth},
        {K::Label, about_ids::kPlatformLine, "", 0, 3, 0, 0, 0, kTextWidth},
        {K::Label, about_ids::kNoticeLine, "", 0, 4, 0, 0, 0, kTextWidth},
        {K::Label, about_ids::kSecondNoticeLine, "", 0, 5, 0, 0, 0, kTextWidth},
        {K::PushButton, 1, "OK", 0, 6, kCsDefault},
        {K::PushButton, 2, "Cancel", 0, 6},
        {K::PushButton, about_ids::kMakerButton, "Ondrel", 0, 7},
        {K::PushButton, about_ids::kAuthorsButton, "Authors", 0, 7},
        {K::PushButton, about_ids::kSystemInfoButton, "System Info", 0, 7},
    }};

// Has no pushbuttons, so nothing in the template itself offers a way to close it. The icon and the
// version line share row 1 and take 70 + 260 = 330, which stays within the banner's 412.
const DialogTemplate kTemplate105{
    105,
    "Numbrix",
    {
        {K::Picture, -1, "", 0, 0, 0, 0, kBannerBitmap, kBannerWidth, kBannerHeight},
        {K::Placeholder, kDoubledIconItem, "", 0, 1, 0, 0, 0, kDoubledIconExtent,
         kDoubledIconExtent},
        {K::Label, splash_ids::kVersionLine, "", 0, 1, 0, 0, 0, kTextWidth},
        {K::Label, splash_ids::kNoticeLine, "", 0, 2, 0, 0, 0, kBannerWidth},
    }};

// The three line ids are 1148, 1149 and 1211, so code that fills them must name each one rather
// than count up from the first.
const DialogTemplate kTemplate112{
    112,
    "About the authors...",
    {
        {K::Picture, -1, "", 0, 0, 0, 0, kAuthorsBitmap, kAuthorsWidth, kAuthorsHeight},
        {K::Label, authors_ids::kLine1, "", 0, 1, 0, 0, 0, kTextWidth},
        {K::Label, authors_ids::kLine2, "", 0, 2, 0, 0, 0, kTextWidth},
        {K::Label, authors_ids::kLine3, "", 0, 3, 0, 0, 0, kTextWidth},
        {K::PushButton, 1, "OK", 0, 4, kCsDefault},
        {K::PushButton, 2, "Cancel", 0, 4},
    }};

// Both address labels are as wide as the banner, 412, so their text can run the full width beneath
// it.
const DialogTemplate kTemplate113{
    113,
    "About Ondrel Ltd...",
    {
        {K::Picture, -1, "", 0, 0, 0, 0, kBannerBitmap, kBannerWidth, kBannerHeight},
        {K::Label, maker_ids::kPostalAddress, "", 0, 1, 0, 0, 0, kBannerWidth},
        {K::Label, maker_ids::kElectronicAddress, "", 0, 2, 0, 0, 0, kBannerWidth},
        {K::PushButton, 1, "OK", 0, 3, kCsDefault},
        {K::PushButton, 2, "Cancel", 0, 3},
    }};

// Every label has an id of its own so that the dialog can give it the dialog's font.
const DialogTemplate kTemplate132{
    132,
    "System parameters....",
    {
        {K::Label, system_info_ids::kLabelCpuType, "CPU type", 0, 0, 0, 0, 0, kLabelWidth},
        {K::Label, system_info_ids::kCpuType, "Unavailable", 0, 0, 0, 0, 0, kValueWidth},
        {K::Label, system_info_ids::kLabelCpuMode, "CPU mode", 0, 1, 0, 0, 0, kLabelWidth},
        {K::Label, system_info_ids::kCpuMode, "Unavailable", 0, 1, 0, 0, 0, kValueWidth},
        {K::Label, system_info_ids::kLabelCoprocessor, "Arith. Co-processor", 0, 2, 0, 0, 0,
         kLabelWidth},
        {K::Label, system_info_ids::kCoprocessor, "Unavailable", 0, 2, 0, 0, 0, kValueWidth},
        {K::Label, system_info_ids::kLabelAvailableMemory, "Available Memory", 0, 3, 0, 0, 0,
         kLabelWidth},
        {K::Label, system_info_ids::kAvailableMemory, "Unavailable", 0, 3, 0, 0, 0, kValueWidth},
        {K::Label, system_info_ids::kLabelTotalMemory, "Total Memory", 0, 4, 0, 0, 0, kLabelWidth},
        {K::Label, system_info_ids::kTotalMemory, "Unavailable", 0, 4, 0, 0, 0, kValueWidth},
        {K::Label, system_info_ids::kLabelDiskSpace, "Disk Space", 0, 5, 0, 0, 0, kLabelWidth},
        {K::Label, system_info_ids::kDiskSpace, "Unavailable", 0, 5, 0, 0, 0, kValueWidth},
        {K::Label, system_info_ids::kLabelOperatingSystem, "Operating System", 0, 6, 0, 0, 0,
         kLabelWidth},
        {K::Label, system_info_ids::kOperatingSystem, "Unavailable", 0, 6, 0, 0, 0, kValueWidth},
        {K::PushButton, 1, "OK", 0, 7, kCsDefault},
        {K::PushButton, 2, "Cancel", 0, 7},
    }};

}  // namespace nbx
