#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class KSApplication;
class RWSApplicationDataStore;
class TKImage;
class TKPixelSurface;
class VGApplicationSnapshot;
class VGApplicationSnapshotManifest;
class VGApplicationSnapshotSortDescriptor;
class WKScene;
class WKSceneSnapshot;
class WKSceneSnapshotContext;

// One application's stored images: the snapshots taken of its scenes (saved,
// named, deleted, flushed, downscaled for the switcher), the launch images
// ingested from its bundle, and the choice of the still image that stands for
// it while it launches. Made by its KSApplication, which hands it the
// application's data store, and reached through KSApplication::snapshots();
// main thread only.
class KSApplicationSnapshots {
public:
    KSApplicationSnapshots(KSApplication& application, RWSApplicationDataStore& dataStore)
        : _application(application), _dataStore(dataStore) {}
    KSApplicationSnapshots(const KSApplicationSnapshots&) = delete;
    KSApplicationSnapshots& operator=(const KSApplicationSnapshots&) = delete;

    // The order of preference among stored images. Each descriptor puts
    // first what suits the launch better on its own property; the list is in
    // order of precedence: names, scheme, orientation, status bar, content
    // type, scale, creation date, system version.
    using SnapshotSortDescriptor = std::shared_ptr<const VGApplicationSnapshotSortDescriptor>;
    static std::vector<SnapshotSortDescriptor>
    snapshotSortDescriptorsForNamesSchemeImageScaleStatusBarStateMaskInterfaceOrientationMaskRequiredOSVersion(
        const std::vector<std::string>& names, const std::optional<std::string>& scheme, double imageScale,
        std::uint64_t statusBarStateMask, std::uint64_t interfaceOrientationMask,
        const std::optional<std::string>& requiredOSVersion);
    // Earlier names first, then images without a name, then other names.
    static SnapshotSortDescriptor snapshotSortDescriptorForNames(const std::vector<std::string>& names);
    static SnapshotSortDescriptor snapshotSortDescriptorForScheme(const std::optional<std::string>& scheme);
    static SnapshotSortDescriptor
    snapshotSortDescriptorForLaunchInterfaceIdentifier(const std::optional<std::string>& identifier);
    // Images sharing an orientation with the mask first; failing that, portrait ones.
    static SnapshotSortDescriptor snapshotSortDescriptorForInterfaceOrientationMask(std::uint64_t mask);
    // The scale itself first, then the nearest above it, then the nearest below.
    static SnapshotSortDescriptor snapshotSortDescriptorForImageScale(double scale);
    static SnapshotSortDescriptor snapshotSortDescriptorForContentTypeMask();
    static SnapshotSortDescriptor snapshotSortDescriptorForStatusBarStateMask(std::uint64_t mask);
    // Images for no particular version first; then the newest the running
    // version can use, then the oldest of those it cannot.
    static SnapshotSortDescriptor
    snapshotSortDescriptorForRequiredOSVersion(const std::optional<std::string>& version);
    static SnapshotSortDescriptor snapshotSortDescriptorForCreationDate();

