#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Modal Alerts". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSModalAlertRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Modal Alerts"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
