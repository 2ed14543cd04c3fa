#pragma once

#include "hardware/KSHomeHardwareButton.h"

// What tests reach inside KSHomeHardwareButton.
class KSHomeHardwareButtonTestApi {
public:
    static decltype(auto) reconfigureHomeButton(KSHomeHardwareButton& self) {
        return self._reconfigureHomeButton();
    }
    static decltype(auto) isMenuDoublePressAllowed(const KSHomeHardwareButton& self, std::string* reason) {
        return self._isMenuDoublePressAllowed(reason);
    }
    static decltype(auto) acceleratedSinglePressRecognizerShouldBegin(const KSHomeHardwareButton& self) {
        return self._acceleratedSinglePressRecognizerShouldBegin();
    }
};
