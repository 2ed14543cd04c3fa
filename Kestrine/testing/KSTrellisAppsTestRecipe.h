#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Trellis 2 Apps". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSTrellisAppsTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Trellis 2 Apps"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
