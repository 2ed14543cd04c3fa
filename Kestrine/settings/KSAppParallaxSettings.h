#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of the parallax of the home screen and its icons. So far it has no values of its own.
// Its defaults reach KSUISettings's, so it follows prototyping changes.
class KSAppParallaxSettings : public KSUISettingsSubclass<KSAppParallaxSettings> {};
