#pragma once

#include <string>

// What the home screen's searchable today page asks of the controller it is
// the child of: the icon pages beside it hold their scrolling, and their
// parallax, still for the page's reasons. The root folder controller is it.
// Main thread only.
class KSTodayPageParent {
public:
    virtual ~KSTodayPageParent() = default;

    virtual void setPagesScrollingDisabledForReason(bool disabled, const std::string& reason) = 0;
    virtual void setPagesParallaxDisabledForReason(bool disabled, const std::string& reason) = 0;
};
