#include "search/KSMultiplexingViewController.h"

#include "search/KSIsolationTankController.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKView.h"

KSMultiplexingViewController::KSMultiplexingViewController(std::optional<std::string> isolationIdentifier) {
    KS_CONDITION_ASSERT(isolationIdentifier != std::nullopt);
    _isolationIdentifier = std::move(*isolationIdentifier);
}

void KSMultiplexingViewController::viewDidLoad() {
    TKViewController::viewDidLoad();
    const std::shared_ptr<KSIsolationTankController> tank = KSIsolationTankController::sharedInstance();
    const std::shared_ptr<TKViewController> hosted = createViewControllerForIsolation();
    if (hosted && !tank->viewControllerForIsolationIdentifier(_isolationIdentifier)) {
        tank->registerViewControllerForIsolationIdentifier(hosted, _isolationIdentifier);
    }
    tank->registerRequesterHostingObserverForIsolationIdentifier(
        SWDescriptionBuilder::succinctDescriptionForObject(this),
        std::dynamic_pointer_cast<KSMultiplexedHostingObserver>(sharedFromThis<TKViewController>()),
        _isolationIdentifier);

    const std::shared_ptr<TKView> hostingView = tank->hostingViewForIsolationIdentifier(_isolationIdentifier);
    const std::shared_ptr<TKView> view = this->view();
    view->addSubview(hostingView);
    hostingView->setFrame(view->bounds());
    hostingView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
}

std::shared_ptr<TKViewController> KSMultiplexingViewController::createViewControllerForIsolation() {
    return nullptr;
}
