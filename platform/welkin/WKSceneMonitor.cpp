/*
 * Follows one scene by identifier instead of by pointer, so a monitor can be made before its scene
 * exists and outlive it. Setting a delegate registers the monitor with the scene manager, whose
 * calls to the underscore methods are relayed to the weakly held delegate. Invalidating ends this
 * for good.
 */
#include "welkin/WKSceneMonitor.h"

#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"

#include <utility>

WKSceneMonitor::WKSceneMonitor(std::string sceneID) : _sceneID(std::move(sceneID)) {
    KS_PARAMETER_ASSERT(!_sceneID.empty());
}

std::shared_ptr<WKScene> WKSceneMonitor::scene() const {
    KS_ASSERT_MAIN_THREAD();
    return WKSceneManager::sharedInstance()->sceneWithIdentifier(_sceneID);
}

// False for every identifier while no live scene has the monitored one.
bool WKSceneMonitor::isPairedWithExternalSceneID(const std::string& sceneID) const {
    std::shared_ptr<WKScene> current = scene();
    return current && current->pairedExternalSceneIDs().contains(sceneID);
}

void WKSceneMonitor::setDelegate(const std::weak_ptr<WKSceneMonitorDelegate>& delegate) {
    KS_ASSERT_MAIN_THREAD();
    if (!_valid) {
        return;
    }
    _delegate = delegate;
    // Only the first call registers; later ones just swap the delegate, unless the manager has
    // gone since. Registration needs a shared pointer to this monitor, so it must already be owned
    // by one.
    if (_manager.expired()) {
        std::shared_ptr<WKSceneManager> manager = WKSceneManager::sharedInstance();
        manager->_addMonitor(sharedFromThis<WKSceneMonitor>());
        _manager = manager;
    }
}

void WKSceneMonitor::invalidate() {
    KS_ASSERT_MAIN_THREAD();
    _valid = false;
    _delegate.reset();
    // Emptying _manager first makes a second call harmless, and a monitor that never registered
    // skips the removal.
    if (std::shared_ptr<WKSceneManager> manager = std::exchange(_manager, {}).lock()) {
        manager->_removeMonitor(this);
    }
}

std::string WKSceneMonitor::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_sceneID, "sceneID");
    builder.appendBoolWithName(_valid, "valid");
    return builder.build();
}

template <class Call> void WKSceneMonitor::_tellDelegate(Call&& call) {
    // The locked pointer keeps the delegate alive until the call returns, even if the call
    // invalidates this monitor and so resets _delegate.
    if (std::shared_ptr<WKSceneMonitorDelegate> delegate = _delegate.lock()) {
        call(*delegate, sharedFromThis<WKSceneMonitor>());
    }
}

void WKSceneMonitor::_sceneWasCreated(const std::shared_ptr<WKScene>& scene) {
    _tellDelegate([&](WKSceneMonitorDelegate& delegate, const std::shared_ptr<WKSceneMonitor>& self) {
        delegate.sceneMonitorSceneWasCreated(self, scene);
    });
}

// The scene is passed along because scene() gives nullptr once it is off the live list.
void WKSceneMonitor::_sceneWasDestroyed(const std::shared_ptr<WKScene>& scene) {
    _tellDelegate([&](WKSceneMonitorDelegate& delegate, const std::shared_ptr<WKSceneMonitor>& self) {
        delegate.sceneMonitorSceneWasDestroyed(self, scene);
    });
}

void WKSceneMonitor::_sceneSettingsDidChangeWithDiffPreviousSettings(
    const std::shared_ptr<const WKSSceneSettingsDiff>& diff,
    const std::shared_ptr<const WKSSceneSettings>& previous) {
    _tellDelegate([&](WKSceneMonitorDelegate& delegate, const std::shared_ptr<WKSceneMonitor>& self) {
        delegate.sceneMonitorSceneSettingsDidChangeWithDiffPreviousSettings(self, diff, previous);
    });
}

void WKSceneMonitor::_effectiveSceneSettingsDidChangeWithDiffPreviousSettings(
    const std::shared_ptr<const WKSSceneSettingsDiff>& diff,
    const std::shared_ptr<const WKSSceneSettings>& previous) {
    _tellDelegate([&](WKSceneMonitorDelegate& delegate, const std::shared_ptr<WKSceneMonitor>& self) {
        delegate.sceneMonitorEffectiveSceneSettingsDidChangeWithDiffPreviousSettings(self, diff, previous);
    });
}

// Unlike the settings calls, this one carries no previous settings; the transition context may be
// nullptr.
void WKSceneMonitor::_sceneClientSettingsDidChangeWithDiffTransitionContext(
    const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
    const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
    _tellDelegate([&](WKSceneMonitorDelegate& delegate, const std::shared_ptr<WKSceneMonitor>& self) {
        delegate.sceneMonitorSceneClientSettingsDidChangeWithDiffTransitionContext(self, diff,
                                                                                   transitionContext);
    });
}

// The set names identifiers without saying whether each was paired or unpaired;
// isPairedWithExternalSceneID gives the present state.
void WKSceneMonitor::_pairingStatusDidChangeForExternalSceneIDs(const std::set<std::string>& sceneIDs) {
    _tellDelegate([&](WKSceneMonitorDelegate& delegate, const std::shared_ptr<WKSceneMonitor>& self) {
        delegate.sceneMonitorPairingStatusDidChangeForExternalSceneIDs(self, sceneIDs);
    });
}
