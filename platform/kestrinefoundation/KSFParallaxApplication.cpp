#include "kestrinefoundation/KSFParallaxApplication.h"

#include "kestrinefoundation/KSFParallaxSettings.h"

#include "graphics/Transform3D.h"
#include "toolkit/TKMotionEffect.h"
#include "toolkit/TKMotionEffects.h"
#include "toolkit/TKView.h"

void KSFApplyParallaxSettingsToView(const KSFParallaxSettings& settings, const std::shared_ptr<TKView>& view) {
    KSFApplyParallaxSettingsToViewWithFactor(settings, view, 1);
}

void KSFApplyParallaxSettingsToViewWithFactor(const KSFParallaxSettings& settings, const std::shared_ptr<TKView>& view,
                                              double factor) {
    if (!view) {
        return;
    }
    const auto effects = TKMotionEffects::sharedInstance();
    for (const auto& effect : effects->motionEffectsForView(*view)) {
        effects->removeMotionEffectFromView(effect, *view);
    }
    const double halfX = 0.5 * factor * settings.slidePixelsX() * static_cast<double>(settings.slideDirectionX());
    const double halfY = 0.5 * factor * settings.slidePixelsY() * static_cast<double>(settings.slideDirectionY());
    const auto horizontal = std::make_shared<TKInterpolatingMotionEffect>(
        "layer.transform", TKInterpolatingMotionEffect::Type::TiltAlongHorizontalAxis);
    horizontal->setMinimumRelativeValue(Transform3D::makeTranslation(-halfX, 0, 0));
    horizontal->setMaximumRelativeValue(Transform3D::makeTranslation(halfX, 0, 0));
    const auto vertical = std::make_shared<TKInterpolatingMotionEffect>(
        "layer.transform", TKInterpolatingMotionEffect::Type::TiltAlongVerticalAxis);
    vertical->setMinimumRelativeValue(Transform3D::makeTranslation(0, -halfY, 0));
    vertical->setMaximumRelativeValue(Transform3D::makeTranslation(0, halfY, 0));
    effects->addMotionEffectToView(horizontal, view);
    effects->addMotionEffectToView(vertical, view);
}
