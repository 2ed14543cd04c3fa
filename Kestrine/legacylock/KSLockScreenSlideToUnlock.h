#pragma once

#include "legacylock/KSLockScreenViewSupport.h"

#include "graphics/Geometry.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class KSLockScreenView;
class TKGlintyStringView;
class TKView;

// The older lock screen's slide to unlock: the glinting text in the main
// page's HUD, its start (late by a few seconds where a fingerprint may unlock
// first), the shake that shows a custom text for a moment, the white display
// plug-ins and setup ask for, and hiding by requester. Made and owned by the
// lock screen view, which stays the text's delegate and passes its calls on.
class KSLockScreenSlideToUnlock {
public:
    // Seconds before slide to unlock starts where a fingerprint may unlock first.
    static constexpr double kSlideToUnlockDelay = 3.25;
    static constexpr double kSlideToUnlockRestartDelay = 2.0;
    static constexpr double kShakeHoldDuration = 1.5;

    // Puts the text in the view's HUD. `backgroundsChanged` runs where the
    // text's place or look changed, for the view to tint it again.
    KSLockScreenSlideToUnlock(KSLockScreenView& view, std::function<void()> backgroundsChanged);
    ~KSLockScreenSlideToUnlock();
    KSLockScreenSlideToUnlock(const KSLockScreenSlideToUnlock&) = delete;
    KSLockScreenSlideToUnlock& operator=(const KSLockScreenSlideToUnlock&) = delete;

    const std::shared_ptr<TKGlintyStringView>& slideToUnlockView() const { return _slideToUnlockView; }
    // None shows the default text.
    void setCustomSlideToUnlockText(const std::optional<std::string>& text);
    void setCustomSlideToUnlockLanguage(const std::string& language);
    void startAnimating();
    void stopAnimating();
    void shakeSlideToUnlockTextWithCustomText(const std::string& text);
    bool isShakingSlideToUnlockText() const { return _isShaking; }
    void setSlideToUnlockHiddenForRequester(bool hidden, const std::string& requester);
    const KSLockScreenViewSupport::RequesterSet& hiddenRequesters() const { return _hiddenRequesters; }
    void setSlideToUnlockBlurHiddenForRequester(bool hidden, const std::string& requester);
    void setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(bool uses,
                                                                         const std::string& requester);

    // The text's frame in `view`'s coordinates.
    Rect frameInView(const std::shared_ptr<TKView>& view) const;
    // Glints while its place, in `lockView`, meets the `visible` part of the pages.
    void animateWhileVisible(const Rect& visible, const std::shared_ptr<TKView>& lockView);
    void adjustTextBlurForPercentScrolled(double percentage);
    // The text's blur is hidden while the view's content underlay is overridden.
    void updateBlurVisibility();
    // Places the text at the HUD's bottom, higher without an underlay.
    // Answers whether a frame changed.
    bool layoutInHUD(const Rect& hud, bool hasContentUnderlay);
    // The text's and the shake's animations ended.
    void fadeOutAnimationDidStop();
    void shakeAnimationDidStop();

    static std::string defaultSlideToUnlockText();

private:
    void _startAnimatingWithDelay(double delay);
    void _delayedStartFinished();
    void _cancelDelayedStart();

    KSLockScreenView& _view;
    std::function<void()> _backgroundsChanged;
    std::shared_ptr<TKGlintyStringView> _slideToUnlockView;
    std::shared_ptr<TKView> _parentSpringView;
    std::shared_ptr<TKView> _springView;
    bool _isShaking = false;
    bool _isAnimating = false;
    std::map<std::string, int> _whiteModeRequesters;
    KSLockScreenViewSupport::RequesterSet _hiddenRequesters;
};
