#pragma once

#include "lock/KSLockScreenViewControllerBase.h"
#include "update/KSLoginAppContainerViewControllerObserver.h"

#include "foundation/ObserverList.h"

#include <memory>

// The lock-screen controller of a login session, which shows the login
// window in place of the lock screen. Its observers (held weakly, each once)
// hear when the login application has finished launching. Main thread only.
class KSLoginAppContainerViewController final : public KSLockScreenViewControllerBase {
public:
    void addLoginObserver(const std::shared_ptr<KSLoginAppContainerViewControllerObserver>& observer);
    void removeLoginObserver(const KSLoginAppContainerViewControllerObserver* observer);

    // The login application's scene has finished launching.
    void _loginAppDidFinishLaunching();

private:
    ObserverList<KSLoginAppContainerViewControllerObserver> _loginObservers;
};
