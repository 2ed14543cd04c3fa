#pragma once

#include "foundation/Object.h"
#include "icons/KSIconIndexNodeObserver.h"
#include "kestrinefoundation/KSFWallpaperVariant.h"

#include <functional>
#include <memory>

class KSFMappedImageCache;
class KSIconModel;
class KSRootFolder;
class KSViewSnapshotProvider;
class KSWallpaperController;
class TKImage;

// Still pictures of the lock screen and the home screen as the current
// wallpapers make them look, for the wallpaper settings of other processes.
// One of each is kept in the wallpaper image cache ("LockScreenSnapshot",
// "HomeScreenSnapshot"), encoded, its pixels decoded only while a request
// draws it; dropped when its wallpaper or the home screen's icons change,
// and drawn again ahead of need while the screen is dark; a request that
// finds none draws one at once. The previews themselves come
// from the shell above (KSModelsHost). Main thread only.
class KSWallpaperPreviewSnapshotCache final : public Object, public KSIconIndexNodeObserver {
public:
    static constexpr const char* kLockScreenSnapshotKey = "LockScreenSnapshot";
    static constexpr const char* kHomeScreenSnapshotKey = "HomeScreenSnapshot";

    KSWallpaperPreviewSnapshotCache(std::shared_ptr<KSFMappedImageCache> imageCache,
                                    const std::shared_ptr<KSWallpaperController>& wallpaperController);
    ~KSWallpaperPreviewSnapshotCache() override;

    // The icon model whose root folder the home-screen snapshot follows,
    // handed down by the home screen once it has one.
    const std::shared_ptr<KSIconModel>& model() const { return _model; }
    void setIconModel(const std::shared_ptr<KSIconModel>& model);

    std::shared_ptr<const TKImage> lockScreenSnapshot();
    std::shared_ptr<const TKImage> homeScreenSnapshot();
    // The locations (1 lock, 2 home) whose snapshot was dropped and not drawn since.
    KSFWallpaperLocations invalidatedLocations() const { return _invalidatedLocations; }
    void invalidateSnapshotsForLocations(KSFWallpaperLocations locations);
    // Draws the asked locations again, one after the other, then runs the
    // completion (at once when nothing is asked).
    void regenerateSnapshotsForLocationsWithCompletion(KSFWallpaperLocations locations,
                                                       const std::function<void()>& completion);

    void nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>& node,
                                            const KSNodeIdentifierSet& identifiers) override;
    void nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>& node,
                                               const KSNodeIdentifierSet& identifiers) override;

private:
    std::shared_ptr<const TKImage> _snapshotForLocation(KSFWallpaperLocations location);
    void _regenerateStep(KSFWallpaperLocations location, const std::function<void()>& next);
    void _startObservingRootFolder();
    void _stopObservingRootFolder();
    void _backlightFadeFinished();

    std::weak_ptr<KSWallpaperController> _wallpaperController;
    std::shared_ptr<KSFMappedImageCache> _imageCache;
    KSFWallpaperLocations _invalidatedLocations = 0;
    std::shared_ptr<KSIconModel> _model;
    std::shared_ptr<KSRootFolder> _observedRootFolder;
    std::shared_ptr<Object> _notificationObserver = std::make_shared<Object>();

    // The providers of one render each: a fresh preview every time; none
    // when the shell gives no preview.
    std::shared_ptr<KSViewSnapshotProvider> _newLockScreenSnapshotProvider() const;
    std::shared_ptr<KSViewSnapshotProvider> _newHomeScreenSnapshotProvider() const;
    std::shared_ptr<KSViewSnapshotProvider>
    _newSnapshotProviderForLocation(KSFWallpaperLocations location) const;
};
