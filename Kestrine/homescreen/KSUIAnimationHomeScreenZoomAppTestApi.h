#pragma once

#include "homescreen/KSUIAnimationHomeScreenZoomApp.h"

// What tests reach inside KSUIAnimationHomeScreenZoomApp.
class KSUIAnimationHomeScreenZoomAppTestApi {
public:
    // The turn back to the switcher of a zoom-down called off without a finger.
    static void dismissToSwitcher(KSUIAnimationHomeScreenZoomApp& self) { self._dismissToSwitcher(); }
    static const auto& disableHomeScreenWindowHostingAssertion(const KSUIAnimationHomeScreenZoomApp& self) {
        return self._disableHomeScreenWindowHostingAssertion;
    }
};
