#pragma once

#include "searchui/QSUISearchItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KSSearchableIcons;

// What search finds on this device: the applications the home screen shows
// (in its pages, dock and folders), each by its name with its icon, known by
// its "search://" URL; opening one launches its icon as a tap on it would.
// Main thread.
class KSSearchApplicationsDataSource final : public QSUISearchViewControllerDataSource {
public:
    // The home screen's icons are asked for each search and each opening
    // (none: nothing is found or opened).
    using IconsProvider = std::function<std::shared_ptr<KSSearchableIcons>()>;
    explicit KSSearchApplicationsDataSource(IconsProvider icons) : _icons(std::move(icons)) {}

    std::vector<QSUISearchItem> searchableItems() override;
    // Launches the application a result's URL names, answering whether one
    // was found to launch.
    bool openItemWithURL(const std::string& url);

private:
    IconsProvider _icons;
};
