#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Present Notification Center". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSPresentNotificationCenterTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Present Notification Center"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
