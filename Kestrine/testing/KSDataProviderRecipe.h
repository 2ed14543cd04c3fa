#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Bulletin Data Provider". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSDataProviderRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Bulletin Data Provider"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
