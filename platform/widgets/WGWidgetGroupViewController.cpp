/*
 * Shows the discovered widgets as a column of platters in the major scroll view. loadView and
 * viewWillAppear both lead to reloadWidgets, which compares the discovered widgets with those
 * shown, rebuilds the platters when they differ, lays them out and then announces a changed count.
 * A change of size goes through viewDidLayoutSubviews, which moves the existing platters without
 * asking discovery. _widgets and _platters run in parallel: the same index means the same widget
 * in both.
 */
#include "widgets/WGWidgetGroupViewController.h"

#include "widgets/WGWidgetGroupViewControllerDelegate.h"

#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScrollView.h"

namespace {

constexpr double kHeaderFontSize = 13;
constexpr double kTextFontSize = 15;

std::shared_ptr<TKView> platterFor(const WGWidgetInfo& widget) {
    auto platter = std::make_shared<TKView>();
    platter->setBackgroundColor(TKColor::withWhiteAlpha(0.95, 0.85));
    platter->layer()->setCornerRadius(WGWidgetGroupViewController::kPlatterCornerRadius);
    auto header = std::make_shared<TKLabel>();
    header->setFont(TKFont::systemFontOfSizeWeight(kHeaderFontSize, TKFontWeightSemibold));
    header->setTextColor(TKColor::withWhiteAlpha(0.35, 1));
    header->setText(widget.displayName);
    auto text = std::make_shared<TKLabel>();
    text->setFont(TKFont::systemFontOfSize(kTextFontSize));
    text->setTextColor(TKColor::blackColor());
    text->setNumberOfLines(0);
    text->setText(widget.text);
    // The header must be added before the text, because _layOutPlatters finds them as subviews 0
    // and 1. Their frames are left to that method as well.
    platter->addSubview(header);
    platter->addSubview(text);
    return platter;
}

} // namespace

// The scroll views exist from construction on, not from loadView, so setDelegate can reach them
// before the view is loaded.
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
    // Before the view is loaded there is nothing to mark; loadView brings its own layout through
    // reloadWidgets.
    if (const auto root = viewIfLoaded()) {
        root->setNeedsLayout();
    }
}

void WGWidgetGroupViewController::_setNumberOfWidgets(std::size_t count) {
    // Only the count matters here: swapping one of three widgets for another posts nothing, and
    // neither does a first load that finds none.
    if (count == _numberOfWidgets) {
        return;
    }
    // Stored before posting, so an observer that reads numberOfWidgets gets the new count.
    _numberOfWidgets = count;
    NotificationCenter::defaultCenter()->post(
        WGWidgetGroupViewControllerWidgetContentStateDidChangeNotification,
        sharedFromThis<WGWidgetGroupViewController>());
}

void WGWidgetGroupViewController::loadView() {
    TKViewController::loadView();
    auto root = view();
    // The frames have to be set before reloadWidgets, since the platters take their width from the
    // major scroll view's bounds.
    _majorScrollView->setFrame(root->bounds());
    _minorScrollView->setFrame(root->bounds());
    root->addSubview(_majorScrollView);
    root->addSubview(_minorScrollView);
    reloadWidgets();
}

void WGWidgetGroupViewController::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    reloadWidgets();
}

void WGWidgetGroupViewController::reloadWidgets() {
    auto widgets = _discoveryController ? _discoveryController->widgets() : std::vector<WGWidgetInfo>{};
    // The comparison covers every field, so a changed text alone rebuilds all platters. With equal
    // lists the method ends here, with no layout, notification or log line.
    if (widgets == _widgets && _platters.size() == _widgets.size()) {
        return;
    }
    // The scroll view holds the platters too, so clearing the vector alone would leave the old
    // ones showing under the new.
    for (const auto& platter : _platters) {
        platter->removeFromSuperview();
    }
    _platters.clear();
    _widgets = std::move(widgets);
    for (const auto& widget : _widgets) {
        _platters.push_back(platterFor(widget));
        _majorScrollView->addSubview(_platters.back());
    }
    // The layout comes before the count, so whoever hears the notification finds the new platters
    // already in place.
    _layOutPlatters();
    _setNumberOfWidgets(_widgets.size());
    std::string identifiers;
    for (const auto& widget : _widgets) {
        identifiers += (identifiers.empty() ? "" : ", ") + widget.bundleIdentifier;
    }
    WGLogWidgets().info("The today list shows %lu widgets: %{public}@", _widgets.size(), identifiers);
}

void WGWidgetGroupViewController::viewDidLayoutSubviews() {
    const auto root = viewIfLoaded();
    if (!root) {
        return;
    }
    _majorScrollView->setFrame(root->bounds());
    _minorScrollView->setFrame(root->bounds());
    _layOutPlatters();
}

// Stacks the platters from the top and sizes them to the major scroll view. At a width of 320 a
// platter is 304 wide (8 off each side) and its labels 280 (12 more off each side); the text gets
// 96 - 32 - 12 = 52 in height.
void WGWidgetGroupViewController::_layOutPlatters() {
    const double width = _majorScrollView->bounds().width() - 2 * kPlatterInset;
    double y = 0;
    std::set<std::string> visible;
    for (std::size_t index = 0; index < _platters.size(); ++index) {
        const auto& platter = _platters[index];
        platter->setFrame({{kPlatterInset, y}, {width, kPlatterHeight}});
        const auto& subviews = platter->subviews();
        subviews[0]->setFrame({{kTextInset, 0}, {width - 2 * kTextInset, kHeaderHeight}});
        subviews[1]->setFrame(
            {{kTextInset, kHeaderHeight}, {width - 2 * kTextInset, kPlatterHeight - kHeaderHeight - kTextInset}});
        visible.insert(_widgets[index].bundleIdentifier);
        // Platters start at 0, 104, 208 and so on. The spacing is added after the last one too, so
        // three widgets give a content height of 312.
        y += kPlatterHeight + kPlatterSpacing;
    }
    _majorScrollView->setContentSize({_majorScrollView->bounds().width(), y});
    _setVisibleWidgetIdentifiers(std::move(visible));
}
