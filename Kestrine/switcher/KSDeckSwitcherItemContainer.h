#pragma once

#include "toolkit/TKGestureRecognizerDelegate.h"
#include "toolkit/TKScrollViewDelegate.h"
#include "toolkit/TKView.h"

#include <memory>

class KSAppSwitcherSettings;
class KSDeckSwitcherIconImageContainerView;
class KSDeckSwitcherItemContainer;
class KSDeckSwitcherPageView;
class KSDisplayItem;
class KSWorkspaceTransitionRequest;
class TKLabel;
class TKLongPressGestureRecognizer;
class TKScrollView;
class TKTapGestureRecognizer;

// The deck, as its cards see it: it decides everything about them.
class KSDeckSwitcherItemContainerDelegate {
public:
    virtual ~KSDeckSwitcherItemContainerDelegate() = default;
    virtual bool isDisplayItemOfContainerRemovable(const KSDeckSwitcherItemContainer& container) = 0;
    virtual bool shouldShowIconAndLabelOfContainer(const KSDeckSwitcherItemContainer& container) = 0;
    // Asked again on every scroll step past the threshold: one card may be killed more than once.
    virtual void killDisplayItemOfContainerWithVelocity(KSDeckSwitcherItemContainer& container,
                                                        double velocity) = 0;
    virtual bool canSelectDisplayItemOfContainerNumberOfTaps(const KSDeckSwitcherItemContainer& container,
                                                             unsigned long taps) = 0;
    virtual void selectedDisplayItemOfContainer(KSDeckSwitcherItemContainer& container) = 0;
    // The page's frame in the card, at the current transition or fully presented.
    virtual Rect frameForPageViewOfContainerFullyPresented(const KSDeckSwitcherItemContainer& container,
                                                           bool fullyPresented) = 0;
    virtual void scrollViewKillingProgressUpdatedOfContainer(double progress,
                                                             KSDeckSwitcherItemContainer& container) = 0;
    virtual double
    minimumVerticalTranslationForKillingOfContainer(const KSDeckSwitcherItemContainer& container) = 0;
};

// One card of the deck: the item's page inside a vertical paging scroller
// through which the user flicks the page up to close the item, with the
// item's icon and name above it. A tap on the page selects the item; a flick
// past the kill threshold kills it when the deck lets it be removed. Deep
// cards blur; the icon and name keep their size while the deck scales the
// card, and fade as the page is pushed up. Main thread only.
class KSDeckSwitcherItemContainer final : public TKView,
                                          public TKScrollViewDelegate,
                                          public TKGestureRecognizerDelegate {
public:
    // "No Icons" and "No Blurs" of the switcher's simplicity options.
    static constexpr std::int64_t kSimplifyIcons = 8;
    static constexpr std::int64_t kSimplifyBlurs = 16;
    static constexpr const char* kBlurFilterName = "blur";
    // The blur's radius at full blur progress, in points.
    static constexpr double kMaximumBlurRadius = 8;
    // How far the blur reaches past the strip it blurs.
    static constexpr double kBlurOutset = 22.4;

    // The item and the delegate are required.
    static std::shared_ptr<KSDeckSwitcherItemContainer>
    withFrame(const Rect& frame, std::shared_ptr<const KSDisplayItem> displayItem,
              const std::shared_ptr<KSDeckSwitcherItemContainerDelegate>& delegate);
    KSDeckSwitcherItemContainer(const Rect& frame, std::shared_ptr<const KSDisplayItem> displayItem,
                                const std::shared_ptr<KSDeckSwitcherItemContainerDelegate>& delegate);

    // Metrics shared with the deck's layout.
    static double spacingBetweenIconAndLabel() { return 8; }
    static double spacingBetweenSnapshotAndIcon() { return 8; }
    static double spacingBetweenEdgeAndIcon();
    static double iconSize();
    // How much of a resting card stays visible behind the one above it.
    static double preferredRestingVisibleMarginForBounds(const Rect& bounds);

    const std::shared_ptr<const KSDisplayItem>& displayItem() const { return _displayItem; }
    std::shared_ptr<KSDeckSwitcherItemContainerDelegate> delegate() const { return _delegate.lock(); }
    const std::shared_ptr<KSDeckSwitcherPageView>& pageView() const { return _pageView; }
    void setPageView(std::shared_ptr<KSDeckSwitcherPageView> pageView);
    const std::shared_ptr<TKScrollView>& verticalScrollView() const { return _verticalScrollView; }
    const std::shared_ptr<TKView>& iconAndLabelContainer() const { return _iconAndLabelContainer; }
    const std::shared_ptr<KSDeckSwitcherIconImageContainerView>& iconImageView() const { return _iconImageView; }
    const std::shared_ptr<TKLabel>& iconTitle() const { return _iconTitle; }
    bool blurEnabled() const { return _blurEnabled; }

    double darkeningAlpha() const;
    void setDarkeningAlpha(double alpha);
    bool shouldClipShadow() const;
    void setShouldClipShadow(bool clip);
    // In the card's coordinates.
    Rect shadowClippingFrame() const;
    void setShadowClippingFrame(const Rect& frame);
    double killGestureHysteresis() const;
    void setKillGestureHysteresis(double hysteresis);
    // 0 at rest, 1 at the kill threshold.
    double killingProgress() const;

    // What the deck sets on every styling pass; an unchanged value does nothing.
    double contentCornerRadiusProgress() const { return _contentCornerRadiusProgress; }
    void setContentCornerRadiusProgress(double progress);
    double contentBlurRadiusProgress() const { return _contentBlurRadiusProgress; }
    void setContentBlurRadiusProgress(double progress);
    double contentPageViewScale() const { return _contentPageViewScale; }
    void setContentPageViewScale(double scale);
    double titleOpacity() const { return _titleOpacity; }
    void setTitleOpacity(double opacity);
    double titleAndIconOpacity() const { return _titleAndIconOpacity; }
    void setTitleAndIconOpacity(double opacity);
    // How much of the card, from its leading edge, the card above leaves uncovered.
    double unobscuredMargin() const { return _unobscuredMargin; }
    void setUnobscuredMargin(double margin);

    // The page's content life, passed on to the page.
    void prepareToBecomeVisibleIfNecessary();
    void respondToBecomingInvisibleIfNecessary();
    // Once dismissing, a card cannot be presented again.
    void viewPresenting(const std::shared_ptr<const KSDisplayItem>& item, bool interactive,
                        double initialProgress, const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    void viewDismissing(const std::shared_ptr<const KSDisplayItem>& item, bool interactive,
                        double initialProgress, const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    void updateTransitionProgress(double progress);
    void interactionDidEnd(bool committed);
    void transitionDidEnd(bool finished, bool presentation);

    void layoutSubviews() override;
    void scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<TKScrollView>& scrollView,
                                                                  const Point& velocity,
                                                                  Point* targetContentOffset) override;
    void scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) override;
    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& other) override;

