#include "cover/KSFoyerModalView.h"

#include "cover/KSFoyerPageControl.h"
#include "cover/KSFoyerStatusTextViewController.h"

#include "base/KSLog.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewAnimation.h"
#include "toolkit/TKVisualEffectView.h"

#include <cmath>

namespace {

constexpr double kPressDuration = 0.2;
constexpr double kPressedAlpha = 0.5;
constexpr double kPrimaryButtonHeight = 60;
// Phone and tablet values of the card's layout.
struct Metrics {
    double margin;
    double titleWidth;
    double offsetWithButton;
    double offsetWithSubtitleAndButton;
    double subtitleSpacing;
    double buttonSpacing;
    double buttonMargin;
    double buttonMinimumWidth;
    double imageSpacing;
    double bottomMargin;
};
constexpr double kSecondarySpacing = 8;
constexpr double kStatusTextSpacing = 20;

Metrics metrics(bool tablet) {
    if (tablet) {
        return {174, 420, -41, -41, 41, 41, 174, 212, 72, 90};
    }
    return {32, TKScreen::mainScreen()->bounds().size.width - 64, -27, -35, 35, 27, 32, 198, 52, 50};
}

void fade(const std::shared_ptr<TKView>& pill, double alpha) {
    TKView::animateWithDurationAnimationsCompletion(
        kPressDuration,
        [pill, alpha] { pill->setBackgroundColor(TKColor::whiteColor()->colorWithAlphaComponent(alpha)); },
        nullptr);
}

Rect sizedTo(const TKView& view, double width) {
    const Size size = view.sizeThatFits(Size{width, 0});
    return Rect::make(0, 0, std::min(size.width, width), size.height);
}

} // namespace

// --- The button

KSFoyerModalButton::KSFoyerModalButton(const Rect& frame)
    : TKControl(frame), _titleLabel(std::make_shared<TKLabel>(Rect{})) {
    _titleLabel->setTextColor(TKColor::whiteColor());
    _titleLabel->setNumberOfLines(1);
    _titleLabel->setAdjustsFontSizeToFitWidth(true);
    _titleLabel->setMinimumScaleFactor(0.5);
    _titleLabel->setLineBreakMode(TKLineBreakMode::TruncatingTail);
    _titleLabel->setTextAlignment(TKTextAlignment::Center);
    _titleLabel->setUserInteractionEnabled(false);
}

std::shared_ptr<KSFoyerModalButton> KSFoyerModalButton::withEffect(std::shared_ptr<TKBlurEffect> effect) {
    auto button = std::make_shared<KSFoyerModalButton>(Rect{});
    button->addSubview(button->_titleLabel);
    if (effect) {
        button->_effectView = std::make_shared<TKVisualEffectView>(std::move(effect));
        button->_effectView->setUserInteractionEnabled(false);
        button->_pillView = std::make_shared<TKView>(Rect{});
        button->_pillView->setBackgroundColor(TKColor::whiteColor());
        button->_effectView->addSubview(button->_pillView);
        button->insertSubviewAtIndex(button->_effectView, 0);
        button->_updatePillVibrancy();
        KSFoyerModalButton* raw = button.get();
        button->addTargetActionForControlEvents(
            nullptr, [raw](TKControl&, TKEvent*) { raw->_buttonPressed(); },
            TKControlEventTouchDown | TKControlEventTouchDragInside);
        button->addTargetActionForControlEvents(
            nullptr, [raw](TKControl&, TKEvent*) { raw->_buttonReleased(); },
            TKControlEventTouchDragOutside | TKControlEventTouchUpInside | TKControlEventTouchUpOutside |
                TKControlEventTouchCancel);
    }
    return button;
}

KSFoyerVibrantEffectConfig KSFoyerModalVisualEffect::effectConfig() {
    return {TKColor::withWhiteAlpha(1, 0.2), TKColor::withWhiteAlpha(1, 0.3), "vibrantDark"};
}

void KSFoyerModalButton::_updatePillVibrancy() {
    const bool vibrant = std::dynamic_pointer_cast<KSFoyerModalVisualEffect>(visualEffect()) != nullptr;
    _pillView->setAlpha(vibrant ? KSFoyerModalVisualEffect::effectConfig().tintColor->alpha() : 1);
}

std::shared_ptr<TKBlurEffect> KSFoyerModalButton::visualEffect() const {
    return _effectView ? _effectView->effect() : nullptr;
}

