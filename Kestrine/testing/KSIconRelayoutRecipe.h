#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Icon Relayout & Reload". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSIconRelayoutRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Icon Relayout & Reload"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
