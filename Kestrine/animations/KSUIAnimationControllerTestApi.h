#pragma once

#include "animations/KSUIAnimationController.h"

// What tests reach inside KSUIAnimationController.
class KSUIAnimationControllerTestApi {
public:
    static decltype(auto) animationIdentifier(const KSUIAnimationController& self) {
        return self._animationIdentifier();
    }
    static decltype(auto) noteAnimationDidRevealApplication(KSUIAnimationController& self) {
        return self._noteAnimationDidRevealApplication();
    }
};
