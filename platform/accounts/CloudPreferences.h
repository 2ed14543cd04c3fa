#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The cloud side of a shared device's user, simulated: the full cloud
// synchronisation of one preference domain, the first-run setup's launch
// check and the move of the sound preferences to their own domain. The
// device has no cloud service, so a synchronisation completes at once unless
// a test holds it. A registry singleton; safe from any thread.
class CloudPreferences final : public Object {
public:
    static std::shared_ptr<CloudPreferences> sharedInstance();

    // Brings `domain` from the cloud; `completion` runs (on the caller's
    // thread, or on the releasing one when held) whether or not it worked.
    void synchronizeDomain(const std::string& domain, std::function<void()> completion);
    // Prepares the first-run setup application's launch check for the user.
    void prepareSetupLaunchSentinel();
    // Moves the sound preferences from the shell's domain to the sounds domain.
    void migrateSoundDefaults();

    // --- What happened, in order ("sync <domain>", "synced <domain>", "sentinel", "sounds").
    std::vector<std::string> events() const;
    // While held, synchronisations wait for `releaseHeldSynchronizations`.
    void setHoldsSynchronizations(bool hold);
    void releaseHeldSynchronizations();

private:
    void _note(std::string event);

    mutable std::mutex _mutex;
    std::vector<std::string> _events;
    bool _hold = false;
    std::vector<std::pair<std::string, std::function<void()>>> _held;
};
