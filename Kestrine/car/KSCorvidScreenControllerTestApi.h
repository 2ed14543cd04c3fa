#pragma once

#include "car/KSCorvidScreenController.h"

// What tests reach inside KSCorvidScreenController.
class KSCorvidScreenControllerTestApi {
public:
    static decltype(auto) launchNowPlaying() { return KSCorvidScreenController::_launchNowPlaying(); }
};
