#pragma once

#include "homescreen/KSFolderView.h"
#include "icons/KSFolderIconCrossfadeSource.h"

#include "toolkit/TKGestureRecognizerDelegate.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKSettingsKeyObserver.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <vector>

class KSFolderBackgroundView;
class KSFolderSettings;
class KSIcon;
class TKLongPressGestureRecognizer;
class TKPinchGestureRecognizer;
class TKTapGestureRecognizer;

// The rounded box that carries a folder background and clips what it holds.
class KSFloatyFolderBackgroundClipView : public TKView {
public:
    // Use make.
    explicit KSFloatyFolderBackgroundClipView(const Rect& frame);
    static std::shared_ptr<KSFloatyFolderBackgroundClipView> make(const Rect& frame);

    const std::shared_ptr<KSFolderBackgroundView>& backgroundView() const { return _backgroundView; }
    void layoutSubviews() override;

private:
    std::shared_ptr<KSFolderBackgroundView> _backgroundView;
};

// The scroll view of an open folder: a touch anywhere on its superview (the
// box) counts as inside, so the pages scroll from the box's margins too.
class KSFloatyFolderScrollView : public KSIconScrollView {
public:
    using KSIconScrollView::KSIconScrollView;
    bool pointInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;
};

// The view of an open folder: a rounded, blurred box floating over the home
// screen, holding the folder's pages side by side in a paging scroll view with
// the page control below them, and the folder's title above the box (outside
// the scaling view, so the title never scales with the box). A tap outside
// the box, or a pinch where folder settings allow it, asks the delegate to
// close the folder; a long press on the title asks it to begin editing.
// Main thread only.
class KSFloatyFolderView : public KSFolderView,
                           public KSFolderIconCrossfadeSource,
                           public TKSettingsKeyObserver {
public:
    // Dragged icons count as inside this far to either side of the box.
    static constexpr double kInsideFolderHorizontalSlack = 80;
    static constexpr double kLongPressDuration = 0.75;
    // Between the pages and the bottom of the box, for the page control.
    static constexpr double kPageControlSpace = 16;
    // With several pages shown, the scroll view's inset at either side.
    static constexpr double kMultipleListsHorizontalInset = 183.66666666666666;
    static constexpr std::int64_t kNoScalingViewPage = std::numeric_limits<std::int64_t>::max();

    // Use make.
    KSFloatyFolderView(std::shared_ptr<KSFolder> folder, TKInterfaceOrientation orientation,
                       std::shared_ptr<KSIconViewMap> viewMap);
    ~KSFloatyFolderView() override;
    static std::shared_ptr<KSFloatyFolderView> make(std::shared_ptr<KSFolder> folder,
                                                    TKInterfaceOrientation orientation,
                                                    std::shared_ptr<KSIconViewMap> viewMap);

    // The box in the single-page arrangement; none while several pages show.
    const std::shared_ptr<KSFloatyFolderBackgroundClipView>& scrollClipView() const {
        return _scrollClipView;
    }
    // Several pages, each on a background of its own, show side by side on
    // large phones in landscape.
    static bool usesMultipleIconListsInLandscape();
    bool isDisplayingMultipleIconLists() const { return _displayingMultipleIconLists; }
    bool isAnimatingRotation() const { return _animatingRotation; }
    const std::vector<std::shared_ptr<KSFloatyFolderBackgroundClipView>>& pageBackgroundViews() const {
        return _pageBackgroundViews;
    }
    std::int64_t scalingViewPageIndex() const { return _scalingViewPageIndex; }
    const std::shared_ptr<TKTapGestureRecognizer>& tapGesture() const { return _tapGesture; }
    const std::shared_ptr<TKPinchGestureRecognizer>& pinchGesture() const { return _pinchGesture; }
    const std::shared_ptr<TKLongPressGestureRecognizer>& longPressGesture() const {
        return _longPressGesture;
    }

    void setBackgroundAlpha(double alpha) override;
    // Visits the folder backgrounds; the visitor sets `stop` to end early.
    void enumeratePageBackgroundViewsUsingBlock(
        const std::function<void(const std::shared_ptr<KSFloatyFolderBackgroundClipView>&, bool& stop)>&
            block) const;
    // The centre of the icon in the scaling view when the current page shows it; else the zero point.
    Point visibleFolderRelativeImageCenterForIcon(const std::shared_ptr<KSIcon>& icon) const;
    // Inside the box widened by 80 points to either side (never above or
    // below it); with several pages, anywhere across the pages' band.
    bool locationCountsAsInsideFolder(const Point& point) const override;
    std::shared_ptr<KSIconListView> iconListViewAtPoint(const Point& point) const override;
    std::shared_ptr<TKView> borrowScalingView() override;
    void returnScalingView() override;
    void willAnimateRotationToInterfaceOrientation(TKInterfaceOrientation orientation,
                                                   double duration) override;
    void didRotateFromInterfaceOrientation(TKInterfaceOrientation orientation) override;

    void fadeContentForMagnificationFraction(double fraction) override;
    void fadeContentForMinificationFraction(double fraction) override;
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) override;
    // The page control takes them as its legibility settings.
    void setAccessibilityLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) override;
    // With several pages, the other pages' backgrounds fade out while the
    // folder zooms and come back once it has ended.
    void willTransitionAnimated(bool animated, const std::shared_ptr<SWUIAnimationFactory>& settings) override;
    void didTransitionAnimated(bool animated) override;

    double _titleFontSize() const override;
    double _offsetToCenterPageControlInSpaceForPageControl() const override;

    void _handlePinchGesture(TKGestureRecognizer& recognizer);
    void _handleLongPressGesture();
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                             const std::shared_ptr<TKTouch>& touch) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) override;

    // --- Reachability: the box and its title move down together, the box's
    // top to the reachable height on a large phone, else the title's.
    double reachabilityYOffset() const override { return _reachabilityYOffset; }
    void handleReachabilityActivatedAnimatedCompletion(bool activated, bool animated,
                                                       std::function<void()> completion) override;
    bool isLaidOutForReachability() const { return _layingOutForReachability; }

    // --- TKSettingsKeyObserver: the pinch follows "pinchToClose".
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings,
                                    const std::string& key) override;

