#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Homescreen Wallpaper Style Changer". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSWallpaperStyleRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Homescreen Wallpaper Style Changer"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
