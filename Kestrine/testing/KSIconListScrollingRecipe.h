#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Icon List Scrolling". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSIconListScrollingRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Icon List Scrolling"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
