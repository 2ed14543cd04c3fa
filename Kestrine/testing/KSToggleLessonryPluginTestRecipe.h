#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Toggle Lessonry Plugin". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSToggleLessonryPluginTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Toggle Lessonry Plugin"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
