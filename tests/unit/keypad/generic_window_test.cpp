/*
 * Drives GenericWindow on the headless platform of the keypad fixture and checks the life of the
 * window behind it: making it, delivering its events, destroying it and making it again. Probe
 * overrides the slots and turns what arrives into strings, so a test can compare one ordered list.
 * OneItemDialog stands in for a dialog when a window is to be laid over an item. The tests cover
 * the window going first, the object going first, and the parent going before both.
 */
#include "framework/generic_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keypad_fixture.h"
#include "platform/dialog.h"

namespace nbx {
namespace {

using testing::KeypadEnvironment;

// Logs every slot it receives.
class Probe : public GenericWindow {
public:
    // True reports the command as handled; the base slot answers false.
    bool OnCommand(int id, intptr_t argument) override {
        events.push_back("command " + std::to_string(id) + " " + std::to_string(argument));
        return true;
    }
    void OnSize(int type, int w, int h) override {
        events.push_back("size " + std::to_string(type) + " " + std::to_string(w) + "x" +
                         std::to_string(h));
    }
    void OnCreate() override {
        // Counted apart from the events, so a test can ask for an empty event list right after
        // Create and still see that this slot ran.
        ++creates;
        // Bound by now: the window exists and delivers to this object.
        boundAtCreate = window() && static_cast<HeadlessWindow*>(window())->handler == this;
    }
    void OnPaint(Painter& p) override {
        Rect r{0, 0, 1, 1};
        p.FillRect(r, kWhite);
        events.push_back("paint");
    }
    void OnLButtonDown(unsigned k, int x, int y) override { Mouse("ldown", k, x, y); }
    void OnLButtonUp(unsigned k, int x, int y) override { Mouse("lup", k, x, y); }
    void OnRButtonDown(unsigned k, int x, int y) override { Mouse("rdown", k, x, y); }
    void OnRButtonUp(unsigned k, int x, int y) override { Mouse("rup", k, x, y); }
    // The window passed with a scroll event is dropped, so the log holds only direction, code and
    // position, as in "hscroll 5 42".
    void OnVScroll(int code, int pos, Window*) override { Scroll("v", code, pos); }
    void OnHScroll(int code, int pos, Window*) override { Scroll("h", code, pos); }

    void Mouse(const char* what, unsigned k, int x, int y) {
        events.push_back(std::string(what) + " " + std::to_string(k) + " " + std::to_string(x) +
                         "," + std::to_string(y));
    }
    void Scroll(const char* what, int code, int pos) {
        events.push_back(std::string(what) + "scroll " + std::to_string(code) + " " +
                         std::to_string(pos));
    }

