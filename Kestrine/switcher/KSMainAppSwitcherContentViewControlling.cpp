/*
 * Shared helpers for switcher card UIs: one compares item lists, the other gets an app's view from
 * the main display's layout controller for an item. Neither keeps state here.
 */
#include "switcher/KSMainAppSwitcherContentViewControlling.h"

#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "scenes/KSAppView.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSSceneLayoutViewController.h"

#include <algorithm>

bool KSMainAppSwitcherContentViewControlling::displayItemListsEqual(const std::vector<Item>& first,
                                                                    const std::vector<Item>& second) {
    // Items are compared by `isEqual`, not by pointer, and both are dereferenced, so neither list
    // may hold a null. Order counts: A, B against B, A is unequal.
    return first.size() == second.size() &&
           std::ranges::equal(first, second, [](const Item& a, const Item& b) { return a->isEqual(*b); });
}

std::shared_ptr<KSAppView> KSMainAppSwitcherContentViewControlling::hiddenAppViewForDisplayItem(
    const Item& item, KSLayoutRole role, const KSLayoutContext& context, const KSAppViewHostRequester* requester) {
    // The null test has to come first, since the other two tests dereference the item.
    if (!item || item->displayIdentifier().empty() || item->type() != KSDisplayItemTypeApp)
        return nullptr;
    const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto applications = KSShellServices::current().applications().applicationController();
    const auto application = applications ? applications->applicationWithBundleIdentifier(item->displayIdentifier())
                                          : nullptr;
    if (!layout || !application)
        return nullptr;
    auto appView = layout->appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(application, role,
                                                                                           context, requester);
    // Hidden before it is handed back, so the caller never receives it showing.
    appView->setHidden(true);
    return appView;
}
