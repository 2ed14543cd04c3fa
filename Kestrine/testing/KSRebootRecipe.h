#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Reboot". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSRebootRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Reboot"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
