#pragma once

#include "search/KSSearchEtceteraBlurringTransitionAnimator.h"

// What tests reach inside KSSearchEtceteraBlurringTransitionAnimator.
class KSSearchEtceteraBlurringTransitionAnimatorTestApi {
public:
    static decltype(auto) shouldUseBlurForStyle(const KSSearchEtceteraBlurringTransitionAnimator& self) {
        return self._shouldUseBlurForStyle();
    }
    static decltype(auto) shouldUseDarkTintForStyle(const KSSearchEtceteraBlurringTransitionAnimator& self) {
        return self._shouldUseDarkTintForStyle();
    }
    static decltype(auto)
    searchBackdropLowQualityStyleForStyle(const KSSearchEtceteraBlurringTransitionAnimator& self) {
        return self._searchBackdropLowQualityStyleForStyle();
    }
    static decltype(auto)
    backdropViewSettingsForStyle(const KSSearchEtceteraBlurringTransitionAnimator& self) {
        return self._backdropViewSettingsForStyle();
    }
};
