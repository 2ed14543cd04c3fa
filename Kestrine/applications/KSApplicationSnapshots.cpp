#include "applications/KSApplication.h"
#include "base/KSShellServices.h"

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

#include <filesystem>
#include <set>

namespace {

// Snapshots of scene content, and the launch images the library generates.
constexpr std::uint64_t kSceneSnapshotMask = 1;
constexpr std::uint64_t kGeneratedLaunchImageMask = 2;
// All four interface orientations.
constexpr std::uint64_t kAllInterfaceOrientationsMask = 30;
// The switcher's usual snapshot scale, while no shell hosts the models.
constexpr double kUnhostedSnapshotScale = 0.75;

void selectSceneSnapshots(VGApplicationSnapshotPredicate& predicate) {
    predicate.setContentTypeMask(kSceneSnapshotMask);
}

} // namespace

void KSApplication::deleteAllSnapshots() {
    const std::shared_ptr<VGApplicationSnapshotManifest> manifest = _snapshotManifest();
    if (!manifest) {
        return;
    }
    const std::weak_ptr<KSApplication> weakSelf = sharedFromThis<KSApplication>();
    manifest->beginSnapshotAccessTransactionCompletion(
        [manifest] { manifest->deleteSnapshotsUsingPredicateBuilder(selectSceneSnapshots); },
        [weakSelf] {
            if (const std::shared_ptr<KSApplication> self = weakSelf.lock()) {
                self->_noteSnapshotDidUpdate();
            }
        });
}

void KSApplication::_flushSceneSnapshots(const std::optional<std::string>& sceneID) {
    const std::shared_ptr<VGApplicationSnapshotManifest> manifest = _snapshotManifest();
    if (!manifest) {
        return;
    }
    if (sceneID) {
        manifest->deleteSnapshotsForGroupIDPredicateBuilder(*sceneID, selectSceneSnapshots);
    } else {
        manifest->deleteSnapshotsUsingPredicateBuilder(selectSceneSnapshots);
    }
}

void KSApplication::flushSnapshotsForAllScenes() {
    _flushSceneSnapshots(std::nullopt);
}

void KSApplication::flushSnapshotsForSceneID(const std::string& sceneID) {
    _flushSceneSnapshots(sceneID);
}

void KSApplication::flushSnapshotsForAllScenesIncludingAllLegacyImages() {
    if (const std::string caches = VGCachesPathForApplicationInfo(*_appInfo); !caches.empty()) {
        FileManager::removeItem(FileManager::join(caches, "LaunchImages"));
    }
    const std::shared_ptr<VGApplicationSnapshotManifest> manifest = _snapshotManifest();
    if (!manifest || manifest->containerPath().empty()) {
        return;
    }
    std::set<std::string> kept;
    if (isSystemApplication() || isInternalApplication()) {
        auto generated = VGApplicationSnapshotPredicate::predicate();
        generated->setContentTypeMask(kGeneratedLaunchImageMask);
        for (const std::shared_ptr<VGApplicationSnapshot>& snapshot :
             manifest->snapshotsForGroupIDMatchingPredicate(_mainSceneID, generated)) {
            if (!snapshot->imagePath().empty()) {
                kept.insert(FileManager::lastPathComponent(snapshot->imagePath()));
            }
        }
    }
    if (kept.empty()) {
        FileManager::removeItem(manifest->containerPath());
        return;
    }
    // The generated launch images stay; every other file under the container goes.
    std::error_code error;
    std::vector<std::filesystem::path> removed;
    for (std::filesystem::recursive_directory_iterator entry(manifest->containerPath(), error), end;
         !error && entry != end; entry.increment(error)) {
        if (entry->is_regular_file(error) && !kept.contains(entry->path().filename().string())) {
            removed.push_back(entry->path());
        }
    }
    for (const std::filesystem::path& path : removed) {
        std::filesystem::remove(path, error);
    }
}

Size KSApplication::snapshotSizeAdjustedForLegacyStatusBarBasedOnSizeInterfaceOrientationContentFrame(
    const Size& size, std::int64_t orientation, Rect* contentFrame) const {
    Rect frame;
    Size result = size;
    if (usesLegacyStatusBar()) {
        const double bar = TKStatusBar::kDefaultHeight;
        const Size phone = kBaseHandraSize;
        const Size tablet = kBaseSlabraSize;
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
            frame = Rect{{orientation == 4 ? bar : 0, 0}, size};
            result = tablet;
        }
    }
    if (contentFrame) {
        *contentFrame = frame;
    }
    return result;
}

void KSApplication::createDownscaledSnapshotFromFullSizeSnapshotForMainScene() {
    if (!TKApplicationIsProtectedDataAvailable()) {
        KSLogCommon().info("[snapshot] <%{public}@> Deferring downscaling of snapshot because protected data is "
                           "unavailable.",
                           _bundleIdentifier);
        if (!_needsMainScreenSnapshotsDownscaledFlag) {
            const std::weak_ptr<KSApplication> weakSelf = sharedFromThis<KSApplication>();
            _protectedDataObserver = NotificationCenter::defaultCenter()->addObserverForName(
                std::string(TKApplicationProtectedDataDidBecomeAvailable), nullptr, nullptr,
                [weakSelf](const Notification&) {
                    if (const std::shared_ptr<KSApplication> self = weakSelf.lock()) {
                        self->_protectedDataDidBecomeAvailable();
                    }
                });
        }
        _needsMainScreenSnapshotsDownscaledFlag = true;
        return;
    }
    const std::shared_ptr<VGApplicationSnapshotManifest> manifest = _snapshotManifest();
    if (!manifest) {
        _needsMainScreenSnapshotsDownscaledFlag = false;
        return;
    }
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost();
    const double factor = host ? host->snapshotScale() : kUnhostedSnapshotScale;
    const std::string sceneID = _mainSceneID;
    const std::weak_ptr<KSApplication> weakSelf = sharedFromThis<KSApplication>();
    manifest->beginSnapshotAccessTransactionCompletion(
        [manifest, sceneID, factor] {
            for (const std::shared_ptr<VGApplicationSnapshot>& snapshot :
                 manifest->snapshotsForGroupIDMatchingPredicate(sceneID, [] {
                     auto predicate = VGApplicationSnapshotPredicate::predicate();
                     selectSceneSnapshots(*predicate);
                     return predicate;
                 }())) {
                if (!snapshot->isFullScreen() ||
                    (snapshot->interfaceOrientationMask() & kAllInterfaceOrientationsMask) == 0 ||
                    snapshot->variantWithIdentifier(std::string(kDownscaledSnapshotVariantIdentifier))) {
                    continue;
                }
                std::shared_ptr<TKImage> image = snapshot->imageForInterfaceOrientation(snapshot->interfaceOrientation());
                if (!image) {
                    continue;
                }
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
                self->_needsMainScreenSnapshotsDownscaledFlag = false;
                self->_noteSnapshotDidUpdate();
            }
        });
}

void KSApplication::_protectedDataDidBecomeAvailable() {
    if (_protectedDataObserver) {
        NotificationCenter::defaultCenter()->removeObserver(_protectedDataObserver);
        _protectedDataObserver = nullptr;
    }
    // Cleared first, so that a downscale deferred again starts observing again.
    _needsMainScreenSnapshotsDownscaledFlag = false;
    createDownscaledSnapshotFromFullSizeSnapshotForMainScene();
}
