#pragma once

#include "cover/KSFoyerAppearanceProviding.h"
#include "cover/KSFoyerTransitionContext.h"
#include "base/KSPagedScrollViewDelegate.h"

#include "alerts/KSAlertView.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

class KSFTouchPassThroughView;
class KSFoyerBackgroundView;
class KSFoyerPageControl;
class KSFoyerScrollModifier;
class KSPagedScrollView;
class TKGestureRecognizer;
class TKLegibilitySettings;

// "None" for page indexes and page alignments.
constexpr std::int64_t KSFoyerNoPage = std::numeric_limits<std::int64_t>::max();
// Transition types: none running, and paging.
constexpr std::int64_t KSFoyerTransitionTypeNone = 0;
constexpr std::int64_t KSFoyerTransitionTypePaging = 2;

// The root view of the cover pages. From back to front: the cover
// background, the slideable content (page dots, the date, the paged scroll
// view with the pages), the tinting view, the modal presentation view and an
// optional fake status bar. It lays out the date and the page dots, and turns
// the horizontal paging of its scroll view into transition events for its
// delegate. Main thread only.
class KSFoyerView : public KSAlertView, public KSPagedScrollViewDelegate, public KSFoyerViewTransitionSource {
public:
    static std::shared_ptr<KSFoyerView> withFrame(const Rect& frame);

    std::vector<std::shared_ptr<TKView>> pageViews() const;
    // Also updates the page dots.
    void setPageViews(const std::vector<std::shared_ptr<TKView>>& pageViews);
    const std::shared_ptr<TKView>& mainPageView() const { return _mainPageView; }
    void setMainPageView(const std::shared_ptr<TKView>& view) { _mainPageView = view; }

