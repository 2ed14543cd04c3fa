#pragma once

#include "cover/KSFoyerViewBase.h"

#include "toolkit/TKAnimation.h"

#include <functional>
#include <memory>

class KSFoyerPresentation;
class KSFoyerStatusTextView;
class KSFoyerVibrantWallpaperButton;
class KSSlideUpAppGrabberView;
class KSUICallToActionLabel;
class KSWallpaperEffectView;
class TKLegibilitySettings;

// The view of the cover's main page content. It places the page's fixed
// accessories around the edges (the logout button in the bottom trailing
// corner, the slide-up grabber in the bottom leading one, the status text
// between them above the page dots, the call to action just above the
// status text), keeps their legibility in step with the cover's, shakes the
// call to action when a fingerprint does not match, and publishes the
// accessories as regions for the content presented over the page. Main
// thread only.
class KSFoyerMainPageView : public KSFoyerViewBase, public TKAnimationDelegate {
public:
    using Completion = std::function<void()>;

    static std::shared_ptr<KSFoyerMainPageView> withFrame(const Rect& frame);
    // Use withFrame, which also builds the call-to-action containers.
    explicit KSFoyerMainPageView(const Rect& frame);
    ~KSFoyerMainPageView() override;

    const std::shared_ptr<KSUICallToActionLabel>& callToActionLabel() const { return _callToActionLabel; }
    void setCallToActionLabel(const std::shared_ptr<KSUICallToActionLabel>& label);
    const std::shared_ptr<KSFoyerStatusTextView>& statusTextView() const { return _statusTextView; }
    void setStatusTextView(const std::shared_ptr<KSFoyerStatusTextView>& view);
    const std::shared_ptr<KSFoyerVibrantWallpaperButton>& logoutButtonView() const { return _logoutButtonView; }
    void setLogoutButtonView(const std::shared_ptr<KSFoyerVibrantWallpaperButton>& button);
    const std::shared_ptr<KSSlideUpAppGrabberView>& slideUpAppGrabberView() const { return _slideUpAppGrabberView; }
    void setSlideUpAppGrabberView(const std::shared_ptr<KSSlideUpAppGrabberView>& grabber);
    // With a grabber only: puts it into the view or takes it out.
    void setSlideUpAppGrabberViewVisible(bool visible);
    // The blurred wallpaper behind the grabber, made once the grabber is given legibility and allows vibrancy.
    const std::shared_ptr<KSWallpaperEffectView>& slideUpAppGrabberBackgroundView() const {
        return _slideUpAppGrabberBackgroundView;
    }

    bool fakeWallpaperVisible() const { return _fakeWallpaperVisible; }
    // While the wallpaper is drawn by effect views, the logout button's and the
    // grabber's blurred wallpapers cover the whole screen, so that they line up with it.
    void setFakeWallpaperVisible(bool visible);

    // The trailing corner is the left one in right-to-left layout.
    bool isLayoutRightToLeft() const { return _layoutRightToLeft; }
    void setLayoutRightToLeft(bool rightToLeft);

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void updateForLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings);
    // The logout button hugs its corner while presented content overlaps it.
    void updateForPresentation(const std::shared_ptr<const KSFoyerPresentation>& presentation);
    bool logoutHugCorner() const { return _logoutHugCorner; }

    // Shakes the call to action sideways; the completion runs once, when the
    // shake stops, when a new shake starts, or when the view goes away first.
    void shakeCallToActionWithCompletion(Completion completion);
    void animationDidStopFinished(const std::shared_ptr<TKAnimation>& animation, bool finished) override;

    // The containers that the shake moves: the outer one is placed by layout, the inner holds the label.
    const std::shared_ptr<TKView>& callToActionShakeContainerParentView() const {
        return _callToActionShakeContainerParentView;
    }
    const std::shared_ptr<TKView>& callToActionShakeContainer() const { return _callToActionShakeContainer; }

    void layoutSubviews() override;
    // One region per present accessory, role Accessory: grabber, logout button, status text, call to action.
    std::vector<std::shared_ptr<KSFoyerRegion>> presentationRegions() const override;

private:
    EdgeInsets _logoutButtonInsets() const;
    void _layoutLogoutButton();
    void _layoutSlideUpAppGrabber();
    void _layoutStatusText();
    void _layoutCallToAction();
    void _updateLogoutButtonLegibility();
    void _updateSlideUpAppGrabberLegibility();
    void _updateFullscreenEffectViews();
    void _callShakeCompletion();

    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::shared_ptr<KSWallpaperEffectView> _slideUpAppGrabberBackgroundView;
    bool _logoutHugCorner = false;
    bool _layoutRightToLeft = false;
    Completion _callToActionShakeCompletion;
    std::shared_ptr<TKView> _callToActionShakeContainerParentView;
    std::shared_ptr<TKView> _callToActionShakeContainer;
    std::shared_ptr<KSUICallToActionLabel> _callToActionLabel;
    bool _fakeWallpaperVisible = false;
    std::shared_ptr<KSFoyerStatusTextView> _statusTextView;
    std::shared_ptr<KSFoyerVibrantWallpaperButton> _logoutButtonView;
    std::shared_ptr<KSSlideUpAppGrabberView> _slideUpAppGrabberView;
};
