#pragma once

#include <cstdint>

// What the search view controller asks of the controller that shows it.
// Both optional.
class QSUISearchViewControllerDelegate {
public:
    virtual ~QSUISearchViewControllerDelegate() = default;

    // The user asked to leave search (a dismissal reason of the library).
    virtual void dismissSearchViewWithReason(std::int64_t /*reason*/) {}
    // The search field took the focus.
    virtual void searchFieldDidFocus() {}
};
