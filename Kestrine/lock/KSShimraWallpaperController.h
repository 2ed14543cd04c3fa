#pragma once

#include "kestrinefoundation/KSFShimraWallpaperView.h"
#include "toolkit/TKGestureRecognizerDelegate.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

class KSWallpaperTallydLogger;
class RunLoopTimer;
class TKTouch;

// A lock screen's moving-photo wallpaper. A press on the wallpaper plays its
// clip: the idle timer holds while a clip loads or plays, and the lock screen
// takes its playing look (texts faded, pages still) until the clip ends or the
// finger has been up a moment. Unlocked, the wallpaper shows its still
// picture once any playing clip has ended. Each lock screen's view controller
// makes and owns one, and answers its hooks with what differs between them:
// how the idle timer is held, what the playing look is, where the press
// recognizer goes. It is the wallpaper view's and the press recognizer's
// delegate, which hold it weakly: hence the shared handle. Main thread only.
class KSShimraWallpaperController final : public Object,
                                          public KSFShimraWallpaperViewDelegate,
                                          public TKGestureRecognizerDelegate {
public:
    // How long the playing look stays after the finger lifts.
    static constexpr double kNotPlayingDelay = 0.3;

    // What the wallpaper needs of its lock screen. The first four are required.
    struct Hooks {
        // The idle timer held (true) while a clip loads or plays, or let go.
        std::function<void(bool held)> holdIdleTimer;
        // The lock screen enters (true) or leaves its playing look.
        std::function<void(bool playing)> playingDidChange;
        // The recognizer the lock screen's view carries for the press from
        // now on; nullptr for none.
        std::function<void(const std::shared_ptr<TKGestureRecognizer>&)> showPressRecognizer;
        // Whether a press may begin now.
        std::function<bool()> pressShouldBegin;
        // Whether the press hears the touch; every touch when not given.
        std::function<bool(const TKTouch&)> pressShouldReceiveTouch;
        // The clip played to its end (before the lock screen leaves its playing look).
        std::function<void()> playbackDidFinish;
        // After every report of the playback state has been acted on.
        std::function<void()> playbackStateDidChange;
    };

    explicit KSShimraWallpaperController(Hooks hooks);
    ~KSShimraWallpaperController() override;

    // Becomes the wallpaper view's delegate and its press recognizer's, and
    // shows the press; nullptr lets go of the one before and shows none.
    void setWallpaperView(const std::shared_ptr<KSFShimraWallpaperView>& view);
    const std::shared_ptr<KSFShimraWallpaperView>& wallpaperView() const { return _wallpaperView; }
    // Hands the press recognizer to the lock screen again (after its view was loaded).
    void showPressRecognizer();
    // While any requester disables the press, the lock screen's view holds no recognizer.
    void setGestureDisabledForRequester(bool disabled, const std::string& requester);
    const std::set<std::string>& gestureDisabledReasons() const { return _gestureDisabledReasons; }

    // The wallpaper plays on a press while locked; unlocked, it shows its
    // still picture once any playing clip has ended.
    void prepareForLockedMode();
    void prepareForUnlockedMode();
    bool shouldTransitionToStillWhenPlaybackFinishes() const {
        return _shouldTransitionToStillWhenPlaybackFinishes;
    }

    bool playerIsInteracting() const { return _playerIsInteracting; }
    // Counts the moving photo's plays; made on first use.
    const std::shared_ptr<KSWallpaperTallydLogger>& tallydLogger();

    // KSFShimraWallpaperViewDelegate. Playback state Unknown is refused
    // (InternalInconsistencyException) once the report has been acted on.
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
    std::shared_ptr<KSShimraWallpaperController> _self();
    // The wallpaper's recognizer, or nullptr while a requester disables the press.
    std::shared_ptr<TKGestureRecognizer> _shownPressRecognizer() const;
    // At once, or for the end of playing a moment after the finger lifts.
    void _updateUIForPlayingImmediately(bool playing, bool immediately);

    Hooks _hooks;
    std::shared_ptr<KSFShimraWallpaperView> _wallpaperView;
    bool _playerIsInteracting = false;
    bool _shouldTransitionToStillWhenPlaybackFinishes = false;
    std::set<std::string> _gestureDisabledReasons;
    std::shared_ptr<RunLoopTimer> _notPlayingTimer;
    std::shared_ptr<KSWallpaperTallydLogger> _tallydLogger;
};