    // Codes of saveSnapshotForSceneContextCompletion, handed on unchanged as
    // the response of a client's snapshot request.
    enum class SnapshotSaveResult : std::int64_t {
        Saved = 0,
        MissingInformation = 1,
        // The scene drew nothing for the context, or the store refused the image.
        NotStored = 2,
        NoContextHostManager = 4,
    };
    // Takes a snapshot of `scene` for `context`, stores it under the context's
    // name and tells `completion` (optional) how that went, once.
    void saveSnapshotForSceneContextCompletion(const std::shared_ptr<WKScene>& scene,
                                               const std::shared_ptr<const WKSceneSnapshotContext>& context,
                                               const std::function<void(SnapshotSaveResult)>& completion);
    // Stores a snapshot the host took of one of the application's scenes as
    // it suspended, under the name its context carries; whether it was stored.
    bool saveSuspendSnapshotForSceneSnapshot(const std::shared_ptr<WKSceneSnapshot>& sceneSnapshot);
    // Deletes the stored snapshots of the context's scene taken at its scale.
    void deleteSnapshotForContext(const std::shared_ptr<const WKSceneSnapshotContext>& context);
    // Every scene snapshot of the application, in a transaction that
    // announces the change.
    void deleteAllSnapshots();
    // At once, announcing nothing: the scene snapshots of every scene, or of one.
    void flushSnapshotsForAllScenes();
    void flushSnapshotsForSceneID(const std::string& sceneID);
    // Also the cached launch images, and every stored file but a system
    // application's generated launch images.
    void flushSnapshotsForAllScenesIncludingAllLegacyImages();
    // A snapshot of an application drawn under the legacy status bar: the
    // full screen's size and, in `contentFrame` (optional), where the
    // snapshot's `size` lies in it; `size` and a zero frame for any other.
    Size snapshotSizeAdjustedForLegacyStatusBarBasedOnSizeInterfaceOrientationContentFrame(
        const Size& size, std::int64_t orientation, Rect* contentFrame) const;
    // The smaller copy of a scene snapshot that the switcher shows.
    static constexpr std::string_view kDownscaledSnapshotVariantIdentifier = "downscaled";
    // Stores, for every full-screen scene snapshot of the main scene, its
    // downscaled variant at the switcher's snapshot scale. While protected
    // data is unavailable it waits, once, until it becomes available.
    void createDownscaledSnapshotFromFullSizeSnapshotForMainScene();
    bool needsMainScreenSnapshotsDownscaled() const { return _needsMainScreenSnapshotsDownscaledFlag; }

    // Launch images of the bundle, stored in the manifest once per bundle
    // version and ingestor version. Applications whose launch images the
    // library generates are never ingested.
    static constexpr std::string_view kLastBundleSequenceNumberForLaunchImageIngestionKey =
        "KSLastBundleSequenceNumberForLaunchImageIngestion";
    static constexpr std::string_view kLastIngestorVersionForLaunchImageIngestionKey =
        "KSLastIngestorVersionForLaunchImageIngestion";
    static constexpr std::int64_t kLaunchImageIngestorVersion = 4;
    // Ingests when the bundle grew a version, the ingestor changed or no
    // status is stored; stores the status either way.
    void refreshLaunchImagesInSnapshotManifestIfNeeded();
    // The next refresh ingests.
    void resetLaunchImageIngestionStatus();
    void purgeLaunchImagesInSnapshotManifest();
    void reingestLaunchImagesInSnapshotManifest();
    // The name normalized; nothing when it names the default launch image.
    std::optional<std::string> normalizeSnapshotName(const std::optional<std::string>& name) const;

    // The still image that stands for the application while it launches:
    // the launch's default image name, the stored images that may serve and
    // their order of preference, and the first valid one. Main thread only.
    std::optional<std::string> defaultPNGNameFromSuspensionSettings() const {
        return defaultPNGNameFromSuspensionSettingsWithExpiration(nullptr);
    }
    // The name the application last asked for in its scene client settings,
    // unless expired; `expiration` (optional) gets the expiry read (0: none).
    std::optional<std::string> defaultPNGNameFromSuspensionSettingsWithExpiration(double* expiration) const;
    // The group's stored images that may serve, best first. Requires a scene
    // identifier. Ingests the bundle's images of the default image name first
    // when none are stored, once per bundle version when the bundle has none.
    std::vector<std::shared_ptr<VGApplicationSnapshot>>
    snapshotsWithImageNameSceneIDLaunchingSizeLaunchingScaleContentTypeMaskStatusBarStateMaskLaunchingOrientation(
        const std::optional<std::string>& imageName, const std::string& sceneID, const Size& launchingSize,
        double launchingScale, std::uint64_t contentTypeMask, std::uint64_t statusBarStateMask,
        std::int64_t launchingOrientation);
    // The first valid image of that order, or nullptr; with `variantID`, an
    // image's valid variant of that identifier in its place.
    std::shared_ptr<VGApplicationSnapshot>
    bestSnapshotWithImageNameSceneIDScaleSizeContentTypeMaskStatusBarStateMaskLaunchingOrientation(
        const std::optional<std::string>& imageName, const std::string& sceneID, double scale,
        const Size& size, std::uint64_t contentTypeMask, std::uint64_t statusBarStateMask,
        std::int64_t launchingOrientation, const std::optional<std::string>& variantID = std::nullopt);
    // The image of a launch: snapshots of the last state only where they may
    // serve, any status bar, orientation 0 taken as portrait.
    std::shared_ptr<VGApplicationSnapshot> defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(
        const std::optional<std::string>& imageName, const std::string& sceneID, const Size& size, double scale,
        std::int64_t interfaceOrientation);
    std::shared_ptr<TKImage> imageForSnapshotInterfaceOrientation(const VGApplicationSnapshot& snapshot,
                                                                  std::int64_t orientation) const;
    std::shared_ptr<TKImage> cachedImageForSnapshotInterfaceOrientation(const VGApplicationSnapshot& snapshot,
                                                                        std::int64_t orientation) const;
    // The number of the last change announced; 0 before any.
    std::int64_t sequenceID() const { return _sequenceID; }

