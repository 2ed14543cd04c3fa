#pragma once

#include <memory>
#include <optional>
#include <string>

class VGApplicationSnapshot;
class VGApplicationSnapshotManifest;
class WKSceneSnapshot;

// How long a capture that neither fills its display nor has a name is kept
// at most: it shows a passing state of the application.
inline constexpr double KSSnapshotCapturePartialExpirationInterval = 480;

// A new, unsaved record of `manifest` for a snapshot just taken of an
// application's scene: grouped under the scene, named by the normalized
// `name`, with the picture's orientation, size, full-screen flag and expiry,
// and, for an application scene, its status bar, compatibility mode and
// background style. nullptr when the scene no longer exists.
std::shared_ptr<VGApplicationSnapshot>
ks_createSnapshotForSceneSnapshotWithName(const VGApplicationSnapshotManifest& manifest,
                                          const WKSceneSnapshot& sceneSnapshot,
                                          const std::optional<std::string>& name);
