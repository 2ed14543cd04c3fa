#include "kestrineuiservices/KSUICallToActionLabel.h"

#include "kestrineuiservices/KSUILegibilityLabel.h"

#include "graphics/TKFont.h"
#include "toolkit/TKBasicAnimation.h"
#include "toolkit/TKLayer.h"

namespace {

constexpr double kFontSize = 17;

} // namespace

KSUICallToActionLabel::KSUICallToActionLabel(const Rect& frame)
    : TKView(frame), _label(std::make_shared<KSUILegibilityLabel>(nullptr, 0)) {
    // Only a text: touches go to what lies under it (the setup screen's
    // information button sits at its end).
    setUserInteractionEnabled(false);
    _label->setFont(TKFont::systemFontOfSize(kFontSize));
    _label->setTextAlignment(TKTextAlignment::Center);
    // A text too long for one line (some languages' setup prompts) wraps onto a second.
    _label->setNumberOfLines(2);
}

std::shared_ptr<KSUICallToActionLabel> KSUICallToActionLabel::withFrame(const Rect& frame) {
    auto label = std::make_shared<KSUICallToActionLabel>(frame);
    label->addSubview(label->_label);
    return label;
}

std::string KSUICallToActionLabel::text() const { return _label->text(); }

void KSUICallToActionLabel::setTextForLanguageAnimated(const std::string& text, const std::string& language,
                                                       bool animated) {
    _language = language;
    if (text == _label->text()) return;
    _label->setText(text);
    if (animated) {
        auto fade = TKBasicAnimation::animationWithKeyPath("opacity");
        fade->setFromValue(0.0);
        fade->setToValue(1.0);
        fade->setDuration(kFadeDuration);
        _label->layer()->addAnimationForKey(fade, "text");
    }
    setNeedsLayout();
}

void KSUICallToActionLabel::setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) {
    _label->setLegibilitySettings(settings);
}

const std::shared_ptr<const TKLegibilitySettings>& KSUICallToActionLabel::legibilitySettings() const {
    return _label->legibilitySettings();
}

void KSUICallToActionLabel::fadeInImmediately(bool immediately) {
    if (immediately) {
        setAlpha(1);
        return;
    }
    TKView::animateWithDurationAnimations(kFadeDuration, [this] { setAlpha(1); });
}

void KSUICallToActionLabel::fadeOut() {
    TKView::animateWithDurationAnimations(kFadeDuration, [this] { setAlpha(0); });
}

double KSUICallToActionLabel::baselineOffset() const { return -_label->font()->descender(); }

Size KSUICallToActionLabel::sizeThatFits(const Size& size) const { return _label->sizeThatFits(size); }

void KSUICallToActionLabel::layoutSubviews() {
    TKView::layoutSubviews();
    _label->setFrame(bounds());
}
