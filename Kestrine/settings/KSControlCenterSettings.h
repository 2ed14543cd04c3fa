#pragma once

#include "knobworks/KWSModuleProvider.h"
#include "toolkit/TKSettingsSubclass.h"

#include <memory>

// The tunable settings of the control-centre library: a settings object of
// the toolkit's kind, not one of the shell's own (KSUISettings). It lives with
// the shell's settings until that library has a place in the platform; so far
// it has no values.
class KSControlCenterSettings final : public TKSettingsSubclass<KSControlCenterSettings>,
                                      public KWSModuleProvider {
public:
    // "Control Center", with "Restore Defaults".
    std::shared_ptr<KWSModule> classSettingsControllerModule() const override;
};
