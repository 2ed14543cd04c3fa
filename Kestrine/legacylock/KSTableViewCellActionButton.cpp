/*
 * Makes a fixed-width button that measures and centres its title itself and carries its colour on
 * a separate view behind it. The title's word count sets the label's line limit, and the text
 * layout uses that limit for both the fitting height and the label's frame. Measuring reads
 * `_title`, which only the factory sets, so a button made with the bare constructor measures a
 * height of 0.
 */
#include "legacylock/KSTableViewCellActionButton.h"

#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKTextLayout.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"

#include <cctype>
#include <cmath>

KSTableViewCellActionButton::KSTableViewCellActionButton() : TKButton(TKButtonType::Custom) {}

KSTableViewCellActionButton::~KSTableViewCellActionButton() {
    if (_backgroundView)
        _backgroundView->removeFromSuperview();
}

std::shared_ptr<KSTableViewCellActionButton>
KSTableViewCellActionButton::actionButtonWithStyle(std::uint64_t) {
    auto button = std::make_shared<KSTableViewCellActionButton>();
    button->_title = button->titleLabel();
    const auto& label = button->_title;
    label->setLineBreakMode(TKLineBreakMode::TruncatingTail);
    label->setNumberOfLines(2);
    label->setFont(TKFont::systemFontOfSize(kFontSize));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(kMinimumScaleFactor);
    return button;
}

std::size_t KSTableViewCellActionButton::_wordCountForText(const std::string& text) {
    std::size_t words = 0;
    bool inWord = false;
    for (const char c : text) {
        // The cast is needed because std::isspace is undefined for negative values, which bytes of
        // non-ASCII text can be where char is signed.
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        // Only a step from space to non-space counts, so " two  words " gives 2 and an empty text
        // 0.
        if (!space && !inWord)
            ++words;
        inWord = !space;
    }
    return words;
}

void KSTableViewCellActionButton::setTitleForState(const std::string& title, TKControlState state) {
    // A single word gets one line, so it shrinks instead of breaking in the middle. The limit
    // belongs to the label, so the title set last decides it for all states.
    titleLabel()->setNumberOfLines(_wordCountForText(title) < 2 ? 1 : 2);
    TKButton::setTitleForState(title, state);
}

void KSTableViewCellActionButton::setBackgroundColorWithBlendMode(std::shared_ptr<const TKColor> color,
                                                                  std::int64_t blendMode) {
    setBackgroundColor(TKColor::clearColor());
    if (_backgroundView)
        _backgroundView->removeFromSuperview();
    _backgroundView = std::make_shared<TKView>(bounds());
    _backgroundView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    _backgroundView->setUserInteractionEnabled(false);
    _backgroundView->setBackgroundColor(std::move(color));
    _backgroundView->_setDrawsAsBackdropOverlayWithBlendMode(blendMode);
    // Index 0 keeps the colour behind the title.
    insertSubviewAtIndex(_backgroundView, 0);
}

double KSTableViewCellActionButton::_titleLabelHeightThatFits(const Size& size) const {
    const auto& label = _title;
    if (!label)
        return 0;
    TKTextAttributes attributes;
    attributes.font = label->font();
    // Measures 75 - 2 * 5 = 65 wide at the label's full font size, before any shrinking to fit.
    const TKTextLayout layout(TKAttributedString(label->text(), attributes),
                              {KSBulletinCellButtonWidth - 2 * kTitleInset, size.height},
                              label->numberOfLines());
    return layout.size().height;
}

Size KSTableViewCellActionButton::sizeThatFits(const Size& size) const {
    return {KSBulletinCellButtonWidth, _titleLabelHeightThatFits(size)};
}

void KSTableViewCellActionButton::layoutSubviews() {
    TKButton::layoutSubviews();
    const Rect b = bounds();
    const Size title{KSBulletinCellButtonWidth - 2 * kTitleInset, _titleLabelHeightThatFits(b.size)};
    // Comes after the inherited layout, to replace the frame given there. In bounds of 75 by 60, a
    // title 39 high lands at x = floor(37.5 - 32.5) = 5 and y = floor(30 - 19.5) = 10.
    titleLabel()->setFrame(Rect::make(std::floor(b.midX() - title.width * 0.5),
                                      std::floor(b.midY() - title.height * 0.5), title.width, title.height));
}

void KSTableViewCellActionButton::willMoveToSuperview(const std::shared_ptr<TKView>& newSuperview) {
    TKButton::willMoveToSuperview(newSuperview);
    // This changes the parent: a view that takes this button in loses its own background colour.
    // On removal the new superview is null.
    if (newSuperview)
        newSuperview->setBackgroundColor(TKColor::clearColor());
}