    const std::shared_ptr<TKView>& dateView() const { return _dateView; }
    void setDateView(const std::shared_ptr<TKView>& dateView);
    Point dateViewOffset() const { return _dateViewOffset; }
    void setDateViewOffset(const Point& offset);
    bool forceDateViewCentered() const { return _forceDateViewCentered; }
    void setForceDateViewCentered(bool centered);
    // A vibrant date stands in the cover's dark vibrant effect, over the clipping view's whole extent.
    bool dateViewIsVibrant() const { return _dateVibrantEffectView != nullptr; }
    void setDateViewIsVibrant(bool vibrant);
    const std::shared_ptr<TKView>& dateVibrantEffectView() const { return _dateVibrantEffectView; }
    std::int64_t dateViewPageAlignment() const { return _dateViewPageAlignment; }
    void setDateViewPageAlignment(std::int64_t alignment) { _dateViewPageAlignment = alignment; }
    // Where the date would stand, aligned to the main page, at a page-relative scroll offset.
    Rect dateViewPresentationExtentForPageRelativeScrollOffset(double offset) const {
        return _dateViewFrameForPageAlignmentPageRelativeScrollOffset(0, offset);
    }

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings);

    const std::shared_ptr<TKView>& fakeStatusBarView() const { return _fakeStatusBarView; }
    void setFakeStatusBarView(const std::shared_ptr<TKView>& view);
    // 0: in front of everything; any other level: directly below the slideable content.
    std::uint64_t fakeStatusBarLevel() const { return _fakeStatusBarLevel; }
    void setFakeStatusBarLevel(std::uint64_t level);
    const std::shared_ptr<TKView>& modalPresentationView() const { return _modalPresentationView; }
    void setModalPresentationView(const std::shared_ptr<TKView>& view);
    const std::shared_ptr<TKView>& bottomPage() const { return _bottomPage; }
    void setBottomPage(const std::shared_ptr<TKView>& view);
    // Full screen; brought to the front at each layout (the modal view and a
    // level-0 fake status bar still go in front of it).
    const std::shared_ptr<TKView>& regionsDebugView() const { return _regionsDebugView; }
    void setRegionsDebugView(const std::shared_ptr<TKView>& view);
    // The application sliding up from the bottom: just above the background.
    const std::shared_ptr<TKView>& slideUpToAppView() const { return _slideUpToAppView; }
    void setSlideUpToAppView(const std::shared_ptr<TKView>& view);
    // The blurred wallpaper behind the slideable content, as large as the scroll view.
    const std::shared_ptr<TKView>& wallpaperEffectView() const { return _wallpaperEffectView; }
    void setWallpaperEffectView(const std::shared_ptr<TKView>& view);
    // The moving-photo gesture: on the scroll view only while the main page is settled.
    const std::shared_ptr<TKGestureRecognizer>& shimraGestureRecognizer() const { return _shimraGestureRecognizer; }
    void setShimraGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    Point foregroundViewPositionOffset() const { return _foregroundViewPositionOffset; }
    void setForegroundViewPositionOffset(const Point& offset);
    std::int64_t targetPageIndexForDraggingEnded() const { return _targetPageIndexForDraggingEnded; }
    void setTargetPageIndexForDraggingEnded(std::int64_t index) { _targetPageIndexForDraggingEnded = index; }

    bool resetScrollViewToMainPageAnimatedWithCompletion(bool animated, std::function<void(bool)> completion);
    bool scrollToPageAtIndexAnimatedWithCompletion(std::uint64_t index, bool animated,
                                                   std::function<void(bool)> completion);
    // With exactly one page in sight, the dots show the pages and that page.
    void updatePageControl();

    KSFoyerBackgroundStyle backgroundStyle() const;
    void setBackgroundStyle(KSFoyerBackgroundStyle style);
    void beginTransitionToBackgroundStyle(KSFoyerBackgroundStyle style);
    void updateBackgroundStyleTransitionProgress(double progress);
    void completeTransitionToBackgroundStyle(KSFoyerBackgroundStyle style);
    bool isTransitioningBackgroundStyle() const;

    std::string foyerIdentifier() const { return "KSFoyerView"; }
    bool isTransitioning() const override;
    const KSFoyerTransitionContext& transitionContext() const override { return _transitionContext; }
    // Back to the offset at which the running scroll began.
    void cancelTransition() override;
    std::string transitionSourceIdentifier() const override { return foyerIdentifier(); }
    // Detaches the moving-photo gesture and cancels a running scroll.
    void invalidate();

    std::shared_ptr<KSFoyerViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSFoyerViewDelegate>& delegate) { _delegate = delegate; }

    // The back-most view, never taking touches; none while the cover lends
    // its place to a wallpaper overlay's host.
    const std::shared_ptr<KSFoyerBackgroundView>& backgroundView() const { return _backgroundView; }
    void setBackgroundView(const std::shared_ptr<KSFoyerBackgroundView>& view);
    const std::shared_ptr<KSPagedScrollView>& scrollView() const { return _scrollView; }
    const std::shared_ptr<KSFoyerPageControl>& pageControl() const { return _pageControl; }
    const std::shared_ptr<KSFTouchPassThroughView>& slideableContentView() const { return _slideableContentView; }
    const std::shared_ptr<TKView>& tintingView() const { return _tintingView; }
    const std::shared_ptr<KSFoyerScrollModifier>& scrollModifier() const { return _scrollModifier; }

    void layoutSubviews() override;
    void didAddSubview(const std::shared_ptr<TKView>& subview) override;

    // The paged scroll view's delegate.
    void scrollViewWillBeginDragging(KSPagedScrollView& scrollView) override;
    void scrollViewWillBeginScrolling(KSPagedScrollView& scrollView) override;
    void scrollViewDidScrollWithContext(KSPagedScrollView& scrollView, const KSPagedScrollContext& context) override;
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(KSPagedScrollView& scrollView, const Point& velocity,
                                                                  Point* targetContentOffset) override;
    void scrollViewDidEndDraggingWillDecelerate(KSPagedScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndScrolling(KSPagedScrollView& scrollView) override;

    explicit KSFoyerView(const Rect& frame);

private:
    void _buildSubviews();
    std::int64_t _mainPageIndex() const;
    KSFoyerTransitionContext _currentTransitionContext() const;
    Rect _dateViewFrameForPageAlignmentPageRelativeScrollOffset(std::int64_t alignment, double offset) const;
    void _layoutDateView();
    void _setSearchUserInteractionDisabled(bool disabled);
    void _layoutFakeStatusBar();
    void _orderSubviews();
    // Adds the moving-photo gesture to the scroll view or removes it; nothing without one.
    void _setupShimraGestureOnScrollView(bool attach);
    void _replaceSubview(std::shared_ptr<TKView>& stored, const std::shared_ptr<TKView>& view,
                         const std::shared_ptr<TKView>& container);

    std::shared_ptr<KSFoyerBackgroundView> _backgroundView;
    std::shared_ptr<KSPagedScrollView> _scrollView;
    std::shared_ptr<TKView> _dateTimeClippingView;
    std::shared_ptr<TKView> _dateVibrantEffectView;
    std::shared_ptr<KSFTouchPassThroughView> _slideableContentView;
    KSFoyerTransitionContext _transitionContext;
    std::shared_ptr<KSFoyerScrollModifier> _scrollModifier;
    std::uint64_t _initialPageIndex = 0;
    bool _forceDateViewCentered = false;
    std::shared_ptr<TKView> _bottomPage;
    std::shared_ptr<TKView> _regionsDebugView;
    std::shared_ptr<TKView> _slideUpToAppView;
    std::shared_ptr<TKView> _wallpaperEffectView;
    std::shared_ptr<TKGestureRecognizer> _shimraGestureRecognizer;
    std::weak_ptr<KSFoyerViewDelegate> _delegate;
    std::shared_ptr<TKView> _mainPageView;
    std::shared_ptr<KSFoyerPageControl> _pageControl;
    std::shared_ptr<TKView> _dateView;
    std::int64_t _dateViewPageAlignment = KSFoyerNoPage;
    std::shared_ptr<TKView> _fakeStatusBarView;
    std::uint64_t _fakeStatusBarLevel = 0;
    std::shared_ptr<TKView> _modalPresentationView;
    std::shared_ptr<TKView> _tintingView;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::int64_t _targetPageIndexForDraggingEnded = KSFoyerNoPage;
    Point _dateViewOffset;
    Point _foregroundViewPositionOffset;
    bool _ordering = false;
};
