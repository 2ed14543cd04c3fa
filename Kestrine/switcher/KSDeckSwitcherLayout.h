#pragma once

#include "graphics/Geometry.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class KSAppSwitcherSettings;
class KSDisplayItem;

// How far a switcher transition has come: progress (0 every card at full-screen
// size, 1 the deck fully presented), the progress of the cards' corner radius,
// how far the initial item has been moved in from the leading side, and the
// dimming of the background.
struct KSSwitcherTransitionParameters {
    double progress = 0;
    double cornerRadiusProgress = 0;
    double initialItemTranslation = 0;
    double dimming = 0;

    friend bool operator==(const KSSwitcherTransitionParameters&,
                           const KSSwitcherTransitionParameters&) = default;
};

// An item sliding in or out of the deck (style Slide) or being swiped away
// (style Kill), with the progress of that change.
struct KSDeckSwitcherInsertionRemovalStatus {
    enum class Style { Slide = 0, Kill = 1 };
    std::size_t index = 0;
    Style style = Style::Slide;
    double progress = 0;
};

// The geometry of the deck switcher: where each card lies, how large it is,
// how blurred and faded, for a given normalized scroll progress (0 the top
// card in focus, 1 the last one) and transition. The deck view controller
// fills in the state it holds and asks; nothing here is cached but the tuning
// constants, which every deck shares.
//
// Item 0 is the top card, on the trailing side and in front; later items lie
// towards the leading side, deeper and smaller. Rules are computed for
// left-to-right layout and mirrored when rightToLeft is set.
class KSDeckSwitcherLayout {
public:
    virtual ~KSDeckSwitcherLayout() = default;

    // The tuning constants shared by every deck, each with the switcher
    // setting it is read from. A card's leading offset grows with its depth
    // as translation + width * e^(curve exponent * depth); cards lie depth
    // padding apart. A title fades in from the fade-in depth at the fade-in
    // rate and out again from the fade-out depth at the fade-out rate (depths
    // counted into the deck).
    struct Constants {
        // "aExpLayoutCoeff".
        double layoutTranslation = -18;
        // "bExpLayoutCoeff".
        double layoutCurveExponent = 9;
        // "depthPadding".
        double depthPadding = 0.13;
        // "titleOpacityACoeff".
        double titleFadeOutDepth = 0.17;
        // "titleOpacityBCoeff".
        double titleFadeOutRate = 8;
        // "titleOpacityCCoeff".
        double titleFadeInDepth = 0.015;
        // "titleOpacityDCoeff".
        double titleFadeInRate = 40;
    };
    static const Constants& constants();
    // Reloads the constants from the settings for a deck view of the given size.
    static void applyPrototypeSettingsToConstants(const KSAppSwitcherSettings& settings,
                                                  const Size& viewSize);

    // The device is of the tablet class.
    static bool isTabletDevice();
    // The scale at which downscaled snapshots are made for the deck.
    static double snapshotScale();

    // The deck's view bounds and everything of the deck's state the geometry reads.
    Rect bounds;
    std::vector<std::shared_ptr<const KSDisplayItem>> displayItems;
    KSSwitcherTransitionParameters transitionParameters;
    std::shared_ptr<const KSDisplayItem> returnToDisplayItem;
    std::shared_ptr<const KSDisplayItem> initialDisplayItem;
    bool transitionInProgress = false;
    bool transitionPresenting = false;
    bool transitionFinishingAfterBeingInteractive = false;
    bool shouldHideTitlesAndIconsForInteraction = false;
    bool shouldShowIconAndTitleInItemContainers = true;
    bool useDepth = true;
    bool rightToLeft = false;
    std::vector<KSDeckSwitcherInsertionRemovalStatus> insertionRemovalStatus;
    double topmostItemMinimumFrameXOrigin = 0;
    double topmostItemMinimumScale = 0;
    // The scroll view's content offset along x.
    double contentOffsetX = 0;

    std::size_t count() const { return displayItems.size(); }
    // The index of an item in the list, or none.
    std::optional<std::size_t> indexOfDisplayItem(const std::shared_ptr<const KSDisplayItem>& item) const;
    bool isDismissing() const { return transitionInProgress && !transitionPresenting; }

    double effectiveIndexForIndex(double index) const;
    double effectiveInsertionRemovalSlideInProgressForIndex(double index) const;

    double depthForIndex(double index, std::size_t count, double scrollProgress,
                         bool ignoringKillOffset) const;
    // The inverse of depthForIndex; only while depth is used.
    double scrollProgressForIndex(double index, std::size_t count, double depth,
                                  bool ignoringKillOffset) const;

    virtual double leadingOffsetForIndex(std::size_t index, std::size_t count,
                                 const KSSwitcherTransitionParameters& parameters, double scrollProgress,
                                 bool ignoringKillingAdjustments) const;
    // The card's container frame, in the scroll view's content coordinates
    // unless the scroll offset is ignored (then in view coordinates).
    virtual Rect frameForIndex(std::size_t index, std::size_t count, const KSSwitcherTransitionParameters& parameters,
                       double scrollProgress, bool ignoringScrollOffset,
                       bool ignoringKillingAdjustments) const;
    // The inverse of the frame's x origin; only with the scroll offset ignored.
    virtual double scrollProgressForIndex(std::size_t index, std::size_t count, double progressPresented,
                                  double frameOriginX, bool ignoringScrollOffset) const;

    static double scaleForPresentedProgress(double progressPresented);
    double scaleForTransformForIndex(std::size_t index, double progressPresented,
                                     double scrollProgress) const;
    // Where the untransformed frame is seen once the deck is fully presented.
    Rect scaleTransformedFrameForIndex(std::size_t index, const Rect& untransformedFrame,
                                       double scrollProgress) const;
    double scaleTransformedXOrigin(double index, double scrollProgress) const;

    double blurForIndex(std::size_t index, double scrollProgress) const;
    virtual double opacityForIndex(std::size_t index, double scrollProgress) const;
    double titleOpacityForIndex(std::size_t index, double scrollProgress) const;
    double titleAndIconOpacity() const;

    virtual Size scrollViewContentSizeForDisplayItemCount(std::size_t count) const;
    // How much narrower the content grows when a card goes.
    virtual double contentSizeDeltaForItemDeletion() const { return bounds.width(); }
    // Between the scroll view's content offset and the normalized progress.
    double normalizedScrollProgressForContentOffset(double contentOffsetX, double scrollViewWidth) const;
    double contentOffsetXForNormalizedScrollProgress(double scrollProgress, double scrollViewWidth) const;

    // The frame origin at which the top page rests, showing `visibleMargin` of itself.
    double desiredXOriginForQuantizedTopPage(double visibleMargin) const;
    // The scroll progress that brings the given index into focus.
    virtual double scrollProgressToCenterIndex(std::size_t index, double visibleMargin) const;

    // The page view's size in its card; the status-bar strip of the given
    // height is clipped off as the deck presents when `clipStatusBarArea` is on.
    Size sizeForPageViewOfDisplayItem(const KSDisplayItem& item, double progressPresented,
                                      bool clipStatusBarArea, double statusBarHeight) const;
    Size contentSizeForPageView() const { return bounds.size; }

    // Whether the card of the index shows through the view at the given content offset.
    bool isIndexVisible(std::size_t index, double scrollProgress, double contentOffsetX) const;

protected:
    double mirroredX(double x) const;
};
