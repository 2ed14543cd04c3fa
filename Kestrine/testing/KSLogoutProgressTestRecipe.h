#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Logout Progress Alert". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSLogoutProgressTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Logout Progress Alert"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
