// The Financial Rates dialog through its key: the two fields, OK storing both rates, and the
// refusal of a rate that is not greater than zero with Retry and Cancel.
#include <gtest/gtest.h>

#include <string>

#include "app/calculator.h"
#include "math/financial_functions.h"
#include "unit/support/calculator_fixture.h"

namespace nbx {
namespace {

// Every test opens the dialog with the key command and lets a queued script type into the two
// fields and press the buttons; afterwards it reads the rates back from the engine's stack. Both
// rates start at 10, a value no script types, so an unwanted store shows up at once. The answer to
// a refusal box must be queued before the click on OK, because the box is answered within that
// click.
constexpr int kRates = 259;
constexpr int kBank = 1029;
constexpr int kDiscount = 1030;
constexpr const char* kRefusal = "Bank/Discount Rate must be greater than zero";

class RatesDialogTest : public testing::CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        // SetRates takes both rates together, so each call passes the other one back as it stands.
        // The order in the braces is bank, then discount.
        calc->GetEngine().SetRates({10.0, calc->GetEngine().Stack().Rates().discount});
        calc->GetEngine().SetRates({calc->GetEngine().Stack().Rates().bank, 10.0});
    }
    // The script is taken from the queue when the dialog opens, so a script still there means that
    // the command opened nothing and that none of its checks ran.
    void WithDialog(DialogScript script) {
        dialogs.dialogScripts.push_back(std::move(script));
        Key(kRates);
        EXPECT_TRUE(dialogs.dialogScripts.empty()) << "the dialog did not open";
    }
    // Adds 1 for each box with the refusal text, so other messages would not be counted.
    size_t RefusalCount() const {
        size_t n = 0;
        for (const auto& b : platform.boxes) n += b.text == kRefusal;
        return n;
    }
};

TEST_F(RatesDialogTest, ShowsBothRatesPlainWithTheirLabels) {
    calc->GetEngine().SetRates({7.25, calc->GetEngine().Stack().Rates().discount});
    WithDialog([&](HeadlessDialog& d) {
        EXPECT_EQ(d.dialog.id, 217);
        EXPECT_EQ(d.title, "Financial Rates");
        EXPECT_TRUE(calc->DialogOpen());
        EXPECT_EQ(d.ItemText(kBank), "7.25");
        // A whole number keeps its decimal point: 10 is shown as "10.".
        EXPECT_EQ(d.ItemText(kDiscount), "10.");
        std::vector<std::string> labels;
        // The labels are gathered in the order of the controls, so the comparison covers their
        // sequence as well as their wording.
        for (const auto& c : d.controls)
            if (c.tmpl.kind == ControlKind::Label) labels.push_back(c.text);
        const std::vector<std::string> expected{"Bank Interest rate\n(for term, pmt. etc.)", "%",
                                                "Discount rate\n(for NPV, depr. etc.)", "%"};
        EXPECT_EQ(labels, expected);
        EXPECT_EQ(d.ItemText(1), "OK");
        EXPECT_EQ(d.ItemText(2), "Cancel");
        EXPECT_NE(d.Find(1)->tmpl.style & kCsDefault, 0u);
        d.Click(2);
    });
    EXPECT_FALSE(calc->DialogOpen());
}

TEST_F(RatesDialogTest, OkStoresBothRatesAndTheNextEvaluationUsesThem) {
    WithDialog([](HeadlessDialog& d) {
        d.Type(kBank, "5");
        // Exponent notation is accepted in a field: 2.5e1 is stored as 25.
        d.Type(kDiscount, "2.5e1");
        d.Click(1);
        EXPECT_TRUE(d.ended);
    });
    EXPECT_EQ(calc->GetEngine().Stack().Rates().bank, 5.0);
    EXPECT_EQ(calc->GetEngine().Stack().Rates().discount, 25.0);
    EXPECT_TRUE(platform.boxes.empty());
    // The rate is read when the operator is evaluated: 1000 Inv 1 at 5 %.
    Keys("1000");
    Key(23);
    Keys("1=");
    // One period at 5 % makes 1000 * 1.05 = 1050. The starting rate of 10 % would give 1100 and
    // the discount rate of 25 % would give 1250, so the result tells which rate was used.
    EXPECT_DOUBLE_EQ(Top(), 1050.0);
}

