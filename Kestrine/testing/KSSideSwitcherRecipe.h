#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Show/Hide Side Switcher". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSSideSwitcherRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Show/Hide Side Switcher"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
