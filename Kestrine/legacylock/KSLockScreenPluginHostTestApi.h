#pragma once

#include "legacylock/KSLockScreenPluginHost.h"

// What tests reach inside KSLockScreenPluginHost.
class KSLockScreenPluginHostTestApi {
public:
    static decltype(auto) configureForPluginView(KSLockScreenPluginHost& self, std::shared_ptr<TKView> view,
                                                 std::int64_t presentationStyle,
                                                 std::int64_t notificationBehavior) {
        return self._configureForPluginView(std::move(view), presentationStyle, notificationBehavior);
    }
};
