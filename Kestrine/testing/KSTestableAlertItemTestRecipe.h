#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Test Kestrine KSAlertItems". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSTestableAlertItemTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Test Kestrine KSAlertItems"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
