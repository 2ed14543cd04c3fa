#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Advance Date Override". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSAdvanceDateOverrideTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Advance Date Override"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
