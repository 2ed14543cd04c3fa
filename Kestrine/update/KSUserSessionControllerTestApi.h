#pragma once

#include "update/KSUserSessionController.h"

// What tests reach inside KSUserSessionController.
class KSUserSessionControllerTestApi {
public:
    static decltype(auto) portraitOrientedProgressLocationForOrientation(TKInterfaceOrientation orientation) {
        return KSUserSessionController::_portraitOrientedProgressLocationForOrientation(orientation);
    }
};
