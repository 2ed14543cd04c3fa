#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Corvid Alert". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSCorvidAlertRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Corvid Alert"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
