#pragma once

#include "foundation/Object.h"

#include <atomic>
#include <functional>
#include <memory>

class DispatchQueue;

// The service that moves the retired photo application's library into the
// photo library. It answers whether content is still waiting to be migrated
// on its own serial queue; the simulation says what the answer is (nothing
// waits until it says otherwise). A singleton of the registry; safe from any
// thread.
class PhotoMigrationService final : public Object {
public:
    using Completion = std::function<void(bool hasUnmigratedContent)>;

    static std::shared_ptr<PhotoMigrationService> sharedInstance();

    PhotoMigrationService();

    // The completion runs on the service's queue.
    void checkForUnmigratedContentWithCompletion(Completion completion);

    // Simulation: whether the old library still holds content.
    void setHasUnmigratedContent(bool has) { _hasUnmigratedContent = has; }

private:
    const std::shared_ptr<DispatchQueue> _queue;
    std::atomic<bool> _hasUnmigratedContent = false;
};
