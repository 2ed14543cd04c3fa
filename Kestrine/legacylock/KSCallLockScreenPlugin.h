#pragma once

#include "legacylock/KSLockScreenPlugin.h"

#include <cstdint>
#include <memory>
#include <vector>

// The plug-in class of the in-call bundle. It keeps the call view's
// presentation in step with the call and the user's authentication: inside
// the lock content, taking touches (2), or above the scrolling content
// without touches (4) once the passcode view is hidden for the call or the
// user is authenticated. Main thread only.
class KSCallLockScreenPlugin final : public KSLockScreenPlugin {
public:
    static constexpr std::int64_t kPresentationInLockContent = 2;
    static constexpr std::int64_t kPresentationAboveScrollView = 4;

    KSCallLockScreenPlugin() = default;
    ~KSCallLockScreenPlugin() override;

    bool initWithBundleActivationContext(const std::shared_ptr<SWPluginBundle>& bundle,
                                         const std::shared_ptr<const KSLockScreenPluginContext>& context) override;

private:
    std::vector<std::shared_ptr<Object>> _observerTokens;

    friend class KSCallLockScreenPluginTestApi;

    std::int64_t _effectivePresentationStyle() const;
    void _updateCallPluginPresentationStyle();
    void _passcodeLockedStateChanged(bool wasAuthenticated);
};
