/*
 * Works out frames, insets, fonts and baselines for the cover from the bounds passed in and the
 * constants below, keeping no state. Some results build on others: the main list's insets follow
 * the date view's frame, while the today page's insets and the weather corner follow the date-only
 * frame. The artwork is placed from the controls frame its caller passes in. A change to one of
 * those frames therefore moves what depends on it.
 */
#include "kestrinefoundation/KSFFoyerViewMetrics.h"

#include "graphics/TKFont.h"

#include "toolkit/TKView.h"

#include <algorithm>

namespace {

constexpr double kPageControlBottomMargin = 30;
constexpr double kListContentTopInset = 8;
constexpr double kMediaControlsSideMargin = 16;
constexpr double kMediaControlsTopFraction = 0.22;
constexpr double kMediaControlsHeight = 150;
constexpr double kMediaArtworkSpacing = 16;
constexpr std::int64_t kMainPage = 1;
constexpr double kDateViewTopFraction = 0.08;
constexpr double kDateViewHeight = 120;
constexpr double kDateSideMargin = 16;
// The today pages' date header sits under the status bar and the search field
// that heads those pages (64 points together).
constexpr double kDateTop = 72;
constexpr double kDateLineHeight = 40;
constexpr double kTodayContentSpacing = 8;
constexpr double kTimeFontSize = 76;
constexpr double kCallToActionFontSize = 18;
constexpr double kTimeLabelBaselineY = 120;
constexpr double kTimeSubtitleFontSize = 22;
// Tied to the time's baseline, so moving that moves this line too; now 154.
constexpr double kTimeSubtitleBaselineY = kTimeLabelBaselineY + 34;
constexpr double kDateBaselineToListY = 50;

} // namespace

Rect KSFFoyerViewMetrics::suggestedFrameForPageControlForPageBoundsDesiredSize(const Rect& pageBounds,
                                                                              const Size& desiredSize) {
    // For a 400 by 800 page at the origin and dots of 100 by 20, this gives x 150 and y 800 - 30 -
    // 20 = 750. The desired size is not clamped, so dots wider than the page stick out equally on
    // both sides.
    return Rect::make(pageBounds.origin.x + (pageBounds.size.width - desiredSize.width) / 2,
                      pageBounds.maxY() - kPageControlBottomMargin - desiredSize.height, desiredSize.width,
                      desiredSize.height);
}

Rect KSFFoyerViewMetrics::suggestedFrameForStatusViewInViewWithInsets(const TKView& statusView, const TKView& view,
                                                                      const EdgeInsets& insets) {
    const Rect bounds = view.bounds();
    // Insets wider than the view give a width of zero, not a negative one.
    const double width = std::max(0.0, bounds.size.width - insets.left - insets.right);
    // Only the fitted height is used; the frame always takes the full width between the insets,
    // even if the view asks for less.
    const double height = statusView.sizeThatFits(Size{width, 0}).height;
    return Rect::make(bounds.origin.x + insets.left, bounds.maxY() - insets.bottom - height, width, height);
}

Rect KSFFoyerViewMetrics::suggestedFrameForCallToActionLabelYOffsetInBounds(const TKView& label, double yOffset,
                                                                            const Rect& bounds) {
    const double height = label.sizeThatFits(Size{bounds.size.width, 0}).height;
    // In bounds 800 high from zero, an offset of 40 and a fitted height of 30 put the top at 730.
    return Rect::make(bounds.origin.x, bounds.maxY() - yOffset - height, bounds.size.width, height);
}

Rect KSFFoyerViewMetrics::suggestedFrameForListForPagePageBounds(std::int64_t page, const Rect& pageBounds) {
    return suggestedFrameForListForPagePageBoundsInsets(page, pageBounds, EdgeInsets{});
}

// The page number is ignored: every page gets the same frame for the same bounds and insets.
Rect KSFFoyerViewMetrics::suggestedFrameForListForPagePageBoundsInsets(std::int64_t, const Rect& pageBounds,
                                                                       const EdgeInsets& insets) {
    return insets.insetRect(pageBounds);
}

EdgeInsets KSFFoyerViewMetrics::suggestedContentInsetsForListForPagePageBounds(std::int64_t page,
                                                                           const Rect& pageBounds) {
    // The frame is in the coordinates of the page bounds but an inset counts from the page's top
    // edge, so the origin is taken off. On an 800-point page the date view ends at 64 + 120 = 184,
    // and the inset becomes 192; other pages get 8.
    const double underDate =
        page == kMainPage ? suggestedFrameForDateViewForPageBounds(pageBounds).maxY() - pageBounds.origin.y : 0;
    return EdgeInsets{underDate + kListContentTopInset, 0, 0, 0};
}

