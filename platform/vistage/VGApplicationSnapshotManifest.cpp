#include "vistage/VGApplicationSnapshotManifest.h"

#include "foundation/SingletonRegistry.h"

#include <atomic>

namespace {

struct SystemSnapshotDeletions {
    std::atomic<std::size_t> count = 0;
};

std::shared_ptr<SystemSnapshotDeletions> systemSnapshotDeletions() {
    return SharedInstance<SystemSnapshotDeletions>::get(
        [] { return std::make_shared<SystemSnapshotDeletions>(); });
}

} // namespace

void VGApplicationSnapshotManifest::deleteAllSystemSnapshots() {
    ++systemSnapshotDeletions()->count;
}

std::size_t VGApplicationSnapshotManifest::deleteAllSystemSnapshotsCount() {
    return systemSnapshotDeletions()->count;
}
