#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HGPictureInPictureApplication;
class HGPictureInPictureControllerDelegate;
class HGPictureInPictureViewController;

// Why a start was refused.
enum class HGPictureInPictureErrorCode {
    // No application was named.
    NoApplication = 1,
    // The application's video already floats.
    AlreadyActive = 2,
    // Playback is interrupted (the device is locked).
    Interrupted = 3,
};

// The library's side of picture in picture, simulated: the applications that
// can continue their video in a floating window, which one floats now (one
// at a time), and the view controller of that video, handed to the delegate
// that hosts it. Main thread only.
class HGPictureInPictureController final : public Object {
public:
    using StartCompletion =
        std::function<void(bool success, std::optional<HGPictureInPictureErrorCode> error)>;

    // On tablets (device class 2) only.
    static bool isPictureInPictureSupported();

    // Held weakly.
    std::shared_ptr<HGPictureInPictureControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<HGPictureInPictureControllerDelegate>& delegate) {
        _delegate = delegate;
    }

    // The applications able to float their video, in the order they connected.
    const std::vector<std::shared_ptr<const HGPictureInPictureApplication>>&
    pictureInPictureApplications() const {
        return _applications;
    }
    // An application connects (replacing one of the same process) or goes;
    // a floating video of one that goes stops.
    void
    addPictureInPictureApplication(const std::shared_ptr<const HGPictureInPictureApplication>& application);
    void removePictureInPictureApplicationWithProcessIdentifier(std::int32_t processIdentifier);

    // The application whose video floats, or nullptr.
    std::shared_ptr<const HGPictureInPictureApplication> activePictureInPictureApplication() const;
    bool isPictureInPictureActive() const { return _viewController != nullptr; }
    const std::shared_ptr<HGPictureInPictureViewController>& activePictureInPictureViewController() const {
        return _viewController;
    }

    // Whether the application, leaving the screen, should continue its video
    // floating: it asks to, nothing floats and playback is not interrupted.
    bool shouldStartPictureInPictureForApplicationEnteringBackground(
        const std::shared_ptr<const HGPictureInPictureApplication>& application) const;
    // Floats the application's video: makes its view controller, hands it to
    // the delegate and, when the delegate gave it a content container, runs
    // the start animation there (from `initialFrame`, the video's place in
    // the application). The completion (may be empty) runs once the content
    // is in place, or at once with the reason of a refusal.
    void startPictureInPictureForApplicationEnteringBackgroundAnimatedCompletionHandler(
        const std::shared_ptr<const HGPictureInPictureApplication>& application, bool animated,
        StartCompletion completion);
    // The floating video goes back into its application (at `finalFrame`)
    // and its view controller is let go; nothing when none floats.
    void stopPictureInPicture(const Rect& finalFrame = {});

    // The lock screen interrupts playback, and lets it go on.
    void pictureInPictureInterruptionBegan() { _interrupted = true; }
    void pictureInPictureInterruptionEnded() { _interrupted = false; }
    bool isInterrupted() const { return _interrupted; }

    // Where an application's video starts floating from when nobody says (reference space).
    static constexpr Rect kDefaultInitialFrame{{0, 0}, {320, 180}};

private:
    void _destroyViewController();

    std::weak_ptr<HGPictureInPictureControllerDelegate> _delegate;
    std::vector<std::shared_ptr<const HGPictureInPictureApplication>> _applications;
    std::shared_ptr<HGPictureInPictureViewController> _viewController;
    bool _interrupted = false;
};
