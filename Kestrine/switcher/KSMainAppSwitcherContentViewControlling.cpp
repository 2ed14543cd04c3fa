#include "switcher/KSMainAppSwitcherContentViewControlling.h"

#include "scenes/KSDisplayItem.h"

#include <algorithm>

bool KSMainAppSwitcherContentViewControlling::displayItemListsEqual(const std::vector<Item>& first,
                                                                    const std::vector<Item>& second) {
    return first.size() == second.size() &&
           std::ranges::equal(first, second, [](const Item& a, const Item& b) { return a->isEqual(*b); });
}
