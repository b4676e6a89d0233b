// The keypads remember what each button shows and skip rewriting unchanged faces: these tests
// make sure that no change is ever lost to that memory.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "engine/commands.h"
#include "keypad/keypad_window.h"
#include "keypad_fixture.h"
#include "numtext/number_format.h"

namespace nbx {
namespace {

using testing::KeypadEnvironment;

// Everything the window system was told about a key's button; the tip names the key of the
// keyboard that does the same.
struct Shown {
    std::string label;
    int id;
    std::string tip;
    std::string accessible;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
    *os << "{\"" << s.label << "\", " << s.id << ", \"" << s.tip << "\", \"" << s.accessible
        << "\"}";
}

class FaceCacheTest : public KeypadEnvironment {
protected:
    static Shown ShownOn(const KeypadWindow& k, int index) {
        const HeadlessWindow* b = Button(k, index);
        if (!b) return {"(no button)", -1, "", ""};
        return {b->text, b->id, b->tooltip, b->accessibleText};
    }
};

TEST_F(FaceCacheTest, FacesChangingBackAndForthAlwaysReachTheButton) {
    struct Step {
        const char* what;
        int command;
        const char* label;
        const char* tooltip;
        int shiftedCommand;
        const char* shiftedLabel;
        const char* shiftedTooltip;
        int shift;
        Shown expected;
    };
    const Step steps[] = {
        {"first face", 55, "7", "seven", 0, nullptr, nullptr, 0, {"7", 55, "seven (7)", "seven"}},
        {"other face", 56, "8", "eight", 0, nullptr, nullptr, 0, {"8", 56, "eight (8)", "eight"}},
        {"first again", 55, "7", "seven", 0, nullptr, nullptr, 0, {"7", 55, "seven (7)", "seven"}},
        {"same again", 55, "7", "seven", 0, nullptr, nullptr, 0, {"7", 55, "seven (7)", "seven"}},
        {"label only", 55, "8", "seven", 0, nullptr, nullptr, 0, {"8", 55, "seven (7)", "seven"}},
        {"label back", 55, "7", "seven", 0, nullptr, nullptr, 0, {"7", 55, "seven (7)", "seven"}},
        {"command only", 56, "7", "seven", 0, nullptr, nullptr, 0, {"7", 56, "seven (8)", "seven"}},
        {"command back", 55, "7", "seven", 0, nullptr, nullptr, 0, {"7", 55, "seven (7)", "seven"}},
        {"tip only", 55, "7", "eight", 0, nullptr, nullptr, 0, {"7", 55, "eight (7)", "eight"}},
        {"tip back", 55, "7", "seven", 0, nullptr, nullptr, 0, {"7", 55, "seven (7)", "seven"}},
        {"shifted face, unshifted",
         55,
         "7",
         "seven",
         229,
         "Mn+",
         "add to memory n",
         0,
         {"7", 55, "seven (7)", "seven"}},
        {"shift on",
         55,
         "7",
         "seven",
         229,
         "Mn+",
         "add to memory n",
         1,
         {"Mn+", 229, "add to memory n (Alt+P)", "add to memory n"}},
        // The normal face changes while the shifted one shows: nothing to see until shift off.
        {"normal changes under shift",
         56,
         "8",
         "eight",
         229,
         "Mn+",
         "add to memory n",
         1,
         {"Mn+", 229, "add to memory n (Alt+P)", "add to memory n"}},
        {"shifted changes under shift",
         56,
         "8",
         "eight",
         250,
         "pi",
         "pi",
         1,
         {"pi", 250, "pi (Ctrl+P)", "pi"}},
        {"shifted back under shift",
         56,
         "8",
         "eight",
         229,
         "Mn+",
         "add to memory n",
         1,
         {"Mn+", 229, "add to memory n (Alt+P)", "add to memory n"}},
        {"shift off shows the changed normal face",
         56,
         "8",
         "eight",
         229,
         "Mn+",
         "add to memory n",
         0,
         {"8", 56, "eight (8)", "eight"}},
        {"normal back",
         55,
         "7",
         "seven",
         229,
         "Mn+",
         "add to memory n",
         0,
         {"7", 55, "seven (7)", "seven"}},
        {"shift on again",
         55,
         "7",
         "seven",
         229,
         "Mn+",
         "add to memory n",
         1,
         {"Mn+", 229, "add to memory n (Alt+P)", "add to memory n"}},
        {"shifted face removed under shift",
         55,
         "7",
         "seven",
         0,
         nullptr,
         nullptr,
         1,
         {"7", 55, "seven (7)", "seven"}},
        {"shifted face comes back under shift",
         55,
         "7",
         "seven",
         229,
         "Mn+",
         "add to memory n",
         1,
         {"Mn+", 229, "add to memory n (Alt+P)", "add to memory n"}},
        {"shift off",
         55,
         "7",
         "seven",
         229,
         "Mn+",
         "add to memory n",
         0,
         {"7", 55, "seven (7)", "seven"}},
    };
    MainKeypad k;
    k.Create(platform, mainWindow);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        k.SetKey(0, s.command, s.label, s.tooltip, s.shiftedCommand, s.shiftedLabel,
                 s.shiftedTooltip);
        k.SetShift(s.shift);
        EXPECT_EQ(ShownOn(k, 0), s.expected);
        // A click sends what the button shows.
        log.commands.clear();
        ASSERT_TRUE(platform.Click(Button(k, 0)));
        EXPECT_EQ(log.commands, std::vector<int>{s.expected.id});
    }
}

TEST_F(FaceCacheTest, RewritingAnUnchangedFaceTellsTheWindowSystemNothing) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    k.SetKey(3, 67, "C", "clear entry", 0, nullptr, nullptr);
    // Marks on the button that only a new platform call would overwrite.
    HeadlessWindow* b = Button(k, 3);
    b->text = "mark";
    b->accessibleText = "mark";
    k.SetKey(3, 67, "C", "clear entry", 0, nullptr, nullptr);
    EXPECT_EQ(b->text, "mark");
    EXPECT_EQ(b->accessibleText, "mark");
    // A new tooltip is sent on its own: the label, unchanged, is not sent again.
    k.SetKey(3, 67, "C", "clear", 0, nullptr, nullptr);
    EXPECT_EQ(b->text, "mark");
    EXPECT_EQ(b->accessibleText, "clear");
    EXPECT_EQ(b->tooltip, "clear (Delete)");
    k.SetKey(3, 67, "CE", "clear", 0, nullptr, nullptr);
    EXPECT_EQ(b->text, "CE");
}

