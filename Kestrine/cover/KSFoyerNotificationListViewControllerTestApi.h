/*
 * Gives tests the list frame that a controller computes for itself, passing the result through
 * with its exact return type.
 */
#pragma once

#include "cover/KSFoyerNotificationListViewController.h"

// What tests reach inside KSFoyerNotificationListViewController.
class KSFoyerNotificationListViewControllerTestApi {
public:
    static decltype(auto) suggestedListViewFrame(const KSFoyerNotificationListViewController& self) {
        return self._suggestedListViewFrame();
    }
};
