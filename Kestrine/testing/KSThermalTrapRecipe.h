#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Thermal Trap". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSThermalTrapRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Thermal Trap"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
