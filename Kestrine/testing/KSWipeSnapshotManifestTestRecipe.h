#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <string>

// The test recipe "Wipe Snapshot Manifest (most recent app)". So far it has only its title: the volume
// buttons do nothing while it is the active recipe.
class KSWipeSnapshotManifestTestRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Wipe Snapshot Manifest (most recent app)"; }

    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override {}
};
