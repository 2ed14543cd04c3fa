/*
 * Finds the folder through the snapshot manifest of the shared prefix; without a manifest the path
 * is empty.
 */
#include "applications/KSWebApplication.h"

#include "vistage/VGApplicationSnapshotManifest.h"

std::string KSWebApplication::snapshotDirectory() {
    const auto manifest = VGApplicationSnapshotManifest::withBundleIdentifier(std::string(kIdentifierPrefix));
    return manifest ? manifest->containerPath() : std::string();
}
