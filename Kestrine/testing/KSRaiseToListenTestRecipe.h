#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Trigger Raise to Listen gesture". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSRaiseToListenTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Trigger Raise to Listen gesture"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
