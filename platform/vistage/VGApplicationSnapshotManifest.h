#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <memory>

// The launch-image library's record of the snapshots kept for applications.
// So far it carries the one request the shell's start-up makes: to delete the
// snapshots of every system application, which it counts (the snapshots
// themselves are stored by a later part of the library). The count lives in a
// registry singleton, so each test starts at 0. Safe from any thread.
class VGApplicationSnapshotManifest final : public Object {
public:
    static void deleteAllSystemSnapshots();
    // How many times deleteAllSystemSnapshots ran in this process.
    static std::size_t deleteAllSystemSnapshotsCount();
};
