#pragma once

#include "kestrineuiservices/KSSUICarDisplayNowPlaying.h"
#include "viewservices/TKServiceViewController.h"

#include <memory>
#include <string>

class MPULockScreenMediaControlsViewController;
class TKLabel;

// The car display's now-playing screen as the device's music UI service
// serves it: the artwork, the media controls of what plays (its name, then
// previous, play or pause, next, which the now-playing service takes), and
// below them "Not Playing" while nothing plays. It keeps the state the host
// last asked for. The device registers it for its service when it installs
// itself (registerWithViewServices). Main thread only.
class SimulatedCarNowPlayingViewController final : public TKServiceViewController,
                                                   public KSSUICarDisplayNowPlayingInterface {
public:
    // The service and the controller it serves, as the device's profiles
    // install the service.
    static constexpr const char* kServiceBundleIdentifier = "com.orvane.MusicUIService";
    static constexpr const char* kViewControllerClassName = "MusicUICarDisplayBrowsableContentViewController";

    static void registerWithViewServices();

    ~SimulatedCarNowPlayingViewController() override;

    const std::shared_ptr<const KSSUICarNowPlayingStateContext>& stateContext() const { return _context; }
    const std::shared_ptr<MPULockScreenMediaControlsViewController>& mediaControls() const { return _controls; }
    const std::shared_ptr<TKLabel>& statusLabel() const { return _statusLabel; }

    void switchToState(const std::shared_ptr<const KSSUICarNowPlayingStateContext>& context) override;

    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    void _updateStatus();

    std::shared_ptr<const KSSUICarNowPlayingStateContext> _context;
    std::shared_ptr<MPULockScreenMediaControlsViewController> _controls;
    std::shared_ptr<TKLabel> _statusLabel;
    std::shared_ptr<Object> _nowPlayingToken;
};
