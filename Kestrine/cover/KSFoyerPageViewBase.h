#pragma once

#include "cover/KSFoyerViewBase.h"

#include <memory>

class KSFoyerPageViewController;

// The view of a cover page; it knows the page that owns it.
class KSFoyerPageViewBase : public KSFoyerViewBase {
public:
    using KSFoyerViewBase::KSFoyerViewBase;

    std::shared_ptr<KSFoyerPageViewController> pageViewController() const { return _pageViewController.lock(); }
    void setPageViewController(const std::shared_ptr<KSFoyerPageViewController>& controller) {
        _pageViewController = controller;
    }

private:
    std::weak_ptr<KSFoyerPageViewController> _pageViewController;
};
