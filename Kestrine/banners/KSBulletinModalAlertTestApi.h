#pragma once

#include "banners/KSBulletinModalAlert.h"

// What tests reach inside KSBulletinModalAlert.
class KSBulletinModalAlertTestApi {
public:
    static decltype(auto) handleAction(KSBulletinModalAlert& self, const KSBulletinModalAlert::Entry& entry) {
        return self._handleAction(entry);
    }
};
