#include "switcher/KSMainSwitcherViewController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSMainSwitcherViewController> KSMainSwitcherViewController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSMainSwitcherViewController>::get(
        [] { return std::make_shared<KSMainSwitcherViewController>(); });
}

std::shared_ptr<KSMainSwitcherViewController> KSMainSwitcherViewController::sharedInstanceIfExists() {
    return SharedInstance<KSMainSwitcherViewController>::ifExists();
}