protected:
    std::shared_ptr<TKScrollView> _newScrollView() const override;
    std::int64_t _countOfAdditionalPagesToKeepVisibleInOneDirection() const override {
        return KSFolderView::_countOfAdditionalPagesToKeepVisibleInOneDirection() + 1;
    }
    std::int64_t _countOfAdditionalPagesToKeepAnimatingInOneDirection() const override {
        return KSFolderView::_countOfAdditionalPagesToKeepAnimatingInOneDirection() +
               (_displayingMultipleIconLists ? 1 : 0);
    }
    void _addIconListView(const std::shared_ptr<KSIconListView>& listView) override;
    void _removeIconListView(const std::shared_ptr<KSIconListView>& listView) override;
    Rect _iconListFrameForPageRectAtIndex(const Rect& pageRect, std::size_t index) const override;
    void _updateIconListContainmentAtIndex(const std::shared_ptr<KSIconListView>& listView,
                                           std::size_t index) override;
    void _currentPageIndexDidChange() override;
    bool _showsTitle() const override { return true; }
    void _layoutSubviews() override;
    Rect _frameForScalingView() const override { return _pageBackgroundFrameForPageRect(bounds()); }
    void _orientationDidChange(TKInterfaceOrientation oldOrientation) override;

private:
    void _setUpFloatyFolderView();
    void _configureGestures();
    // The box in this view's coordinates, wherever the scaling view sits.
    Rect _boxFrame() const;
    // The status bar over the top of the screen, which reachability empties,
    // within the insets the folder controller gives; in this view's coordinates.
    Rect _reachabilityStatusBarFrame() const;
    void
    _insertPageBackgroundBelowListView(const std::shared_ptr<KSFloatyFolderBackgroundClipView>& background,
                                       const std::shared_ptr<KSIconListView>& listView);
    void _convertToMultipleIconListsAnimated(bool animated);
    void _convertToSingleIconListAnimated(bool animated);
    void _updateScalingViewLocation();
    void _setPageBackgroundsAlphaExceptCurrent(double alpha);
    void _fadeOtherPageBackgroundsToAlpha(double alpha, double duration);

    std::shared_ptr<KSFloatyFolderBackgroundClipView> _scrollClipView;
    std::shared_ptr<TKTapGestureRecognizer> _tapGesture;
    std::shared_ptr<TKPinchGestureRecognizer> _pinchGesture;
    std::shared_ptr<TKLongPressGestureRecognizer> _longPressGesture;
    std::shared_ptr<KSFolderSettings> _folderSettings;
    std::vector<std::shared_ptr<KSFloatyFolderBackgroundClipView>> _pageBackgroundViews;
    std::map<std::shared_ptr<KSIconListView>, std::shared_ptr<KSFloatyFolderBackgroundClipView>>
        _pageBackgroundViewsForIconListViews;
    std::int64_t _scalingViewPageIndex = kNoScalingViewPage;
    bool _displayingMultipleIconLists = false;
    bool _animatingRotation = false;
    Point _preReachabilityTitleOrigin;
    Point _reachabilityTitleOrigin;
    Point _preReachabilityScaleOrigin;
    Point _reachabilityScaleOrigin;
    double _reachabilityYOffset = 0;
    bool _layingOutForReachability = false;

    friend class KSFloatyFolderViewTestApi;
    // The page background for a page rectangle: the folder background's size,
    // centred on whole pixels, lowered a little on large phones.
    Rect _pageBackgroundFrameForPageRect(const Rect& pageRect) const;
    double _titleVerticalOffsetForOrientation(TKInterfaceOrientation orientation) const;
    // --- Gestures
    // A tap outside the box (scroll-view coordinates): another page's
    // background brings that page on screen, anything else closes the folder.
    void _handleOutsideTapAtLocation(const Point& locationInScrollView);
};
