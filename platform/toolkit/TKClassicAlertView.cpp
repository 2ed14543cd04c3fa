/*
 * Builds an alert panel out of labels and stacks them from top to bottom. The constructor makes
 * the title and body labels but leaves them outside the view, whereas a button joins it as soon as
 * it is added. The panel starts with height 0 and takes its real height from layout(), which has
 * to run again after a line limit or the set of buttons changes.
 */
#include "toolkit/TKClassicAlertView.h"

#include "toolkit/TKLabel.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKTextLayout.h"

#include <limits>

namespace {

constexpr double kTitleFontSize = 17;
constexpr double kBodyFontSize = 13;
constexpr double kCornerRadius = 13;

std::shared_ptr<TKLabel> makeLabel(const std::string& text, std::shared_ptr<const TKFont> font) {
    auto label = std::make_shared<TKLabel>();
    label->setText(text);
    label->setFont(std::move(font));
    label->setTextAlignment(TKTextAlignment::Center);
    label->setNumberOfLines(0);
    return label;
}

// The label at the panel's text width within `lines`, placed at `y`; the y below it.
double placeLabel(TKLabel& label, long lines, double y) {
    const double width = TKClassicAlertView::kWidth - 2 * TKClassicAlertView::kInset;
    label.setNumberOfLines(lines);
    // The height is unbounded, so the width and the line limit decide how tall the label gets.
    const Size fitted = label.sizeThatFits({width, std::numeric_limits<double>::max()});
    label.setFrame({{TKClassicAlertView::kInset, y}, {width, fitted.height}});
    return y + fitted.height;
}

} // namespace

TKClassicAlertView::TKClassicAlertView(const std::string& title, const std::string& message)
    : TKView(Rect{{0, 0}, {kWidth, 0}}) {
    setBackgroundColor(TKColor::withWhiteAlpha(0.97, 1));
    layer()->setCornerRadius(kCornerRadius);
    if (!title.empty()) {
        _titleLabel = makeLabel(title, TKFont::boldSystemFontOfSize(kTitleFontSize));
    }
    if (!message.empty()) {
        _bodyTextLabel = makeLabel(message, TKFont::systemFontOfSize(kBodyFontSize));
    }
}

long TKClassicAlertView::addButtonWithTitle(const std::string& title) {
    auto button = makeLabel(title, TKFont::systemFontOfSize(kTitleFontSize));
    button->setNumberOfLines(1);
    button->setTextColor(TKColor::withRedGreenBlueAlpha(0, 0.48, 1, 1));
    addSubview(button);
    _buttons.push_back(std::move(button));
    // Buttons are only ever appended, so the newest one has the last index.
    return numberOfButtons() - 1;
}

long TKClassicAlertView::numberOfTitleLines() const {
    if (!_titleLabel) {
        return 0;
    }
    // The same text width that placeLabel() uses: 284 - 2 * 16 = 252.
    const auto layout = _titleLabel->textLayoutFittingSize(
        {kWidth - 2 * kInset, std::numeric_limits<double>::max()});
    return layout.lineCount();
}

void TKClassicAlertView::layout() {
    // The labels join the view here: a view cannot take subviews while it is made.
    for (const auto& label : {_titleLabel, _bodyTextLabel}) {
        // A label that already has a superview is left alone, so a repeated layout does not add it
        // again.
        if (label && !label->superview()) {
            addSubview(label);
        }
    }
    double y = kInset;
    if (_titleLabel) {
        y = placeLabel(*_titleLabel, _titleMaxLineCount, y) + kSpacing;
    }
    if (_bodyTextLabel) {
        y = placeLabel(*_bodyTextLabel, _bodyTextMaxLineCount, y) + kSpacing;
    }
    // Widens the gap above the buttons: after a label it is 8 + 8 = 16. With no labels and two
    // buttons, y goes 16, 24, 68, 112, and 112 becomes the panel's height.
    y += kSpacing;
    for (const auto& button : _buttons) {
        button->setFrame({{0, y}, {kWidth, kButtonHeight}});
        y += kButtonHeight;
    }
    const Rect frame = this->frame();
    setFrame({frame.origin, {kWidth, y}});
}
