#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Trigger Duolo for Widgets". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSWidgetLaunchStatsTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Trigger Duolo for Widgets"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
