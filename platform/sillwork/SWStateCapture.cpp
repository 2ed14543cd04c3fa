/*
 * Keeps a list of titled blocks and runs them on demand to build a text dump. Adding a block
 * returns a handle that holds the registry weakly together with a number, and invalidating the
 * handle erases the entry with that number. One mutex guards the list and the counter, while the
 * blocks themselves run from a copy of the list with the mutex released.
 */
#include "sillwork/SWStateCapture.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>

SWStateCaptureHandle::SWStateCaptureHandle(std::weak_ptr<SWStateCapture> registry, std::uint64_t identifier)
    : _registry(std::move(registry)), _identifier(identifier) {}

// Calling this twice is harmless: the second call finds no entry with the number, and a registry
// does not hand the same number out again.
void SWStateCaptureHandle::invalidate() {
    if (auto registry = _registry.lock()) {
        registry->removeRegistration(_identifier);
    }
}

bool SWStateCaptureHandle::isValid() const {
    auto registry = _registry.lock();
    return registry && registry->containsRegistration(_identifier);
}

std::shared_ptr<SWStateCapture> SWStateCapture::sharedInstance() {
    return SharedInstance<SWStateCapture>::get([] { return std::make_shared<SWStateCapture>(); });
}

std::shared_ptr<SWStateCapture> SWStateCapture::sharedInstanceIfExists() {
    return SharedInstance<SWStateCapture>::ifExists();
}

std::shared_ptr<SWStateCaptureHandle> SWStateCapture::addStateCaptureBlockWithTitle(std::string title, Block block) {
    KS_PARAMETER_ASSERT(block != nullptr);
    auto registration = std::make_shared<Registration>();
    registration->title = std::move(title);
    registration->block = std::move(block);
    std::lock_guard lock(_mutex);
    // Taken under the lock, so numbers are unique and rise in list order: the first registration
    // gets 1, the next 2.
    registration->identifier = _nextIdentifier++;
    _registrations.push_back(registration);
    // Handles point at the registry weakly: one left over from a registry
    // that was reset does nothing.
    return std::make_shared<SWStateCaptureHandle>(weak_from_this(), registration->identifier);
}

void SWStateCapture::removeRegistration(std::uint64_t identifier) {
    std::lock_guard lock(_mutex);
    auto found = std::find_if(_registrations.begin(), _registrations.end(),
                              [&](const auto& registration) { return registration->identifier == identifier; });
    // A capture already under way may hold this registration in its copy of the list, where
    // erasing cannot reach it. The cleared flag is what stops its block from being run there.
    if (found != _registrations.end()) {
        (*found)->valid = false;
        _registrations.erase(found);
    }
}

bool SWStateCapture::containsRegistration(std::uint64_t identifier) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_registrations.begin(), _registrations.end(),
                       [&](const auto& registration) { return registration->identifier == identifier; });
}

std::vector<SWStateCapture::Entry> SWStateCapture::captureAll() const {
    // The copied pointers keep each block alive even if it is removed while it runs. A block
    // registered during the round is not in the copy and is first asked by the next capture.
    std::vector<std::shared_ptr<Registration>> snapshot;
    {
        std::lock_guard lock(_mutex);
        snapshot = _registrations;
    }
    std::vector<Entry> entries;
    for (const auto& registration : snapshot) {
        // One invalidated by an earlier block of this round is not asked.
        if (!registration->valid) {
            continue;
        }
        if (std::optional<std::string> text = registration->block()) {
            entries.push_back({registration->title, std::move(*text)});
        }
    }
    return entries;
}

std::string SWStateCapture::dumpAll() const {
    std::string dump;
    for (const Entry& entry : captureAll()) {
        dump += "==== " + entry.title + " ====\n" + entry.text + "\n";
    }
    return dump;
}

std::shared_ptr<SWStateCaptureHandle> SWLogAddStateCaptureBlockWithTitle(std::string title,
                                                                         SWStateCapture::Block block) {
    return SWStateCapture::sharedInstance()->addStateCaptureBlockWithTitle(std::move(title), std::move(block));
}
