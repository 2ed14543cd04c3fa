#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Test Class0 SMS". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSSMSClass0AlertTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Test Class0 SMS"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
