#pragma once

#include "applications/KSSnapshotDataProviderContext.h"

#include "foundation/Object.h"
#include "vistage/VGSnapshotDataProvider.h"
#include "welkin/WKSceneContent.h"

#include <memory>
#include <mutex>

class TKImage;
class TKPixelSurface;
class WKSceneSnapshot;

// The image data of a scene snapshot, optionally scaled by a factor, for the
// manifest to write. The scaled surface and the image are made once; once
// the image exists the snapshot and its surfaces are let go, while the
// context (scale, opacity, scene) stays for whoever reads it after the save.
// Made on the main thread; read from the queue the manifest saves on.
class KSSceneSnapshotDataProvider final : public Object, public VGSnapshotDataProvider {
public:
    // Requires a snapshot. A snapshot not drawn yet may be drawn in the bytes
    // of a picture `spare` gives (WKSceneSnapshot::capture).
    KSSceneSnapshotDataProvider(std::shared_ptr<WKSceneSnapshot> snapshot, double scaleFactor,
                                WKSceneContent::Spare spare = {});

    std::shared_ptr<VGSnapshotDataProviderContext> context() const override { return _context; }
    // The pixels to write: the snapshot's own surface at a factor of 1, else
    // its scaled copy; nullptr when the snapshot has no picture or the image
    // has been made.
    std::shared_ptr<TKPixelSurface> PixelSurface();
    std::shared_ptr<TKImage> fetchImage() override;

private:
    std::shared_ptr<TKImage> _makeImage();
    void _invalidateSnapshotData();

    std::mutex _lock;
    std::shared_ptr<WKSceneSnapshot> _snapshot;
    const std::shared_ptr<KSSnapshotDataProviderContext> _context;
    const double _scaleFactor;
    std::shared_ptr<TKImage> _cachedImage;
    std::shared_ptr<TKPixelSurface> _processedSurface;
    // Handed to the snapshot at its drawing.
    const WKSceneContent::Spare _spare;
};
