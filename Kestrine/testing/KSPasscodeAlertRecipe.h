#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Passcode Full-Screen Alert". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSPasscodeAlertRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Passcode Full-Screen Alert"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
