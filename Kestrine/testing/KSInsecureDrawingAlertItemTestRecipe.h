#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Test Insecure Drawing Alert". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSInsecureDrawingAlertItemTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Test Insecure Drawing Alert"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
