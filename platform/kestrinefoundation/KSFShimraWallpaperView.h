#pragma once

#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>

class KSFShimraWallpaperView;
class RunLoopTimer;
class TKGestureRecognizer;

// Hears a moving-photo wallpaper's playback, its press and the replacement
// of its press recognizer. Main thread.
class KSFShimraWallpaperViewDelegate {
public:
    virtual ~KSFShimraWallpaperViewDelegate() = default;
    virtual void shimraWallpaperViewPlaybackStateDidChange(KSFShimraWallpaperView& view) = 0;
    virtual void shimraWallpaperViewIsInteractingDidChange(KSFShimraWallpaperView& view) = 0;
    virtual void shimraWallpaperViewDidReplaceGestureRecognizer(
        KSFShimraWallpaperView& view, const std::shared_ptr<TKGestureRecognizer>& oldRecognizer,
        const std::shared_ptr<TKGestureRecognizer>& newRecognizer) = 0;
};

// A lock-screen wallpaper that is a moving photo: it plays while the user
// presses it. Its press recognizer (a long press) is hosted by whoever shows
// the wallpaper; the press starts playback and the user interacts while the
// finger stays down; the photo plays for its duration, then reports it has
// finished and stops. Main thread.
class KSFShimraWallpaperView final : public TKView {
public:
    enum PlaybackState : std::int64_t {
        Unknown = -1,
        Finished = 0,
        Loading = 1,
        Ready = 2,
        Paused = 3,
        Playing = 4,
        NotPlaying = 5,
    };
    static constexpr double kPressDuration = 0.25;

    // Not playing, with a press recognizer of its own.
    static std::shared_ptr<KSFShimraWallpaperView> withFrameAndPlaybackDuration(const Rect& frame, double duration);
    KSFShimraWallpaperView(const Rect& frame, double duration);
    ~KSFShimraWallpaperView() override;

    std::shared_ptr<KSFShimraWallpaperViewDelegate> shimraDelegate() const { return _delegate.lock(); }
    void setShimraDelegate(const std::shared_ptr<KSFShimraWallpaperViewDelegate>& delegate) { _delegate = delegate; }
    const std::shared_ptr<TKGestureRecognizer>& shimraGestureRecognizer() const { return _gestureRecognizer; }
    // A new press recognizer, told to the delegate with the one it replaces.
    void replaceGestureRecognizer();

    std::int64_t shimraPlaybackState() const { return _playbackState; }
    bool isInteracting() const { return _interacting; }
    double playbackDuration() const { return _duration; }

private:
    void _makeGestureRecognizer();
    void _pressChanged(TKGestureRecognizer& recognizer);
    void _setPlaybackState(std::int64_t state);
    void _setInteracting(bool interacting);

    std::weak_ptr<KSFShimraWallpaperViewDelegate> _delegate;
    std::shared_ptr<TKGestureRecognizer> _gestureRecognizer;
    std::int64_t _playbackState = NotPlaying;
    bool _interacting = false;
    double _duration;
    std::shared_ptr<RunLoopTimer> _playbackTimer;
};
