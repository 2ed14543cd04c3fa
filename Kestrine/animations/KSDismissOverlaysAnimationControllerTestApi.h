#pragma once

#include "animations/KSDismissOverlaysAnimationController.h"

// What tests reach inside KSDismissOverlaysAnimationController.
class KSDismissOverlaysAnimationControllerTestApi {
public:
    static decltype(auto) overlayToDismissForOptions(std::uint64_t options) {
        return KSDismissOverlaysAnimationController::_overlayToDismissForOptions(options);
    }
};
