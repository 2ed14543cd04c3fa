#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Occlude All the Things". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSFullScreenOcclusionTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Occlude All the Things"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
