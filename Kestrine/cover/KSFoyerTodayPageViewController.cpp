#include "cover/KSFoyerTodayPageViewController.h"

#include "cover/KSFoyerAppearance.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"

#include "foundation/NotificationCenter.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "sillwork/SWChildViewControllers.h"
#include "toolkit/TKScrollView.h"
#include "widgets/WGWidgetGroupViewController.h"

// --- The page view

void KSFoyerTodayPageView::setNavigationControllerView(const std::shared_ptr<TKView>& view) {
    if (view == _navigationControllerView) {
        return;
    }
    if (_navigationControllerView) {
        _navigationControllerView->removeFromSuperview();
    }
    _navigationControllerView = view;
    if (view) {
        addSubview(view);
    }
    setNeedsLayout();
}

void KSFoyerTodayPageView::layoutSubviews() {
    KSFoyerPageViewBase::layoutSubviews();
    if (_navigationControllerView) {
        const Rect pageBounds = bounds();
        _navigationControllerView->setBounds(Rect{Point{0, 0}, pageBounds.size});
        _navigationControllerView->setCenter(Point{pageBounds.midX(), pageBounds.midY()});
    }
}

// --- The page controller

std::shared_ptr<KSFoyerTodayPageViewController> KSFoyerTodayPageViewController::make() {
    auto page = std::make_shared<KSFoyerTodayPageViewController>();
    page->_todayViewController->setPageController(page);
    page->_todayViewController->setTodayViewControllerDelegate(page);
    const std::weak_ptr<KSFoyerTodayPageViewController> weakPage = page;
    NotificationCenter::defaultCenter()->addObserver(
        weakPage, WGWidgetGroupViewControllerWidgetContentStateDidChangeNotification, nullptr,
        [weakPage](const Notification&) {
            if (const auto page = weakPage.lock()) {
                page->rebuildAppearance();
            }
        });
    return page;
}

KSFoyerTodayPageViewController::KSFoyerTodayPageViewController()
    : _todayViewController(std::make_shared<KSFoyerTodayViewController>()) {}

KSFoyerTodayPageViewController::~KSFoyerTodayPageViewController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

std::optional<std::string> KSFoyerTodayPageViewController::displayLayoutElementIdentifier() const {
    return std::string(KSSDisplayLayoutElementTodayViewIdentifier);
}

KSFoyerViewControllerBase::ViewClass KSFoyerTodayPageViewController::viewClass() const {
    return [](const Rect& frame) { return std::make_shared<KSFoyerTodayPageView>(frame); };
}

void KSFoyerTodayPageViewController::viewDidLoad() {
    const auto pageView = std::dynamic_pointer_cast<KSFoyerTodayPageView>(view());
    const auto host = _todayViewController;
    sw_addChildViewControllerAnimatedTransitionBlock(
        sharedFromThis<KSFoyerTodayPageViewController>(), host, false,
        [pageView, host](const std::function<void()>& completion) {
            if (pageView) {
                pageView->setNavigationControllerView(host->view());
            }
            completion();
        });
    KSFoyerPageViewController::viewDidLoad();
}

void KSFoyerTodayPageViewController::aggregateAppearance(KSFoyerAppearance& appearance) {
    KSFoyerPageViewController::aggregateAppearance(appearance);
    appearance.unionAppearance(_todayViewController.get());
}

void KSFoyerTodayPageViewController::aggregateBehavior(KSFoyerBehavior& behavior) {
    KSFoyerPageViewController::aggregateBehavior(behavior);
    behavior.unionBehavior(_todayViewController.get());
}

bool KSFoyerTodayPageViewController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    if (KSFoyerPageViewController::handleEvent(event) && event->isConsumable()) {
        return true;
    }
    // The base has given an event that cannot be consumed to every child, the host among them.
    if (!event->isConsumable()) {
        return false;
    }
    return _todayViewController->handleEvent(event);
}

bool KSFoyerTodayPageViewController::wouldHandleButtonEvent(
    const std::shared_ptr<const KSFoyerEvent>& event) const {
    return KSFoyerPageViewController::wouldHandleButtonEvent(event) ||
           _todayViewController->wouldHandleButtonEvent(event);
}

void KSFoyerTodayPageViewController::foyerTodayViewControllerContentViewsDidChange(
    KSFoyerTodayViewController&, const std::vector<std::shared_ptr<TKScrollView>>& contentViews) {
    unregisterAllViews();
    for (const auto& contentView : contentViews) {
        registerViewForRole(contentView, KSFoyerRegionRole::Content);
    }
}
