#pragma once

#include "foundation/Date.h"
#include "icons/KSIcon.h"
#include "icons/KSIconProgressViewDelegate.h"
#include "toolkit/TKView.h"

#include <memory>

class KSIconProgressTransition;
class KSIconProgressStateTransition;
class KSIconProgressPausedTransition;
class KSIconProgressFractionTransition;
class TKDisplayLink;
class TKGraphicsContext;
class TKImage;

// The download progress laid over an icon image: a dark veil while waiting,
// a ring growing into a pie while loading, a hole opening over the icon when
// done, and a pause symbol. What it is told (the model) and what it shows move
// apart and are brought together by at most one transition per aspect (state,
// pause, fraction), stepped by a display link at half the display rate that
// runs only while something moves.
class KSIconProgressView : public TKView {
public:
    explicit KSIconProgressView(const Rect& frame);
    ~KSIconProgressView() override;

    // Fractions are clamped to 0...1 and NaN is taken as 0, so the shown pie always
    // reaches what it is told.
    void setStatePausedFractionLoadedAnimated(KSIconProgressState state, bool paused, double fraction,
                                              bool animated);
    bool canAnimate() const { return _canAnimate; }
    // false jumps every aspect to the model at once.
    void setCanAnimate(bool canAnimate);
    const std::shared_ptr<TKImage>& overlayImage() const { return _overlayImage; }
    void setOverlayImage(const std::shared_ptr<TKImage>& image);
    std::shared_ptr<KSIconProgressViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSIconProgressViewDelegate>& delegate) { _delegate = delegate; }

    KSIconProgressState displayedState() const { return _displayedState; }
    bool displayingPaused() const { return _displayingPaused; }
    double displayedFraction() const { return _displayedFraction; }
    double backgroundAlpha() const { return _backgroundAlpha; }
    double foregroundAlpha() const { return _foregroundAlpha; }
    double circleRadiusFraction() const { return _circleRadiusFraction; }
    double pauseRadiusFraction() const { return _pauseRadiusFraction; }
    bool isDisplayLinkRunning() const { return _displayLink != nullptr; }
    // The 42-point square centred in the bounds.
    Rect circleBoundingRect() const;

    void drawRect(const Rect& rect) override;

protected:
    bool _drawsContent() const override { return true; }

private:
    friend class KSIconProgressStateTransition;
    friend class KSIconProgressNoneWaitingStateTransition;
    friend class KSIconProgressWaitingLoadingStateTransition;
    friend class KSIconProgressLoadingNoneStateTransition;
    friend class KSIconProgressPausedTransition;
    friend class KSIconProgressFractionTransition;

    void _updateTransitionsAnimated(bool animated);
    void _updatePausedTransitionAnimated(bool animated);
    void _updateStateTransitionAnimated(bool animated);
    void _updateFractionTransitionAnimated(bool animated);
    bool _hasTransitions() const;
    void _ensureDisplayLink();
    void _removeDisplayLink();
    void _onDisplayLink();
    void _drawOutgoingCircle(TKGraphicsContext& context, const Point& center);

    KSIconProgressState _modelState = KSIconProgressState::None;
    bool _modelPaused = false;
    double _modelFraction = 0;
    KSIconProgressState _displayedState = KSIconProgressState::None;
    bool _displayingPaused = false;
    double _displayedFraction = 0;
    double _backgroundAlpha = 0;
    double _foregroundAlpha = 0;
    double _circleRadiusFraction = 0;
    double _pauseRadiusFraction = 0;
    std::shared_ptr<KSIconProgressStateTransition> _activeStateTransition;
    std::shared_ptr<KSIconProgressPausedTransition> _activePausedTransition;
    std::shared_ptr<KSIconProgressFractionTransition> _activeFractionTransition;
    std::shared_ptr<TKDisplayLink> _displayLink;
    TimeInterval _lastUpdate = 0;
    bool _canAnimate = true;
    std::weak_ptr<KSIconProgressViewDelegate> _delegate;
    std::shared_ptr<TKImage> _overlayImage;

    friend class KSIconProgressViewTestApi;
    // The pie drawn at `fraction`, shared per whole percent by every progress view.
    static std::shared_ptr<TKImage> _pieImageAtFraction(double fraction);
};