private:
    void _install();
    Rect _scrollViewFrame() const;
    Rect _pageViewFrame() const;
    Rect _iconAndLabelContainerFrame() const;
    // `frame`, worked out from the left of `width`, as the interface's layout direction reads it.
    static Rect _leadingToLayoutDirection(const Rect& frame, double width);
    Rect _iconFrame() const;
    Rect _labelFrame() const;
    void _applyVisualStyleToSubviews();
    void _updateBlur();
    void _addIconSubview();
    void _removeIconSubview();

    std::shared_ptr<KSDeckSwitcherPageView> _pageView;
    const std::shared_ptr<const KSDisplayItem> _displayItem;
    std::weak_ptr<KSDeckSwitcherItemContainerDelegate> _delegate;
    std::shared_ptr<TKScrollView> _verticalScrollView;
    std::shared_ptr<TKView> _iconAndLabelContainer;
    std::shared_ptr<KSDeckSwitcherIconImageContainerView> _iconImageView;
    std::shared_ptr<TKLabel> _iconTitle;
    double _killVelocity = 0;
    double _contentCornerRadiusProgress = 0;
    double _contentBlurRadiusProgress = 1;
    double _contentPageViewScale = 1;
    double _titleOpacity = 1;
    double _titleAndIconOpacity = 1;
    std::shared_ptr<TKLongPressGestureRecognizer> _pressDownRecognizer;
    std::shared_ptr<TKTapGestureRecognizer> _tapRecognizer;
    std::shared_ptr<TKTapGestureRecognizer> _doubleTapRecognizer;
    std::shared_ptr<KSAppSwitcherSettings> _settings;
    bool _blurInputBoundsFrozenForDismissal = false;
    bool _blurEnabled = false;
    double _lastBlurRadius = 0;
    Rect _lastBlurFrame;
    double _unobscuredMargin = 0;

    friend class KSDeckSwitcherItemContainerTestApi;

    static bool _deviceSupportsBlur();
    // A recognized tap on the page.
    void _handlePageViewTap();
    // The blur's input bounds, in the card's coordinates.
    Rect _blurFrame() const;
};
