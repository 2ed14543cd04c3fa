#pragma once

#include "settings/KSAnimationSettings.h"

#include "sillwork/SWUIAnimationFactory.h"

#include <memory>

// The factory of one tunable animation; none (no animation) without settings.
inline std::shared_ptr<SWUIAnimationFactory>
KSIconAnimationFactoryForSettings(const std::shared_ptr<KSAnimationSettings>& settings) {
    return settings ? SWUIAnimationFactory::factoryWithSettings(settings->SWAnimationSettings()) : nullptr;
}

// The same, with additive animations allowed: an animation turned round
// (a zoom reversed mid-flight) goes on from where the views are.
inline std::shared_ptr<SWUIAnimationFactory>
KSIconAdditiveAnimationFactoryForSettings(const std::shared_ptr<KSAnimationSettings>& settings) {
    return settings ? SWUIAnimationFactory::factoryWithSettingsAllowingAdditiveAnimations(settings->SWAnimationSettings())
                    : nullptr;
}
