#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Change Battery Device Charge". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSBatteryDeviceChargeTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Change Battery Device Charge"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
