// The calculation typed so far, in a line of the small font above a single value, and told to
// screen readers as the display's description.
#include <cstdlib>

#include "display/display_window.h"

namespace nbx {
namespace {

// The value's own line under it: the display font's height and its margins.
constexpr int32_t kValueMargins = 8;
constexpr int32_t kLineMargins = 4;

}  // namespace

void DisplayWindow::SetCalculation(std::string_view text, bool shown) {
    if (!shown) text = {};
    text = text.substr(0, kMaxEndInView);
    if (shown == calculationShown_ && text == calculation_) return;
    calculationShown_ = shown;
    calculation_.assign(text);
    if (window()) window()->Invalidate(true);
    PublishDescription();
}

Rect DisplayWindow::CalculationRect() const {
    // Arrays fill the area with their cells, and in RPN the levels above X stand there.
    if (!calculationShown_ || dimCount_ != 0 || stackAboveCount_ > 0) return {};
    calculationLook_.Follow(displayLogFont_, cellColour_, cellTextColour_);
    const int32_t line = std::abs(calculationLook_.Font().height) + kLineMargins;
    const int32_t value = std::abs(displayLogFont_.height) + kValueMargins;
    // In a display of one line the value comes first.
    if (cellArea_.Height() < line + value) return {};
    return {cellArea_.left + 3, cellArea_.top + 1, cellArea_.right - 2, cellArea_.top + 1 + line};
}

void DisplayWindow::PaintCalculation(Painter& painter, Colour colour, unsigned format) {
    const Rect line = CalculationRect();
    if (line.right <= line.left || line.bottom <= line.top || calculation_.empty()) return;
    painter.SetFont(calculationLook_.Font());
    painter.SetTextColour(colour);
    DrawEndInView(painter, calculation_.data(), static_cast<int>(calculation_.size()), line,
                  format);
}

void DisplayWindow::PublishDescription() {
    if (!window()) return;
    if (describedTo_ == window() && describedText_ == calculation_) return;
    describedText_.assign(calculation_);
    describedTo_ = window();
    window()->SetAccessibleDescription(describedText_);
}

}  // namespace nbx