    // The application's stored images, opened on first use; nullptr once it
    // is uninstalled or when its bundle identifier cannot name a store. A
    // store opened without bundle launch images resets the ingestion status
    // of an application that ingests them.
    std::shared_ptr<VGApplicationSnapshotManifest> snapshotManifest();
    // The application is being uninstalled: the store is let go.
    void dropManifest() { _lazy_manifest = nullptr; }

private:
    friend class KSApplicationTestApi;

    // Announces a change of the stored snapshots: the next sequence number,
    // posted on the main queue.
    void _noteSnapshotDidUpdate();
    void _noteSnapshotDidUpdate(std::int64_t sequenceID);

    // Grows with each bundle version: read from the bundle's version, its
    // digit runs as fields of a fixed width.
    std::uint64_t _launchImageSequenceNumber() const;
    // The normalized name of the declared launch-image file, else "Default".
    std::string _defaultLaunchImageBaseName() const;

    // The object of activation setting 18, when a string.
    std::optional<std::string> _defaultPNGNameFromActivationSettings() const;

    // The default image name of this launch, normalized; logged.
    std::optional<std::string> _defaultPNGNameUsingFallbacksForSceneID(const std::string& sceneID) const;
    // Whether a snapshot of the application's last state may stand for this launch.
    bool _shouldUseSnapshotForAppLaunchIfPossible() const;

    // The launch URL's scheme, told apart further for the phone application:
    // "searchInCall" for a search during a call, "noVVM" when the carrier
    // hides visual voicemail.
    std::optional<std::string> _additionalDisplayQualification() const;
    // The "DefaultImage" the application declares for the search-result
    // domain the launch URL carries, or nothing.
    std::optional<std::string> _defaultPNGNameFromSearchDomainLaunchInfo(const std::string& sceneID) const;
    // The scene snapshots of `sceneID`, or of every scene without one, deleted at once.
    void _flushSceneSnapshots(const std::optional<std::string>& sceneID);
    void _protectedDataDidBecomeAvailable();

    KSApplication& _application;
    RWSApplicationDataStore& _dataStore;
    std::shared_ptr<VGApplicationSnapshotManifest> _lazy_manifest;
    std::int64_t _sequenceID = 0;
    // The picture of the suspend snapshot saved last, which the next one is
    // drawn in once nothing holds it any more; never kept alive by this.
    std::weak_ptr<TKPixelSurface> _suspendPicture;
    bool _needsMainScreenSnapshotsDownscaledFlag = false;
    std::shared_ptr<Object> _protectedDataObserver;
    // Launch-image base names the bundle has no files for, by bundle version.
    std::set<std::pair<std::uint64_t, std::string>> _launchImageBaseNamesMissingFromBundle;
};