    std::vector<std::string> events;
    int creates = 0;
    bool boundAtCreate = false;
};

class GenericWindowTest : public KeypadEnvironment {};

// Position 10,20 and size 200 by 100 must give the rectangle 10,20,210,120, which holds edges and
// not a size. Style 0 leaves the window hidden until Show.
TEST_F(GenericWindowTest, CreateBindsThenRunsOnCreateOnceAndNothingBefore) {
    Probe probe;
    EXPECT_EQ(probe.window(), nullptr);
    Window* w = probe.Create(platform, "Display", 0, 10, 20, 200, 100, mainWindow, 262);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(probe.window(), w);
    EXPECT_EQ(probe.creates, 1);
    EXPECT_TRUE(probe.boundAtCreate);
    // No size event reached the object while the window was being made.
    EXPECT_TRUE(probe.events.empty());
    auto* hw = static_cast<HeadlessWindow*>(w);
    EXPECT_EQ(hw->Kind(), WindowKind::Generic);
    EXPECT_EQ(hw->parent, mainWindow);
    EXPECT_EQ(hw->id, 262);
    EXPECT_EQ(hw->text, "Display");
    EXPECT_EQ(hw->rect, (Rect{10, 20, 210, 120}));
    EXPECT_FALSE(hw->visible);
    probe.Show(kSwShow);
    EXPECT_TRUE(hw->visible);
}

TEST_F(GenericWindowTest, EventsReachTheirSlots) {
    Probe probe;
    ASSERT_NE(probe.Create(platform, nullptr, kStyleVisible, 0, 0, 50, 40, mainWindow, 5), nullptr);
    // One mouse entry fans out to four slots by button and down flag, and one scroll entry to two
    // by its first argument. Calling through the handler interface tests that routing: Left with
    // true becomes "ldown", and a scroll with true becomes "vscroll".
    WindowHandler& handler = probe;
    // Growing from 50x40 to 60x45 must log exactly one size event; the whole list is compared
    // below, so an extra or reordered event fails too.
    probe.window()->Move(0, 0, 60, 45, false);
    handler.OnMouseButton(MouseButton::Left, true, kMkLeft, 3, 4);
    handler.OnMouseButton(MouseButton::Left, false, 0, 5, 6);
    handler.OnMouseButton(MouseButton::Right, true, kMkRight | kMkShift, 7, 8);
    handler.OnMouseButton(MouseButton::Right, false, 0, 9, 10);
    handler.OnScroll(true, kSbLineDown, 0, nullptr);
    handler.OnScroll(false, kSbThumbTrack, 42, nullptr);
    handler.OnCommand(301, 7);
    platform.Paint(probe.window());
    const std::vector<std::string> expected = {"size 0 60x45", "ldown 1 3,4",   "lup 0 5,6",
                                               "rdown 6 7,8",  "rup 0 9,10",    "vscroll 1 0",
                                               "hscroll 5 42", "command 301 7", "paint"};
    EXPECT_EQ(probe.events, expected);
}

TEST_F(GenericWindowTest, BaseSlotsDoNothingAndCommandsAreUnhandled) {
    GenericWindow plain;
    ASSERT_NE(plain.Create(platform, "", 0, 0, 0, 10, 10, mainWindow, 1), nullptr);
    EXPECT_FALSE(plain.OnCommand(1, 0));
    // An empty result means that the base paint slot drew nothing.
    EXPECT_TRUE(platform.Paint(plain.window()).empty());
}

TEST_F(GenericWindowTest, DestroyLeavesNoWindowAndAllowsCreatingAgain) {
    Probe probe;
    ASSERT_NE(probe.Create(platform, "", 0, 0, 0, 10, 10, mainWindow, 1), nullptr);
    // Taken while the probe's window exists, so one less is expected after Destroy, whatever else
    // the fixture made.
    const size_t before = platform.WindowsOfKind(WindowKind::Generic).size();
    probe.Destroy();
    EXPECT_EQ(probe.window(), nullptr);
    EXPECT_EQ(platform.WindowsOfKind(WindowKind::Generic).size(), before - 1);
    probe.Destroy();  // nothing left to destroy
    ASSERT_NE(probe.Create(platform, "", 0, 0, 0, 10, 10, mainWindow, 1), nullptr);
    EXPECT_EQ(probe.creates, 2);
}

TEST_F(GenericWindowTest, DestructorDestroysTheWindow) {
    {
        // The inner block ends the probe's life while the platform is still there to be asked
        // which windows remain.
        Probe probe;
        ASSERT_NE(probe.Create(platform, "", 0, 0, 0, 10, 10, mainWindow, 1), nullptr);
        EXPECT_EQ(platform.WindowsOfKind(WindowKind::Generic).size(), 1u);
    }
    EXPECT_TRUE(platform.WindowsOfKind(WindowKind::Generic).empty());
}

TEST_F(GenericWindowTest, ParentGoingFirstLeavesTheObjectSafe) {
    Probe probe;
    ASSERT_NE(probe.Create(platform, "", 0, 0, 0, 10, 10, mainWindow, 1), nullptr);
    mainWindow->Destroy();
    // The fixture's pointer would otherwise still name the destroyed window.
    mainWindow = nullptr;
    EXPECT_EQ(probe.window(), nullptr);  // the destructor has nothing to touch
}

// Just enough of a dialog to hold one placeholder item.
class OneItemDialog : public DialogHost {
public:
    // Keeps the window without owning it. Only AsWindow, HasItem and ItemRect give answers that
    // depend on the window or the item; the rest are fixed replies.
    explicit OneItemDialog(Window* window) : window_(window) {}
    Window* AsWindow() override { return window_; }
    bool HasItem(int id) const override { return id == kItem; }
    Rect ItemRect(int id) const override { return id == kItem ? kRect : Rect{}; }
    void SetTitle(const std::string&) override {}
    void SetItemText(int, const std::string&) override {}
    std::string ItemText(int) const override { return {}; }
    void CheckItem(int, bool) override {}
    bool IsChecked(int) const override { return false; }
    void EnableItem(int, bool) override {}
    bool IsEnabled(int) const override { return true; }
    void ShowItem(int, bool) override {}
    bool IsShown(int) const override { return true; }
    void SetFocus(int) override {}
    void SetItemFont(int, const LogFont&) override {}
    int AddItem(int, const std::string&, intptr_t) override { return -1; }
    void ClearItems(int) override {}
    int ItemCount(int) const override { return 0; }
    std::string ItemString(int, int) const override { return {}; }
    intptr_t ItemData(int, int) const override { return 0; }
    int CurrentIndex(int) const override { return -1; }
    void SetCurrentIndex(int, int) override {}
    int SelectString(int, const std::string&) override { return -1; }
    void SetSelected(int, int, bool) override {}
    std::vector<int> SelectedIndices(int) const override { return {}; }
    void SetTopIndex(int, int) override {}
    void SetColumnWidth(int, int) override {}
    void SetUpDownRange(int, int, int) override {}
    void End(int) override {}

    static constexpr int kItem = 1107;
    // Left, top, right, bottom: the item is 40 wide and 20 high.
    static constexpr Rect kRect{12, 30, 52, 50};

private:
    Window* window_;
};

// The new window takes the item's rectangle and id, with the dialog's window as parent, and unlike
// Create with style 0 it shows at once.
TEST_F(GenericWindowTest, CreateOverItemCoversThePlaceholder) {
    OneItemDialog dialog(mainWindow);
    Probe probe;
    Window* w = probe.CreateOverItem(platform, OneItemDialog::kItem, dialog);
    ASSERT_NE(w, nullptr);
    auto* hw = static_cast<HeadlessWindow*>(w);
    EXPECT_EQ(hw->rect, OneItemDialog::kRect);
    EXPECT_EQ(hw->id, OneItemDialog::kItem);
    EXPECT_EQ(hw->parent, mainWindow);
    EXPECT_TRUE(hw->visible);
    EXPECT_EQ(hw->text, "");
    EXPECT_EQ(probe.creates, 1);
}

// 999 is not kItem, so HasItem is false and the call must give null without running OnCreate or
// leaving a window behind.
TEST_F(GenericWindowTest, CreateOverMissingItemCreatesNothing) {
    OneItemDialog dialog(mainWindow);
    Probe probe;
    EXPECT_EQ(probe.CreateOverItem(platform, 999, dialog), nullptr);
    EXPECT_EQ(probe.window(), nullptr);
    EXPECT_EQ(probe.creates, 0);
    EXPECT_TRUE(platform.WindowsOfKind(WindowKind::Generic).empty());
}

}  // namespace
}  // namespace nbx
