/*
 * Forwards to the animator's private calculation of one icon's spring through friendship, so that
 * tests can check it directly.
 */
#pragma once

#include "homescreen/KSCenterIconZoomAnimator.h"

// What tests reach inside KSCenterIconZoomAnimator.
class KSCenterIconZoomAnimatorTestApi {
public:
    static decltype(auto) animationSettingsForIcon(const KSCenterIconZoomAnimator& self,
                                                   const std::shared_ptr<KSIcon>& icon) {
        return self._animationSettingsForIcon(icon);
    }
};
