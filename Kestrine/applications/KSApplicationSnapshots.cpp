/*
 * Stores one application's pictures, those taken of its scenes and its launch images, and picks
 * the one to show when it opens. Nearly all of it goes through snapshotManifest(), which makes the
 * manifest on first use and gives null for an uninstalled application, so callers stop there. A
 * scene picture passes from its context to a record saved in a manifest transaction that also
 * deletes what it replaces, and a change notification follows on the main queue. Launch images are
 * ingested from the bundle when two numbers in the data store are missing or out of date; removing
 * them asks for a new ingest. A lookup filters by predicate, orders by a list of sort descriptors
 * and takes the first valid picture.
 */
#include "applications/KSApplicationSnapshots.h"

#include "applications/KSApplication.h"
#include "base/KSShellServices.h"

#include "applications/KSSnapshotCapture.h"
#include "applications/KSSnapshotDataProviderContext.h"
#include "applications/KSUIImageDataProvider.h"
#include "applications/KSLaunchImageIngestor.h"
#include "base/KSLog.h"
#include "icons/KSModelsHost.h"

#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKProtectedData.h"
#include "toolkit/TKStatusBar.h"
#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGApplicationSnapshotManifest.h"
#include "vistage/VGApplicationSnapshotPredicate.h"
#include "vistage/VGCachesPath.h"
#include "welkin/RWSApplicationDataStore.h"

#include <filesystem>
#include <set>
#include "applications/KSActivationSettings.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationModalAlertPresenting.h"
#include "applications/KSApplicationWakeSchedule.h"
#include "applications/KSSceneSnapshotDataProvider.h"
#include "applications/KSStateSettings.h"
#include "base/KSExternalDefaults.h"
#include "base/KSScreenScale.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "searchui/QSUISearchResultURL.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKApplicationRestoration.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "vistage/VGApplicationLaunchCompatibilityInfo.h"
#include "vistage/VGApplicationSnapshotSortDescriptor.h"
#include "vistage/VGInterfaceOrientation.h"
#include "vistage/VGLogSnapshot.h"
#include "vistage/VGMutableStatusBarSettings.h"
#include "vistage/VGVersion.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSceneSnapshot.h"
#include "welkin/WKSceneSnapshotContext.h"
#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <iterator>
#include <utility>

