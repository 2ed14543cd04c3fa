#pragma once

#include "legacylock/KSLockScreenView.h"

// What tests reach inside KSLockScreenView.
class KSLockScreenViewTestApi {
public:
    static decltype(auto) percentScrolled(const KSLockScreenView& self) { return self._percentScrolled(); }
    static decltype(auto) defaultSlideToUnlockText() { return KSLockScreenView::_defaultSlideToUnlockText(); }
    static decltype(auto) adjustTopAndBottomGrabbersForPercentScrolled(KSLockScreenView& self,
                                                                       double percentage) {
        return self._adjustTopAndBottomGrabbersForPercentScrolled(percentage);
    }
    static decltype(auto) configureForPluginView(KSLockScreenView& self, std::shared_ptr<TKView> view,
                                                 std::int64_t presentationStyle,
                                                 std::int64_t notificationBehavior) {
        return self._configureForPluginView(view, presentationStyle, notificationBehavior);
    }
    static decltype(auto) debugDescription(const KSLockScreenView& self) { return self._debugDescription(); }
};
