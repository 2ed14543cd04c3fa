/*
 * Answers picture requests from a shared record of which passes exist and with which manifest
 * hash. A request is handled on a global queue: it checks the record under a lock, then draws a
 * plain card whose colour follows from the pass's identifier. Only the fact that a pass was
 * pictured is remembered, not the picture, so each request draws again.
 */
#include "cardfold/CDPassSnapshotMaker.h"

#include "dispatch/DispatchQueue.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>

namespace {

// One record for all snapshot makers; the mutex guards both containers and is held for every
// access.
struct Library {
    std::mutex mutex;
    std::map<std::string, std::string> manifestHashes;
    std::set<std::string> cached;
};

Library& library() {
    static Library shared;
    return shared;
}

// A card of the pass's own colour.
std::shared_ptr<TKImage> drawPass(const std::string& uniqueID, const Size& size) {
    // The three lowest bytes of the hash become the colour, so a pass looks the same each time
    // within a run. A hash ending in 0x3380ff gives red 1, green 128 / 255 (about 0.5) and blue
    // 0.2.
    const std::size_t hash = std::hash<std::string>()(uniqueID);
    const double red = static_cast<double>(hash & 0xff) / 255;
    const double green = static_cast<double>((hash >> 8) & 0xff) / 255;
    const double blue = static_cast<double>((hash >> 16) & 0xff) / 255;
    return TKGraphicsContext::imageFromContextWithSizeScaleColorModelOpaqueMemoryPoolDrawing(
        size, 2, TKBitmapColorModel::RGB, false, nullptr, [&](TKGraphicsContext& context) {
            context.setFillColor(*TKColor::withRedGreenBlueAlpha(red, green, blue, 1));
            context.fillRect({0, 0, size.width, size.height});
        });
}

} // namespace

void CDPassSnapshotMaker::snapshotForPassWithUniqueIDManifestHashSizeCompletion(const std::string& uniqueID,
                                                                                const std::string& manifestHash,
                                                                                const Size& size, Completion completion) {
    // Everything is captured by value, since the caller's references may be gone when the block
    // runs.
    DispatchQueue::global()->async([uniqueID, manifestHash, size, completion = std::move(completion)] {
        bool known = false;
        {
            auto& shared = library();
            const std::lock_guard lock(shared.mutex);
            const auto found = shared.manifestHashes.find(uniqueID);
            known = found != shared.manifestHashes.end() && found->second == manifestHash;
            if (known)
                shared.cached.insert(uniqueID);
        }
        // Drawn after the lock is released, so a slow drawing or a completion that calls back in
        // here does not block on it.
        const auto image = known ? drawPass(uniqueID, size) : nullptr;
        if (completion)
            completion(image);
    });
}

void CDPassSnapshotMaker::purgeCachedSnapshotsForUniqueID(const std::string& uniqueID) {
    auto& shared = library();
    const std::lock_guard lock(shared.mutex);
    shared.cached.erase(uniqueID);
}

bool CDPassSnapshotMaker::hasCachedSnapshotForUniqueID(const std::string& uniqueID) {
    auto& shared = library();
    const std::lock_guard lock(shared.mutex);
    return shared.cached.contains(uniqueID);
}

void CDPassSnapshotMaker::addPassWithUniqueIDManifestHash(const std::string& uniqueID, const std::string& manifestHash) {
    auto& shared = library();
    const std::lock_guard lock(shared.mutex);
    // Adding a known pass replaces its hash, and requests that carry the old one then get no
    // picture.
    shared.manifestHashes[uniqueID] = manifestHash;
}

void CDPassSnapshotMaker::removeAllPasses() {
    auto& shared = library();
    const std::lock_guard lock(shared.mutex);
    shared.manifestHashes.clear();
    shared.cached.clear();
}
