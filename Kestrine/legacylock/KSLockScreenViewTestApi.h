/*
 * Forwards two calls to a const view; decltype(auto) keeps each result's exact type, references
 * included.
 */
#pragma once

#include "legacylock/KSLockScreenView.h"

// What tests reach inside KSLockScreenView.
class KSLockScreenViewTestApi {
public:
    static decltype(auto) percentScrolled(const KSLockScreenView& self) { return self._percentScrolled(); }
    static decltype(auto) debugDescription(const KSLockScreenView& self) { return self._debugDescription(); }
};
