#pragma once

#include "hardware/KSCoordinatedPresenting.h"
#include "legacylock/KSPresentingDelegate.h"

#include "controlcenterui/CCUIControlCenterObserver.h"
#include "foundation/Date.h"
#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "toolkit/TKGestureRecognizerDelegate.h"
#include "toolkit/TKLongPressGestureRecognizer.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "toolkit/TKViewAnimation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSLockScreenView;
class KSLockScreenViewController;
class RunLoopTimer;
class TKBasicAnimation;

// The hint manager's own recognizers; they behave as the toolkit's.
class KSLockScreenHintTapGestureRecognizer final : public TKTapGestureRecognizer {};
class KSLockScreenHintLongPressGestureRecognizer final : public TKLongPressGestureRecognizer {};
class KSLockScreenHintPanGestureRecognizer final : public TKPanGestureRecognizer {};

// Where one touch on the older lock screen is in its hint sequence.
enum class KSLockScreenHintGestureState : std::int64_t {
    None = 0,
    Tapped = 1,
    EndingTap = 2,
    Pressing = 3,
    Pressed = 4,
    EndingPress = 5,
    CancellingPress = 6,
    Panning = 7,
    EndingPan = 8,
    CancellingPan = 9,
};
// "KSLockScreenHintGestureStateNone" ... ; "[Invalid]" for a value outside the list.
std::string KSLockScreenHintGestureStateName(std::int64_t state);

