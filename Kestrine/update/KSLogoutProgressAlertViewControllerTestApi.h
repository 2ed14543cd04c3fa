#pragma once

#include "update/KSLogoutProgressAlertViewController.h"

// What tests reach inside KSLogoutProgressAlertViewController.
class KSLogoutProgressAlertViewControllerTestApi {
public:
    static decltype(auto) supportsDebugUI(const KSLogoutProgressAlertViewController& self) {
        return self._supportsDebugUI();
    }
};
