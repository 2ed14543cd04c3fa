#pragma once

#include "settings/KSUISettings.h"
#include "toolkit/TKSettingsSubclass.h"

#include <memory>

// The step between a settings class of the shell and its superclass: the
// toolkit's typed factories and copies, and the answer to the settings window
// with the class's own settingsControllerModule() (or, when the class declares
// none, the nearest superclass's):
//
//   class KSAnimationSettings
//       : public KSUISettingsSubclass<KSAnimationSettings, KSAnimationCurveSettings> { ... };
template <class Self, class Super = KSUISettings>
class KSUISettingsSubclass : public TKSettingsSubclass<Self, Super> {
public:
    std::shared_ptr<KWSModule> classSettingsControllerModule() const override {
        return Self::settingsControllerModule();
    }
};
