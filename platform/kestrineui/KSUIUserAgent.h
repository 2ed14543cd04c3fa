#pragma once

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>

// How code loaded into the shell but not part of it reaches the shell: the
// one object the shell installs at start-up (KSUISetUserAgent). Main thread.
class KSUIUserAgent : public Object {
public:
    // The bundle identifier of the application in front; none at the home screen.
    virtual std::optional<std::string> foregroundApplicationDisplayID() const = 0;
    // The event server tells the shell of the next user event.
    virtual void notifyOnNextUserEvent() = 0;
};

// Installs the shell's user agent; none takes it away.
void KSUISetUserAgent(std::shared_ptr<KSUIUserAgent> agent);
// The installed user agent; none before the shell installed one.
std::shared_ptr<KSUIUserAgent> KSUIGetUserAgent();
