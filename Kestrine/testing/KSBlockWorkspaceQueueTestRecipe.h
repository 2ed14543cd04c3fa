#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Block workspace queue for 2 seconds". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSBlockWorkspaceQueueTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Block workspace queue for 2 seconds"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
