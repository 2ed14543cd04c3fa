#pragma once

#include <cstdint>
#include <string>

// What the search view controller asks of the controller that shows it.
// Each optional.
class QSUISearchViewControllerDelegate {
public:
    virtual ~QSUISearchViewControllerDelegate() = default;

    // The user asked to leave search (a dismissal reason of the library).
    virtual void dismissSearchViewWithReason(std::int64_t /*reason*/) {}
    // The search field took the focus.
    virtual void searchFieldDidFocus() {}
    // The user tapped a result: its URL is to be opened.
    virtual void searchViewDidSelectResultWithURL(const std::string& /*url*/) {}
};
