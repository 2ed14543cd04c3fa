#pragma once

#include "graphics/Geometry.h"
#include "toolkit/TKScrollViewDelegate.h"

#include "foundation/Object.h"

#include <memory>
#include <string>
#include <vector>

class WGWidgetGroupViewController;

// The owner of a widget list: it hears the list's scroll views (as their
// scroll-view delegate) and answers the list's layout questions.
class WGWidgetGroupViewControllerDelegate : public TKScrollViewDelegate {
public:
    // The room around the widgets, with or without the search header above them.
    virtual EdgeInsets widgetListViewEdgeInsetsIncludingSearchHeader(bool includingSearchHeader) = 0;
    // The materials the widget platters are drawn with; nullptr for the defaults.
    virtual std::shared_ptr<Object>
    materialSettingsForWidgetGroupViewController(const std::shared_ptr<WGWidgetGroupViewController>& controller) {
        (void)controller;
        return nullptr;
    }
    // Widgets to credit beside the list's own, by identifier.
    virtual std::vector<std::string>
    additionalBundleIdentifiersForAttribution(const std::shared_ptr<WGWidgetGroupViewController>& controller) {
        (void)controller;
        return {};
    }
};
