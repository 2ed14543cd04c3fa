#include "toolkit/TKGlintyStringView.h"

#include "toolkit/TKLabel.h"
#include "toolkit/TKLegibilitySettings.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"

#include <algorithm>
#include <cmath>

TKGlintyStringView::TKGlintyStringView(const std::string& text, std::shared_ptr<const TKFont> font)
    : _label(std::make_shared<TKLabel>()), _blurView(std::make_shared<TKView>()) {
    _label->setFont(std::move(font));
    _label->setText(text);
    _label->setNumberOfLines(1);
    _label->setTextAlignment(TKTextAlignment::Center);
    _label->setTextColor(TKColor::whiteColor());
    _blurView->setBackgroundColor(TKColor::withWhiteAlpha(0, 0.2));
    _blurView->setUserInteractionEnabled(false);
}

std::string TKGlintyStringView::text() const { return _label->text(); }

std::shared_ptr<TKGlintyStringView> TKGlintyStringView::withTextAndFont(const std::string& text,
                                                                       std::shared_ptr<const TKFont> font) {
    auto view = std::make_shared<TKGlintyStringView>(text, std::move(font));
    view->addSubview(view->_blurView);
    view->addSubview(view->_label);
    return view;
}

void TKGlintyStringView::setText(const std::string& text) {
    _label->setText(text);
    setNeedsLayout();
}

std::shared_ptr<const TKFont> TKGlintyStringView::font() const { return _label->font(); }

void TKGlintyStringView::setAdjustsFontSizeToFitWidth(bool adjusts) { _label->setAdjustsFontSizeToFitWidth(adjusts); }

void TKGlintyStringView::updateText() {
    setNeedsLayout();
}

void TKGlintyStringView::setChevronStyle(long style) {
    if (_chevronStyle == style)
        return;
    _chevronStyle = style;
    setNeedsLayout();
}

void TKGlintyStringView::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    setNeedsDisplay();
}

Size TKGlintyStringView::sizeThatFits(const Size& size) const {
    const double chevron = _chevronStyle == 1 ? kChevronWidth + kChevronSpacing : 0;
    const Size text = _label->sizeThatFits(Size{std::max(size.width - chevron, 0.0), size.height});
    return Size{text.width + chevron, text.height};
}

double TKGlintyStringView::baselineOffsetFromBottomWithSize(const Size& size) const {
    const auto font = _label->font();
    if (!font)
        return 0;
    // The text is centred vertically: the baseline lies half the spare height
    // plus the descender above the bottom.
    const double spare = std::max(size.height - font->lineHeight(), 0.0);
    return spare / 2 - font->descender();
}

Rect TKGlintyStringView::labelFrame() const { return _label->frame(); }

Rect TKGlintyStringView::chevronFrame() const {
    if (_chevronStyle != 1)
        return Rect{};
    const Rect label = _label->frame();
    return Rect{label.origin.x - kChevronSpacing - kChevronWidth, label.origin.y, kChevronWidth, label.size.height};
}

void TKGlintyStringView::setBlurAlpha(double alpha) {
    _blurAlpha = alpha;
    _blurView->setAlpha(isBlurHidden() ? 0 : alpha);
}

void TKGlintyStringView::setBlurHiddenForRequester(bool hidden, const std::string& requester) {
    if (hidden)
        _blurHiddenRequesters.insert(requester);
    else
        _blurHiddenRequesters.erase(requester);
    _blurView->setAlpha(isBlurHidden() ? 0 : _blurAlpha);
}

void TKGlintyStringView::show() { setAlpha(1); }

void TKGlintyStringView::hide() { setAlpha(0); }

void TKGlintyStringView::fadeIn() {
    std::weak_ptr<TKGlintyStringView> weakSelf = sharedFromThis<TKGlintyStringView>();
    TKView::animateWithDurationAnimationsCompletion(
        kFadeDuration, [this] { setAlpha(1); },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock())
                if (const auto delegate = self->delegate())
                    delegate->glintyFadeInAnimationDidStop();
        });
}

void TKGlintyStringView::fadeOut() {
    std::weak_ptr<TKGlintyStringView> weakSelf = sharedFromThis<TKGlintyStringView>();
    TKView::animateWithDurationAnimationsCompletion(
        kFadeDuration, [this] { setAlpha(0); },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock())
                if (const auto delegate = self->delegate())
                    delegate->glintyFadeOutAnimationDidStop();
        });
}

void TKGlintyStringView::startAnimating() {
    if (_animating)
        return;
    _animating = true;
    if (const auto delegate = this->delegate())
        delegate->glintyAnimationDidStart();
}

void TKGlintyStringView::stopAnimating() {
    if (!_animating)
        return;
    _animating = false;
    if (const auto delegate = this->delegate())
        delegate->glintyAnimationDidStop();
}

void TKGlintyStringView::setBackgroundView(std::shared_ptr<TKView> view) {
    if (_backgroundView == view)
        return;
    if (_backgroundView)
        _backgroundView->removeFromSuperview();
    _backgroundView = std::move(view);
    if (_backgroundView)
        insertSubviewAtIndex(_backgroundView, 0);
    setNeedsLayout();
}

void TKGlintyStringView::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    _legibilitySettings = std::move(settings);
    const auto color = _legibilitySettings ? _legibilitySettings->contentColor() : nullptr;
    _label->setTextColor(color ? color : TKColor::whiteColor());
}

void TKGlintyStringView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect b = bounds();
    const double chevron = _chevronStyle == 1 ? kChevronWidth + kChevronSpacing : 0;
    const Size text = _label->sizeThatFits(Size{std::max(b.size.width - chevron, 0.0), b.size.height});
    const double width = std::min(text.width, std::max(b.size.width - chevron, 0.0));
    const double x = b.origin.x + (b.size.width - width - chevron) / 2 + chevron;
    _label->setFrame(Rect{x, b.origin.y, width, b.size.height});
    _blurView->setFrame(b);
    if (_backgroundView)
        _backgroundView->setFrame(b);
}
