#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Trigger NC for debugging". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSWidgetDebuggingTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Trigger NC for debugging"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
