#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Enter/Exit Fake Tunevale Restore State". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSFakeTunevaleRestoreTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Enter/Exit Fake Tunevale Restore State"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
