#pragma once

#include "graphics/Geometry.h"

#include <cstdint>
#include <memory>

class TKFont;
class TKView;

// Where the pieces of the cover's pages go, for pages of any size: frames
// and insets that the cover's views ask for and then adjust. Page 1 is the
// main page.
class KSFFoyerViewMetrics final {
public:
    // The page dots: centred, 30 points above the bottom of the page.
    static Rect suggestedFrameForPageControlForPageBoundsDesiredSize(const Rect& pageBounds, const Size& desiredSize);
    // The status view: between the side insets, as tall as it wants to be
    // for that width, its bottom on the bottom inset.
    static Rect suggestedFrameForStatusViewInViewWithInsets(const TKView& statusView, const TKView& view,
                                                            const EdgeInsets& insets);
    // The call to action: the full width of `bounds`, as tall as it wants to
    // be, its bottom `yOffset` points above the bottom of `bounds`.
    static Rect suggestedFrameForCallToActionLabelYOffsetInBounds(const TKView& label, double yOffset,
                                                                  const Rect& bounds);
    // The list of a page: the bounds less the insets (none in the first form).
    static Rect suggestedFrameForListForPagePageBounds(std::int64_t page, const Rect& pageBounds);
    static Rect suggestedFrameForListForPagePageBoundsInsets(std::int64_t page, const Rect& pageBounds,
                                                             const EdgeInsets& insets);
    // The list's content insets: a small top margin under its clipping edge;
    // on the main page the first row starts under the date view.
    static EdgeInsets suggestedContentInsetsForListForPagePageBounds(std::int64_t page, const Rect& pageBounds);
    // The today page: its content starts under the date view.
    static EdgeInsets suggestedContentInsetsForTodayPageWithMultiLineDatePageBounds(bool multiLineDate,
                                                                                   const Rect& pageBounds);
    // The lock screen's date view, time over date: the width of the page, near its top.
    static Rect suggestedFrameForDateViewForPageBounds(const Rect& pageBounds);
    // The date view alone (without the time), one or two lines tall, near the top of the page.
    static Rect suggestedFrameForDateOnlyViewInScreenCoordinatesMultiLineDate(const Rect& pageBounds,
                                                                              bool multiLineDate);
    // The weather view's leading bottom corner: at the date view's leading bottom corner.
    static Point suggestedLeadingBottomCornerForWeatherViewForPageBounds(const Rect& pageBounds);
    // The media controls: the width of the page less the side margins, in its upper part.
    static Rect suggestedFrameForMediaControlsForPageBounds(const Rect& pageBounds);
    // The date header's font, the font of the alternate-calendar date under
    // it, and how far the alternate date's baseline sits below the date's.
    static std::shared_ptr<const TKFont> dateFont();
    static std::shared_ptr<const TKFont> dateOnlyLunarDateFont();
    static double dateOnlyLabelToLunarDateLabelBaselineDifferenceY();
    // The time of the lock-screen date view: its font, and its baseline
    // from the top of the page.
    static std::shared_ptr<const TKFont> timeFont();
    // The font of calls to action, and of the secondary buttons of the cover's cards.
    static std::shared_ptr<const TKFont> callToActionFont();
    static double timeLabelBaselineY();
    // The line under the time (the date, or a battery's charge): its font,
    // and its baseline from the top of the page.
    static std::shared_ptr<const TKFont> timeSubtitleFont();
    static double timeSubtitleBaselineY();
    // How far a list pulled down below its resting place goes before the
    // date view above it is fully shown.
    static double dateBaselineToListY();
    // The artwork: a square under the controls, as large as the room down to the bottom inset allows.
    static Rect suggestedFrameForMediaArtworkForControlsFrameBottomInsetInPageBounds(const Rect& controlsFrame,
                                                                                     double bottomInset,
                                                                                     const Rect& pageBounds);
};
