#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Bulletin Tour". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSBulletinTourRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Bulletin Tour"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