Rect KSFFoyerViewMetrics::suggestedFrameForDateViewForPageBounds(const Rect& pageBounds) {
    // Only the top scales with the page; the height stays at 120.
    return Rect::make(pageBounds.origin.x, pageBounds.origin.y + pageBounds.size.height * kDateViewTopFraction,
                      pageBounds.size.width, kDateViewHeight);
}

EdgeInsets KSFFoyerViewMetrics::suggestedContentInsetsForTodayPageWithMultiLineDatePageBounds(bool multiLineDate,
                                                                                            const Rect& pageBounds) {
    const Rect date = suggestedFrameForDateOnlyViewInScreenCoordinatesMultiLineDate(pageBounds, multiLineDate);
    // One line of date gives 72 + 40 + 8 = 120, two lines give 160, wherever the page's origin
    // lies.
    return EdgeInsets{date.maxY() - pageBounds.origin.y + kTodayContentSpacing, 0, 0, 0};
}

Rect KSFFoyerViewMetrics::suggestedFrameForDateOnlyViewInScreenCoordinatesMultiLineDate(const Rect& pageBounds,
                                                                                       bool multiLineDate) {
    return Rect::make(pageBounds.origin.x + kDateSideMargin, pageBounds.origin.y + kDateTop,
                      std::max(0.0, pageBounds.size.width - 2 * kDateSideMargin),
                      multiLineDate ? 2 * kDateLineHeight : kDateLineHeight);
}

Point KSFFoyerViewMetrics::suggestedLeadingBottomCornerForWeatherViewForPageBounds(const Rect& pageBounds) {
    // Always measured with a one-line date, so the corner stays put when the date takes two lines.
    const Rect date = suggestedFrameForDateOnlyViewInScreenCoordinatesMultiLineDate(pageBounds, false);
    return Point{date.minX(), date.maxY()};
}

Rect KSFFoyerViewMetrics::suggestedFrameForMediaControlsForPageBounds(const Rect& pageBounds) {
    // On an 800-point page the controls run from 176 to 326, as their height does not scale.
    return Rect::make(pageBounds.origin.x + kMediaControlsSideMargin,
                      pageBounds.origin.y + pageBounds.size.height * kMediaControlsTopFraction,
                      std::max(0.0, pageBounds.size.width - 2 * kMediaControlsSideMargin), kMediaControlsHeight);
}

Rect KSFFoyerViewMetrics::suggestedFrameForMediaArtworkForControlsFrameBottomInsetInPageBounds(
    const Rect& controlsFrame, double bottomInset, const Rect& pageBounds) {
    const double top = controlsFrame.maxY() + kMediaArtworkSpacing;
    // The spacing is taken off twice, once above the artwork in top and once here below it. For
    // controls 343 wide ending at 326, on a 375 by 800 page with a bottom inset of 100, top is 342
    // and room is 800 - 100 - 16 - 342 = 342, so the side is 342. With no room left the square is
    // empty.
    const double room = std::max(0.0, pageBounds.maxY() - bottomInset - kMediaArtworkSpacing - top);
    const double side = std::min(room, controlsFrame.size.width);
    return Rect::make(pageBounds.origin.x + (pageBounds.size.width - side) / 2, top, side, side);
}

std::shared_ptr<const TKFont> KSFFoyerViewMetrics::dateFont() {
    return TKFont::systemFontOfSizeWeight(30, TKFontWeightLight);
}

std::shared_ptr<const TKFont> KSFFoyerViewMetrics::dateOnlyLunarDateFont() {
    return TKFont::systemFontOfSizeWeight(16, TKFontWeightRegular);
}

std::shared_ptr<const TKFont> KSFFoyerViewMetrics::timeFont() {
    return TKFont::systemFontOfSize(kTimeFontSize);
}

std::shared_ptr<const TKFont> KSFFoyerViewMetrics::callToActionFont() {
    return TKFont::systemFontOfSize(kCallToActionFontSize);
}

double KSFFoyerViewMetrics::timeLabelBaselineY() {
    // Fixed, while the date view's top scales: on a 1000-point page that view starts at 80, so
    // this baseline lies 40 points below its top.
    return kTimeLabelBaselineY;
}

std::shared_ptr<const TKFont> KSFFoyerViewMetrics::timeSubtitleFont() {
    return TKFont::systemFontOfSize(kTimeSubtitleFontSize);
}

double KSFFoyerViewMetrics::timeSubtitleBaselineY() {
    return kTimeSubtitleBaselineY;
}

double KSFFoyerViewMetrics::dateBaselineToListY() {
    return kDateBaselineToListY;
}

double KSFFoyerViewMetrics::dateOnlyLabelToLunarDateLabelBaselineDifferenceY() {
    return 24;
}
