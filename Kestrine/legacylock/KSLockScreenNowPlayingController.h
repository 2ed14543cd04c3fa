#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>

class KSLockScreenNowPlayingController;
class KSMediaController;
class SWTimer;

// Told of each change of the now-playing state.
class KSLockScreenNowPlayingControllerDelegate {
public:
    virtual ~KSLockScreenNowPlayingControllerDelegate() = default;
    virtual void nowPlayingControllerDidChangeToState(KSLockScreenNowPlayingController& controller,
                                                      std::int64_t state) = 0;
};

// Whether the lock screen shows media controls: state 2 while media plays,
// 1 for a while after it paused (then 0), 0 otherwise. It follows the media
// controller only while enabled. Main thread only.
class KSLockScreenNowPlayingController : public Object {
public:
    // How long controls stay for paused media.
    static constexpr double kPausedStateDuration = 480;

    explicit KSLockScreenNowPlayingController(std::shared_ptr<KSMediaController> mediaController);
    ~KSLockScreenNowPlayingController() override;

    bool isEnabled() const { return _enabled; }
    // Enabling starts following the media controller and evaluates the state;
    // disabling stops, drops the pause timer and goes to state 0.
    void setEnabled(bool enabled);
    std::int64_t currentState() const { return _state; }
    void setDelegate(const std::shared_ptr<KSLockScreenNowPlayingControllerDelegate>& delegate) {
        _delegate = delegate;
    }

private:
    void _evaluateState();
    void _setState(std::int64_t state);

    std::shared_ptr<KSMediaController> _mediaController;
    std::weak_ptr<KSLockScreenNowPlayingControllerDelegate> _delegate;
    std::shared_ptr<SWTimer> _pauseTimer;
    std::int64_t _state = 0;
    bool _enabled = false;
};
