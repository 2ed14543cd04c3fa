#pragma once

#include "settings/KSAnimationSettings.h"

#include "sillwork/SWUIAnimationFactory.h"

#include <memory>

// The factory of one tunable animation; none (no animation) without settings.
inline std::shared_ptr<SWUIAnimationFactory>
KSIconAnimationFactoryForSettings(const std::shared_ptr<KSAnimationSettings>& settings) {
    return settings ? SWUIAnimationFactory::factoryWithSettings(settings->SWAnimationSettings()) : nullptr;
}
