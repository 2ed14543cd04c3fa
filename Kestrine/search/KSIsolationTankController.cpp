#include "search/KSIsolationTankController.h"

#include "search/KSMultiplexedHostingObserver.h"

#include "foundation/SingletonRegistry.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"

std::shared_ptr<KSIsolationTankController> KSIsolationTankController::sharedInstance() {
    return SharedInstance<KSIsolationTankController>::get(
        [] { return std::make_shared<KSIsolationTankController>(); });
}

std::shared_ptr<KSIsolationTankController> KSIsolationTankController::sharedInstanceIfExists() {
    return SharedInstance<KSIsolationTankController>::ifExists();
}

const KSIsolationTankController::Isolation*
KSIsolationTankController::isolationForIdentifier(const std::string& identifier) const {
    const auto found = _isolations.find(identifier);
    return found == _isolations.end() ? nullptr : &found->second;
}

std::shared_ptr<TKViewController>
KSIsolationTankController::viewControllerForIsolationIdentifier(const std::string& identifier) const {
    const Isolation* isolation = isolationForIdentifier(identifier);
    return isolation ? isolation->viewController.lock() : nullptr;
}

void KSIsolationTankController::registerViewControllerForIsolationIdentifier(
    const std::shared_ptr<TKViewController>& viewController, const std::string& identifier) {
    _isolations[identifier].viewController = viewController;
}

void KSIsolationTankController::registerRequesterHostingObserverForIsolationIdentifier(
    std::string requester, const std::shared_ptr<KSMultiplexedHostingObserver>& observer,
    const std::string& identifier) {
    Isolation& isolation = _isolations[identifier];
    isolation.activeRequester = std::move(requester);
    isolation.hostingObserver = observer;
}

std::optional<std::string>
KSIsolationTankController::activeRequesterForIsolationIdentifier(const std::string& identifier) const {
    const Isolation* isolation = isolationForIdentifier(identifier);
    return isolation ? isolation->activeRequester : std::nullopt;
}

std::shared_ptr<KSMultiplexedHostingObserver>
KSIsolationTankController::hostingObserverForIsolationIdentifier(const std::string& identifier) const {
    const Isolation* isolation = isolationForIdentifier(identifier);
    return isolation ? isolation->hostingObserver.lock() : nullptr;
}

std::shared_ptr<TKView>
KSIsolationTankController::hostingViewForIsolationIdentifier(const std::string& identifier) {
    Isolation& isolation = _isolations[identifier];
    if (!isolation.hostingView) {
        isolation.hostingView = std::make_shared<TKView>();
        isolation.hostingView->setAutoresizesSubviews(true);
    }
    const std::shared_ptr<TKViewController> hosted = isolation.viewController.lock();
    const std::shared_ptr<TKView> content = hosted ? hosted->view() : nullptr;
    // Only the hosted controller's view: views of a controller registered before it go.
    for (const std::shared_ptr<TKView>& subview : isolation.hostingView->subviews()) {
        if (subview != content) {
            subview->removeFromSuperview();
        }
    }
    if (content && content->superview() != isolation.hostingView) {
        isolation.hostingView->addSubview(content);
        content->setFrame(isolation.hostingView->bounds());
        content->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    }
    return isolation.hostingView;
}
