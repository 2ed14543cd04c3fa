#pragma once

#include "multitasking/KSPIPContentViewLayoutSettings.h"

#include "graphics/Geometry.h"
#include "hoverglass/HGPictureInPictureContentContainer.h"
#include "toolkit/TKGestureRecognizerDelegate.h"
#include "toolkit/TKViewAnimation.h"
#include "toolkit/TKViewController.h"

#include <memory>

class HGPictureInPictureViewController;
class TKGestureRecognizer;
class TKPanGestureRecognizer;
class TKPinchGestureRecognizer;
class TKRotationGestureRecognizer;
class WKDisplayLayoutElement;

// x pulled past [minimum, maximum] gives less and less, never more than `range` beyond.
double KSPIPRubberBand(double x, double minimum, double maximum, double range);
// |limit| x (1 - e^(-|rate| x |x|)), with the sign of x: approaches the limit, never reaches it.
double KSPIPExponentialRubberBand(double x, double limit, double rate);

// Hosts one floating video of the picture-in-picture library in the shell's
// picture-in-picture window, and gives it its behaviour on screen: it sits in
// a corner, kept the padding away from the edges; it can be dragged and
// flicked to another corner, pushed past a side edge to be stashed with 50
// points showing, pinched between the minimum and maximum size with a rubber
// band, twisted (it springs back), double-tapped back to its default size and
// tapped out of the stash. It runs the library's start, stop and rotation
// animations, and publishes the content's frame and level as a display
// layout element.
//
// The content view is placed by one of three layouts: the corner (at rest),
// the gesture's centre and size (while a gesture drives it), or a frame
// (from a start or stop preparation until the start animation). Its view
// fills the window; only the content takes touches. Main thread only.
class KSPIPContainerViewController final : public TKViewController,
                                           public HGPictureInPictureContentContainer,
                                           public KSPIPContentViewLayoutSettingsObserver,
                                           public TKGestureRecognizerDelegate {
public:
    // The padding kept on top of the margin, on every side.
    static constexpr double kContentViewPaddingOffset = 20;
    // What stays on screen of stashed content.
    static constexpr double kStashedVisibleWidth = 50;
    // How far past a side edge the content's centre goes to stash (and back in to unstash).
    static constexpr double kStashHysteresis = 5;

    enum class LayoutStyle : long { Corner = 0, Gesture = 1, Frame = 2 };

    // Makes the container and becomes the view controller's content container.
    static std::shared_ptr<KSPIPContainerViewController>
    withPictureInPictureViewController(std::shared_ptr<HGPictureInPictureViewController> viewController);
    // Use withPictureInPictureViewController.
    explicit KSPIPContainerViewController(std::shared_ptr<HGPictureInPictureViewController> viewController);
    ~KSPIPContainerViewController() override;

    const std::shared_ptr<HGPictureInPictureViewController>& pictureInPictureViewController() const {
        return _pictureInPictureViewController;
    }

    // --- For the picture-in-picture controller
    // Padding = insets + 20 on each side.
    void setContentViewPaddingAnimationDurationAnimationOptions(const EdgeInsets& insets, double duration,
                                                                TKViewAnimationOptions options);
    const EdgeInsets& contentViewPadding() const { return _contentViewPadding; }
    double displayLayoutElementLevel() const { return _displayLayoutElementLevel; }
    void setDisplayLayoutElementLevel(double level);

    // --- State, for those who look
    KSPIPContentViewPosition contentViewPosition() const { return _contentViewPosition; }
    const Size& contentViewSize() const { return _contentViewSize; }
    bool isContentViewStashed() const { return _stashContentView; }
    LayoutStyle layoutConstraintStyle() const { return _layoutConstraintStyle; }
    // The view of the hosted video.
    std::shared_ptr<TKView> contentView() const { return _contentView; }
    const std::shared_ptr<WKDisplayLayoutElement>& displayLayoutElement() const {
        return _displayLayoutElement;
    }

    // --- HGPictureInPictureContentContainer
    void preferredContentSizeDidChangeForPictureInPictureViewController() override;
    void prepareStartAnimationWithInitialLayerFrameCompletionHandler(const Rect& frame,
                                                                     Handler completionHandler) override;
    void performStartAnimationWithAnimationHandlerCompletionHandler(Handler animationHandler,
                                                                    Completion completionHandler) override;
    void performStopAnimationWithFinalLayerFrameAnimationHandlerCompletionHandler(
        const Rect& frame, Handler animationHandler, Completion completionHandler) override;
    void performRotateAnimationWithRotationCompletionHandler(long rotation,
                                                             Handler completionHandler) override;
    bool handleTapGesture() override;
    bool handleDoubleTapGesture() override;

    // --- KSPIPContentViewLayoutSettingsObserver
    void contentViewLayoutSettingsDidChange() override;

    // --- TKGestureRecognizerDelegate: pan, pinch and rotation run together.
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) override;

    // --- Accessibility: the size between the minimum (0) and the maximum (1).
    double KS_accessibilityContentViewScale() const;
    void KS_accessibilitySetContentViewScale(double scale);

    // --- View lifecycle
    void loadView() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSizeWithTransitionCoordinator(
        const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) override;

