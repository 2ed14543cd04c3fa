#pragma once

#include "search/KSSearchEtceteraModes.h"

#include "graphics/Geometry.h"

#include <memory>

class TKScrollView;
class TKView;

// The layout rules of the search and today surfaces, shared with the cover's
// today page and the notification centre. Class-level only; main thread.
class KSSearchEtceteraMetrics {
public:
    KSSearchEtceteraMetrics() = delete;

    static constexpr double kVerticalSpacingBetweenWidgets = 8;
    static constexpr double kMinYOfClippableContent = 20;
    // Screens taller than this show two widget columns in portrait too.
    static constexpr double kTwoWidgetColumnsScreenHeight = 1024;

    // Only on the tablet idiom: always on a tablet-class device with a tall
    // screen, else only in landscape.
    static bool isShowingTwoWidgetColumns();
    static bool shouldAddTopInsetForStyle(KSSearchEtceteraStyle style);
    static bool shouldAddNavBarInsetForStyle(KSSearchEtceteraStyle style);
    // The today list's insets in a page of `bounds` for content of `contentSize`.
    static EdgeInsets contentInsetsForStyleBoundsContentSizeNavigationBarInset(KSSearchEtceteraStyle style,
                                                                               const Rect& bounds,
                                                                               const Size& contentSize,
                                                                               double navigationBarInset);
    // Where the list rests below the top: −(8 + n) under the navigation bar, else −8.
    static double defaultRestingOffsetForStyleNavigationBarInset(KSSearchEtceteraStyle style,
                                                                 double navigationBarInset);
    // A target strictly between the top (−top inset) and the resting offset
    // goes to whichever is nearer, with x 0; any other target is kept.
    static Point adjustTargetContentOffsetForScrollViewWithDefaultRestingOffset(const Point& targetContentOffset,
                                                                                const TKScrollView& scrollView,
                                                                                double defaultRestingOffset);
    // The bottom of the bar's frame; 0 without a bar.
    static double topContentInsetForSearchNavigationBar(const std::shared_ptr<TKView>& navigationBar);
    static double verticalSpacingBetweenWidgets() { return kVerticalSpacingBetweenWidgets; }
    static bool shouldShowWeatherViewForStyle(KSSearchEtceteraStyle style) { return shouldAddTopInsetForStyle(style); }
    static bool shouldShowDateViewForStyle(KSSearchEtceteraStyle style);
    static bool shouldUseMultiLineDateViewForStyle(KSSearchEtceteraStyle style);
    static double minYofClippableContent() { return kMinYOfClippableContent; }

    static bool _isPortrait();
};
