#include "kestrineuiservices/KSUIVibrantButton.h"

#include "kestrineuiservices/KSUILegibilityLabel.h"

#include "graphics/TKFont.h"

namespace {

constexpr double kTitleFontSize = 14;
constexpr double kTitleMargin = 8;

} // namespace

KSUIVibrantButton::KSUIVibrantButton(const Rect& frame, bool vibrancyAllowed)
    : KSUIVibrantView(frame, vibrancyAllowed), _titleLabel(std::make_shared<KSUILegibilityLabel>(nullptr, 0)) {
    _titleLabel->setFont(TKFont::systemFontOfSize(kTitleFontSize));
    _titleLabel->setNumberOfLines(1);
    _titleLabel->setUserInteractionEnabled(false);
}

void KSUIVibrantButton::_buildSubviews() { addSubview(_titleLabel); }

std::string KSUIVibrantButton::title() const { return _titleLabel->text(); }

void KSUIVibrantButton::setTitle(const std::string& title) {
    _titleLabel->setText(title);
    setNeedsLayout();
}

void KSUIVibrantButton::setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) {
    KSUIVibrantView::setLegibilitySettings(settings);
    _titleLabel->setLegibilitySettings(settings);
}

void KSUIVibrantButton::setStrength(double strength) {
    KSUIVibrantView::setStrength(strength);
    _titleLabel->setStrength(strength);
}

Size KSUIVibrantButton::sizeThatFits(const Size& size) const {
    const Size title = _titleLabel->sizeThatFits(size);
    return Size{title.width + 2 * kTitleMargin, title.height + 2 * kTitleMargin};
}

void KSUIVibrantButton::layoutSubviews() {
    KSUIVibrantView::layoutSubviews();
    _titleLabel->setFrame(bounds().insetBy(kTitleMargin, kTitleMargin));
}
