#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Non-Modal Setup After SU". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSNonModalSetupRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Non-Modal Setup After SU"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
