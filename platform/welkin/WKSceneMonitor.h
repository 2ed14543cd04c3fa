#pragma once

#include "welkin/WKSceneMonitorDelegate.h"

#include "sillwork/SWInvalidatable.h"

#include "foundation/Object.h"

#include <memory>
#include <set>
#include <string>

class WKSceneManager;

// Watches the scene with one identifier through its life and the lives of
// the scenes that take the identifier after it: tells its delegate when such
// a scene is made or destroyed and when its settings, effective settings,
// client settings or pairing change. Hold it by std::shared_ptr: it reports
// from the moment its delegate is set until it is invalidated. Main thread only.
class WKSceneMonitor final : public Object, public SWInvalidatable {
public:
    explicit WKSceneMonitor(std::string sceneID);

    const std::string& sceneID() const { return _sceneID; }
    // The live scene with the identifier, or nullptr.
    std::shared_ptr<WKScene> scene() const;
    // Whether that scene is paired with the other process's scene `sceneID`.
    bool isPairedWithExternalSceneID(const std::string& sceneID) const;

    std::shared_ptr<WKSceneMonitorDelegate> delegate() const { return _delegate.lock(); }
    // Ignored once the monitor is invalid.
    void setDelegate(const std::weak_ptr<WKSceneMonitorDelegate>& delegate);

    bool isValid() const { return _valid; }
    // Stops reporting, for good.
    void invalidate() override;

    // "<WKSceneMonitor: 0x...; sceneID = com.orvane.test.mail; valid = YES>"
    std::string description() const override;

private:
    friend class WKSceneManager;

    // From the scene manager.
    void _sceneWasCreated(const std::shared_ptr<WKScene>& scene);
    void _sceneWasDestroyed(const std::shared_ptr<WKScene>& scene);
    void
    _sceneSettingsDidChangeWithDiffPreviousSettings(const std::shared_ptr<const WKSSceneSettingsDiff>& diff,
                                                    const std::shared_ptr<const WKSSceneSettings>& previous);
    void _effectiveSceneSettingsDidChangeWithDiffPreviousSettings(
        const std::shared_ptr<const WKSSceneSettingsDiff>& diff,
        const std::shared_ptr<const WKSSceneSettings>& previous);
    void _sceneClientSettingsDidChangeWithDiffTransitionContext(
        const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext);
    void _pairingStatusDidChangeForExternalSceneIDs(const std::set<std::string>& sceneIDs);
    // Calls the delegate, when there is one, with this monitor.
    template <class Call> void _tellDelegate(Call&& call);

    const std::string _sceneID;
    std::weak_ptr<WKSceneMonitorDelegate> _delegate;
    std::weak_ptr<WKSceneManager> _manager;
    bool _valid = true;
};
