#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Force StatusBar Hidden". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSStatusBarForcedHiddenTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Force StatusBar Hidden"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
