#pragma once

#include "legacylock/KSSlideUpAppGrabberView.h"

// What tests reach inside KSSlideUpAppGrabberView.
class KSSlideUpAppGrabberViewTestApi {
public:
    static decltype(auto) usesVibrancy(const KSSlideUpAppGrabberView& self) { return self._usesVibrancy(); }
};