private:
    struct GestureConstraints {
        double centerX = 0;
        double centerY = 0;
        double width = 0;
        double height = 0;
        bool active = false;
    };

    // Places the content by the current layout.
    void _layoutContentView();
    void _updateContentViewLayoutConstraintsWithContentViewSize();
    void _updateContentViewLayoutConstraintsWithFrame(const Rect& frame);
    // The corner layout's horizontal margins, stash included.
    double _leftMargin() const;
    double _rightMargin() const;
    void _layoutNow();

    bool _stashContentViewWithContentViewCenter(const Point& center) const;
    Point _contentViewCenter() const;
    Rect _convertContentViewFrameFromReferenceSpace(const Rect& frame) const;

    void _handlePanGesture(TKPanGestureRecognizer& recognizer);
    void _handleRotationGesture(TKRotationGestureRecognizer& recognizer);
    void _handlePinchGesture(TKPinchGestureRecognizer& recognizer);
    void _handlePanRotationPinchGestureBeganState();
    void _adjustContentViewAnchorPointForGestureRecognizer(TKGestureRecognizer& recognizer);
    void _handlePanRotationPinchGestureEndedState();
    void _actuallyHandlePanRotationPinchGestureEndedState();
    // Lays the content out anew in an animation, the hosted window taking `size`.
    void _animateLayoutToHostedWindowSize(Size size, Handler animationHandler, Completion completionHandler);
    // Runs `action` on the next turn of the run loop, once however often it is asked for meanwhile.
    void _performOnceOnNextTurn(bool& scheduled, const char* message, void (KSPIPContainerViewController::*action)());
    Size _constrainContentViewSize(const Size& size) const;
    // Whether the preferred size has both sides, so that scales of it mean something.
    bool _hasPreferredAspect() const;
    // The pinch's scale bounds: the minimum and maximum widths over the preferred width.
    double _minimumScale() const;
    double _maximumScale() const;
    bool _anyGestureHandled() const {
        return _panGestureHandled || _rotationGestureHandled || _pinchGestureHandled;
    }

    void _updateContentViewLayoutSettingsAndLayoutIfNeeded();
    void _actuallyUpdateContentViewLayoutSettingsAndLayoutIfNeeded();
    // Writes to the shared settings without hearing the notice of it.
    void _writeSettings(const std::function<void()>& write);
    // Stores a new size, goes to the corner layout and animates there,
    // handing the size over, then writes it to the settings.
    void _animateToContentViewSize(const Size& size);

    void _updateDisplayLayoutElementReferenceFrame();

    std::shared_ptr<TKView> _contentView;
    Size _preferredContentSize;
    KSPIPContentViewPosition _contentViewPosition = KSPIPContentViewPosition::BottomRight;
    Size _contentViewSize;
    EdgeInsets _contentViewPadding{kContentViewPaddingOffset, kContentViewPaddingOffset,
                                   kContentViewPaddingOffset, kContentViewPaddingOffset};
    bool _addContentViewLayoutConstraints = true;
    bool _stashContentView = false;
    bool _updateContentViewLayoutSettingsAndLayoutIfNeededScheduled = false;
    bool _panGestureHandled = false;
    bool _rotationGestureHandled = false;
    bool _pinchGestureHandled = false;
    double _initialGestureScale = 1;
    Point _panGestureVelocity;
    double _pinchGestureScaleFactor = 1;
    bool _handlePanRotationPinchGestureEndedStateScheduled = false;
    GestureConstraints _gestureConstraints;
    Rect _frameConstraint;
    LayoutStyle _layoutConstraintStyle = LayoutStyle::Corner;
    std::shared_ptr<WKDisplayLayoutElement> _displayLayoutElement;
    double _displayLayoutElementLevel = 0;
    std::shared_ptr<HGPictureInPictureViewController> _pictureInPictureViewController;

    // The content's frame in the display's fixed portrait space; the null
    // rect unless the view is loaded and in a window.
    Rect _contentViewFrameInDisplayReferenceSpace() const;
};
