#pragma once

#include "car/KSUICorvidScreenAnimationController.h"
#include "homescreen/KSIconAnimator.h"

#include <functional>
#include <memory>
#include <string>

class KSAlert;
class KSFolderController;
class KSIcon;
class TKView;

// What the car's launcher zooms share: a full-screen view (an application's
// car scene, the car alert standing in for it, or now playing) zooms out of
// or into its launcher icon, driven by an icon animator on the launcher's
// current page. The icon on the page cross-fades with the view; an icon on no
// page lets the view come from the middle of the grid; with reduced motion
// the view only fades. The result is reported once. Main queue only.
class KSUICorvidLauncherZoomAnimation : public KSUICorvidScreenAnimationController,
                                        public KSIconAnimatorDelegate {
public:
    KSUICorvidLauncherZoomAnimation(
        std::shared_ptr<KSUIAnimationControllerTransitionContextProvider> provider,
        std::shared_ptr<KSCorvidScreenController> corvidScreenController,
        std::shared_ptr<KSAlert> alertImpersonator, bool fromAssistant);

    const std::shared_ptr<TKView>& viewToAnimate() const { return _viewToAnimate; }
    const std::shared_ptr<KSIconAnimator>& iconAnimator() const { return _iconAnimator; }
    const std::shared_ptr<KSAlert>& alertImpersonator() const { return _alertImpersonator; }
    bool isFromAssistant() const { return _fromAssistant; }

    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;
    void iconAnimatorWasInvalidated(KSIconAnimator& animator) override;
    void startAnimation() override;

protected:
    // The application that zooms (the activating one up, the deactivating one down).
    virtual std::shared_ptr<KSWorkspaceApplication> _zoomingApp() const = 0;
    // The launcher icon the zoom uses: the setting that names it, else the bundle identifier.
    virtual std::string _iconIdentifier() const = 0;
    virtual double _animationDelay() const { return 0; }
    // The fraction the icon animator starts from.
    virtual double _startFraction() const = 0;
    // The cross-fade of the icon animator: 1 opening, 2 closing.
    virtual std::uint64_t _crossfadeType() const = 0;
    // Whether the focus look of the reference icon is kept while it is away.
    virtual bool _keepsReferenceIconFocus() const = 0;
    // The icon animator's run and the status-bar separator alongside it.
    virtual void _animateZoomWithCompletion(KSIconAnimator::Completion completion) = 0;
    // Invalidation reported while the animation waits to start is ignored.
    virtual bool _ignoresInvalidationWhileWaiting() const = 0;
    virtual void _beforeZoomStep() {}
    // What zooms: a host view of the alert or of the application's car scene.
    virtual std::shared_ptr<TKView> _newViewToAnimate();
    virtual void _cleanupHosting();

    void _prepareAnimation() override;
    void _cleanupAnimation() override;
    // Installs the view and the icon animator.
    void _prepareZoom();
    void _noteZoomDidFinish();
    void _noteDependencyDidInvalidate();
    void _setReferenceIconViewIsInTransitionIfAppropriate(bool inTransition);
    // The separator of the car status bar, hidden or shown in an animation.
    void _setSeparatorHiddenWithDurationDelay(bool hidden, double duration, double delay) const;

private:
    std::shared_ptr<TKView> _viewToAnimate;
    std::shared_ptr<KSIconAnimator> _iconAnimator;
    std::shared_ptr<KSAlert> _alertImpersonator;
    bool _animationFinished = false;
    bool _fromAssistant = false;
};
