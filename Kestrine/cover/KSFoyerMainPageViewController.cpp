#include "cover/KSFoyerMainPageViewController.h"

#include "cover/KSFoyerMainPageContentViewController.h"

std::shared_ptr<KSFoyerMainPageContentViewController> KSFoyerMainPageViewController::contentViewController() {
    view();
    return std::dynamic_pointer_cast<KSFoyerMainPageContentViewController>(isolatedViewController());
}

KSFoyerViewControllerBase::ViewControllerClass KSFoyerMainPageViewController::isolationViewControllerClass() const {
    return [] { return std::make_shared<KSFoyerMainPageContentViewController>(); };
}
