/*
 * Builds a custom blur effect whose radius and saturation settings have no effect, leaving only
 * the scale.
 */
#include "homescreen/KSEmptyBlurEffect.h"

#include "toolkit/TKCustomBlurEffect.h"

std::shared_ptr<TKCustomBlurEffect> ks_emptyBlurEffectWithScale(double scale) {
    auto effect = std::make_shared<TKCustomBlurEffect>();
    effect->setBlurRadius(0);
    effect->setSaturationDeltaFactor(1);
    effect->setScale(scale);
    return effect;
}
