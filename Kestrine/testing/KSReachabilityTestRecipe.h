#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Reachability Test". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSReachabilityTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Reachability Test"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
