/*
 * Works out insets, resting offsets and column rules for the search and today surfaces. Nothing is
 * stored: answers come from the arguments, the main screen, the window host's orientation and, for
 * style 8, the lock state, so ask again after any of these changes. The content insets set how far
 * a list can scroll, the default resting offset is where it rests below its top, and the target
 * adjustment moves a scroll that would end between the two to one of them.
 */
#include "search/KSSearchEtceteraMetrics.h"

#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"

#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"

namespace {

bool isTabletIdiom() {
    const auto screen = TKScreen::mainScreen();
    return screen && screen->userInterfaceIdiom() == TKUserInterfaceIdiom::Pad;
}

// Without a main screen the scale is 1, which rounds insets to whole points.
double screenScale() {
    const auto screen = TKScreen::mainScreen();
    return screen ? screen->scale() : 1;
}

} // namespace

bool KSSearchEtceteraMetrics::isShowingTwoWidgetColumns() {
    if (!isTabletIdiom()) {
        return false;
    }
    // The screen can be used without a null test because isTabletIdiom() was true only with one
    // present. The comparison is strict: a height of exactly 1024 still depends on orientation.
    if (KSDeviceIsTablet() && TKScreen::mainScreen()->bounds().height() > kTwoWidgetColumnsScreenHeight) {
        return true;
    }
    return !_isPortrait();
}

bool KSSearchEtceteraMetrics::shouldAddTopInsetForStyle(KSSearchEtceteraStyle style) {
    return style == KSSearchEtceteraStyleHomeScreenToday || style == KSSearchEtceteraStyleNotificationCenter ||
           style == KSSearchEtceteraStyleLockScreenToday;
}

bool KSSearchEtceteraMetrics::shouldAddNavBarInsetForStyle(KSSearchEtceteraStyle style) {
    // Style 8 fails this test because its set has notifications whether or not today is in it.
    return KSSearchEtceteraClippingEnabled() &&
           KSSearchEtceteraModesUnderlapNavigationBar(KSSearchEtceteraSupportedModesForStyle(style));
}

EdgeInsets KSSearchEtceteraMetrics::contentInsetsForStyleBoundsContentSizeNavigationBarInset(
    KSSearchEtceteraStyle style, const Rect& bounds, const Size& contentSize, double navigationBarInset) {
    EdgeInsets insets;
    if (shouldAddTopInsetForStyle(style)) {
        insets = shouldShowDateViewForStyle(style)
                     ? KSFFoyerViewMetrics::suggestedContentInsetsForTodayPageWithMultiLineDatePageBounds(
                           shouldUseMultiLineDateViewForStyle(style), bounds)
                     : KSFFoyerViewMetrics::suggestedContentInsetsForListForPagePageBounds(0, bounds);
    }
    double added = 0;
    if (shouldAddNavBarInsetForStyle(style)) {
        // Kept apart from insets.top, which also holds the suggested inset; the sum below needs
        // the bar's share alone.
        added = navigationBarInset;
        insets.top += navigationBarInset;
    }
    // Content taller than the room below the top inset but shorter than the
    // page gets a bottom inset that lets it scroll up to the top.
    const double height = bounds.height();
    const double content = contentSize.height;
    const double filled = content + added + kVerticalSpacingBetweenWidgets;
    // With height 800, content 700, bar inset 50 and top inset 150: 850 > 800 and filled is 758,
    // so the bottom inset is 42. The furthest scroll offset is then 700 + 42 - 800 = -58, the very
    // resting offset -(8 + 50).
    if (content + insets.top > height && filled < height) {
        insets.bottom = height - filled;
    }
    const double scale = screenScale();
    return {SWFloatRoundForScale(insets.top, scale), SWFloatRoundForScale(insets.left, scale),
            SWFloatRoundForScale(insets.bottom, scale), SWFloatRoundForScale(insets.right, scale)};
}

double KSSearchEtceteraMetrics::defaultRestingOffsetForStyleNavigationBarInset(KSSearchEtceteraStyle style,
                                                                              double navigationBarInset) {
    const bool underlaps = KSSearchEtceteraModesUnderlapNavigationBar(KSSearchEtceteraSupportedModesForStyle(style));
    return -(kVerticalSpacingBetweenWidgets + (underlaps ? navigationBarInset : 0));
}

Point KSSearchEtceteraMetrics::adjustTargetContentOffsetForScrollViewWithDefaultRestingOffset(
    const Point& targetContentOffset, const TKScrollView& scrollView, double defaultRestingOffset) {
    const double top = scrollView.contentInset().top;
    const double y = targetContentOffset.y;
    // Both ends count as resting places and are kept. If the resting offset is not below -top, the
    // range is empty and every target passes through.
    if (!(-top < y && y < defaultRestingOffset)) {
        return targetContentOffset;
    }
    // With top 150 and resting offset -58 the midpoint is -104: a target of -120 goes to -150,
    // while -104 itself goes to -58.
    return {0, y < (defaultRestingOffset - top) / 2 ? -top : defaultRestingOffset};
}

double KSSearchEtceteraMetrics::topContentInsetForSearchNavigationBar(const std::shared_ptr<TKView>& navigationBar) {
    return navigationBar ? navigationBar->frame().maxY() : 0;
}

bool KSSearchEtceteraMetrics::shouldShowDateViewForStyle(KSSearchEtceteraStyle style) {
    return shouldAddTopInsetForStyle(style) && style != KSSearchEtceteraStyleLockScreenToday;
}

bool KSSearchEtceteraMetrics::shouldUseMultiLineDateViewForStyle(KSSearchEtceteraStyle style) {
    // The date formats of the base library all have a multi-line day, month and date form.
    if (isTabletIdiom()) {
        return true;
    }
    // Only a style that shows the date view can get false here, and only in landscape.
    return shouldShowDateViewForStyle(style) ? _isPortrait() : true;
}

bool KSSearchEtceteraMetrics::_isPortrait() {
    // No window host counts as portrait.
    const std::shared_ptr<KSWindowHost>& host = KSShellServices::current().base().windowHost();
    return !host || TKInterfaceOrientationIsPortrait(host->activeInterfaceOrientation());
}
