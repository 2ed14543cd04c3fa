#pragma once

#include "toolkit/TKControl.h"
#include "toolkit/TKViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class MPULockScreenMediaControlsViewController;
class TKImageView;
class TKLabel;

// Hears the user's hands on the media controls.
class MPULockScreenMediaControlsViewControllerDelegate {
public:
    virtual ~MPULockScreenMediaControlsViewControllerDelegate() = default;
    virtual void mediaControlsViewControllerDidReceiveInteractionEvent(MPULockScreenMediaControlsViewController& controller) = 0;
};

// One transport control of the media controls, drawn as its glyph in white:
// the previous or next track (two triangles against a bar) or play and pause
// (a triangle while paused, two bars while playing).
class MPUTransportButton final : public TKControl {
public:
    enum class Kind { PreviousTrack, PlayPause, NextTrack };
    static constexpr double kSide = 44;

    explicit MPUTransportButton(Kind kind);

    Kind kind() const { return _kind; }
    bool showsPause() const { return _showsPause; }
    void setShowsPause(bool showsPause);

    // A finger on the control dims its glyph.
    void setHighlighted(bool highlighted) override;
    void drawRect(const Rect& rect) override;

protected:
    bool _drawsContent() const override { return true; }

private:
    const Kind _kind;
    bool _showsPause = false;
};

// The media-player library's lock-screen media controls: a plate with the
// title of what plays (the now-playing application's name while it reports
// none) over its artist, and its transport controls (previous, play or pause,
// next), and the current artwork as a separate view that its host places
// where it likes. It follows the system's now-playing service while it is
// visible (between its appearance transitions) and sends the service its
// commands; every touch on a control is told to the delegate. The
// media-player UI library's pieces live in the UI services library until the
// shell needs more of them. Main thread only.
class MPULockScreenMediaControlsViewController : public TKViewController {
public:
    // The now-playing service's commands the controls send.
    static constexpr std::uint32_t kCommandTogglePlayPause = 2;
    static constexpr std::uint32_t kCommandNextTrack = 4;
    static constexpr std::uint32_t kCommandPreviousTrack = 5;

    MPULockScreenMediaControlsViewController();
    ~MPULockScreenMediaControlsViewController() override;

    const std::shared_ptr<TKImageView>& artworkView() const { return _artworkView; }
    void setDelegate(const std::shared_ptr<MPULockScreenMediaControlsViewControllerDelegate>& delegate) {
        _delegate = delegate;
    }
    // A touch on a control.
    void noteInteraction();

    // What the plate shows (made with the view).
    const std::shared_ptr<TKLabel>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<TKLabel>& artistLabel() const { return _artistLabel; }
    const std::shared_ptr<MPUTransportButton>& previousTrackButton() const { return _previousTrackButton; }
    const std::shared_ptr<MPUTransportButton>& playPauseButton() const { return _playPauseButton; }
    const std::shared_ptr<MPUTransportButton>& nextTrackButton() const { return _nextTrackButton; }
    // Whether the controls follow the now-playing service.
    bool isFollowingNowPlaying() const { return _following; }

    void loadView() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void _setFollowingNowPlaying(bool following);
    void _updateFromNowPlaying();
    void _sendCommand(std::uint32_t command);

    std::shared_ptr<TKImageView> _artworkView;
    std::shared_ptr<TKLabel> _titleLabel;
    std::shared_ptr<TKLabel> _artistLabel;
    std::shared_ptr<MPUTransportButton> _previousTrackButton;
    std::shared_ptr<MPUTransportButton> _playPauseButton;
    std::shared_ptr<MPUTransportButton> _nextTrackButton;
    std::weak_ptr<MPULockScreenMediaControlsViewControllerDelegate> _delegate;
    std::shared_ptr<Object> _nowPlayingToken;
    bool _following = false;
};
