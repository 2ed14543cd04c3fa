#pragma once

#include <memory>

class WKSProcessHandle;
struct WKSDataResetRequest;

// What the main workspace asks of setup and of the sync with a computer:
// whether setup runs, whether a sync keeps applications from launching, and
// whether the home screen may save its icon state; and of the reset manager,
// a data reset another process asks for.
// The update area implements it (`KSSetupWorkspaceStateProvider`) and the
// shell hands it to the workspace as it makes it. Main thread only.
class KSSetupStateProvider {
public:
    virtual ~KSSetupStateProvider() = default;

    // The device is in setup.
    virtual bool isInSetupMode() const = 0;
    // The same, false while setup's manager is not made yet.
    virtual bool isInSetupModeIfMade() const = 0;
    // Setup's application exited: whether the device is still in setup is
    // read again.
    virtual void updateInSetupMode() = 0;
    // Setup's application is launched again: its logo shows meanwhile.
    virtual void showSetupLogoForSetupLaunch() = 0;
    // A sync is restoring or resetting the device (false with no sync made yet).
    virtual bool isSyncRestoringOrResetting() const = 0;
    // A sync is in use (false with no sync made yet).
    virtual bool isSyncInUse() const = 0;
    // The home screen may save its icon state: not while a restore from a
    // computer is in progress (then logged).
    virtual bool iconStateSavesAllowed() const = 0;

    // The reset manager begins the data reset the request asks for: true
    // when it has begun; false when the origin may not ask for one (logged
    // with its reason) or the manager takes neither its mode nor its options.
    virtual bool beginDataResetFromOrigin(const WKSDataResetRequest& request,
                                          const std::shared_ptr<WKSProcessHandle>& origin) = 0;
};
