#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string_view>

// Posted (no object) when a restore or reset starts or ends.
inline constexpr std::string_view KSResetOrRestoreStateDidChangeNotification =
    "KSResetOrRestoreStateDidChangeNotification";

// Follows restores, resets and wireless syncs, and brings the shell down for
// them. Starts observing among the deferred start-up items. A registry
// singleton; main thread only.
class KSSyncController final : public Object {
public:
    static std::shared_ptr<KSSyncController> sharedInstance();
    static std::shared_ptr<KSSyncController> sharedInstanceIfExists();

    KSSyncController() = default;

    // Starts following restores, resets and syncs; a second call changes nothing.
    void startObserving() { _observing = true; }
    bool isObserving() const { return _observing; }

    // A restore or a reset of the device is under way; each change is posted.
    bool isRestoring() const { return _restoring; }
    void setRestoring(bool restoring);
    bool isResetting() const { return _resetting; }
    void setResetting(bool resetting);
    // A restore or a reset is starting or running.
    bool isInUse() const { return _restoring || _resetting; }
    // How far the restore or reset has come: restores 1 in progress, 2
    // complete, 3 cancelling, 4 failed; resets 1 in progress, 2 complete; 0 unknown.
    std::int64_t restoreState() const { return _restoreState; }
    void setRestoreState(std::int64_t state) { _restoreState = state; }
    std::int64_t resetState() const { return _resetState; }
    void setResetState(std::int64_t state) { _resetState = state; }

private:
    void _setStateAndPost(bool& state, bool value);

    bool _observing = false;
    bool _restoring = false;
    bool _resetting = false;
    std::int64_t _restoreState = 0;
    std::int64_t _resetState = 0;
};
