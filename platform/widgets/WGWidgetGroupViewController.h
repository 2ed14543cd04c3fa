#pragma once

#include "widgets/WGWidgetDiscoveryController.h"

#include "toolkit/TKViewController.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TKScrollView;
class WGWidgetDiscoveryController;
class WGWidgetGroupViewControllerDelegate;

// Posted (object: the list) when the number of widgets the list holds changes.
inline constexpr const char* WGWidgetGroupViewControllerWidgetContentStateDidChangeNotification =
    "WGWidgetContentStateDidChangeNotification";

// The today list: the discovered widgets in one column (the major scroll
// view) or, on wide layouts, two (the minor scroll view holds the second).
// Each widget shows as a pale rounded platter headed by its name, with the
// widget's text under it; the list asks discovery again each time it is
// about to appear. The delegate hears both scroll views. Main thread.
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
    // Something beside the list came or went: the list lays itself out again
    // and so finds which widgets are on screen.
    void invalidateVisibleWidgets();
    // The widgets whose views are on screen; set as the list lays them out.
    void _setVisibleWidgetIdentifiers(std::set<std::string> identifiers) { _visibleWidgets = std::move(identifiers); }

    // How many widgets the list holds; set as the discovered widgets come and go.
    std::size_t numberOfWidgets() const { return _numberOfWidgets; }
    void _setNumberOfWidgets(std::size_t count);

    // Where the list is shown (the host's choice; 1: the lock screen), which the widgets are told.
    std::int64_t location() const { return _location; }
    void setLocation(std::int64_t location) { _location = location; }

    bool shouldBlurContent() const { return _shouldBlurContent; }
    void setShouldBlurContent(bool blur) { _shouldBlurContent = blur; }

    static constexpr double kPlatterInset = 8;
    static constexpr double kPlatterSpacing = 8;
    static constexpr double kPlatterHeight = 96;
    static constexpr double kPlatterCornerRadius = 12;
    static constexpr double kHeaderHeight = 32;
    static constexpr double kTextInset = 12;

    // The widgets the list shows, in order.
    const std::vector<WGWidgetInfo>& widgets() const { return _widgets; }
    // Asks discovery for the widgets and shows them.
    void reloadWidgets();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void _layOutPlatters();

    std::shared_ptr<WGWidgetDiscoveryController> _discoveryController;
    std::shared_ptr<TKScrollView> _majorScrollView;
    std::shared_ptr<TKScrollView> _minorScrollView;
    std::weak_ptr<WGWidgetGroupViewControllerDelegate> _delegate;
    std::set<std::string> _visibleWidgets;
    std::vector<WGWidgetInfo> _widgets;
    std::vector<std::shared_ptr<TKView>> _platters;
    bool _shouldBlurContent = false;
    std::size_t _numberOfWidgets = 0;
    std::int64_t _location = 0;
};
