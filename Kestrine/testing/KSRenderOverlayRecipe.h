#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Render Overlay Persistence". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSRenderOverlayRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Render Overlay Persistence"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
