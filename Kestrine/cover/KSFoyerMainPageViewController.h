#pragma once

#include "cover/KSFoyerPageViewController.h"

#include <memory>

class KSFoyerMainPageContentViewController;

// The cover's main page. Its whole content lives in one isolated content
// controller, made when the page's view loads; the page's content
// operations reach that controller. Always available.
class KSFoyerMainPageViewController : public KSFoyerPageViewController {
public:
    KSFoyerMainPageViewController() = default;

    // Loads the view when needed; the same controller on every call.
    std::shared_ptr<KSFoyerMainPageContentViewController> contentViewController();

    ViewControllerClass isolationViewControllerClass() const override;
};
