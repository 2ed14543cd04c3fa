/*
 * Forwards to two private layout helpers of the tongue through its friend declaration;
 * decltype(auto) keeps their return types exactly.
 */
#pragma once

#include "multitasking/KSGrabberTongue.h"

// What tests reach inside KSGrabberTongue.
class KSGrabberTongueTestApi {
public:
    static decltype(auto) frameForTongueWhenVisible(KSGrabberTongue& self, bool visible) {
        return self._frameForTongueWhenVisible(visible);
    }
    static decltype(auto) transformForTongue(const KSGrabberTongue& self) {
        return self._transformForTongue();
    }
};
