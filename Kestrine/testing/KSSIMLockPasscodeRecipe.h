#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "SIM Lock Passcode". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSSIMLockPasscodeRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "SIM Lock Passcode"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
