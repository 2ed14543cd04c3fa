#include "update/KSLoginAppContainerViewController.h"

#include "dispatch/DispatchQueue.h"

void KSLoginAppContainerViewController::addLoginObserver(
    const std::shared_ptr<KSLoginAppContainerViewControllerObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    if (observer) {
        _loginObservers.add(observer);
    }
}

void KSLoginAppContainerViewController::removeLoginObserver(const KSLoginAppContainerViewControllerObserver* observer) {
    KS_ASSERT_MAIN_THREAD();
    _loginObservers.remove(observer);
}

void KSLoginAppContainerViewController::_loginAppDidFinishLaunching() {
    KS_ASSERT_MAIN_THREAD();
    const auto self = sharedFromThis<KSLoginAppContainerViewController>();
    _loginObservers.enumerate(
        [&self](KSLoginAppContainerViewControllerObserver& observer) { observer.loginAppDidFinishLaunching(self); });
}
