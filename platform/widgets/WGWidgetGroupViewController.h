#pragma once

#include "toolkit/TKViewController.h"

#include <memory>
#include <set>
#include <string>

class TKScrollView;
class WGWidgetDiscoveryController;
class WGWidgetGroupViewControllerDelegate;

// The today list: the discovered widgets in one column (the major scroll
// view) or, on wide layouts, two (the minor scroll view holds the second).
// The delegate hears both scroll views. Main thread.
class WGWidgetGroupViewController : public TKViewController {
public:
    explicit WGWidgetGroupViewController(std::shared_ptr<WGWidgetDiscoveryController> discoveryController);

    const std::shared_ptr<WGWidgetDiscoveryController>& discoveryController() const { return _discoveryController; }
    const std::shared_ptr<TKScrollView>& majorScrollView() const { return _majorScrollView; }
    const std::shared_ptr<TKScrollView>& minorScrollView() const { return _minorScrollView; }

    // Held weakly; it becomes the delegate of both scroll views.
    std::shared_ptr<WGWidgetGroupViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<WGWidgetGroupViewControllerDelegate>& delegate);

    // Whether the widget's view is on screen in the list.
    bool isWidgetExtensionVisible(const std::string& bundleIdentifier) const;
    // The widgets whose views are on screen; set as the list lays them out.
    void _setVisibleWidgetIdentifiers(std::set<std::string> identifiers) { _visibleWidgets = std::move(identifiers); }

    bool shouldBlurContent() const { return _shouldBlurContent; }
    void setShouldBlurContent(bool blur) { _shouldBlurContent = blur; }

    void loadView() override;

private:
    std::shared_ptr<WGWidgetDiscoveryController> _discoveryController;
    std::shared_ptr<TKScrollView> _majorScrollView;
    std::shared_ptr<TKScrollView> _minorScrollView;
    std::weak_ptr<WGWidgetGroupViewControllerDelegate> _delegate;
    std::set<std::string> _visibleWidgets;
    bool _shouldBlurContent = false;
};
