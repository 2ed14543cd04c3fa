/*
 * Walks a list of applications on the main thread and has each one's snapshot manifest fetch or
 * delete its generated launch images. Capturing reads the application's compatibility information,
 * turns it into launch requests through a virtual method that a subclass can replace, and hands
 * the manifest one fetch request per launch. Removal goes through the same manifests, either by
 * content type within one group or by taking away the whole container. No state is kept between
 * calls.
 */
#include "vistage/VGApplicationController.h"

#include "vistage/VGApplicationLaunchCompatibilityInfo.h"
#include "vistage/VGApplicationSnapshotFetchRequest.h"
#include "vistage/VGApplicationSnapshotGenerationContext.h"
#include "vistage/VGApplicationSnapshotManifest.h"
#include "vistage/VGApplicationSnapshotPredicate.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"

namespace {

// One bit stands for one content type: type 1 gives 1 << 1 = 2, the value contentTypeMask()
// returns for a snapshot of that type. Capture and removal share the mask, so what one asks for is
// what the other deletes.
constexpr std::uint64_t kGeneratedContentTypeMask = std::uint64_t{1} << 1;
constexpr std::int64_t kPortrait = 1;
constexpr std::int64_t kNormalStatusBar = 1;

} // namespace

void VGApplicationController::captureOrUpdateLaunchImagesForApplicationsFirstImageIsReady(
    const Applications& applications, const std::function<void()>& firstImageIsReady) {
    KS_ASSERT_MAIN_THREAD();
    // Only an application that gets past the checks below counts: if the first of three declares
    // no launch interface, the callback runs after the second and before the third. If none
    // counts, the call after the loop runs it.
    bool told = false;
    for (const auto& application : applications) {
        const auto compatibilityInfo = VGApplicationLaunchCompatibilityInfo::compatibilityInfoForAppInfo(application);
        const auto manifest = VGApplicationSnapshotManifest::withApplicationInfo(application);
        if (!compatibilityInfo || !compatibilityInfo->defaultLaunchInterface() || !manifest) {
            continue;
        }
        for (const auto& launch : launchRequestsForApplicationWithCompatibilityInfo(application, *compatibilityInfo)) {
            auto predicate = VGApplicationSnapshotPredicate::predicate();
            predicate->setContentTypeMask(kGeneratedContentTypeMask);
            auto request = VGApplicationSnapshotFetchRequest::fetchRequest();
            request->setPredicate(std::move(predicate));
            request->setGenerationContext(std::make_shared<VGApplicationSnapshotGenerationContext>(
                compatibilityInfo, launch, kLaunchImageGenerationTimeout));
            manifest->snapshotsForGroupIDFetchRequest(launch->groupID(), request);
        }
        if (!told && firstImageIsReady) {
            told = true;
            firstImageIsReady();
        }
    }
    if (!told && firstImageIsReady) {
        firstImageIsReady();
    }
}

void VGApplicationController::removeCachedLaunchImagesForApplicationsForgettingApps(const Applications& applications,
                                                                                   bool forgettingApps) {
    KS_ASSERT_MAIN_THREAD();
    for (const auto& application : applications) {
        const auto manifest = VGApplicationSnapshotManifest::withApplicationInfo(application);
        if (!manifest) {
            continue;
        }
        if (forgettingApps) {
            // Writes under way have to end first, or one could put a file back into the container
            // removed next.
            manifest->waitUntilWritten();
            FileManager::removeItem(manifest->containerPath());
            continue;
        }
        manifest->deleteSnapshotsForGroupIDPredicateBuilder(
            application->bundleIdentifier(),
            [](VGApplicationSnapshotPredicate& predicate) { predicate.setContentTypeMask(kGeneratedContentTypeMask); });
    }
}

VGApplicationController::LaunchRequests VGApplicationController::launchRequestsForApplicationWithCompatibilityInfo(
    const std::shared_ptr<const WKApplicationInfo>& application,
    const VGApplicationLaunchCompatibilityInfo& compatibilityInfo) const {
    const auto display = WKDisplayManager::sharedInstance()->mainDisplay();
    auto launch = std::make_shared<VGLaunchStateRequest>();
    launch->setDisplay(display);
    launch->setGroupID(application->bundleIdentifier());
    // Without a main display the request is still made, with a null display and a default size.
    launch->setReferenceSize(display ? display->referenceBounds().size : Size{});
    launch->setStatusBarState(kNormalStatusBar);
    launch->setInterfaceOrientation(kPortrait);
    if (const auto& interface = compatibilityInfo.defaultLaunchInterface()) {
        launch->setLaunchInterfaceIdentifier(interface->identifier);
    }
    return {launch};
}
