#include "widgets/WGWidgetGroupViewController.h"

#include "widgets/WGWidgetGroupViewControllerDelegate.h"

#include "foundation/NotificationCenter.h"
#include "toolkit/TKScrollView.h"

WGWidgetGroupViewController::WGWidgetGroupViewController(
    std::shared_ptr<WGWidgetDiscoveryController> discoveryController)
    : _discoveryController(std::move(discoveryController)),
      _majorScrollView(std::make_shared<TKScrollView>()),
      _minorScrollView(std::make_shared<TKScrollView>()) {
    _majorScrollView->setAlwaysBounceVertical(true);
    _minorScrollView->setAlwaysBounceVertical(true);
}

void WGWidgetGroupViewController::setDelegate(const std::shared_ptr<WGWidgetGroupViewControllerDelegate>& delegate) {
    _delegate = delegate;
    _majorScrollView->setDelegate(delegate);
    _minorScrollView->setDelegate(delegate);
}

bool WGWidgetGroupViewController::isWidgetExtensionVisible(const std::string& bundleIdentifier) const {
    return _visibleWidgets.count(bundleIdentifier) != 0;
}

void WGWidgetGroupViewController::invalidateVisibleWidgets() {
    if (const auto root = viewIfLoaded()) {
        root->setNeedsLayout();
    }
}

void WGWidgetGroupViewController::_setNumberOfWidgets(std::size_t count) {
    if (count == _numberOfWidgets) {
        return;
    }
    _numberOfWidgets = count;
    NotificationCenter::defaultCenter()->post(
        WGWidgetGroupViewControllerWidgetContentStateDidChangeNotification,
        sharedFromThis<WGWidgetGroupViewController>());
}

void WGWidgetGroupViewController::loadView() {
    TKViewController::loadView();
    auto root = view();
    _majorScrollView->setFrame(root->bounds());
    _minorScrollView->setFrame(root->bounds());
    root->addSubview(_majorScrollView);
    root->addSubview(_minorScrollView);
}