// The Cancel button and closing the window are two separate ways out, and both must drop what was
// typed.
TEST_F(RatesDialogTest, CancelAndCloseKeepTheRates) {
    const DialogScript endings[] = {[](HeadlessDialog& d) { d.Click(2); },
                                    [](HeadlessDialog& d) { d.Close(); }};
    for (const DialogScript& end : endings) {
        WithDialog([&](HeadlessDialog& d) {
            d.Type(kBank, "3");
            d.Type(kDiscount, "4");
            end(d);
        });
        EXPECT_EQ(calc->GetEngine().Stack().Rates().bank, 10.0);
        EXPECT_EQ(calc->GetEngine().Stack().Rates().discount, 10.0);
    }
    EXPECT_TRUE(platform.boxes.empty());
}

// Each bad pair is refused: Retry leaves the typed text and the dialog open, then Cancel in
// the box closes it with the old rates.
TEST_F(RatesDialogTest, RefusesRatesNotGreaterThanZeroRetryThenCancel) {
    const struct {
        const char* bank;
        const char* discount;
    } cases[] = {
        {"0", "5"}, {"-3", "5"}, {"5", "0"}, {"5", "-0.5"}, {"abc", "5"}, {"", "5"}, {"1e999", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bank) + " / " + c.discount);
        // The counts of one and two boxes below hold for a single case only if the list starts
        // empty.
        platform.boxes.clear();
        WithDialog([&](HeadlessDialog& d) {
            d.Type(kBank, c.bank);
            d.Type(kDiscount, c.discount);
            platform.boxAnswers.push_back(kIdRetry);
            d.Click(1);
            ASSERT_EQ(platform.boxes.size(), 1u);
            EXPECT_EQ(platform.boxes[0].text, kRefusal);
            EXPECT_EQ(platform.boxes[0].caption, "Input Error");
            EXPECT_EQ(platform.boxes[0].style, kMbRetryCancel | kMbIconExclamation);
            EXPECT_FALSE(d.ended);
            EXPECT_EQ(d.ItemText(kBank), c.bank);
            EXPECT_EQ(d.ItemText(kDiscount), c.discount);

            // The bad text is still in the field, so a second OK is refused again. This time the
            // answer ends the dialog, with the result of Cancel although OK was pressed.
            platform.boxAnswers.push_back(kIdCancel);
            d.Click(1);
            EXPECT_EQ(platform.boxes.size(), 2u);
            EXPECT_TRUE(d.ended);
            EXPECT_EQ(d.result, kIdCancel);
        });
        EXPECT_EQ(calc->GetEngine().Stack().Rates().bank, 10.0);
        EXPECT_EQ(calc->GetEngine().Stack().Rates().discount, 10.0);
    }
}

TEST_F(RatesDialogTest, RetryThenACorrectedRateIsAccepted) {
    WithDialog([&](HeadlessDialog& d) {
        d.Type(kBank, "-1");
        platform.boxAnswers.push_back(kIdRetry);
        d.Click(1);
        EXPECT_FALSE(d.ended);
        // Any rate above zero will do, even one below 1. The discount field is left alone, so its
        // shown text "10." has to read back as 10.
        d.Type(kBank, "0.75");
        d.Click(1);
        EXPECT_TRUE(d.ended);
    });
    EXPECT_EQ(RefusalCount(), 1u);
    EXPECT_DOUBLE_EQ(calc->GetEngine().Stack().Rates().bank, 0.75);
    EXPECT_EQ(calc->GetEngine().Stack().Rates().discount, 10.0);
}

}  // namespace
}  // namespace nbx
