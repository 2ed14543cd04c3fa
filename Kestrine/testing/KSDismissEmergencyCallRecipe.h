#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Dismiss Emergency Call". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSDismissEmergencyCallRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Dismiss Emergency Call"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
