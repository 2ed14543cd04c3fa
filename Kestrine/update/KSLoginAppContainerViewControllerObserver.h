#pragma once

#include <memory>

class KSLoginAppContainerViewController;

// Hears when the login application shown by the login container has finished launching.
class KSLoginAppContainerViewControllerObserver {
public:
    virtual ~KSLoginAppContainerViewControllerObserver() = default;
    virtual void loginAppDidFinishLaunching(const std::shared_ptr<KSLoginAppContainerViewController>& container) = 0;
};
