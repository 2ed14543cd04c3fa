#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>

// The device's emergency-call service. Its manager comes from the service's
// library, loaded on first use; on a device without the library (and while
// the program installs none) there is no manager. A triggered call attempt
// runs its completion when the service ends it. Any thread.
class EmergencyCallManager : public Object {
public:
    using Completion = std::function<void()>;

    static constexpr const char* kLibraryPath = "/usr/lib/kestrine/libemergencycall.so";

    // The manager of the loaded library; nullptr when there is none.
    static std::shared_ptr<EmergencyCallManager> loadedManager();
    static void install(std::shared_ptr<EmergencyCallManager> manager);

    virtual bool deviceSupportsSOS() const = 0;
    // Starts an emergency call attempt; `completion` runs when it ends.
    virtual void triggerSOSWithCompletion(Completion completion) = 0;
};
