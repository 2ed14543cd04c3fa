#pragma once

#include "backlight/KSBacklightController.h"

// What tests reach inside KSBacklightController.
class KSBacklightControllerTestApi {
public:
    static decltype(auto) undimFromSource(KSBacklightController& self, KSBacklightChangeSource source) {
        return self._undimFromSource(source);
    }
    // As when lighting a locked, dark screen waits for its first frame.
    static void setPendingScreenUnblankAfterCACommit(KSBacklightController& self, bool pending) {
        self._isPendingScreenUnblankAfterCACommit = pending;
    }
    static decltype(auto) nextIdleTimeDuration(const KSBacklightController& self) {
        return self._nextIdleTimeDuration();
    }
    static decltype(auto) nextLockTimeDuration(const KSBacklightController& self) {
        return self._nextLockTimeDuration();
    }
};
