#include "applications/KSApplicationController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

namespace {

// Set before the registry exists, so kept apart from it.
struct SnapshotFlags {
    bool clearSystemAppSnapshotsWhenLoaded = false;
    bool clearAllLegacySnapshotsWhenLoaded = false;
};

SnapshotFlags& snapshotFlags() {
    KS_ASSERT_MAIN_THREAD();
    return *SharedInstance<SnapshotFlags>::get([] { return std::make_shared<SnapshotFlags>(); });
}

} // namespace

std::shared_ptr<KSApplicationController> KSApplicationController::sharedInstance() {
    return SharedInstance<KSApplicationController>::get(
        [] { return std::make_shared<KSApplicationController>(); });
}

std::shared_ptr<KSApplicationController> KSApplicationController::sharedInstanceIfExists() {
    return SharedInstance<KSApplicationController>::ifExists();
}

void KSApplicationController::_setClearSystemAppSnapshotsWhenLoaded(bool clear) {
    snapshotFlags().clearSystemAppSnapshotsWhenLoaded = clear;
}

bool KSApplicationController::_clearSystemAppSnapshotsWhenLoaded() {
    return snapshotFlags().clearSystemAppSnapshotsWhenLoaded;
}

void KSApplicationController::_setClearAllLegacySnapshotsWhenLoaded(bool clear) {
    snapshotFlags().clearAllLegacySnapshotsWhenLoaded = clear;
}

bool KSApplicationController::_clearAllLegacySnapshotsWhenLoaded() {
    return snapshotFlags().clearAllLegacySnapshotsWhenLoaded;
}

void KSApplicationController::waitForUninstallsToComplete() {
    KS_ASSERT_MAIN_THREAD();
}
