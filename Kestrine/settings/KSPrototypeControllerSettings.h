#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <string>
#include <string_view>

// The prototype controller's own tunables: the selected test recipe, the
// settings window's opacity and the "Prevent Screen Dim" switch. Its rows sit
// in the root's module. Its defaults reach KSUISettings's, so it follows
// prototyping changes.
class KSPrototypeControllerSettings : public KSUISettingsSubclass<KSPrototypeControllerSettings> {
public:
    // The recipe name that selects none.
    static constexpr std::string_view kNoTestRecipe = "__none";

    // The class name of the selected test recipe.
    Setting<std::string> testRecipeClassName{this, "testRecipeClassName"};
    Setting<double> windowAlpha{this, "windowAlpha"};
    // While true the idle timer is held off. Not given a default: restoring the
    // defaults leaves it as it is.
    Setting<bool> preventLockover{this, "preventLockover"};

    // No recipe, an opaque window.
    void setDefaultValues() override;

    // An archived window alpha outside 0 to 1 is skipped (logged), keeping
    // the value there is.
    void applyArchiveValueForKey(const Value& value, const std::string& key) override;
};