namespace {

// Snapshots of scene content, and the launch images the library generates.
constexpr std::uint64_t kSceneSnapshotMask = 1;
constexpr std::uint64_t kGeneratedLaunchImageMask = 2;
// All four interface orientations.
constexpr std::uint64_t kAllInterfaceOrientationsMask = 30;
// The switcher's usual snapshot scale, while no shell hosts the models.
constexpr double kUnhostedSnapshotScale = 0.75;

// Serves as the predicate builder for the deletes below: with the mask narrowed to scene pictures,
// launch images in the same manifest survive them.
void selectSceneSnapshots(VGApplicationSnapshotPredicate& predicate) {
    predicate.setContentTypeMask(kSceneSnapshotMask);
}

// Sort comparators answer -1 when the first value goes first.
int firstWhen(bool a, bool b) { return a == b ? 0 : (a ? -1 : 1); }

// Swapping the arguments gives the descending order, as the image scale comparator does. Values
// that compare neither way count as equal.
int naturalOrder(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Earlier preferred names first; without a preferred one, an absent value
// beats a present one.
int comparePreferredNames(const std::vector<std::string>& names, const Value& a, const Value& b) {
    const std::optional<std::string> x = a.asString();
    const std::optional<std::string> y = b.asString();
    // The first listed name that either value carries decides. With names {"A", "B"}, a = "B" and
    // b = "A", the pass for "A" matches b and returns 1, so b goes first; "B" is not looked at.
    // Two values with the same preferred name tie.
    for (const std::string& name : names) {
        const bool matchesA = x == name;
        const bool matchesB = y == name;
        if (matchesA || matchesB) {
            return firstWhen(matchesA, matchesB);
        }
    }
    // Neither value is preferred here. Two present but unwanted names give 0, which leaves the
    // choice to the next descriptor.
    return firstWhen(!x, !y);
}

// Every descriptor is made ascending so that a comparator's -1 keeps its meaning of "goes first";
// the whole preference is in the comparator, including any reversed order.
std::shared_ptr<const VGApplicationSnapshotSortDescriptor>
ascendingDescriptor(VGApplicationSnapshotSortKey key, VGApplicationSnapshotSortDescriptor::Comparator comparator) {
    return VGApplicationSnapshotSortDescriptor::sortDescriptorWithKeyAscendingComparator(key, true,
                                                                                         std::move(comparator));
}

// No name becomes an empty list, with which comparePreferredNames() puts values that are absent
// ahead of those that are present.
std::vector<std::string> singleName(const std::optional<std::string>& name) {
    return name ? std::vector<std::string>{*name} : std::vector<std::string>{};
}

} // namespace

// Deletes the scene pictures of all groups and leaves the launch images. The notification waits
// for the transaction's completion, so observers that look again find the pictures gone.
void KSApplicationSnapshots::deleteAllSnapshots() {
    const std::shared_ptr<VGApplicationSnapshotManifest> manifest = snapshotManifest();
    if (!manifest) {
        return;
    }
    // Held weakly: a completion that runs after the application is gone does nothing, and waiting
    // for it does not keep the application alive. The manifest is captured strongly, since the
    // block needs it.
    const std::weak_ptr<KSApplication> weakSelf = _application.sharedFromThis<KSApplication>();
    manifest->beginSnapshotAccessTransactionCompletion(
        [manifest] { manifest->deleteSnapshotsUsingPredicateBuilder(selectSceneSnapshots); },
        [weakSelf] {
            if (const std::shared_ptr<KSApplication> self = weakSelf.lock()) {
                self->snapshots()._noteSnapshotDidUpdate();
            }
        });
}

// A scene's identifier is also its group in the manifest, so a given sceneID limits the delete to
// that scene and nullopt covers every group. Unlike deleteAllSnapshots(), this posts no change
// notification.
void KSApplicationSnapshots::_flushSceneSnapshots(const std::optional<std::string>& sceneID) {
    const std::shared_ptr<VGApplicationSnapshotManifest> manifest = snapshotManifest();
    if (!manifest) {
        return;
    }
    if (sceneID) {
        manifest->deleteSnapshotsForGroupIDPredicateBuilder(*sceneID, selectSceneSnapshots);
    } else {
        manifest->deleteSnapshotsUsingPredicateBuilder(selectSceneSnapshots);
    }
}

void KSApplicationSnapshots::flushSnapshotsForAllScenes() {
    _flushSceneSnapshots(std::nullopt);
}

void KSApplicationSnapshots::flushSnapshotsForSceneID(const std::string& sceneID) {
    _flushSceneSnapshots(sceneID);
}

// Removes files on disk, not just records: first the "LaunchImages" folder in the caches, then the
// manifest's own container. Empty paths are skipped, so no removal starts from a path made of the
// folder name alone.
void KSApplicationSnapshots::flushSnapshotsForAllScenesIncludingAllLegacyImages() {
    if (const std::string caches = VGCachesPathForApplicationInfo(*_application.info()); !caches.empty()) {
        FileManager::removeItem(FileManager::join(caches, "LaunchImages"));
    }
    const std::shared_ptr<VGApplicationSnapshotManifest> manifest = snapshotManifest();
    if (!manifest || manifest->containerPath().empty()) {
        return;
    }
    // File names, without folders, of the generated launch images to keep. It is filled just for
    // system and internal applications; for any other it stays empty and the whole container goes.
    std::set<std::string> kept;
    if (_application.isSystemApplication() || _application.info()->isInternalApplication()) {
        auto generated = VGApplicationSnapshotPredicate::predicate();
        generated->setContentTypeMask(kGeneratedLaunchImageMask);
        for (const std::shared_ptr<VGApplicationSnapshot>& snapshot :
             manifest->snapshotsForGroupIDMatchingPredicate(_application.scenes().mainSceneID(), generated)) {
            if (!snapshot->imagePath().empty()) {
                kept.insert(FileManager::lastPathComponent(snapshot->imagePath()));
            }
        }
    }
    // No write asked for before comes after the removal to make the folder again.
    manifest->waitUntilWritten();
    if (kept.empty()) {
        FileManager::removeItem(manifest->containerPath());
        return;
    }
    // The generated launch images stay; every other file under the container goes.
    std::error_code error;
    // Paths are gathered first and removed afterwards, because whether a running directory
    // iterator sees files removed under it is unspecified.
    std::vector<std::filesystem::path> removed;
    for (std::filesystem::recursive_directory_iterator entry(manifest->containerPath(), error), end;
         !error && entry != end; entry.increment(error)) {
        // Folders are left standing, even emptied ones. A file is kept by its name alone, in
        // whichever subfolder it lies.
        if (entry->is_regular_file(error) && !kept.contains(entry->path().filename().string())) {
            removed.push_back(entry->path());
        }
    }
    for (const std::filesystem::path& path : removed) {
        // An error here is not looked at: a file that cannot be removed does not stop the removal
        // of the others.
        std::filesystem::remove(path, error);
    }
}

// Turns a size that leaves out the status bar into the full screen size, and gives in contentFrame
// where the content lies within it. Just applications with a legacy status bar are adjusted, and
// just when the size is exactly a base size less the bar; any other size comes back as it was.
Size KSApplicationSnapshots::snapshotSizeAdjustedForLegacyStatusBarBasedOnSizeInterfaceOrientationContentFrame(
    const Size& size, std::int64_t orientation, Rect* contentFrame) const {
    Rect frame;
    Size result = size;
    if (_application.info()->isStatusBarLegacy()) {
        const double bar = TKStatusBar::kDefaultHeight;
        const Size phone = kBaseHandraSize;
        const Size tablet = kBaseSlabraSize;
        // Were the phone 320 x 480 and the bar 20, a size of 320 x 460 would become 320 x 480. The
        // content then starts at y = 20 in orientation 1, below the bar, and at y = 0 in
        // orientation 2, where the bar is at the other end.
        if (orientation == 1 || orientation == 2) {
            std::optional<Size> full;
            if (size == Size{phone.width, phone.height - bar}) {
                full = phone;
            } else if (size == Size{tablet.width, tablet.height - bar}) {
                full = tablet;
            }
            if (full) {
                frame = Rect{{0, orientation == 1 ? bar : 0}, size};
                result = *full;
            }
        } else if ((orientation == 3 || orientation == 4) && size.height == tablet.height &&
                   size.width == tablet.width - bar) {
            // In orientations 3 and 4 the bar is taken from the width, not the height, and just
            // the tablet size is adjusted. The content is moved over by the bar in orientation 4
            // and starts at x = 0 in orientation 3.
            frame = Rect{{orientation == 4 ? bar : 0, 0}, size};
            result = tablet;
        }
    }
    // The frame is optional for the caller but written whenever asked for: without an adjustment
    // it receives a default-constructed Rect, so a stale value cannot be left in it.
    if (contentFrame) {
        *contentFrame = frame;
    }
    return result;
}

// Adds a downscaled variant to each full-screen picture of the main scene that lacks one. While
// protected data is unavailable the work is put off, and _protectedDataDidBecomeAvailable() calls
// this method again.
void KSApplicationSnapshots::createDownscaledSnapshotFromFullSizeSnapshotForMainScene() {
    if (!TKApplicationIsProtectedDataAvailable()) {
        KSLogCommon().info("[snapshot] <%{public}@> Deferring downscaling of snapshot because protected data is "
                           "unavailable.",
                           _application.bundleIdentifier());
        // The flag doubles as the sign that an observer is registered. Repeated calls while data
        // is unavailable therefore add one observer, not one each; a second would overwrite
        // _protectedDataObserver and the first could no longer be removed.
        if (!_needsMainScreenSnapshotsDownscaledFlag) {
            const std::weak_ptr<KSApplication> weakSelf = _application.sharedFromThis<KSApplication>();
            _protectedDataObserver = NotificationCenter::defaultCenter()->addObserverForName(
                std::string(TKApplicationProtectedDataDidBecomeAvailable), nullptr, nullptr,
                [weakSelf](const Notification&) {
                    if (const std::shared_ptr<KSApplication> self = weakSelf.lock()) {
                        self->snapshots()._protectedDataDidBecomeAvailable();
                    }
                });
        }
        _needsMainScreenSnapshotsDownscaledFlag = true;
        return;
    }
    const std::shared_ptr<VGApplicationSnapshotManifest> manifest = snapshotManifest();
    if (!manifest) {
        _needsMainScreenSnapshotsDownscaledFlag = false;
        return;
    }
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    const double factor = host ? host->snapshotScale() : kUnhostedSnapshotScale;
    // The scene identifier and the scale are copied before the transaction, so the block does not
    // have to reach back into the application.
    const std::string sceneID = _application.scenes().mainSceneID();
    const std::weak_ptr<KSApplication> weakSelf = _application.sharedFromThis<KSApplication>();
    manifest->beginSnapshotAccessTransactionCompletion(
        [manifest, sceneID, factor] {
            for (const std::shared_ptr<VGApplicationSnapshot>& snapshot :
                 manifest->snapshotsForGroupIDMatchingPredicate(sceneID, [] {
                     auto predicate = VGApplicationSnapshotPredicate::predicate();
                     selectSceneSnapshots(*predicate);
                     return predicate;
                 }())) {
                // Pictures that already have the variant are passed over, which makes it cheap to
                // call this again after each save. The mask test drops pictures that carry none of
                // the orientations 1 to 4: 1<<1 | 1<<2 | 1<<3 | 1<<4 = 30.
                if (!snapshot->isFullScreen() ||
                    (snapshot->interfaceOrientationMask() & kAllInterfaceOrientationsMask) == 0 ||
                    snapshot->variantWithIdentifier(std::string(kDownscaledSnapshotVariantIdentifier))) {
                    continue;
                }
                std::shared_ptr<TKImage> image = snapshot->imageForInterfaceOrientation(snapshot->interfaceOrientation());
                // A picture whose image cannot be had is skipped and gets no variant, so a later
                // call tries it again.
                if (!image) {
                    continue;
                }
                // The variant describes itself with the source picture's opacity and scale; the
                // reduction is passed to the provider apart, as factor.
                auto context = std::make_shared<KSSnapshotDataProviderContext>();
                context->setOpaque(snapshot->isImageOpaque());
                context->setScale(snapshot->imageScale());
                context->setSceneID(sceneID);
                KSUIImageDataProvider provider(std::move(image), std::move(context), factor);
                manifest->saveSnapshotVariantWithIdentifierDataProvider(
                    snapshot, std::string(kDownscaledSnapshotVariantIdentifier), provider);
            }
        },
        [weakSelf] {
            if (const std::shared_ptr<KSApplication> self = weakSelf.lock()) {
                self->snapshots()._needsMainScreenSnapshotsDownscaledFlag = false;
                self->snapshots()._noteSnapshotDidUpdate();
            }
        });
}

void KSApplicationSnapshots::_protectedDataDidBecomeAvailable() {
    // The observer serves once: it is removed before the retry, which may register a new one into
    // the same field.
    if (_protectedDataObserver) {
        NotificationCenter::defaultCenter()->removeObserver(_protectedDataObserver);
        _protectedDataObserver = nullptr;
    }
    // Cleared first, so that a downscale deferred again starts observing again.
    _needsMainScreenSnapshotsDownscaledFlag = false;
    createDownscaledSnapshotFromFullSizeSnapshotForMainScene();
}

KSApplicationSnapshots::SnapshotSortDescriptor KSApplicationSnapshots::snapshotSortDescriptorForNames(const std::vector<std::string>& names) {
    // The names are copied into the comparator, since the descriptor is used after this call has
    // returned.
    return ascendingDescriptor(VGApplicationSnapshotSortKey::Name, [names](const Value& a, const Value& b) {
        return comparePreferredNames(names, a, b);
    });
}

KSApplicationSnapshots::SnapshotSortDescriptor
KSApplicationSnapshots::snapshotSortDescriptorForScheme(const std::optional<std::string>& scheme) {
    return ascendingDescriptor(VGApplicationSnapshotSortKey::Scheme,
                               [names = singleName(scheme)](const Value& a, const Value& b) {
                                   return comparePreferredNames(names, a, b);
                               });
}

KSApplicationSnapshots::SnapshotSortDescriptor
KSApplicationSnapshots::snapshotSortDescriptorForLaunchInterfaceIdentifier(const std::optional<std::string>& identifier) {
    return ascendingDescriptor(VGApplicationSnapshotSortKey::LaunchInterfaceIdentifier,
                               [names = singleName(identifier)](const Value& a, const Value& b) {
                                   return comparePreferredNames(names, a, b);
                               });
}

KSApplicationSnapshots::SnapshotSortDescriptor KSApplicationSnapshots::snapshotSortDescriptorForInterfaceOrientationMask(std::uint64_t mask) {
    return ascendingDescriptor(VGApplicationSnapshotSortKey::InterfaceOrientationMask,
                               [mask](const Value& a, const Value& b) {
                                   constexpr std::uint64_t portraitBit = 1u << 1;
                                   const std::uint64_t x = a.unsignedIntegerValue();
                                   const std::uint64_t y = b.unsignedIntegerValue();
                                   // A picture that shares an orientation with the mask goes
                                   // first. For mask 8 (orientation 3), a picture with mask 24 (3
                                   // and 4) beats one with mask 2 (orientation 1); two that both
                                   // share one tie.
                                   if ((mask & x) != 0 || (mask & y) != 0) {
                                       return firstWhen((mask & x) != 0, (mask & y) != 0);
                                   }
                                   // Neither picture shares a bit with the mask here. If the mask
                                   // holds the portrait bit, then neither picture has it, so there
                                   // is nothing left to tell them apart. Otherwise portrait is the
                                   // next best choice.
                                   if ((mask & portraitBit) != 0) {
                                       return 0;
                                   }
                                   return firstWhen((x & portraitBit) != 0, (y & portraitBit) != 0);
                               });
}

// Puts an exact scale first, then larger scales from the nearest up, then smaller ones from the
// nearest down. For scale 2 the order is 2, 3, 4, 1: a larger picture loses less when fitted than
// a smaller one. Scales are compared with the library's tolerant float functions, so rounding does
// not break a match.
KSApplicationSnapshots::SnapshotSortDescriptor KSApplicationSnapshots::snapshotSortDescriptorForImageScale(double scale) {
    return ascendingDescriptor(VGApplicationSnapshotSortKey::ImageScale, [scale](const Value& a, const Value& b) {
        const double x = a.doubleValue();
        const double y = b.doubleValue();
        if (SWFloatEqualToFloat(x, scale) || SWFloatEqualToFloat(y, scale)) {
            return firstWhen(SWFloatEqualToFloat(x, scale), SWFloatEqualToFloat(y, scale));
        }
        if (SWFloatGreaterThanFloat(x, scale) && SWFloatGreaterThanFloat(y, scale)) {
            return naturalOrder(x, y);
        }
        // At least one scale is below the wanted one here, and the larger goes first. That covers
        // both cases: 3 beats 1 when 2 is wanted, and 1.5 beats 1.
        return naturalOrder(y, x);
    });
}

KSApplicationSnapshots::SnapshotSortDescriptor KSApplicationSnapshots::snapshotSortDescriptorForContentTypeMask() {
    // The lowest mask goes first: a scene picture (1), then a generated launch image (2), then an
    // ingested one (4).
    return ascendingDescriptor(VGApplicationSnapshotSortKey::ContentTypeMask, [](const Value& a, const Value& b) {
        return naturalOrder(a.doubleValue(), b.doubleValue());
    });
}

KSApplicationSnapshots::SnapshotSortDescriptor KSApplicationSnapshots::snapshotSortDescriptorForStatusBarStateMask(std::uint64_t mask) {
    return ascendingDescriptor(VGApplicationSnapshotSortKey::StatusBarSettings, [mask](const Value& a, const Value& b) {
        // Settings that match the mask go first; two that both match, or both do not, tie.
        return firstWhen(VGStatusBarStateMaskMatchesSettings(mask, a.objectValueAs<VGMutableStatusBarSettings>()),
                         VGStatusBarStateMaskMatchesSettings(mask, b.objectValueAs<VGMutableStatusBarSettings>()));
    });
}

// Orders by the system version a picture requires. Pictures that require none go first, then those
// the given version satisfies, from the highest down, then those too new for it, from the lowest
// up. For version 8.4 the order is 8.4, 8.1, 9.0, 9.2.
KSApplicationSnapshots::SnapshotSortDescriptor
KSApplicationSnapshots::snapshotSortDescriptorForRequiredOSVersion(const std::optional<std::string>& version) {
    return ascendingDescriptor(VGApplicationSnapshotSortKey::RequiredOSVersion, [version](const Value& a,
                                                                                          const Value& b) {
        const std::optional<std::string> x = a.asString();
        const std::optional<std::string> y = b.asString();
        if (!x || !y) {
            return firstWhen(!x, !y);
        }
        const int higherFirst = -VGCompareVersions(*x, *y);
        // Without a version to measure against, the highest requirement simply goes first.
        if (!version) {
            return higherFirst;
        }
        const bool xNewer = VGCompareVersions(*version, *x) < 0;
        const bool yNewer = VGCompareVersions(*version, *y) < 0;
        if (xNewer != yNewer) {
            return firstWhen(!xNewer, !yNewer);
        }
        // Both lie on the same side of the version here. Turning the order round for newer ones
        // puts the requirement nearest to the version first on either side.
        return xNewer ? -higherFirst : higherFirst;
    });
}

KSApplicationSnapshots::SnapshotSortDescriptor KSApplicationSnapshots::snapshotSortDescriptorForCreationDate() {
    return ascendingDescriptor(VGApplicationSnapshotSortKey::CreationDate, [](const Value& a, const Value& b) {
        return naturalOrder(a.dateValue().timeIntervalSinceReferenceDate(),
                            b.dateValue().timeIntervalSinceReferenceDate());
    });
}

std::vector<KSApplicationSnapshots::SnapshotSortDescriptor>
KSApplicationSnapshots::snapshotSortDescriptorsForNamesSchemeImageScaleStatusBarStateMaskInterfaceOrientationMaskRequiredOSVersion(
    const std::vector<std::string>& names, const std::optional<std::string>& scheme, double imageScale,
    std::uint64_t statusBarStateMask, std::uint64_t interfaceOrientationMask,
    const std::optional<std::string>& requiredOSVersion) {
    // The order of this list is the priority: a later descriptor matters just where all earlier
    // ones tie. A picture with a preferred name thus beats one with the right scale but another
    // name. Moving an entry changes which picture a launch shows.
    return {snapshotSortDescriptorForNames(names),
            snapshotSortDescriptorForScheme(scheme),
            snapshotSortDescriptorForInterfaceOrientationMask(interfaceOrientationMask),
            snapshotSortDescriptorForStatusBarStateMask(statusBarStateMask),
            snapshotSortDescriptorForContentTypeMask(),
            snapshotSortDescriptorForImageScale(imageScale),
            snapshotSortDescriptorForCreationDate(),
            snapshotSortDescriptorForRequiredOSVersion(requiredOSVersion)};
}

namespace {

// The content-type mask of launch images ingested from the bundle.
constexpr std::uint64_t kIngestedLaunchImageContentTypeMask = 4;
// The content-type mask of pictures taken of a scene.
constexpr std::uint64_t kSceneSnapshotContentTypeMask = 1;

// What a new picture of a scene replaces: the group's pictures of the scene
// carrying exactly `name` (none: the unnamed picture a scene leaves as it
// suspends) and, for what is given, of that size, scale and orientation.
struct SceneSnapshotMatch {
    // No name is itself a condition: it matches unnamed pictures, not pictures of any name.
    std::optional<std::string> name;
    Size referenceSize;
    std::optional<double> scale;
    std::optional<std::int64_t> interfaceOrientation;
};

std::vector<std::shared_ptr<VGApplicationSnapshot>>
sceneSnapshotsMatching(const VGApplicationSnapshotManifest& manifest, const std::string& groupID,
                       const SceneSnapshotMatch& match) {
    auto predicate = VGApplicationSnapshotPredicate::predicate();
    predicate->setContentTypeMask(kSceneSnapshotContentTypeMask);
    predicate->setReferenceSize(match.referenceSize);
    predicate->setImageScale(match.scale);
    auto snapshots = manifest.snapshotsForGroupIDMatchingPredicate(groupID, predicate);
    // Name and orientation are compared here, after the manifest's answer, so that an absent name
    // can be required. A record named "a" differs from nullopt and is erased when the unnamed
    // picture is sought.
    std::erase_if(snapshots, [&match](const auto& snapshot) {
        return snapshot->name() != match.name ||
               (match.interfaceOrientation && snapshot->interfaceOrientation() != *match.interfaceOrientation);
    });
    return snapshots;
}

} // namespace

std::shared_ptr<VGApplicationSnapshotManifest> KSApplicationSnapshots::snapshotManifest() {
    // Asked before the kept manifest, so an application uninstalled after its manifest was made
    // also gets null.
    if (_application.isUninstalled()) {
        return nullptr;
    }
    if (_lazy_manifest) {
        return _lazy_manifest;
    }
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    // A null result is not kept in effect: the next call finds the field empty and tries again.
    _lazy_manifest =
        VGApplicationSnapshotManifest::withApplicationInfo(_application.info(), host ? host->snapshotImages() : nullptr);
    // A store without any bundle launch image lost them (or never had them):
    // the next refresh ingests again.
    if (_lazy_manifest && !_application.info()->usesVistage() && !_application.info()->disablesClassicMode() && !_application.info()->isInternalApplication() &&
        !_application.hasHiddenTag()) {
        // This check runs when the manifest is made, not on later calls, which return above. Just
        // the main scene's group is looked at for ingested images.
        auto launchImages = VGApplicationSnapshotPredicate::predicate();
        launchImages->setContentTypeMask(kIngestedLaunchImageContentTypeMask);
        if (_lazy_manifest
                ->snapshotsForGroupIDMatchingPredicate(_application.scenes().mainSceneID(), launchImages)
                .empty()) {
            resetLaunchImageIngestionStatus();
        }
    }
    return _lazy_manifest;
}

void KSApplicationSnapshots::saveSnapshotForSceneContextCompletion(
    const std::shared_ptr<WKScene>& scene, const std::shared_ptr<const WKSceneSnapshotContext>& context,
    const std::function<void(SnapshotSaveResult)>& completion) {
    // Each way out of this method calls the completion once, before the method returns; an empty
    // completion is allowed.
    auto finish = [&](SnapshotSaveResult result) {
        if (completion) {
            completion(result);
        }
    };
    if (!scene || !context || context->sceneID().empty() || context->frame().isEmpty()) {
        KSLogCommon().error("Unable to save snapshot due to missing information: %@",
                            context ? context->description() : std::string("(null)"));
        return finish(SnapshotSaveResult::MissingInformation);
    }
    // Written as a negation so that a NaN scale is refused along with zero and negative ones.
    if (!(context->scale() > 0)) {
        KSLogCommon().error("Invalid scale specified for saving a snapshot: %@", context->description());
        return finish(SnapshotSaveResult::MissingInformation);
    }
    if (!scene->hostManager()) {
        KSLogCommon().error("Unable to find context host manager for context: %@", context->description());
        return finish(SnapshotSaveResult::NoContextHostManager);
    }
    // This one result covers several failures: no manifest, no scene snapshot, no record made for
    // it, or a save that did not succeed.
    if (!saveSuspendSnapshotForSceneSnapshot(scene->createSnapshotWithContext(context))) {
        KSLogCommon().error("Unable to take a snapshot for context: %@", context->description());
        return finish(SnapshotSaveResult::NotStored);
    }
    finish(SnapshotSaveResult::Saved);
}

// Saves a picture of a scene and drops the ones it takes the place of. Returns true once the new
// record is saved; on failure the old records stay and no notification is posted.
bool KSApplicationSnapshots::saveSuspendSnapshotForSceneSnapshot(const std::shared_ptr<WKSceneSnapshot>& sceneSnapshot) {
    std::shared_ptr<VGApplicationSnapshotManifest> manifest = snapshotManifest();
    if (!manifest || !sceneSnapshot) {
        return false;
    }
    const WKSceneSnapshotContext& context = *sceneSnapshot->context();
    // An empty name is turned into no name, which marks the picture as the scene's suspend
    // picture. sceneSnapshotsMatching() compares names exactly, so the two forms must not be
    // mixed.
    const std::optional<std::string> name =
        VGApplicationSnapshot::normalizeSnapshotName(context.name().empty() ? std::nullopt
                                                                            : std::optional<std::string>(context.name()));
    std::shared_ptr<VGApplicationSnapshot> snapshot = ks_createSnapshotForSceneSnapshotWithName(*manifest, *sceneSnapshot, name);
    if (!snapshot) {
        return false;
    }
    // A scene keeps one picture of how it suspended; a named picture replaces
    // its namesakes of the same size, and the suspend picture too.
    std::vector<std::shared_ptr<VGApplicationSnapshot>> replaced = sceneSnapshotsMatching(
        *manifest, context.sceneID(),
        name ? SceneSnapshotMatch{name, snapshot->referenceSize(), context.scale(), snapshot->interfaceOrientation()}
             : SceneSnapshotMatch{});
    // Adds the unnamed suspend pictures, of any orientation. The two lists cannot share a record,
    // because the first holds pictures with a name and the second those without.
    if (name) {
        std::ranges::copy(sceneSnapshotsMatching(*manifest, context.sceneID(), SceneSnapshotMatch{}),
                          std::back_inserter(replaced));
    }
    // The picture of the snapshot this one replaces, when nothing else shows
    // it, takes the new one: no new screen of memory to fault in at every
    // return home. Asked only once the new picture is sure to be laid (the
    // save cannot fail then), the records it replaces let their pictures go,
    // and their files not written yet are never written: they go with the save.
    KSSceneSnapshotDataProvider provider(sceneSnapshot, 1, [&] {
        // _suspendPicture is a weak reference, so it does not keep the surface in memory. If
        // nobody holds the surface any more there is nothing to reuse, and the old records keep
        // their images.
        std::shared_ptr<TKPixelSurface> spare = _suspendPicture.lock();
        if (spare) {
            for (const std::shared_ptr<VGApplicationSnapshot>& old : replaced) {
                old->discardImage();
            }
        }
        return spare;
    });
    // Written by the block below and read right after the call, as are the other locals it
    // captures by reference. This depends on the transaction running its block before it returns;
    // a block run later would use dead locals.
    bool saved = false;
    // The new record and the end of those it replaces are stored in one write.
    manifest->beginSnapshotAccessTransactionCompletion(
        [&] {
            saved = manifest->saveSnapshotWithDataProvider(snapshot, provider);
            // The old records go just after the new one is saved, so a failed save does not leave
            // the scene without a record.
            if (saved) {
                manifest->deleteSnapshots(replaced);
            }
        },
        nullptr);
    if (!saved) {
        return false;
    }
    // Remembered after the save succeeded, as the surface the next save may reuse.
    _suspendPicture = sceneSnapshot->PixelSurface();
    _noteSnapshotDidUpdate();
    return true;
}

// Hands the notification to the main queue. The sequence number is raised there, when the block
// runs, so the numbers rise in the order the notifications are posted, whichever thread asked.
void KSApplicationSnapshots::_noteSnapshotDidUpdate() {
    const std::weak_ptr<KSApplication> weakSelf = _application.sharedFromThis<KSApplication>();
    DispatchQueue::main()->async([weakSelf] {
        if (const std::shared_ptr<KSApplication> self = weakSelf.lock()) {
            self->snapshots()._noteSnapshotDidUpdate(++self->snapshots()._sequenceID);
        }
    });
}

// Observers get the application as the object and the sequence number in the user info, with which
// they can tell a later change from an earlier one.
void KSApplicationSnapshots::_noteSnapshotDidUpdate(std::int64_t sequenceID) {
    Value userInfo(Value::Dictionary{});
    userInfo.set(std::string(KSApplicationSnapshotChangedSequenceUserInfoKey), Value(sequenceID));
    NotificationCenter::defaultCenter()->post(std::string(KSApplicationSnapshotChangedNotification),
                                              _application.sharedFromThis<KSApplication>(), std::move(userInfo));
}



void KSApplicationSnapshots::deleteSnapshotForContext(const std::shared_ptr<const WKSceneSnapshotContext>& context) {
    if (!context || context->sceneID().empty() || !(context->scale() > 0)) {
        KSLogCommon().error("Unable to delete snapshot due to incomplete context: %@",
                            context ? context->description() : std::string("(null)"));
        return;
    }
    if (std::shared_ptr<VGApplicationSnapshotManifest> manifest = snapshotManifest()) {
        // Only the pictures the context names: never the bundle's launch images.
        const std::optional<std::string> name = VGApplicationSnapshot::normalizeSnapshotName(
            context->name().empty() ? std::nullopt : std::optional<std::string>(context->name()));
        // The orientation is left open, so pictures of that name, size and scale go in every
        // orientation. With no name in the context, the unnamed suspend pictures are the ones
        // deleted.
        manifest->deleteSnapshots(sceneSnapshotsMatching(
            *manifest, context->sceneID(), SceneSnapshotMatch{name, context->frame().size, context->scale(), {}}));
        // Posted whether or not a picture matched.
        _noteSnapshotDidUpdate();
    }
}

std::uint64_t KSApplicationSnapshots::_launchImageSequenceNumber() const {
    // A missing version reads as empty text, for which the result is 0.
    const std::string version =
        _application.info()->infoDictionary()[ApplicationProfile::kBundleVersionKey].stringValue(std::string_view{});
    // Up to three fields of five decimal digits each: "2.10.3" is above "2.9".
    std::uint64_t number = 0;
    int fields = 0;
    for (std::size_t at = 0; at < version.size() && fields < 3;) {
        // Anything but a digit separates fields: "1.0b2" gives the fields 1, 0 and 2. A fourth
        // field is ignored.
        if (!std::isdigit(static_cast<unsigned char>(version[at]))) {
            ++at;
            continue;
        }
        std::uint64_t field = 0;
        for (; at < version.size() && std::isdigit(static_cast<unsigned char>(version[at])); ++at) {
            // The limit is applied at each digit, so a long run of digits cannot overflow, and a
            // field cannot spill into the one before it.
            field = std::min<std::uint64_t>(field * 10 + std::uint64_t(version[at] - '0'), 99999);
        }
        // "2.10.3" goes from 2 to 200010 to 20001000003. The largest result has fifteen digits,
        // which fits in 64 bits.
        number = number * 100000 + field;
        ++fields;
    }
    // Missing fields count as zero: "2.9" becomes 20000900000. Without this it would stay at
    // 200009, and a version with fewer fields would rank below older ones with more.
    for (; fields < 3; ++fields) {
        number *= 100000;
    }
    return number;
}

std::string KSApplicationSnapshots::_defaultLaunchImageBaseName() const {
    // The toolkit's key of the launch-image file an info dictionary declares.
    constexpr std::string_view kLaunchImageFileKey = "TKLaunchImageFile";
    const Value& file = _application.info()->infoDictionary()[kLaunchImageFileKey];
    std::optional<std::string> name = VGApplicationSnapshot::normalizeSnapshotName(
        file.isString() ? std::optional<std::string>(file.stringValue()) : std::nullopt);
    // Used when the key is missing, is not a string or leaves nothing once normalized.
    return name.value_or("Default");
}

// Gives no name for the application's default image, so that asking for it by name and not naming
// one are the same request.
std::optional<std::string> KSApplicationSnapshots::normalizeSnapshotName(const std::optional<std::string>& name) const {
    std::optional<std::string> normalized = VGApplicationSnapshot::normalizeSnapshotName(name);
    if (!normalized) {
        return std::nullopt;
    }
    std::optional<std::string> defaultName = _defaultLaunchImageBaseName();
    // For these applications the default is the identifier of the default launch interface, not a
    // file name. If there is none, no name equals it and the normalized name is returned as it is.
    if (_application.info()->usesVistage()) {
        const std::shared_ptr<const VGApplicationLaunchCompatibilityInfo> compatibility =
            VGApplicationLaunchCompatibilityInfo::compatibilityInfoForAppInfo(_application.info());
        defaultName = compatibility && compatibility->defaultLaunchInterface()
                          ? std::optional<std::string>(compatibility->defaultLaunchInterface()->identifier)
                          : std::nullopt;
    }
    return normalized == defaultName ? std::nullopt : normalized;
}

// Ingests the bundle's launch images again when the bundle's version number has risen or when
// either stored number is missing or the ingestor's is too old.
void KSApplicationSnapshots::refreshLaunchImagesInSnapshotManifestIfNeeded() {
    std::shared_ptr<VGApplicationSnapshotManifest> manifest = _application.info()->usesVistage() ? nullptr : snapshotManifest();
    if (!manifest) {
        return;
    }
    // Read after snapshotManifest(), and the order matters: making the manifest may remove both
    // values when it holds no ingested images. Values read before that would hide the need to
    // ingest.
    const Value storedSequenceNumber =
        _dataStore.safeObjectForKeyOfType(kLastBundleSequenceNumberForLaunchImageIngestionKey, Value::Type::Integer);
    const Value storedVersion =
        _dataStore.safeObjectForKeyOfType(kLastIngestorVersionForLaunchImageIngestionKey, Value::Type::Integer);
    const std::uint64_t sequenceNumber = _launchImageSequenceNumber();
    // With 20000900000 stored, a bundle at "2.10.3" (20001000003) is ingested. A lower number
    // alone is not a reason to ingest, though it is stored below, and later versions are then
    // compared with it.
    const bool ingest = storedSequenceNumber.isNull() || storedVersion.isNull() ||
                        sequenceNumber > storedSequenceNumber.unsignedIntegerValue() ||
                        storedVersion.integerValue() <= 3;
    manifest->beginSnapshotAccessTransactionCompletion(
        [&] {
            if (!ingest) {
                return;
            }
            KSLaunchImageIngestor ingestor(_application, manifest);
            // The old launch images go before the new ones are made, in the same transaction, so
            // images of two bundle versions do not mix.
            ingestor.purgeLaunchImagesInManifest();
            // An application that declares no list of launch images is searched by base name;
            // otherwise its declared list is followed.
            if (_application.info()->launchImageInfo().isNull()) {
                ingestor.ingestDefaultPNGsInManifestWithLaunchImageBaseName(_defaultLaunchImageBaseName());
            } else {
                ingestor.ingestInfoPlistImagesInManifest();
            }
        },
        [&] {
            if (ingest) {
                _application.purgeBundleCaches();
            }
        });
    // The numbers are written after the transaction call, and just when they differ, so a refresh
    // that finds nothing new does not touch the data store.
    if (storedSequenceNumber.isNull() || storedSequenceNumber.unsignedIntegerValue() != sequenceNumber) {
        _dataStore.setObjectForKey(Value(static_cast<unsigned long long>(sequenceNumber)),
                                    std::string(kLastBundleSequenceNumberForLaunchImageIngestionKey));
    }
    if (storedVersion.isNull() || storedVersion.integerValue() != kLaunchImageIngestorVersion) {
        _dataStore.setObjectForKey(Value(kLaunchImageIngestorVersion),
                                    std::string(kLastIngestorVersionForLaunchImageIngestionKey));
    }
}

// Removes the record of the last ingest and leaves the images alone. Either value missing is
// enough for refreshLaunchImagesInSnapshotManifestIfNeeded() to ingest again.
void KSApplicationSnapshots::resetLaunchImageIngestionStatus() {
    if (_application.info()->usesVistage()) {
        return;
    }
    VGLogSnapshot().debug("[.png ingestor] [%{public}@] Resetting ingestion status.", _application.bundleIdentifier());
    _dataStore.removeObjectForKey(kLastBundleSequenceNumberForLaunchImageIngestionKey);
    _dataStore.removeObjectForKey(kLastIngestorVersionForLaunchImageIngestionKey);
}

void KSApplicationSnapshots::purgeLaunchImagesInSnapshotManifest() {
    if (_application.info()->usesVistage()) {
        return;
    }
    if (std::shared_ptr<VGApplicationSnapshotManifest> manifest = snapshotManifest()) {
        KSLaunchImageIngestor(_application, manifest).purgeLaunchImagesInManifest();
    }
    // Done even when there is no manifest. The images are gone, so the next refresh has to bring
    // them back.
    resetLaunchImageIngestionStatus();
}

void KSApplicationSnapshots::reingestLaunchImagesInSnapshotManifest() {
    if (_application.info()->usesVistage()) {
        return;
    }
    VGLogSnapshot().debug("[.png ingestor] [%{public}@] Resetting ingestion status.", _application.bundleIdentifier());
    // With both numbers removed, the refresh that follows ingests even though the bundle has not
    // changed. It also purges the old images, so no separate purge is needed here.
    resetLaunchImageIngestionStatus();
    refreshLaunchImagesInSnapshotManifestIfNeeded();
}

namespace {

constexpr std::string_view kDefaultPNGNameKey = "KSDefaultPNGNameKey";
constexpr std::string_view kDefaultPNGExpirationAbsoluteTimeKey = "kKSDefaultPNGExpirationAbsoluteTimeKey";
constexpr std::uint64_t kAllContentTypes = ~std::uint64_t{0};
// Generated (2) and ingested (4) launch images together: 2 | 4 = 6. Scene pictures (1) are left
// out.
constexpr std::uint64_t kLaunchImageContentTypes = 6;
constexpr std::uint64_t kDoubleHeightStatusBarState = 4;
constexpr std::uint64_t kGeneratedLaunchImageContentTypeMask = 2;
// How long a query waits for the library to generate a launch image.
constexpr double kLaunchImageGenerationTimeout = 2.0;

// Tells "not a string" apart from an empty string, so callers can fall back to the next source.
std::optional<std::string> stringValue(const Value& value) {
    return value.isString() ? std::optional<std::string>(value.stringValue()) : std::nullopt;
}

} // namespace

// Gives the name that sets pictures of the same application apart, used as the wanted scheme in
// the sorting and as the scheme of a generated launch image. It is the URL scheme, except that the
// phone application has two special cases.
std::optional<std::string> KSApplicationSnapshots::_additionalDisplayQualification() const {
    std::optional<std::string> scheme = _application.urlScheme();
    if (!_application.isMobilePhone()) {
        return scheme;
    }
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    // Comes before the voicemail test, so a search during a call keeps its own picture even where
    // voicemail is hidden.
    if (scheme == "search" && host && host->isInCall()) {
        return "searchInCall";
    }
    if (KSShellServices::current().base().externalDefaults()->carrierDefaults()->shouldHideAllVoicemailUI()) {
        return "noVVM";
    }
    return scheme;
}


std::optional<std::string> KSApplicationSnapshots::_defaultPNGNameFromActivationSettings() const {
    return stringValue(_application.objectForActivationSetting(kKSAppActivationSettingLaunchImageName));
}

std::optional<std::string>
KSApplicationSnapshots::defaultPNGNameFromSuspensionSettingsWithExpiration(double* expiration) const {
    // One time is read for both passes, so they judge expiry against the same moment.
    const double now = Clock::current().now().timeIntervalSinceReferenceDate();
    auto pass = [&](const std::optional<std::string>& scheme) -> std::optional<std::string> {
        const Value expiry = KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType(
            kDefaultPNGExpirationAbsoluteTimeKey, _application.bundleIdentifier(), scheme, Value::Type::Real);
        if (expiration) {
            *expiration = expiry.doubleValue();
        }
        // A name expires at its time, not after it: with now at 100, an expiry of 100 is over and
        // 101 still holds. A name stored without an expiry does not run out.
        if (!expiry.isNull() && expiry.doubleValue() <= now) {
            return std::nullopt;
        }
        return stringValue(
            KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType(kDefaultPNGNameKey, _application.bundleIdentifier(), scheme,
                                                              Value::Type::String));
    };
    const std::optional<std::string> scheme = _application.urlScheme();
    std::optional<std::string> name = pass(scheme);
    // A name stored for the scheme wins over one stored without. When there is no scheme, the
    // first pass has already looked there. After a second pass, *expiration holds that pass's
    // value, not the first one's.
    return name || !scheme ? name : pass(std::nullopt);
}

std::optional<std::string>
KSApplicationSnapshots::_defaultPNGNameFromSearchDomainLaunchInfo(const std::string& /*sceneID*/) const {
    const Value& launchInfo = _application.info()->searchDomainLaunchInfo();
    const Value url = _application.objectForActivationSetting(kKSAppActivationSettingURL);
    if (!launchInfo.isDictionary() || !url.isString()) {
        return std::nullopt;
    }
    const std::optional<std::string> domain = QSUISearchResultDomainForURL(url.stringValue());
    // A domain without an entry, or whose entry is not a string, gives no name.
    return domain ? stringValue(launchInfo[*domain]["DefaultImage"]) : std::nullopt;
}

// Tries the activation settings, then the search domain, then the suspension settings, and stops
// at the first name found.
std::optional<std::string>
KSApplicationSnapshots::_defaultPNGNameUsingFallbacksForSceneID(const std::string& sceneID) const {
    std::optional<std::string> name = _defaultPNGNameFromActivationSettings();
    const char* source = "activation settings";
    if (!name) {
        name = _defaultPNGNameFromSearchDomainLaunchInfo(sceneID);
        source = "search domain launch info";
    }
    // Such an application drops the names from the first two sources, but a name from its
    // suspension settings is still used.
    if (name && _application.info()->prefersSavedSnapshots()) {
        name = std::nullopt;
    }
    if (!name) {
        name = defaultPNGNameFromSuspensionSettings();
        source = "suspension settings";
    }
    if (!name) {
        return std::nullopt;
    }
    KSLogCommon().info("[defaultImage] <%{public}@> default image name %{public}@ calculated from %{public}@",
                       _application.bundleIdentifier(), *name, source);
    // May still give no name: a found name that is the application's default is dropped here,
    // after it was logged.
    return normalizeSnapshotName(name);
}

// Says whether a launch may show a picture of the application's own content instead of a launch
// image. Each test below can refuse.
bool KSApplicationSnapshots::_shouldUseSnapshotForAppLaunchIfPossible() const {
    // The shell's authentication controller is the shared one.
    const std::shared_ptr<KSFUserAuthenticationController> authentication =
        KSFUserAuthenticationController::sharedInstanceIfExists();
    // Without a controller, or before the user is authenticated, scene pictures with their content
    // are not shown.
    if (!authentication || !authentication->isAuthenticated()) {
        return false;
    }
    if (_application.boolForActivationSetting(kKSAppActivationSettingFromPellis) ||
        _application.boolForActivationSetting(kKSAppActivationSettingFromShortcutItem)) {
        return false;
    }
    // A running application must have been activated once.
    if (_application.isRunning()) {
        return _application.lifecycle()._hasActivatedOnce();
    }
    // A stopped one must have saved restoration state, so that it can come back to what the
    // picture shows. Both the check and its answer must be true.
    bool hasSavedState = false;
    return TKApplicationCheckSavedRestorationState(_application.bundleIdentifier(), _application.dataContainerPath(), &hasSavedState) &&
           hasSavedState;
}

std::vector<std::shared_ptr<VGApplicationSnapshot>>
KSApplicationSnapshots::snapshotsWithImageNameSceneIDLaunchingSizeLaunchingScaleContentTypeMaskStatusBarStateMaskLaunchingOrientation(
    const std::optional<std::string>& imageName, const std::string& sceneID, const Size& launchingSize,
    double launchingScale, std::uint64_t contentTypeMask, std::uint64_t statusBarStateMask,
    std::int64_t launchingOrientation) {
    KS_ASSERT(!sceneID.empty(), "Scene ID argument is required for getting a snapshot image.");
    std::shared_ptr<VGApplicationSnapshotManifest> manifest = snapshotManifest();
    if (!manifest) {
        return {};
    }
    const std::optional<std::string> defaultName = _defaultPNGNameUsingFallbacksForSceneID(sceneID);
    std::vector<std::string> names;
    // The name from the settings goes before the caller's, and the sorting prefers them in that
    // order. A name given by both is listed once.
    for (const std::optional<std::string>& name : {defaultName, imageName}) {
        if (name && std::find(names.begin(), names.end(), *name) == names.end()) {
            names.push_back(*name);
        }
    }
    const std::optional<std::string> version = stringValue(DeviceInfo::capabilityAnswer("ProductVersion"));

    auto predicate = VGApplicationSnapshotPredicate::predicate();
    predicate->setReferenceSize(launchingSize);
    predicate->setContentTypeMask(contentTypeMask);
    predicate->setStatusBarStateMask(statusBarStateMask);
    predicate->setRequiredOSVersion(version);

    // An image named at run time may not have been ingested with the others, so it is looked for
    // in the bundle now. This has to come before the fetch at the end, which then finds it.
    if (defaultName && (contentTypeMask & kIngestedLaunchImageContentTypeMask) != 0 && !_application.info()->usesVistage()) {
        auto named = VGApplicationSnapshotPredicate::predicate();
        named->setName(defaultName);
        // The bundle's version number is part of the key: a name once missing is not searched for
        // at every launch, but it is tried again after the bundle's version changes.
        const std::pair<std::uint64_t, std::string> miss{_launchImageSequenceNumber(), *defaultName};
        if (manifest->snapshotsForGroupIDMatchingPredicate(sceneID, named).empty() &&
            !_launchImageBaseNamesMissingFromBundle.contains(miss) &&
            KSLaunchImageIngestor(_application, manifest).ingestDefaultPNGsInManifestWithLaunchImageBaseName(*defaultName) ==
                0) {
            _launchImageBaseNamesMissingFromBundle.insert(miss);
        }
    }

    // Needs both the status bar to be double height and the caller to accept that state. The
    // sorting then prefers state 4 alone; otherwise that bit is taken out, so a mask of 7 sorts as
    // 3. The predicate keeps the caller's full mask.
    const bool doubleHeight = _application.statusBar().effectiveStatusBarStyleRequest()->isDoubleHeight() &&
                              (statusBarStateMask & kDoubleHeightStatusBarState) != 0;
    const std::optional<std::string> qualification = _additionalDisplayQualification();
    auto request = VGApplicationSnapshotFetchRequest::fetchRequest();
    request->setPredicate(predicate);
    request->setSortDescriptors(
        snapshotSortDescriptorsForNamesSchemeImageScaleStatusBarStateMaskInterfaceOrientationMaskRequiredOSVersion(
            names, qualification, launchingScale,
            doubleHeight ? kDoubleHeightStatusBarState : statusBarStateMask & ~kDoubleHeightStatusBarState,
            VGInterfaceOrientationMaskForInterfaceOrientationPair(launchingOrientation), version));

    // Lets the manifest generate a launch image, for callers that accept generated ones.
    if ((contentTypeMask & kGeneratedLaunchImageContentTypeMask) != 0 && _application.info()->usesVistage()) {
        const std::shared_ptr<WKSceneManager> sceneManager = WKSceneManager::sharedInstanceIfExists();
        const std::shared_ptr<WKScene> scene =
            sceneManager ? sceneManager->sceneWithIdentifier(sceneID) : nullptr;
        // Where scene pictures are accepted too, the current state of the bar counts; for launch
        // images alone, the state the application launches with.
        const bool hidden = (contentTypeMask & kSceneSnapshotContentTypeMask) != 0
                                ? _application.statusBar().statusBarHiddenForOrientation(launchingOrientation)
                                : _application.statusBar().defaultStatusBarHiddenForOrientation(launchingOrientation);
        auto launch = std::make_shared<VGLaunchStateRequest>();
        // Before the scene exists, the main display stands in for its display.
        launch->setDisplay(scene ? scene->display() : WKDisplayManager::sharedInstance()->mainDisplay());
        launch->setGroupID(sceneID);
        launch->setReferenceSize(launchingSize);
        // Read as three cases: 0 when the bar is hidden and the mask has bit 1, else 2 for a
        // double-height bar, else 1.
        launch->setStatusBarState((statusBarStateMask & 1) != 0 && hidden ? 0 : doubleHeight ? 2 : 1);
        launch->setInterfaceOrientation(launchingOrientation);
        launch->setURLSchemeName(qualification);
        launch->setLaunchInterfaceIdentifier(defaultName);
        request->setGenerationContext(std::make_shared<VGApplicationSnapshotGenerationContext>(
            VGApplicationLaunchCompatibilityInfo::compatibilityInfoForAppInfo(_application.info()), std::move(launch),
            kLaunchImageGenerationTimeout));
    }
    return manifest->snapshotsForGroupIDFetchRequest(sceneID, request);
}

std::shared_ptr<VGApplicationSnapshot>
KSApplicationSnapshots::bestSnapshotWithImageNameSceneIDScaleSizeContentTypeMaskStatusBarStateMaskLaunchingOrientation(
    const std::optional<std::string>& imageName, const std::string& sceneID, double scale, const Size& size,
    std::uint64_t contentTypeMask, std::uint64_t statusBarStateMask, std::int64_t launchingOrientation,
    const std::optional<std::string>& variantID) {
    for (const std::shared_ptr<VGApplicationSnapshot>& snapshot :
         snapshotsWithImageNameSceneIDLaunchingSizeLaunchingScaleContentTypeMaskStatusBarStateMaskLaunchingOrientation(
             imageName, sceneID, size, scale, contentTypeMask, statusBarStateMask, launchingOrientation)) {
        // The wanted variant is tried first, then the picture it belongs to. A better match
        // without a valid variant therefore still wins over a lesser match that has one.
        if (std::shared_ptr<VGApplicationSnapshot> variant =
                variantID ? snapshot->variantWithIdentifier(*variantID) : nullptr;
            variant && variant->isValid()) {
            return variant;
        }
        if (snapshot->isValid()) {
            return snapshot;
        }
    }
    // Reached when nothing matched or no match was valid, so callers must expect null.
    return nullptr;
}

std::shared_ptr<VGApplicationSnapshot> KSApplicationSnapshots::defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(
    const std::optional<std::string>& imageName, const std::string& sceneID, const Size& size, double scale,
    std::int64_t interfaceOrientation) {
    // Decided anew for each request, since authentication and activation settings can change
    // between launches.
    const std::uint64_t contentTypes =
        _shouldUseSnapshotForAppLaunchIfPossible() ? kAllContentTypes : kLaunchImageContentTypes;
    // Every status bar state is accepted, and an orientation of 0 is taken as 1, so the sorting
    // and the generated launch image have an orientation to work with.
    return bestSnapshotWithImageNameSceneIDScaleSizeContentTypeMaskStatusBarStateMaskLaunchingOrientation(
        imageName, sceneID, scale, size, contentTypes, ~std::uint64_t{0},
        interfaceOrientation == 0 ? 1 : interfaceOrientation);
}

std::shared_ptr<TKImage>
KSApplicationSnapshots::imageForSnapshotInterfaceOrientation(const VGApplicationSnapshot& snapshot,
                                                    std::int64_t orientation) const {
    return snapshot.imageForInterfaceOrientation(orientation);
}

std::shared_ptr<TKImage>
KSApplicationSnapshots::cachedImageForSnapshotInterfaceOrientation(const VGApplicationSnapshot& snapshot,
                                                          std::int64_t orientation) const {
    return snapshot.cachedImageForInterfaceOrientation(orientation);
}

