/*
 * Draws preview pictures of the lock and home screens, stores them encoded in an image cache, and
 * tracks in a two-bit mask which of them were dropped. Icon changes and layouts drop the home
 * picture; a request for a missing one draws it on the spot, while the end of a backlight fade
 * with the screen off redraws the dropped ones and then gives memory back. Both ways of drawing
 * take a fresh provider for one location and pass its image through the same encoding step.
 * Root-folder watching needs the cache to be owned by a shared pointer.
 */
#include "wallpaper/KSWallpaperPreviewSnapshotCache.h"

#include "base/KSMainScreenMetrics.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "icons/KSIconModel.h"
#include "icons/KSModelsHost.h"
#include "icons/KSRootFolder.h"
#include "wallpaper/KSViewSnapshotProvider.h"
#include "wallpaper/KSWallpaperController.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKImage.h"
#include "kestrinefoundation/KSFMappedImageCache.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKView.h"

#include <malloc.h>

namespace {

// The cache hints: images kept across memory warnings where the device can
// afford it (4), and kept compressed where it asks for that (2).
constexpr std::uint64_t kPersistentOption = 4;
constexpr std::uint64_t kCompressedOption = 2;
constexpr std::string_view kPersistentCapability = "wallpaper-preview-persistent-cache";
constexpr std::string_view kCompressedCapability = "wallpaper-preview-compressed-cache";

bool deviceAnswersYes(std::string_view capability) { return DeviceInfo::capabilityAnswer(capability).boolValue(); }

// A preview kept for a request that may not come: its PNG data, its pixels
// let go until a request draws it (a full screen each, against a twentieth
// of that encoded). As it is when it cannot be encoded.
std::shared_ptr<const TKImage> keptEncoded(std::shared_ptr<TKImage> image) {
    // A null image yields no data, so it falls through to the early return and comes back as null.
    const std::optional<TKImage::Bytes> data = image ? image->pngData() : std::nullopt;
    // The scale is passed along with the bytes so that the decoded picture keeps the same size in
    // points.
    std::shared_ptr<TKImage> encoded = data ? TKImage::purgeableImageWithDataScale(*data, image->scale()) : nullptr;
    if (!encoded) {
        return image;
    }
    encoded->purgePixels();
    return encoded;
}

// Takes a single location: anything but the lock-screen bit alone, including both bits together,
// maps to the home-screen key.
const char* keyForLocation(KSFWallpaperLocations location) {
    return location == KSFWallpaperLocationLockScreen ? KSWallpaperPreviewSnapshotCache::kLockScreenSnapshotKey
                                                      : KSWallpaperPreviewSnapshotCache::kHomeScreenSnapshotKey;
}

} // namespace

KSWallpaperPreviewSnapshotCache::KSWallpaperPreviewSnapshotCache(
    std::shared_ptr<KSFMappedImageCache> imageCache, const std::shared_ptr<KSWallpaperController>& wallpaperController)
    : _wallpaperController(wallpaperController), _imageCache(std::move(imageCache)) {
    // The callbacks capture this as a plain pointer, so they also carry a weak token to an object
    // the cache owns. Once the cache is gone the token no longer locks and the callback returns
    // before touching this.
    const std::weak_ptr<Object> token = _notificationObserver;
    NotificationCenter::defaultCenter()->addObserver(
        _notificationObserver, std::string(KSBacklightFadeFinishedNotification), nullptr, [this, token](const Notification&) {
            if (token.lock()) _backlightFadeFinished();
        });
}

KSWallpaperPreviewSnapshotCache::~KSWallpaperPreviewSnapshotCache() {
    NotificationCenter::defaultCenter()->removeObserver(_notificationObserver.get());
    // Removal passes the plain this pointer; sharedFromThis could not yield an owner any more
    // during destruction.
    _stopObservingRootFolder();
}

// Moves both layout observers and the root-folder observer from the old model to the new one. The
// old model is let go first, while _model still names it, because the removals are filtered by
// that object. A null model just ends the watching, and setting the same model again changes
// nothing.
void KSWallpaperPreviewSnapshotCache::setIconModel(const std::shared_ptr<KSIconModel>& model) {
    if (model == _model) return;
    const auto center = NotificationCenter::defaultCenter();
    if (_model) {
        center->removeObserver(_notificationObserver.get(), KSIconModel::KSIconModelWillLayoutIconStateNotification,
                               _model.get());
        center->removeObserver(_notificationObserver.get(), KSIconModel::KSIconModelDidLayoutIconStateNotification,
                               _model.get());
    }
    _stopObservingRootFolder();
    _model = model;
    if (!_model) return;
    const std::weak_ptr<Object> token = _notificationObserver;
    // While the model lays its icons out the root folder is not followed; after it, the home screen is drawn anew.
    center->addObserver(_notificationObserver, KSIconModel::KSIconModelWillLayoutIconStateNotification, _model,
                        [this, token](const Notification&) {
                            if (token.lock()) _stopObservingRootFolder();
                        });
    center->addObserver(_notificationObserver, KSIconModel::KSIconModelDidLayoutIconStateNotification, _model,
                        [this, token](const Notification&) {
                            if (!token.lock()) return;
                            // The root folder is fetched from the model again, so a layout that
                            // replaced it leaves the cache watching the new one.
                            _startObservingRootFolder();
                            invalidateSnapshotsForLocations(KSFWallpaperLocationHomeScreen);
                        });
    _startObservingRootFolder();
}

