#pragma once

#include "settings/KSPrototypeController.h"

// What tests reach inside KSPrototypeController.
class KSPrototypeControllerTestApi {
public:
    static decltype(auto) hideSettings(KSPrototypeController& self) { return self._hideSettings(); }
    static decltype(auto) offscreenFrame(const KSPrototypeController& self) { return self._offscreenFrame(); }
};
