#pragma once

#include "update/KSRestoreFailureAlertItem.h"

// What tests reach inside KSRestoreFailureAlertItem.
class KSRestoreFailureAlertItemTestApi {
public:
    static decltype(auto) restart() { return KSRestoreFailureAlertItem::_restart(); }
};
