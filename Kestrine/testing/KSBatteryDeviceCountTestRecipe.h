#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Change Battery Device Count". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSBatteryDeviceCountTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Change Battery Device Count"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
