#pragma once

#include "foundation/Object.h"
#include "toolkit/TKSettingsKeyObserver.h"

#include <cstdint>
#include <memory>

class KSLockScreenNowPlayingController;
class KSLockScreenSettings;
class KSMediaController;
class SWTimer;

// Told of each change of the now-playing state.
class KSLockScreenNowPlayingControllerDelegate {
public:
    virtual ~KSLockScreenNowPlayingControllerDelegate() = default;
    virtual void nowPlayingControllerDidChangeToState(KSLockScreenNowPlayingController& controller,
                                                      std::int64_t state) = 0;
};

// Whether the lock screen offers the media controls: state 2 while media
// plays, the now-playing application's activity is active or the lock-screen
// setting forces it; 1 while media is paused and was active in the last
// 480 s (ending by itself 480 s after it began); 0 otherwise. It follows the
// media controller only while enabled. Main thread only.
class KSLockScreenNowPlayingController : public Object, public TKSettingsKeyObserver {
public:
    static constexpr std::int64_t kStateNone = 0;
    static constexpr std::int64_t kStatePaused = 1;
    static constexpr std::int64_t kStatePlaying = 2;
    // How long controls stay for paused media.
    static constexpr double kPausedStateDuration = 480;
    static constexpr const char* kDisableTimerIdentifier = "com.orvane.kestrine.nowplaying";

    // initWithMediaController:
    explicit KSLockScreenNowPlayingController(std::shared_ptr<KSMediaController> mediaController);
    ~KSLockScreenNowPlayingController() override;

    bool isEnabled() const { return _enabled; }
    // Enabling starts following the media controller and evaluates the state;
    // disabling stops, drops the disable timer and goes to state 0.
    void setEnabled(bool enabled);
    std::int64_t currentState() const { return _currentState; }
    bool isNowPlayingActive() const { return _currentState != kStateNone; }
    std::shared_ptr<KSLockScreenNowPlayingControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSLockScreenNowPlayingControllerDelegate>& delegate) {
        _delegate = delegate;
    }

    // A change of the lock-screen settings evaluates the state again.
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;

private:
    void _updateNowPlayingPlugin();
    bool _isMediaRecentlyActive() const;
    void _updateToState(std::int64_t state);
    void _startDisableTimer();
    void _stopDisableTimer();
    void _disableTimerFired();

    std::shared_ptr<KSMediaController> _mediaController;
    std::shared_ptr<SWTimer> _disableTimer;
    std::shared_ptr<KSLockScreenSettings> _testSettings;
    bool _observingTestSettings = false;
    bool _settingsObserverAdded = false;
    bool _enabled = false;
    std::int64_t _currentState = kStateNone;
    std::weak_ptr<KSLockScreenNowPlayingControllerDelegate> _delegate;
};