void KSFoyerModalButton::setVisualEffect(std::shared_ptr<TKBlurEffect> effect) {
    if (_effectView) {
        _effectView->setEffect(std::move(effect));
        _updatePillVibrancy();
    }
}

std::string KSFoyerModalButton::title() const {
    return _titleLabel->text();
}

void KSFoyerModalButton::setTitle(const std::string& title) {
    _titleLabel->setText(title);
    setNeedsLayout();
}

Size KSFoyerModalButton::sizeThatFits(const Size& size) const {
    const Size title = _titleLabel->sizeThatFits(size);
    return Size{title.width + 2 * _titleInset, title.height};
}

void KSFoyerModalButton::layoutSubviews() {
    TKControl::layoutSubviews();
    const Rect bounds = this->bounds();
    if (_effectView) {
        _effectView->setFrame(bounds);
        _pillView->setFrame(Rect{Point{}, bounds.size});
        _setCornerRadius(bounds.size.height / 2);
    }
    _titleLabel->setFrame(
        Rect::make(_titleInset, 0, std::max(0.0, bounds.size.width - 2 * _titleInset), bounds.size.height));
}

void KSFoyerModalButton::_setCornerRadius(double radius) {
    _effectView->layer()->setCornerRadius(radius);
    _effectView->setClipsToBounds(true);
    _titleInset = radius / 2;
}

void KSFoyerModalButton::_buttonPressed() {
    fade(_pillView, kPressedAlpha);
}

void KSFoyerModalButton::_buttonReleased() {
    fade(_pillView, 1);
}

// --- The card view

KSFoyerModalView::KSFoyerModalView(const Rect& frame)
    : KSFoyerViewBase(frame),
      _legibilitySettings(std::make_shared<TKLegibilitySettings>(1, TKColor::whiteColor())) {
    setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
}

std::shared_ptr<KSFoyerModalView> KSFoyerModalView::withFrame(const Rect& frame) {
    auto view = std::make_shared<KSFoyerModalView>(frame);
    view->setShowsStatusText(true);
    return view;
}

KSFoyerModalView::~KSFoyerModalView() = default;

bool KSFoyerModalView::_isTablet() {
    return TKScreen::mainScreen()->userInterfaceIdiom() == TKUserInterfaceIdiom::Pad;
}

std::shared_ptr<const TKFont> KSFoyerModalView::_titleFont() {
    return TKFont::systemFontOfSizeWeight(_isTablet() ? 48 : 36, TKFontWeightLight);
}

std::shared_ptr<const TKFont> KSFoyerModalView::_subtitleFont() {
    return _isTablet() ? TKFont::systemFontOfSizeWeight(23, TKFontWeightLight) : TKFont::systemFontOfSize(22);
}

std::shared_ptr<const TKFont> KSFoyerModalView::_primaryActionFont() {
    return TKFont::systemFontOfSize(22);
}

std::shared_ptr<const TKFont> KSFoyerModalView::_secondaryActionFont() {
    return KSFFoyerViewMetrics::callToActionFont();
}

