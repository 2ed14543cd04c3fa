#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string>

class TKImage;

// Pictures of the passes of the device, as the pass library makes them: a
// request names a pass by its unique identifier and manifest hash and gets a
// picture of the requested size, or nothing for a pass the library does not
// hold (or whose manifest changed). Pictures are kept per pass until purged.
// The simulated device holds the passes the simulation adds. Safe from any
// thread; answers come on a global queue.
class CDPassSnapshotMaker final : public Object {
public:
    using Completion = std::function<void(std::shared_ptr<TKImage> image)>;

    void snapshotForPassWithUniqueIDManifestHashSizeCompletion(const std::string& uniqueID,
                                                               const std::string& manifestHash, const Size& size,
                                                               Completion completion);
    // Drops the pictures kept of the pass.
    static void purgeCachedSnapshotsForUniqueID(const std::string& uniqueID);
    static bool hasCachedSnapshotForUniqueID(const std::string& uniqueID);

    // --- The simulation's passes
    static void addPassWithUniqueIDManifestHash(const std::string& uniqueID, const std::string& manifestHash);
    static void removeAllPasses();
};
