#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of the icon animations (zooms, crossfades, folder and unlock animations). So far it
// has no values of its own. Its defaults reach KSUISettings's, so it follows prototyping changes.
class KSRootAnimationSettings : public KSUISettingsSubclass<KSRootAnimationSettings> {};
