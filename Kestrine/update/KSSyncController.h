#pragma once

#include "foundation/Object.h"

#include <memory>

// Follows restores, resets and wireless syncs, and brings the shell down for
// them. Starts observing among the deferred start-up items. A registry
// singleton; main thread only.
class KSSyncController final : public Object {
public:
    static std::shared_ptr<KSSyncController> sharedInstance();
    static std::shared_ptr<KSSyncController> sharedInstanceIfExists();

    KSSyncController() = default;

    // Starts following restores, resets and syncs; a second call changes nothing.
    void startObserving() { _observing = true; }
    bool isObserving() const { return _observing; }

private:
    bool _observing = false;
};
