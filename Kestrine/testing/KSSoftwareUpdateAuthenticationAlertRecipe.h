#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Software Update Auth Alert". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSSoftwareUpdateAuthenticationAlertRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Software Update Auth Alert"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