void KSWallpaperPreviewSnapshotCache::_startObservingRootFolder() {
    // Stopping first keeps a repeated start, such as two finished layouts in a row, from leaving
    // an earlier registration behind.
    _stopObservingRootFolder();
    _observedRootFolder = _model ? _model->rootFolder() : nullptr;
    if (_observedRootFolder) {
        // The aliasing constructor gives a pointer to the observer interface that shares ownership
        // with the cache itself, rather than starting a second reference count for the same
        // object.
        _observedRootFolder->addNodeObserver(std::shared_ptr<KSIconIndexNodeObserver>(
            sharedFromThis<KSWallpaperPreviewSnapshotCache>(), static_cast<KSIconIndexNodeObserver*>(this)));
    }
}

void KSWallpaperPreviewSnapshotCache::_stopObservingRootFolder() {
    // Removal goes to the folder remembered when watching began, not to the model's present root
    // folder, which may be another one by now.
    if (_observedRootFolder) _observedRootFolder->removeNodeObserver(this);
    _observedRootFolder = nullptr;
}

void KSWallpaperPreviewSnapshotCache::nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>&,
                                                                         const KSNodeIdentifierSet&) {
    invalidateSnapshotsForLocations(KSFWallpaperLocationHomeScreen);
}

void KSWallpaperPreviewSnapshotCache::nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>&,
                                                                           const KSNodeIdentifierSet&) {
    invalidateSnapshotsForLocations(KSFWallpaperLocationHomeScreen);
}

// A missing host and a host that returns no view both end in a null provider, which the request
// path and the regeneration path each check for.
std::shared_ptr<KSViewSnapshotProvider> KSWallpaperPreviewSnapshotCache::_newLockScreenSnapshotProvider() const {
    const auto& host = KSShellServices::current().icons().modelsHost();
    auto view = host ? host->newLockScreenPreviewViewWithFrame(KSMainScreenBoundsForOrientation(TKInterfaceOrientation::Portrait))
                     : nullptr;
    return view ? std::make_shared<KSViewSnapshotProvider>(std::move(view)) : nullptr;
}

std::shared_ptr<KSViewSnapshotProvider> KSWallpaperPreviewSnapshotCache::_newHomeScreenSnapshotProvider() const {
    const auto& host = KSShellServices::current().icons().modelsHost();
    auto view = host ? host->newHomeScreenPreviewViewWithFrame(KSMainScreenBoundsForOrientation(TKInterfaceOrientation::Portrait))
                     : nullptr;
    // Returns before the completion block is set, since without a view there is no preview to
    // finish.
    if (!view) return nullptr;
    auto provider = std::make_shared<KSViewSnapshotProvider>(std::move(view));
    // The preview borrowed the live home screen's icons: its lists take them back.
    provider->setCompletionBlock([] {
        if (const auto& shell = KSShellServices::current().icons().modelsHost())
            shell->resetHomeScreenIconListViews();
    });
    return provider;
}

std::shared_ptr<KSViewSnapshotProvider>
KSWallpaperPreviewSnapshotCache::_newSnapshotProviderForLocation(KSFWallpaperLocations location) const {
    return location == KSFWallpaperLocationLockScreen ? _newLockScreenSnapshotProvider()
                                                      : _newHomeScreenSnapshotProvider();
}

std::shared_ptr<const TKImage> KSWallpaperPreviewSnapshotCache::lockScreenSnapshot() {
    return _snapshotForLocation(KSFWallpaperLocationLockScreen);
}

std::shared_ptr<const TKImage> KSWallpaperPreviewSnapshotCache::homeScreenSnapshot() {
    return _snapshotForLocation(KSFWallpaperLocationHomeScreen);
}

