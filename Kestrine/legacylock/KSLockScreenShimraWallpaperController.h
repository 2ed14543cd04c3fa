#pragma once

#include "kestrinefoundation/KSFShimraWallpaperView.h"
#include "toolkit/TKGestureRecognizerDelegate.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

class KSLockScreenView;
class KSShimraWallpaperSettings;
class KSWallpaperTallydLogger;
class RunLoopTimer;

// The older lock screen's moving-photo wallpaper. Pressed between the date
// and slide to unlock, it plays: the idle timer holds, the texts fade and the
// pages stand still until it ends or the finger has been up a moment.
// Unlocked, it shows its still picture once any playing clip has ended. Made
// and owned by the lock screen's view controller, which answers its hooks.
// Main thread only.
class KSLockScreenShimraWallpaperController final : public Object,
                                                    public KSFShimraWallpaperViewDelegate,
                                                    public TKGestureRecognizerDelegate {
public:
    static constexpr double kNotPlayingDelay = 0.3;
    static constexpr double kFadeDuration = 0.5;

    // What the wallpaper needs of the lock screen.
    struct Hooks {
        // The lock screen's view once loaded, else nullptr.
        std::function<std::shared_ptr<KSLockScreenView>()> lockScreenView;
        // Whether a press may begin: nothing (notifications, media controls,
        // an overlay) is over the wallpaper.
        std::function<bool()> pressAllowed;
        // The texts faded in or out: the date, the timer and the status bar follow.
        std::function<void()> textsDidFade;
    };

    explicit KSLockScreenShimraWallpaperController(Hooks hooks);
    ~KSLockScreenShimraWallpaperController() override;

    // Becomes the wallpaper's delegate and hands its press to the lock screen's view.
    void attach();
    // While any requester disables the press, the view holds no recognizer.
    void setGestureDisabledForRequester(bool disabled, const std::string& requester);
    // The wallpaper plays on a press while locked; unlocked, it shows its
    // still picture once any playing clip has ended.
    void prepareForLockedMode();
    void prepareForUnlockedMode();

    const std::set<std::string>& gestureDisabledReasons() const { return _gestureDisabledReasons; }
    bool playerIsInteracting() const { return _playerIsInteracting; }
    bool shouldTransitionToStillWhenPlaybackFinishes() const {
        return _shouldTransitionToStillWhenPlaybackFinishes;
    }
    // Counts the moving photo's plays; made on first use.
    const std::shared_ptr<KSWallpaperTallydLogger>& tallydLogger();

    // KSFShimraWallpaperViewDelegate
    void shimraWallpaperViewPlaybackStateDidChange(KSFShimraWallpaperView& view) override;
    void shimraWallpaperViewIsInteractingDidChange(KSFShimraWallpaperView& view) override;
    void shimraWallpaperViewDidReplaceGestureRecognizer(
        KSFShimraWallpaperView& view, const std::shared_ptr<TKGestureRecognizer>& oldRecognizer,
        const std::shared_ptr<TKGestureRecognizer>& newRecognizer) override;
    // TKGestureRecognizerDelegate, for the press.
    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                             const std::shared_ptr<TKTouch>& touch) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) override;

private:
    std::shared_ptr<KSLockScreenShimraWallpaperController> _self();
    void _updateUIForPlayingImmediately(bool playing, bool immediately);
    void _actuallyUpdateUIForPlaying(bool playing);
    void _fadeViewsForPlaying(bool playing);

    Hooks _hooks;
    std::shared_ptr<KSShimraWallpaperSettings> _settings;
    bool _playerIsInteracting = false;
    bool _shouldTransitionToStillWhenPlaybackFinishes = false;
    std::set<std::string> _gestureDisabledReasons;
    std::shared_ptr<RunLoopTimer> _notPlayingTimer;
    std::shared_ptr<KSWallpaperTallydLogger> _tallydLogger;
};
