#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Snapshot Testing". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSSnapshotTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Snapshot Testing"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
