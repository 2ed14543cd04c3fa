#pragma once

#include "statusbar/KSWiFiManager.h"

// What tests reach inside KSWiFiManager.
class KSWiFiManagerTestApi {
public:
    static decltype(auto) wifiInterface(KSWiFiManager& self) { return self._wifiInterface(); }
};
