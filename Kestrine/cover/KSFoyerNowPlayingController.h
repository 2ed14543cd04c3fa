#pragma once

#include "cover/KSFoyerViewControllerBase.h"
#include "legacylock/KSLockScreenNowPlayingController.h"

#include "kestrineuiservices/MPULockScreenMediaControlsViewController.h"

#include <memory>
#include <vector>

class TKImageView;

// The base of the two now-playing content controllers: they darken the background.
class KSFoyerNowPlayingViewController : public KSFoyerViewControllerBase {
public:
    void aggregateAppearance(KSFoyerAppearance& appearance) override;
};

// The media controls on the main page: above the list, content below stays visible.
class KSFoyerMediaControlsViewController : public KSFoyerNowPlayingViewController,
                                           public MPULockScreenMediaControlsViewControllerDelegate {
public:
    explicit KSFoyerMediaControlsViewController(std::shared_ptr<MPULockScreenMediaControlsViewController> controls);

    const std::shared_ptr<MPULockScreenMediaControlsViewController>& mediaControlsViewController() const {
        return _mediaControlsViewController;
    }
    std::int64_t presentationType() const override { return 1; }
    std::int64_t presentationPriority() const override { return 5; }
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;
    void mediaControlsViewControllerDidReceiveInteractionEvent(MPULockScreenMediaControlsViewController&) override;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void _layoutMediaControls();
    void _updatePersistentUpdatesEnabled(bool enabled);

    std::shared_ptr<MPULockScreenMediaControlsViewController> _mediaControlsViewController;
};

// The current artwork, large, under the controls; it covers what has a lower
// priority (the user picture) and takes no touches.
class KSFoyerMediaArtworkViewController : public KSFoyerNowPlayingViewController {
public:
    explicit KSFoyerMediaArtworkViewController(std::shared_ptr<TKImageView> artworkView);

    const std::shared_ptr<TKImageView>& artworkView() const { return _artworkView; }
    std::int64_t presentationType() const override { return 2; }
    std::int64_t presentationPriority() const override { return 2; }
    void aggregateBehavior(KSFoyerBehavior& behavior) override;
    void updateForPresentation(const std::shared_ptr<const KSFoyerPresentation>& presentation) override;

    void viewDidLoad() override;

private:
    std::shared_ptr<TKImageView> _artworkView;
};

// Decides whether media controls show (see its base) and makes the pair of
// content controllers that show them, split from one media-controls view
// controller so that each is placed by its own type and priority.
class KSFoyerNowPlayingController : public KSLockScreenNowPlayingController {
public:
    explicit KSFoyerNowPlayingController(std::shared_ptr<KSMediaController> mediaController);

    const std::shared_ptr<KSFoyerMediaControlsViewController>& controlsViewController() const {
        return _controlsViewController;
    }
    const std::shared_ptr<KSFoyerMediaArtworkViewController>& artworkViewController() const {
        return _artworkViewController;
    }
    // Controls first.
    std::vector<std::shared_ptr<KSFoyerViewControllerBase>> viewControllers() const;

private:
    std::shared_ptr<KSFoyerMediaControlsViewController> _controlsViewController;
    std::shared_ptr<KSFoyerMediaArtworkViewController> _artworkViewController;
};