TEST_F(FaceCacheTest, NewButtonsAreToldEverything) {
    MainKeypad k;
    k.Create(platform, mainWindow);
    k.SetKey(3, 67, "C", "clear entry", 0, nullptr, nullptr);
    // The buttons go with the main window; the keys keep their faces for a new one.
    mainWindow->Destroy();
    mainWindow = static_cast<HeadlessWindow*>(platform.CreateWindow(
        WindowKind::Main, nullptr, 0, Rect{0, 0, 400, 400}, kStyleVisible, "Numbrix"));
    mainWindow->SetHandler(&log);
    k.Create(platform, mainWindow);
    EXPECT_EQ(ShownOn(k, 3), (Shown{"C", 67, "clear entry (Delete)", "clear entry"}));
    k.SetKey(3, 67, "C", "clear entry", 0, nullptr, nullptr);
    EXPECT_EQ(ShownOn(k, 3), (Shown{"C", 67, "clear entry (Delete)", "clear entry"}));
    // A grid that grows makes buttons for keys that had none.
    k.SetGeometry(4, 5, 40, 30, 2, 2);
    k.SetKey(24, 55, "7", "seven", 0, nullptr, nullptr);
    k.SetGeometry(5, 5, 40, 30, 2, 2);
    EXPECT_EQ(ShownOn(k, 24), (Shown{"7", 55, "seven (7)", "seven"}));
}

TEST_F(FaceCacheTest, BookkeepingRewritesKeysThatWereChangedInBetween) {
    FunctionKeypad f;
    int32_t mode = kDecimal;
    const int32_t base = 10;
    int32_t precedence = kAlgebraic;
    f.FollowModes(mode, base, precedence);
    f.Create(platform, mainWindow);
    f.ShowMode();
    f.SetHyperbolic(1);
    EXPECT_EQ(Face(f, 15), "sinh");
    f.SetKey(15, kCmdSine, "other", "other", 0, nullptr, nullptr);
    f.SetHyperbolic(1);
    EXPECT_EQ(ShownOn(f, 15),
              (Shown{"sinh", kCmdHypSine, "hyperbolic sine (Ctrl+S)", "hyperbolic sine"}));
    EXPECT_STREQ(f.Keys()[15].shiftedLabel, "asinh");

    f.SetParenthesisKeys(2, 2);
    EXPECT_EQ(Face(f, 20), "(2");
    f.SetKey(20, kCmdLeftParen, "x", "left parenthesis", 0, nullptr, nullptr);
    f.SetParenthesisKeys(2, 2);
    EXPECT_EQ(Face(f, 20), "(2");
    EXPECT_EQ(Face(f, 21), "2)");

    // Financial puts other faces on the trigonometric keys; back in Decimal they return even
    // though the hyperbolic switch is where it was.
    f.SetHyperbolic(0);
    mode = kFinancial;
    f.ShowMode();
    EXPECT_EQ(Face(f, 15), "SLD");
    mode = kDecimal;
    f.ShowMode();
    EXPECT_EQ(ShownOn(f, 15), (Shown{"sin", kCmdSine, "sine (S)", "sine"}));
    EXPECT_EQ(Face(f, 17), "tan");

    // The precedence mode switching to RPN and back relabels the parenthesis keys.
    f.SetParenthesisKeys(1, 1);
    precedence = kRpn;
    f.ShowMode();
    EXPECT_EQ(Face(f, 20), "CLx");
    precedence = kAlgebraic;
    f.ShowMode();
    EXPECT_EQ(Face(f, 20), "(");
    f.SetParenthesisKeys(1, 1);
    EXPECT_EQ(Face(f, 20), "(1");
    EXPECT_EQ(Face(f, 21), "1)");
}

}  // namespace
}  // namespace nbx
