#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Kestrine KSAlertItem Tour". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSOmnibusAlertItemTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Kestrine KSAlertItem Tour"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
