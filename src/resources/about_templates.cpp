// The Help menu's dialogs as data: About 100, the splash 105, the authors 112, the maker 113
// and the system information 132. The doubled program icon is painted by a child window over
// a placeholder; the banner and the authors' picture are bitmap pictures.
#include "about/about_ids.h"
#include "resources/templates.h"

namespace nbx {

namespace {

using K = ControlKind;

// Used by text labels in templates 100, 105 and 112, so a change here reaches three dialogs.
constexpr int kTextWidth = 260;
// Width of the right-hand column of template 132; beside kLabelWidth a row takes 130 + 240 = 370
// before any gap.
constexpr int kValueWidth = 240;
constexpr int kLabelWidth = 130;

}  // namespace

// The fifth field numbers the rows from 0, and entries with the same number share one: OK and
// Cancel stand in row 6, buttons 124, 126 and 153 in row 7. Labels 1001, 156 and 1000 start empty
// and show nothing until their text is set by id. The placeholder only reserves a square of
// kDoubledIconExtent for the child window.
const DialogTemplate kTemplate100{100,
                                  "About...",
                                  {
                                      {K::Placeholder, kDoubledIconItem, "", 0, 0, 0, 0, 0,
                                       kDoubledIconExtent, kDoubledIconExtent},
                                      {K::Label, 131, "Numbrix", 0, 1, 0, 0, 0, kTextWidth},
                                      {K::Label, 157, "Version", 0, 2, 0, 0, 0, kTextWidth},
                                      {K::Label, 1001, "", 0, 3, 0, 0, 0, kTextWidth},
                                      {K::Label, 156, "", 0, 4, 0, 0, 0, kTextWidth},
                                      {K::Label, 1000, "", 0, 5, 0, 0, 0, kTextWidth},
                                      {K::PushButton, 1, "OK", 0, 6, kCsDefault},
                                      {K::PushButton, 2, "Cancel", 0, 6},
                                      {K::PushButton, 124, "Ondrel", 0, 7},
                                      {K::PushButton, 126, "Authors", 0, 7},
                                      {K::PushButton, 153, "System Info", 0, 7},
                                  }};

// No push button is listed here, unlike in the other four templates. The icon's placeholder and
// label 157 share row 1 under the banner, while label 156 gets the banner's full width. Ids 156
// and 157 also occur in template 100; an id needs to be unique only within its own dialog.
const DialogTemplate kTemplate105{
    105,
    "Numbrix",
    {
        {K::Picture, -1, "", 0, 0, 0, 0, kBannerBitmap, kBannerWidth, kBannerHeight},
        {K::Placeholder, kDoubledIconItem, "", 0, 1, 0, 0, 0, kDoubledIconExtent,
         kDoubledIconExtent},
        {K::Label, 157, "", 0, 1, 0, 0, 0, kTextWidth},
        {K::Label, 156, "", 0, 2, 0, 0, 0, kBannerWidth},
    }};

// The picture carries -1, the customary id of a static item that is not looked up. The three
// labels start empty; their row numbers, not their ids, put them in order.
const DialogTemplate kTemplate112{
    112,
    "About the authors...",
    {
        {K::Picture, -1, "", 0, 0, 0, 0, kAuthorsBitmap, kAuthorsWidth, kAuthorsHeight},
        {K::Label, 1148, "", 0, 1, 0, 0, 0, kTextWidth},
        {K::Label, 1149, "", 0, 2, 0, 0, 0, kTextWidth},
        {K::Label, 1211, "", 0, 3, 0, 0, 0, kTextWidth},
        {K::PushButton, 1, "OK", 0, 4, kCsDefault},
        {K::PushButton, 2, "Cancel", 0, 4},
    }};

// Both labels are as wide as the banner instead of kTextWidth, so their text spans the picture
// above. The banner constants are shared with template 105, so a new bitmap size changes both
// dialogs.
const DialogTemplate kTemplate113{
    113,
    "About Ondrel Ltd...",
    {
        {K::Picture, -1, "", 0, 0, 0, 0, kBannerBitmap, kBannerWidth, kBannerHeight},
        {K::Label, 1147, "", 0, 1, 0, 0, 0, kBannerWidth},
        {K::Label, 1164, "", 0, 2, 0, 0, 0, kBannerWidth},
        {K::PushButton, 1, "OK", 0, 3, kCsDefault},
        {K::PushButton, 2, "Cancel", 0, 3},
    }};

// Every label has an id of its own so that the dialog can give it the dialog's font.
const DialogTemplate kTemplate132{
    132,
    "System parameters....",
    {
        {K::Label, kSysLabelCpuType, "CPU type", 0, 0, 0, 0, 0, kLabelWidth},
        {K::Label, 101, "Unavailable", 0, 0, 0, 0, 0, kValueWidth},
        {K::Label, kSysLabelCpuMode, "CPU mode", 0, 1, 0, 0, 0, kLabelWidth},
        {K::Label, 108, "Unavailable", 0, 1, 0, 0, 0, kValueWidth},
        {K::Label, kSysLabelCoprocessor, "Arith. Co-processor", 0, 2, 0, 0, 0, kLabelWidth},
        {K::Label, 106, "Unavailable", 0, 2, 0, 0, 0, kValueWidth},
        {K::Label, kSysLabelAvailableMemory, "Available Memory", 0, 3, 0, 0, 0, kLabelWidth},
        {K::Label, 102, "Unavailable", 0, 3, 0, 0, 0, kValueWidth},
        {K::Label, kSysLabelTotalMemory, "Total Memory", 0, 4, 0, 0, 0, kLabelWidth},
        {K::Label, 103, "Unavailable", 0, 4, 0, 0, 0, kValueWidth},
        {K::Label, kSysLabelDiskSpace, "Disk Space", 0, 5, 0, 0, 0, kLabelWidth},
        {K::Label, 107, "Unavailable", 0, 5, 0, 0, 0, kValueWidth},
        {K::Label, kSysLabelOperatingSystem, "Operating System", 0, 6, 0, 0, 0, kLabelWidth},
        {K::Label, 109, "Unavailable", 0, 6, 0, 0, 0, kValueWidth},
        {K::PushButton, 1, "OK", 0, 7, kCsDefault},
        {K::PushButton, 2, "Cancel", 0, 7},
    }};

}  // namespace nbx
