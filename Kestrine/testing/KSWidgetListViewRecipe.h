#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Widget List View". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSWidgetListViewRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Widget List View"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
