#pragma once

#include "alerts/KSNoLocalApplicationAlertItem.h"

// What tests reach inside KSNoLocalApplicationAlertItem.
class KSNoLocalApplicationAlertItemTestApi {
public:
    static decltype(auto) storeLookupURL(const KSNoLocalApplicationAlertItem& self) {
        return self._storeLookupURL();
    }
};
