#pragma once

#include <memory>

class KSIconModel;
class KSLeafIcon;

// The home screen's icons as search reads and opens them: the model of what
// the pages, the dock and the folders show (laid out on first use), and the
// launch of an icon as a tap on it would, from search. The home screen's icon
// controller is it. Main thread only.
class KSSearchableIcons {
public:
    virtual ~KSSearchableIcons() = default;

    virtual std::shared_ptr<KSIconModel> searchableIconModel() = 0;
    virtual void launchIconFromSearch(const std::shared_ptr<KSLeafIcon>& icon) = 0;
};
