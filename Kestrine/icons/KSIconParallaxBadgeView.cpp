#include "icons/KSIconParallaxBadgeView.h"

#include "settings/KSAppParallaxSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "graphics/Transform3D.h"
#include "kestrinefoundation/KSFParallaxSettings.h"
#include "toolkit/TKMotionEffect.h"
#include "toolkit/TKMotionEffects.h"

const std::shared_ptr<const KSIconBadgeViewClass>& KSIconParallaxBadgeViewClass::badgeViewClass() {
    static const std::shared_ptr<const KSIconBadgeViewClass> shared = std::make_shared<KSIconParallaxBadgeViewClass>();
    return shared;
}

KSViewClass KSIconParallaxBadgeViewClass::viewClass() const {
    return KSViewClass::of<KSIconParallaxBadgeView>();
}

KSIconParallaxBadgeView::KSIconParallaxBadgeView()
    : KSIconBadgeView(KSIconParallaxBadgeViewClass::badgeViewClass()),
      _parallaxSettings(KSPrototypeController::sharedInstance()->rootSettings()->parallaxSettings()->iconBadgeSettings()) {}

KSIconParallaxBadgeView::~KSIconParallaxBadgeView() {
    if (_observingSettings) {
        _parallaxSettings->removeKeyObserver(this);
    }
}

void KSIconParallaxBadgeView::didMoveToSuperview() {
    KSIconBadgeView::didMoveToSuperview();
    if (_observingSettings || !superview()) {
        return;
    }
    _observingSettings = true;
    _parallaxSettings->addKeyObserver(sharedFromThis<KSIconParallaxBadgeView>());
    _applyParallaxSettings();
}

void KSIconParallaxBadgeView::settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings,
                                                         const std::string&) {
    if (settings == _parallaxSettings) {
        _applyParallaxSettings();
    }
}

void KSIconParallaxBadgeView::_applyParallaxSettings() {
    const auto effects = TKMotionEffects::sharedInstance();
    for (const auto& effect : effects->motionEffectsForView(*this)) {
        effects->removeMotionEffectFromView(effect, *this);
    }
    const double halfX = 0.5 * _parallaxSettings->slidePixelsX() * static_cast<double>(_parallaxSettings->slideDirectionX());
    const double halfY = 0.5 * _parallaxSettings->slidePixelsY() * static_cast<double>(_parallaxSettings->slideDirectionY());
    const auto horizontal = std::make_shared<TKInterpolatingMotionEffect>(
        "layer.transform", TKInterpolatingMotionEffect::Type::TiltAlongHorizontalAxis);
    horizontal->setMinimumRelativeValue(Transform3D::makeTranslation(-halfX, 0, 0));
    horizontal->setMaximumRelativeValue(Transform3D::makeTranslation(halfX, 0, 0));
    const auto vertical = std::make_shared<TKInterpolatingMotionEffect>(
        "layer.transform", TKInterpolatingMotionEffect::Type::TiltAlongVerticalAxis);
    vertical->setMinimumRelativeValue(Transform3D::makeTranslation(0, -halfY, 0));
    vertical->setMaximumRelativeValue(Transform3D::makeTranslation(0, halfY, 0));
    const auto self = sharedFromThis<KSIconParallaxBadgeView>();
    effects->addMotionEffectToView(horizontal, self);
    effects->addMotionEffectToView(vertical, self);
}