// The block runs only when the cache holds no image under the key. It clears the location's
// invalidated bit, so that a later change drops the new picture again instead of being skipped as
// already dropped.
std::shared_ptr<const TKImage> KSWallpaperPreviewSnapshotCache::_snapshotForLocation(KSFWallpaperLocations location) {
    std::shared_ptr<const TKImage> snapshot = _imageCache->imageForKeyGeneratingIfNecessaryWithBlock(
        keyForLocation(location), [this, location](std::uint64_t& options) -> std::shared_ptr<const TKImage> {
            // The persistent hint is assigned and the compressed one is then added, so this order
            // matters: a device with both ends at 4 | 2 = 6, while the reverse order would lose
            // the 2.
            if (deviceAnswersYes(kPersistentCapability)) options = kPersistentOption;
            if (deviceAnswersYes(kCompressedCapability)) options |= kCompressedOption;
            _invalidatedLocations &= ~location;
            const auto provider = _newSnapshotProviderForLocation(location);
            return provider ? keptEncoded(provider->snapshot()) : nullptr;
        });
    // The request draws it in this turn; kept, it holds no pixels after.
    if (snapshot) {
        // The captured pointer keeps the image alive until the main queue reaches this block,
        // after the current turn has ended.
        DispatchQueue::main()->async([snapshot] { snapshot->purgePixels(); });
    }
    return snapshot;
}

void KSWallpaperPreviewSnapshotCache::invalidateSnapshotsForLocations(KSFWallpaperLocations locations) {
    for (const KSFWallpaperLocations location : {KSFWallpaperLocationHomeScreen, KSFWallpaperLocationLockScreen}) {
        // A location already marked has had its image removed, so a run of icon changes touches
        // the cache once. With home (2) marked and both (3) asked, only the lock-screen image is
        // removed and the mask becomes 3.
        if ((locations & location) && !(_invalidatedLocations & location)) {
            _imageCache->removeImageForKey(keyForLocation(location));
        }
    }
    // Bits outside the two known locations are masked off, so they never enter the stored mask.
    _invalidatedLocations |= locations & KSFWallpaperLocationBoth;
}

void KSWallpaperPreviewSnapshotCache::regenerateSnapshotsForLocationsWithCompletion(
    KSFWallpaperLocations locations, const std::function<void()>& completion) {
    const auto self = sharedFromThis<KSWallpaperPreviewSnapshotCache>();
    const auto finish = [completion] {
        if (completion) completion();
    };
    // Built before the home step because it is that step's continuation: for 3 the order is home,
    // lock, completion; for 1 the home step is passed over. Holding self here keeps the cache
    // alive until the lock step has been started.
    const auto lockStep = [self, locations, finish] {
        if (locations & KSFWallpaperLocationLockScreen) {
            self->_regenerateStep(KSFWallpaperLocationLockScreen, finish);
        } else {
            finish();
        }
    };
    if (locations & KSFWallpaperLocationHomeScreen) {
        _regenerateStep(KSFWallpaperLocationHomeScreen, lockStep);
    } else {
        lockStep();
    }
}

void KSWallpaperPreviewSnapshotCache::_regenerateStep(KSFWallpaperLocations location, const std::function<void()>& next) {
    const auto provider = _newSnapshotProviderForLocation(location);
    // Running next even without a preview keeps the chain going, so the completion is still
    // reached.
    if (!provider) {
        next();
        return;
    }
    // Held weakly while the picture is drawn: if the cache goes first, nothing is stored, but next
    // still runs.
    const std::weak_ptr<KSWallpaperPreviewSnapshotCache> weakSelf = sharedFromThis<KSWallpaperPreviewSnapshotCache>();
    provider->snapshotWithImageBlock([weakSelf, location, next](std::shared_ptr<TKImage> image) {
        if (const auto self = weakSelf.lock()) {
            self->_invalidatedLocations &= ~location;
            self->_imageCache->setImageForKeyWithPersistenceOptions(
                keptEncoded(std::move(image)), keyForLocation(location),
                deviceAnswersYes(kPersistentCapability) ? kPersistentOption : 0);
        }
        next();
    });
}

void KSWallpaperPreviewSnapshotCache::_backlightFadeFinished() {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    // Returning here leaves the mask as it was, so dropped pictures wait for a later fade that
    // ends with the screen off.
    if (!host || host->isScreenOn()) return;
    // Copied before the reset because the call below needs the old value. When it is 0 nothing is
    // drawn and the completion runs at once, so memory is given back after such a fade too.
    const KSFWallpaperLocations locations = _invalidatedLocations;
    _invalidatedLocations = 0;
    // Each preview is drawn through several full-screen buffers at once, the
    // renderer keeps those of its groups for the next pictures, the contexts
    // keep copies of the images they filtered (the blurs shown magnified) for
    // as long as those live, the wallpaper views keep their decoded pictures
    // (a screen's pixels each, decoded again from their files' data in a few
    // milliseconds when the screen next lights), and the allocator keeps what
    // they freed in its heap, resident: with the screen dark, giving them
    // back costs the user nothing.
    const std::weak_ptr<KSWallpaperController> weakController = _wallpaperController;
    // Runs after the last drawing step, so buffers used by the new previews are covered as well.
    // The heap trim comes last because it can return only what the two calls before it have
    // already freed.
    regenerateSnapshotsForLocationsWithCompletion(locations, [weakController] {
        if (const auto controller = weakController.lock()) controller->letPicturesGoWhileScreenIsDark();
        TKRenderer::letGoOfSpareSurfaces();
        ::malloc_trim(0);
    });
}
