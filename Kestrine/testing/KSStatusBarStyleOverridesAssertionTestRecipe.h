#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Status Bar Style Overrides Assertions". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSStatusBarStyleOverridesAssertionTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Status Bar Style Overrides Assertions"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
