#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Simulate Scroll To Icon". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSSimScrollToIconTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Simulate Scroll To Icon"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
