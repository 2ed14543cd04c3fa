#pragma once

#include "foundation/Object.h"

#include <memory>
#include <set>
#include <string>

// The window that notifications are presented in. Other parts of the shell
// keep it busy for reasons while they need the screen. A registry singleton;
// main thread only.
class KSBulletinWindowController final : public Object {
public:
    static std::shared_ptr<KSBulletinWindowController> sharedInstance();
    static std::shared_ptr<KSBulletinWindowController> sharedInstanceIfExists();

    KSBulletinWindowController() = default;

    // Reasons are a set: adding one twice holds it once, removing an absent
    // one changes nothing. An empty reason is refused (logged).
    void setBusyForReason(bool busy, const std::string& reason);
    // While any reason is held.
    bool isBusy() const { return !_busyReasons.empty(); }
    const std::set<std::string>& busyReasons() const { return _busyReasons; }

private:
    std::set<std::string> _busyReasons;
};