// Lets one touch on the older lock screen drive exactly one of the things
// that can be pulled out of it: the notification centre (1, top edge), the
// camera (2), the control centre (3, bottom edge), the notification list (4),
// the lock-screen view's own paging (5) and the bottom-left application (6),
// chosen by where the touch is, in the priority order 1, 2, 6, 3, 4, 5.
// A quick tap nudges the controller's content out by its hint displacement
// and back, a press holds it out while the finger rests, and a pan hands the
// real presentation to the controller. It carries a tap, a long press and a
// pan of its own on the lock-screen view, and arbitrates the registered
// controllers' own ("guest") gestures. The older lock-screen controller
// makes one, gives it the view and registers its controllers. Main thread only.
class KSLockScreenHintManager final : public Object,
                                      public TKGestureRecognizerDelegate,
                                      public KSPresentingDelegate,
                                      public CCUIControlCenterObserver {
public:
    using State = KSLockScreenHintGestureState;
    static constexpr const char* kGrabberRequester = "LockScreenHintManager";
    // A touch shorter than this is a tap.
    static constexpr double kTapPeriod = 0.1;
    // A press over a view of a conflicting gesture waits this long to begin.
    static constexpr double kConflictingPressDelay = 0.05;
    static constexpr double kTapOutDuration = 0.2;
    static constexpr double kTapBackDuration = 0.405;
    static constexpr double kPressDismissalDuration = 0.25;
    static constexpr double kGrabberAnimationDuration = 0.25;

    // Use create: it also starts observing.
    KSLockScreenHintManager();
    static std::shared_ptr<KSLockScreenHintManager> create();
    ~KSLockScreenHintManager() override;

    const std::shared_ptr<KSLockScreenView>& lockScreenView() const { return _lockScreenView; }
    void setLockScreenView(const std::shared_ptr<KSLockScreenView>& view);
    bool isGestureHandlingEnabled() const { return _gestureHandlingEnabled; }
    void setGestureHandlingEnabled(bool enabled);

    // Registers a controller that answers the guest-gesture operations
    // (presenting delegate, gestures, cancel, re-enable, tap-excluded views);
    // any other, or one registered already, is refused and logged.
    void addCoordinatedPresentingController(const std::shared_ptr<KSCoordinatedPresenting>& controller);
    void removeCoordinatedPresentingController(const std::shared_ptr<KSCoordinatedPresenting>& controller);
    void resetCoordinatedPresentingController(const std::shared_ptr<KSCoordinatedPresenting>& controller);
    bool isCoordinatedPresentingControllerRegistered(const KSCoordinatedPresenting* controller) const;

    // The active controller's edge, asked once per sequence (0 until then).
    std::uint64_t activeHintEdge();

    const std::shared_ptr<KSLockScreenHintTapGestureRecognizer>& tapGesture() const { return _tapGesture; }
    const std::shared_ptr<KSLockScreenHintLongPressGestureRecognizer>& longPressGesture() const {
        return _longPressGesture;
    }
    const std::shared_ptr<KSLockScreenHintPanGestureRecognizer>& panGesture() const { return _panGesture; }
    // The local gestures and every registered controller's.
    const std::vector<std::shared_ptr<TKGestureRecognizer>>& gestures() const { return _gestures; }
    State gestureState() const { return _gestureState; }
    void setGestureState(State state);
    std::shared_ptr<KSCoordinatedPresenting> previousActiveController() const { return _previousActiveController.lock(); }
    std::shared_ptr<KSCoordinatedPresenting> activeController() const { return _activeController.lock(); }
    const std::optional<Date>& initialTouchTimeStamp() const { return _initialTouchTimeStamp; }
    const Point& initialPanLocationInViewSpace() const { return _initialPanLocationInViewSpace; }
    bool guestGestureActive() const { return _guestGestureActive; }
    void setGuestGestureActive(bool active);
    bool didEvaluatePressDelay() const { return _didEvaluatePressDelay; }

    // The controller a touch at `point` (in the lock-screen view) picks for a
    // presentation (pan) or a bounce (tap, press); nullptr for none.
    std::shared_ptr<KSCoordinatedPresenting> controllerForLocation(const Point& point, bool forPresentation);
    // 1 when `a` comes before `b` in the priority order, -1 after, 0 otherwise.
    static int compareControllerIdentifiers(std::int64_t a, std::int64_t b);

    // TKGestureRecognizerDelegate
    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                             const std::shared_ptr<TKTouch>& touch) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) override;
    bool gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) override;

    // KSPresentingDelegate: the guest gestures.
    bool presentingControllerGestureRecognizerShouldReceiveTouch(
        KSCoordinatedPresenting* controller, const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKTouch>& touch) override;
    bool presentingControllerGestureRecognizerShouldBegin(
        KSCoordinatedPresenting* controller, const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    void presentingControllerWillHandleGesture(KSCoordinatedPresenting* controller,
                                               const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    void presentingControllerDidFinishPresentation(KSCoordinatedPresenting* controller) override;
    void presentingControllerConflictingGestureDidBegin(KSCoordinatedPresenting* controller,
                                                        const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    void presentingControllerConflictingGestureDidEnd(KSCoordinatedPresenting* controller,
                                                      const std::shared_ptr<TKGestureRecognizer>& recognizer) override;

    // CCUIControlCenterObserver
    void controlCenterDidDismiss() override;
    void notificationCenterDidDismiss();

    // The targets of the local gestures.
    void _handleTap(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    void _handlePan(const std::shared_ptr<TKGestureRecognizer>& recognizer);

private:
    struct Registration {
        std::weak_ptr<KSCoordinatedPresenting> controller;
        const KSCoordinatedPresenting* key;
        std::vector<std::shared_ptr<TKGestureRecognizer>> gestures;
        std::vector<std::shared_ptr<TKGestureRecognizer>> conflictingGestures;
    };
    using AnimationCompletion = std::function<void(KSLockScreenHintManager& manager,
                                                   const std::shared_ptr<KSCoordinatedPresenting>& controller,
                                                   bool finished)>;

    void _startObserving();
    void _installLocalGestures();
    void _removeAllGestures();
    std::vector<std::shared_ptr<TKGestureRecognizer>> _localGestures() const;
    bool _isLocalGesture(const TKGestureRecognizer* recognizer) const;
    bool _isInGestures(const TKGestureRecognizer* recognizer) const;
    void _setLocalGestureEnabled(const std::shared_ptr<TKGestureRecognizer>& recognizer, bool enabled);
    void _setLocalGesturesEnabled(bool enabled);
    void _resetGesture(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    void _reenableAllGestures();
    void _cancelGuestGesturesExceptForController(const KSCoordinatedPresenting* controller);
    const Registration* _registration(const KSCoordinatedPresenting* controller) const;
    // While gesture handling is on: `recognizer` is one of the registered controller's conflicting gestures.
    bool _isConflictingGestureOfController(const KSCoordinatedPresenting* controller,
                                           const std::shared_ptr<TKGestureRecognizer>& recognizer) const;
    std::shared_ptr<KSCoordinatedPresenting> _registeredController(const KSCoordinatedPresenting* controller) const;
    std::shared_ptr<KSLockScreenViewController> _lockScreenViewController() const;
    std::shared_ptr<KSCoordinatedPresenting> _controllerForIdentifier(std::int64_t identifier) const;
    std::optional<Rect> _zoneForIdentifier(std::int64_t identifier) const;
    std::shared_ptr<KSCoordinatedPresenting> _controllerForGesture(const std::shared_ptr<TKGestureRecognizer>& gesture);
    std::shared_ptr<TKGestureRecognizer> _gestureLike(const KSCoordinatedPresenting* controller,
                                                      const TKGestureRecognizer& gesture) const;
    std::shared_ptr<TKGestureRecognizer> _tapGestureForActiveController() const;
    bool _controllerExcludesViewsForGesture(const KSCoordinatedPresenting* controller,
                                            const std::shared_ptr<TKGestureRecognizer>& gesture) const;
    bool _shouldHintGestureBegin(const std::shared_ptr<TKGestureRecognizer>& gesture);
    bool _hasTapPeriodElapsed() const;
    void _scheduleTapPeriodElapsed(double delay);
    void _cancelTapPeriodElapsed();
    Point _edgePoint(const Point& location, std::uint64_t edge) const;
    Point _hintPoint(const Point& edgePoint, std::uint64_t edge, double displacement) const;
    static Point _returnVelocity(const Point& edgePoint, std::uint64_t edge);
    void _presentForTapOrPress(const std::shared_ptr<TKGestureRecognizer>& gesture,
                               const std::function<void(const Point& hintPoint)>& block, bool abort);
    // Moves the controller's transition to `point` (at rest) in one view
    // animation; the completion runs while the manager and the controller live.
    void _animateControllerToPoint(const std::shared_ptr<const TKBasicAnimation>& prototype,
                                   TKViewAnimationOptions options,
                                   const std::shared_ptr<KSCoordinatedPresenting>& controller, const Point& point,
                                   AnimationCompletion completion);
    void _showTapHint();
    void _showPressHint(bool fromCurrentState);
    void _dismissForPress(const std::shared_ptr<KSCoordinatedPresenting>& controller, bool abort);
    Point _clampedPanLocation(const Point& location) const;
    void _updateGrabbersForController(const std::shared_ptr<KSCoordinatedPresenting>& controller);
    void _resetGestureSequence();
    void _resetAndReenable();

    bool _gestureHandlingEnabled = false;
    bool _guestGestureActive = false;
    bool _didEvaluatePressDelay = false;
    std::shared_ptr<KSLockScreenView> _lockScreenView;
    std::shared_ptr<KSLockScreenHintTapGestureRecognizer> _tapGesture;
    std::shared_ptr<KSLockScreenHintLongPressGestureRecognizer> _longPressGesture;
    std::shared_ptr<KSLockScreenHintPanGestureRecognizer> _panGesture;
    std::vector<std::shared_ptr<TKGestureRecognizer>> _gestures;
    std::vector<Registration> _registrations;
    State _gestureState = State::None;
    std::weak_ptr<KSCoordinatedPresenting> _previousActiveController;
    std::weak_ptr<KSCoordinatedPresenting> _activeController;
    std::uint64_t _activeHintEdge = 0;
    std::optional<Date> _initialTouchTimeStamp;
    Point _initialPanLocationInViewSpace{-1, -1};
    std::shared_ptr<RunLoopTimer> _tapPeriodTimer;
    std::shared_ptr<Object> _observerToken;
    bool _observingControlCenter = false;

    void _handlePress(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    void _tapPeriodElapsed();
};