std::shared_ptr<TKLabel> KSFoyerModalView::_makeLabel(std::shared_ptr<const TKFont> font, long lines) const {
    auto label = std::make_shared<TKLabel>(Rect{});
    label->setTextAlignment(TKTextAlignment::Center);
    label->setFont(std::move(font));
    label->setTextColor(TKColor::whiteColor());
    label->setNumberOfLines(lines);
    label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

std::shared_ptr<KSFoyerModalButton> KSFoyerModalView::_makeButton(bool primary) {
    auto button =
        KSFoyerModalButton::withEffect(primary ? std::make_shared<KSFoyerModalVisualEffect>() : nullptr);
    button->titleLabel()->setFont(primary ? _primaryActionFont() : _secondaryActionFont());
    const std::weak_ptr<KSFoyerModalView> weakSelf = sharedFromThis<KSFoyerModalView>();
    KSFoyerModalButton* raw = button.get();
    button->addTargetActionForControlEvents(
        sharedFromThis<KSFoyerModalView>(),
        [weakSelf, raw](TKControl&, TKEvent*) {
            if (const auto self = weakSelf.lock()) {
                self->_buttonTapped(*raw);
            }
        },
        TKControlEventTouchUpInside);
    return button;
}

namespace {

// Puts the element in the slot, in place of the one there before.
template <class Element>
void install(KSFoyerModalView& view, std::shared_ptr<Element>& slot, std::shared_ptr<Element> element) {
    if (slot == element) {
        return;
    }
    if (slot) {
        slot->removeFromSuperview();
    }
    slot = std::move(element);
    if (slot) {
        view.addSubview(slot);
    }
    view.setNeedsLayout();
}

std::optional<std::string> textOf(const std::shared_ptr<TKLabel>& label) {
    return label ? std::optional<std::string>(label->text()) : std::nullopt;
}

} // namespace

std::optional<std::string> KSFoyerModalView::titleText() const {
    return textOf(_titleLabel);
}
std::optional<std::string> KSFoyerModalView::subtitleText() const {
    return textOf(_subtitleLabel);
}

std::optional<std::string> KSFoyerModalView::primaryActionButtonText() const {
    return _primaryActionButton ? std::optional<std::string>(_primaryActionButton->title()) : std::nullopt;
}

std::optional<std::string> KSFoyerModalView::secondaryActionButtonText() const {
    return _secondaryActionButton ? std::optional<std::string>(_secondaryActionButton->title())
                                  : std::nullopt;
}

std::shared_ptr<TKImage> KSFoyerModalView::image() const {
    return _imageView ? _imageView->image() : nullptr;
}

void KSFoyerModalView::setTitleText(const std::optional<std::string>& text) {
    if (text == titleText()) {
        return;
    }
    if (!text) {
        install<TKLabel>(*this, _titleLabel, nullptr);
        return;
    }
    if (!_titleLabel) {
        install(*this, _titleLabel, _makeLabel(_titleFont(), 2));
    }
    _titleLabel->setText(*text);
    setNeedsLayout();
}

void KSFoyerModalView::setSubtitleText(const std::optional<std::string>& text) {
    if (text == subtitleText()) {
        return;
    }
    if (!text) {
        install<TKLabel>(*this, _subtitleLabel, nullptr);
        return;
    }
    if (!_subtitleLabel) {
        install(*this, _subtitleLabel, _makeLabel(_subtitleFont(), 10));
    }
    _subtitleLabel->setText(*text);
    setNeedsLayout();
}

void KSFoyerModalView::setPrimaryActionButtonText(const std::optional<std::string>& text) {
    if (!text) {
        install<KSFoyerModalButton>(*this, _primaryActionButton, nullptr);
        return;
    }
    if (!_primaryActionButton) {
        install(*this, _primaryActionButton, _makeButton(true));
    }
    _primaryActionButton->setTitle(*text);
    setNeedsLayout();
}

void KSFoyerModalView::setSecondaryActionButtonText(const std::optional<std::string>& text) {
    if (!text) {
        install<KSFoyerModalButton>(*this, _secondaryActionButton, nullptr);
        return;
    }
    if (!_secondaryActionButton) {
        install(*this, _secondaryActionButton, _makeButton(false));
    }
    _secondaryActionButton->setTitle(*text);
    setNeedsLayout();
}

void KSFoyerModalView::setImage(const std::shared_ptr<TKImage>& image) {
    if (image == this->image()) {
        return;
    }
    if (!image) {
        install<TKImageView>(*this, _imageView, nullptr);
    } else if (_imageView) {
        _imageView->setImage(image);
        setNeedsLayout();
    } else {
        install(*this, _imageView, std::make_shared<TKImageView>(image));
    }
}

std::optional<std::string> KSFoyerModalView::footerText() const {
    return _statusTextViewController ? _statusTextViewController->overrideFooterText() : std::nullopt;
}

void KSFoyerModalView::setFooterText(const std::optional<std::string>& text) {
    if (text) {
        setShowsStatusText(true);
    }
    if (_statusTextViewController) {
        _statusTextViewController->setOverrideFooterText(text);
    }
}

void KSFoyerModalView::setShowsStatusText(bool shows) {
    if (shows == showsStatusText()) {
        return;
    }
    if (shows) {
        _statusTextViewController = std::make_shared<KSFoyerStatusTextViewController>();
        addSubview(_statusTextViewController->view());
        _statusTextViewController->viewWillAppear(false);
        _statusTextViewController->viewDidAppear(false);
    } else {
        _statusTextViewController->viewWillDisappear(false);
        _statusTextViewController->viewDidDisappear(false);
        _statusTextViewController->view()->removeFromSuperview();
        _statusTextViewController = nullptr;
    }
    setNeedsLayout();
}

void KSFoyerModalView::_buttonTapped(const KSFoyerModalButton& button) {
    const auto delegate = this->delegate();
    if (!delegate) {
        return;
    }
    if (&button == _secondaryActionButton.get()) {
        delegate->handleSecondaryActionForView(*this);
    } else if (&button == _primaryActionButton.get()) {
        delegate->handlePrimaryActionForView(*this);
    }
}

// --- Layout

long KSFoyerModalView::_titleLineCount() const {
    const auto font = _titleLabel->font();
    const double height = _titleLabel->sizeThatFits(Size{metrics(_isTablet()).titleWidth, 0}).height;
    return font && font->lineHeight() > 0 ? std::lround(height / font->lineHeight()) : 1;
}

double KSFoyerModalView::_titleBaselineOffset() const {
    const Metrics m = metrics(_isTablet());
    const long lines = _titleLineCount();
    if (_primaryActionButton && lines == 1) {
        return m.offsetWithButton;
    }
    if (_subtitleLabel && _primaryActionButton && lines != 2) {
        return m.offsetWithSubtitleAndButton;
    }
    return 0;
}

double KSFoyerModalView::_bottomAnchorY() const {
    if (_statusTextViewController) {
        return _statusTextViewController->view()->frame().minY() - kStatusTextSpacing;
    }
    return bounds().maxY() - metrics(_isTablet()).bottomMargin;
}

void KSFoyerModalView::layoutSubviews() {
    const Rect bounds = this->bounds();
    if (_statusTextViewController) {
        const Rect dots = KSFFoyerViewMetrics::suggestedFrameForPageControlForPageBoundsDesiredSize(
            bounds, KSFoyerPageControl::sizeForNumberOfPages(1));
        const auto statusView = _statusTextViewController->view();
        statusView->setFrame(KSFFoyerViewMetrics::suggestedFrameForStatusViewInViewWithInsets(
            *statusView, *this, EdgeInsets{0, 0, bounds.size.height - dots.origin.y, 0}));
    }
    if (!_titleLabel) {
        KSLogCommon().error("%{public}@ This view component configuration is unsupported",
                            "-[KSFoyerModalView layoutSubviews]");
        return;
    }
    const Metrics m = metrics(_isTablet());
    const double width = std::max(0.0, bounds.size.width - 2 * m.margin);
    const double centerX = bounds.midX();
    const auto titleFont = _titleLabel->font();

    // The title: its last baseline a little above the middle.
    Rect title = sizedTo(*_titleLabel, width);
    const double lastTitleBaseline = bounds.midY() + _titleBaselineOffset();
    title.size.width = width;
    title.origin =
        Point{bounds.origin.x + m.margin,
              lastTitleBaseline - (title.size.height - (titleFont->lineHeight() - titleFont->ascender()))};
    _titleLabel->setFrame(title);
    const double firstTitleBaseline = title.minY() + titleFont->ascender();
    double lastBaseline = lastTitleBaseline;

    if (_subtitleLabel) {
        const auto font = _subtitleLabel->font();
        Rect subtitle = sizedTo(*_subtitleLabel, width);
        subtitle.size.width = width;
        subtitle.origin = Point{title.minX(), lastTitleBaseline + m.subtitleSpacing - font->ascender()};
        _subtitleLabel->setFrame(subtitle);
        lastBaseline = subtitle.maxY() - (font->lineHeight() - font->ascender());
    }
    double bottom = std::max(title.maxY(), _subtitleLabel ? _subtitleLabel->frame().maxY() : 0.0);
    if (_primaryActionButton) {
        const double buttonWidth =
            std::min(std::max(m.buttonMinimumWidth, _primaryActionButton->sizeThatFits(Size{}).width),
                     std::max(0.0, bounds.size.width - 2 * m.buttonMargin));
        _primaryActionButton->setFrame(Rect::make(centerX - buttonWidth / 2, lastBaseline + m.buttonSpacing,
                                                  buttonWidth, kPrimaryButtonHeight));
        bottom = _primaryActionButton->frame().maxY();
    }
    if (_imageView) {
        const Size size = _imageView->sizeThatFits(Size{});
        _imageView->setFrame(Rect::make(centerX - size.width / 2,
                                        firstTitleBaseline - m.imageSpacing - size.height, size.width,
                                        size.height));
    }
    if (_secondaryActionButton) {
        // Resting on the bottom anchor, and never over what stands above it.
        const Rect fitted =
            sizedTo(*_secondaryActionButton, std::max(0.0, bounds.size.width - 2 * kSecondarySpacing));
        const auto font = _secondaryActionButton->titleLabel()->font();
        const double top = std::max(_bottomAnchorY() - font->ascender(), bottom + kSecondarySpacing);
        _secondaryActionButton->setFrame(
            Rect::make(centerX - fitted.size.width / 2, top, fitted.size.width, fitted.size.height));
    }
}
