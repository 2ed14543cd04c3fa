/*
 * Checks how a search style decides what a paged layout shows and where it sits. A style maps to a
 * bit set of modes and, through the metrics, to insets, resting offsets and accessory rules; the
 * layout view turns these into page position, alpha and scrolling, and the today page into the
 * frames of its widgets and the insets of its list. Layout tests set style and mode first and call
 * layoutIfNeeded before reading frames. Device class, main screen and preferred languages are set
 * through shared state, so their setters affect more than the view under test.
 */
#include "search/KSSearchEtceteraLayoutView.h"
#include "search/KSSearchEtceteraMetrics.h"
#include "search/KSSearchEtceteraModes.h"
#include "search/KSSearchEtceteraNotificationsLayoutContentView.h"
#include "search/KSSearchEtceteraSearchLayoutContentView.h"
#include "search/KSSearchEtceteraTodayLayoutContentView.h"

#include "base/KSPagedScrollView.h"

#include "foundation/Locale.h"
#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One page fills these bounds, so in the paged scroll view a horizontal offset of 375 means the
// second page from the left and 0 the first. The bottom-inset arithmetic below uses the height of
// 667.
constexpr Rect kPageBounds{{0, 0}, {375, 667}};

// Keeps the reported modes in call order, so a test can check the number of reports as well as
// their values.
class RecordingLayoutDelegate : public KSSearchEtceteraLayoutViewDelegate {
public:
    void searchEtceteraLayoutViewWillChangeToMode(KSSearchEtceteraLayoutView&,
                                                  KSSearchEtceteraViewControllerModes mode) override {
        willModes.push_back(mode);
    }
    void searchEtceteraLayoutViewDidChangeToMode(KSSearchEtceteraLayoutView&,
                                                 KSSearchEtceteraViewControllerModes mode) override {
        didModes.push_back(mode);
    }
    std::vector<KSSearchEtceteraViewControllerModes> willModes;
    std::vector<KSSearchEtceteraViewControllerModes> didModes;
};

// A scroll view with top inset t is at its top when its offset is -t, so an inset of 100 puts the
// top at -100.
std::shared_ptr<TKScrollView> scrollViewWithInsetTop(double top) {
    auto scrollView = std::make_shared<TKScrollView>(kPageBounds);
    scrollView->setContentInset({top, 0, 0, 0});
    return scrollView;
}

} // namespace

// Modes are bits: 1 is search, 2 today and 4 notifications. The home screen's 3 is therefore
// search with today, and the notification centre's 7 is all three.
TEST(KSSearchEtceteraModesTests, StylesOfferTheirModesAndNamesJoinInOrder) {
    EXPECT_EQ(KSSearchEtceteraSupportedModesForStyle(KSSearchEtceteraStyleNone), 0u);
    EXPECT_EQ(KSSearchEtceteraSupportedModesForStyle(KSSearchEtceteraStyleHomeScreenToday), 3u);
    EXPECT_EQ(KSSearchEtceteraSupportedModesForStyle(KSSearchEtceteraStylePullDownSearch), 1u);
    EXPECT_EQ(KSSearchEtceteraSupportedModesForStyle(KSSearchEtceteraStyleSearchOnly), 1u);
    // Unlocked, the centre shows today.
    EXPECT_EQ(KSSearchEtceteraSupportedModesForStyle(KSSearchEtceteraStyleNotificationCenter), 7u);
    EXPECT_EQ(KSSearchEtceteraSupportedModesForStyle(KSSearchEtceteraStyleLockScreenToday), 3u);
    // An unknown style falls back to search and today, while the explicit none style offers
    // nothing.
    EXPECT_EQ(KSSearchEtceteraSupportedModesForStyle(99), 3u);

    // 5 is 4 + 1. Names are joined from the lowest bit up, so search comes first.
    EXPECT_EQ(KSSearchEtceteraModesDescription(5), "search, notifications");
    EXPECT_EQ(KSSearchEtceteraModesDescription(8), "unknown");
    EXPECT_EQ(KSSearchEtceteraPresentationSourceDescription(KSSearchPresentationSource::PartialPullDown),
              "partial pull down");
    EXPECT_EQ(KSSearchEtceteraPresentationSourceDescription(KSSearchPresentationSource::NotificationCenter),
              std::nullopt);
    EXPECT_EQ(KSSearchEtceteraDismissalReasonDescription(8), "device slept");
    // A reason without a description gives an empty optional, unlike an unknown mode, which gives
    // the text "unknown".
    EXPECT_EQ(KSSearchEtceteraDismissalReasonDescription(4), std::nullopt);
    EXPECT_TRUE(KSSearchEtceteraModesIncludeSearch(5));
    // 9 contains the search bit but also the unnamed bit 8, and the answer is still no. The
    // function is thus not a plain test of bit 1, and replacing it with one would break this
    // expectation.
    EXPECT_FALSE(KSSearchEtceteraModesIncludeSearch(9));
    EXPECT_FALSE(KSSearchEtceteraIsSingleMode(3));
}

// Only a target strictly between the top at -100 and the resting offset at -8 snaps. The midpoint
// is -54: -90 is 10 from the top and 82 from the resting offset, so it goes to -100, while -20
// goes to -8.
TEST(KSSearchEtceteraMetricsTests, SnappingGoesToTheNearerOfTopAndRestingOffset) {
    const auto scrollView = scrollViewWithInsetTop(100);
    const double resting = -8;
    struct Case {
        double targetY;
        Point expected;
    };
    // The target goes in with x = 5, which tells the two outcomes apart: a snapped point comes
    // back with x = 0, a kept one with its x unchanged. Both ends of the range count as kept.
    const std::vector<Case> cases{
        {-90, {0, -100}},  // nearer the top
        {-20, {0, -8}},    // nearer the resting offset
        {-100, {5, -100}}, // at the top: kept
        {-8, {5, -8}},     // at the resting offset: kept
        {40, {5, 40}},     // below the resting offset: kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KSSearchEtceteraMetrics::adjustTargetContentOffsetForScrollViewWithDefaultRestingOffset(
                      {5, c.targetY}, *scrollView, resting),
                  c.expected)
            << c.targetY;
    }
}

TEST(KSSearchEtceteraMetricsTests, StyleRulesForInsetsWeatherAndDate) {
    struct Case {
        KSSearchEtceteraStyle style;
        bool topInset, navBarInset, weather, date;
        double resting;
    };
    // The resting offset takes in the bar's 50 points only where navBarInset is true: -58 for the
    // two today styles, -8 for the others. The notification centre shows that a style can have a
    // top inset without the bar's share.
    const std::vector<Case> cases{
        {KSSearchEtceteraStyleHomeScreenToday, true, true, true, true, -(8 + 50)},
        {KSSearchEtceteraStylePullDownSearch, false, false, false, false, -8},
        {KSSearchEtceteraStyleNotificationCenter, true, false, true, true, -8},
        {KSSearchEtceteraStyleLockScreenToday, true, true, true, false, -(8 + 50)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KSSearchEtceteraMetrics::shouldAddTopInsetForStyle(c.style), c.topInset) << c.style;
        EXPECT_EQ(KSSearchEtceteraMetrics::shouldAddNavBarInsetForStyle(c.style), c.navBarInset) << c.style;
        EXPECT_EQ(KSSearchEtceteraMetrics::shouldShowWeatherViewForStyle(c.style), c.weather) << c.style;
        EXPECT_EQ(KSSearchEtceteraMetrics::shouldShowDateViewForStyle(c.style), c.date) << c.style;
        EXPECT_DOUBLE_EQ(KSSearchEtceteraMetrics::defaultRestingOffsetForStyleNavigationBarInset(c.style, 50),
                         c.resting)
            << c.style;
    }
}

TEST(KSSearchEtceteraMetricsTests, ContentShorterThanThePageGetsABottomInsetToReachTheTop) {
    // The suggested insets before the bar's height and any bottom filling are added; the
    // expectations below are measured against them.
    const auto base = KSFFoyerViewMetrics::suggestedContentInsetsForTodayPageWithMultiLineDatePageBounds(
        KSSearchEtceteraMetrics::shouldUseMultiLineDateViewForStyle(KSSearchEtceteraStyleHomeScreenToday),
        kPageBounds);
    // Taller than the room below the top inset, shorter than the page.
    const auto insets = KSSearchEtceteraMetrics::contentInsetsForStyleBoundsContentSizeNavigationBarInset(
        KSSearchEtceteraStyleHomeScreenToday, kPageBounds, {375, 600}, 50);
    EXPECT_DOUBLE_EQ(insets.top, base.top + 50);
    // This gives 9. The largest offset is then 600 + 9 - 667 = -58, exactly the resting offset -(8
    // + 50) of this style, so a short list can still scroll far enough to rest there.
    EXPECT_DOUBLE_EQ(insets.bottom, 667 - (600 + 50 + 8));

    // Taller than the page: the bottom stays.
    const auto tall = KSSearchEtceteraMetrics::contentInsetsForStyleBoundsContentSizeNavigationBarInset(
        KSSearchEtceteraStyleHomeScreenToday, kPageBounds, {375, 2000}, 50);
    EXPECT_DOUBLE_EQ(tall.bottom, base.bottom);

    // A style without top inset has none, whatever the content.
    const auto none = KSSearchEtceteraMetrics::contentInsetsForStyleBoundsContentSizeNavigationBarInset(
        KSSearchEtceteraStylePullDownSearch, kPageBounds, {375, 100}, 50);
    EXPECT_EQ(none, EdgeInsets{});
}

TEST(KSSearchEtceteraMetricsTests, TwoWidgetColumnsInPortraitOnlyOnATallTablet) {
    // Has to come first, because the calls below replace the device class and the main screen that
    // this answer depends on.
    EXPECT_FALSE(KSSearchEtceteraMetrics::isShowingTwoWidgetColumns());
    SWPlatform::sharedInstance()->setDeviceClass(2);
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({1024, 1366}, 2, TKUserInterfaceIdiom::Pad));
    EXPECT_TRUE(KSSearchEtceteraMetrics::isShowingTwoWidgetColumns());
    // Device class, scale and idiom stay as they were, so the smaller size alone turns the answer
    // to false.
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({768, 1024}, 2, TKUserInterfaceIdiom::Pad));
    EXPECT_FALSE(KSSearchEtceteraMetrics::isShowingTwoWidgetColumns());
}

// No mode is set here, so the results come from the style alone. Pull-down search offers no page,
// hence alpha 0; the today styles offer one page, which shows but cannot be swiped; only the
// notification centre has two pages to swipe between.
TEST(KSSearchEtceteraLayoutViewTests, TheStyleDecidesWhetherPagesShowAndPage) {
    struct Case {
        KSSearchEtceteraStyle style;
        double scrollAlpha;
        bool scrolling;
    };
    const std::vector<Case> cases{
        {KSSearchEtceteraStyleNotificationCenter, 1, true},
        {KSSearchEtceteraStyleHomeScreenToday, 1, false},
        {KSSearchEtceteraStyleLockScreenToday, 1, false},
        {KSSearchEtceteraStylePullDownSearch, 0, false},
    };
    for (const auto& c : cases) {
        const auto view = KSSearchEtceteraLayoutView::withFrame(kPageBounds);
        view->setCurrentStyle(c.style);
        EXPECT_DOUBLE_EQ(view->_scrollView()->alpha(), c.scrollAlpha) << c.style;
        EXPECT_EQ(view->_scrollView()->isScrollEnabled(), c.scrolling) << c.style;
    }
}

TEST(KSSearchEtceteraLayoutViewTests, AStyleWithoutTheCurrentModeMovesToItsPage) {
    const auto view = KSSearchEtceteraLayoutView::withFrame(kPageBounds);
    view->layoutIfNeeded();
    view->setCurrentStyle(KSSearchEtceteraStyleNotificationCenter);
    view->setCurrentMode(KSSearchEtceteraViewControllerModeToday);
    EXPECT_EQ(view->_scrollView()->currentPageIndex(), KSSearchEtceteraLayoutView::kTodayPageIndex);

    // Lock-screen today has no notifications page, but today is offered: no move.
    view->setCurrentMode(KSSearchEtceteraViewControllerModeNotifications);
    // The current mode is 4, and this style offers only 3 (search and today), so the view cannot
    // stay on the notifications page and ends on today.
    view->setCurrentStyle(KSSearchEtceteraStyleLockScreenToday);
    EXPECT_EQ(view->_scrollView()->currentPageIndex(), KSSearchEtceteraLayoutView::kTodayPageIndex);
    // Leaving search must lead to a mode the style offers, which here leaves only today.
    EXPECT_EQ(view->_nextLogicalModeIfResigningSearch(), KSSearchEtceteraViewControllerModeToday);
}

TEST(KSSearchEtceteraLayoutViewTests, SearchFadesThePagesAndLeavingItJumpsToTheModesPage) {
    const auto view = KSSearchEtceteraLayoutView::withFrame(kPageBounds);
    view->layoutIfNeeded();
    view->setCurrentStyle(KSSearchEtceteraStyleNotificationCenter);
    view->setCurrentMode(KSSearchEtceteraViewControllerModeSearch);
    EXPECT_DOUBLE_EQ(view->searchContentView()->alpha(), 1);
    EXPECT_DOUBLE_EQ(view->todayContentView()->alpha(), 0);
    EXPECT_DOUBLE_EQ(view->notificationsContentView()->alpha(), 0);
    // Besides being opaque, the search view must be the last subview while search is current.
    EXPECT_EQ(view->subviews().back(), view->searchContentView());
    EXPECT_EQ(view->_visibleView(), view->searchContentView());

    view->setCurrentMode(KSSearchEtceteraViewControllerModeNotifications);
    EXPECT_DOUBLE_EQ(view->searchContentView()->alpha(), 0);
    EXPECT_DOUBLE_EQ(view->notificationsContentView()->alpha(), 1);
    EXPECT_EQ(view->_scrollView()->currentPageIndex(), KSSearchEtceteraLayoutView::kNotificationsPageIndex);
    // Leaving search puts the offset at its final value at once, one page width of 375 along, with
    // no animation to wait for.
    EXPECT_EQ(view->_scrollView()->contentOffset().x, kPageBounds.width());
}

TEST(KSSearchEtceteraLayoutViewTests, SearchStartsBelowTheBarWhileTodayRunsUnderIt) {
    const auto view = KSSearchEtceteraLayoutView::withFrame(kPageBounds);
    view->setNavigationBarTopInset(64);
    view->setContentBottomInset(40);
    view->setTodayContentUnderlapsNavBar(true);
    view->layoutIfNeeded();
    // The bottom inset shortens the whole paged area: 667 - 40 = 627.
    EXPECT_EQ(view->_scrollView()->frame(), (Rect{{0, 0}, {375, 627}}));
    // Search starts at the bar's lower edge and loses the same height: 627 - 64 = 563. Today keeps
    // the full 627 and is handed the 64 as an inset instead, so that its content can run under the
    // bar.
    EXPECT_EQ(view->searchContentView()->frame(), (Rect{{0, 64}, {375, 563}}));
    EXPECT_EQ(view->todayContentView()->bounds().size, (Size{375, 627}));
    EXPECT_DOUBLE_EQ(view->todayContentView()->navigationBarTopInset(), 64);

    view->setTodayContentUnderlapsNavBar(false);
    view->layoutIfNeeded();
    // With underlapping off, the bar's 64 points no longer count and search fills the same 627 as
    // the pages.
    EXPECT_EQ(view->searchContentView()->frame(), (Rect{{0, 0}, {375, 627}}));
}

TEST(KSSearchEtceteraLayoutViewTests, PagingReportsTheSettledModeOnlyWhereTheStyleAllowsPaging) {
    const auto view = KSSearchEtceteraLayoutView::withFrame(kPageBounds);
    // Held in a local variable so that the delegate lives until the end of the test.
    const auto delegate = std::make_shared<RecordingLayoutDelegate>();
    view->setDelegate(delegate);
    view->layoutIfNeeded();
    view->setCurrentStyle(KSSearchEtceteraStyleNotificationCenter);
    view->setCurrentMode(KSSearchEtceteraViewControllerModeToday);

    view->_scrollView()->scrollToPageAtIndexAnimated(KSSearchEtceteraLayoutView::kNotificationsPageIndex, false);
    // The end of scrolling is signalled by hand, and the mode is then taken from the page the
    // scroll view rests on.
    view->scrollViewDidEndScrolling(*view->_scrollView());
    EXPECT_EQ(view->currentMode(), KSSearchEtceteraViewControllerModeNotifications);
    // The delegate was attached before the style and mode were set, yet the list holds only the 4.
    // Setting them in code therefore added no report.
    EXPECT_EQ(delegate->didModes, (std::vector<KSSearchEtceteraViewControllerModes>{4}));

    view->setCurrentStyle(KSSearchEtceteraStyleHomeScreenToday);
    view->scrollViewDidEndScrolling(*view->_scrollView());
    // Neither the forced move away from notifications nor the end of scrolling adds an entry,
    // because this style does not allow paging.
    EXPECT_EQ(delegate->didModes.size(), 1u);
}

TEST(KSSearchEtceteraTodayLayoutContentViewTests, WeatherAndDateFollowTheStyleAndKeepClear) {
    const auto page = std::make_shared<KSSearchEtceteraTodayLayoutContentView>(kPageBounds);
    const auto weather = std::make_shared<TKView>(Rect{{0, 0}, {200, 60}});
    const auto date = std::make_shared<TKView>();
    page->setWeatherView(weather);
    page->setDateView(date);
    // Handing over the weather view does not add it to the page; that waits for a style that shows
    // weather.
    EXPECT_EQ(weather->superview(), nullptr);

    page->setCurrentStyle(KSSearchEtceteraStyleNotificationCenter);
    EXPECT_EQ(weather->superview(), page);
    EXPECT_FALSE(date->isHidden());
    EXPECT_TRUE(page->todayViewShouldBeOffset());
    EXPECT_TRUE(page->containsDateTimeDisplay());
    page->setWeatherViewOffset({0, 5});
    page->layoutIfNeeded();

    const Point corner = KSFFoyerViewMetrics::suggestedLeadingBottomCornerForWeatherViewForPageBounds(kPageBounds);
    // The suggested point is the widget's bottom corner, so its top lies 60 higher. A positive
    // vertical offset raises the widget further, here by 5.
    EXPECT_EQ(weather->frame(), (Rect{{corner.x, corner.y - 60 - 5}, {200, 60}}));
    // The date header loses what overlaps the weather widget, with 10 points to spare, and moves right.
    const Rect suggested = KSFFoyerViewMetrics::suggestedFrameForDateOnlyViewInScreenCoordinatesMultiLineDate(
        kPageBounds, KSSearchEtceteraMetrics::shouldUseMultiLineDateViewForStyle(KSSearchEtceteraStyleNotificationCenter));
    // The negative inset widens the widget by 10 on each side and leaves its height alone, so the
    // gap is kept horizontally only.
    const double overlap = suggested.intersection(weather->frame().insetBy(-10, 0)).width();
    // Without an overlap the two checks below would pass for a header that was never moved, so the
    // test stops here instead.
    ASSERT_GT(overlap, 0);
    EXPECT_DOUBLE_EQ(date->frame().width(), suggested.width() - overlap);
    // The left edge moves by as much as the width shrinks, so the right edge stays where it was
    // suggested.
    EXPECT_DOUBLE_EQ(date->frame().minX(), suggested.minX() + overlap);

    page->setCurrentStyle(KSSearchEtceteraStyleLockScreenToday);
    EXPECT_TRUE(date->isHidden());
    page->setCurrentStyle(KSSearchEtceteraStylePullDownSearch);
    EXPECT_EQ(weather->superview(), nullptr);
    EXPECT_FALSE(page->todayViewShouldBeOffset());
}

TEST(KSSearchEtceteraTodayLayoutContentViewTests, TheListIsInsetBelowTheHeaderAndKeepsAScrolledPlace) {
    const auto page = std::make_shared<KSSearchEtceteraTodayLayoutContentView>(kPageBounds);
    const auto list = std::make_shared<TKScrollView>(kPageBounds);
    // Well above the page height, so the list can really scroll to 300 and needs no bottom
    // filling.
    list->setContentSize({359, 2000});
    page->setCurrentStyle(KSSearchEtceteraStyleNotificationCenter);
    page->setTodayListMajorScrollView(list);
    const double top = list->contentInset().top;
    ASSERT_GT(top, 0);
    // A list handed over after the style is inset at once and starts at its top, not at offset 0,
    // where the header's room would be scrolled away.
    EXPECT_DOUBLE_EQ(list->contentOffset().y, -top);

    // Scrolled away from the top, a larger inset moves the list down by the difference.
    list->setContentOffset({0, 300});
    page->setNavigationBarTopInset(0);
    // The notification centre ignores the bar's height but the home screen adds it, so the 44 set
    // next makes the top inset grow.
    page->setCurrentStyle(KSSearchEtceteraStyleHomeScreenToday);
    page->setNavigationBarTopInset(44);
    page->updateContentInsets();
    const double newTop = list->contentInset().top;
    EXPECT_GT(newTop, top);
    // If the inset grew by 44, the offset would go from 300 to 256. The rows then move down with
    // the header, and the list does not jump back to its top.
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 300 - (newTop - top));

    // A style without today leaves the list alone.
    page->setCurrentStyle(KSSearchEtceteraStylePullDownSearch);
    page->updateContentInsets();
    // The metrics give this style empty insets, so an unchanged top shows that the update skips
    // the list and does not reset it to zero.
    EXPECT_DOUBLE_EQ(list->contentInset().top, newTop);
}

TEST(KSSearchEtceteraLayoutViewTests, PagesAndTodayAccessoriesFollowTheLayoutDirection) {
    struct Case {
        const char* language;
        TKSemanticContentAttribute attribute;
        bool rightToLeft;
    };
    // The first two cases let the language decide; the last two show that a forced attribute wins
    // over the language in both directions. The last pass leaves "en" as the preferred language.
    const std::vector<Case> cases{
        {"en-US", TKSemanticContentAttribute::Unspecified, false},
        {"ar-EG", TKSemanticContentAttribute::Unspecified, true},
        {"he", TKSemanticContentAttribute::ForceLeftToRight, false},
        {"en", TKSemanticContentAttribute::ForceRightToLeft, true},
    };
    for (const auto& c : cases) {
        Locale::setPreferredLanguages({c.language});
        const auto view = KSSearchEtceteraLayoutView::withFrame(kPageBounds);
        view->setSemanticContentAttribute(c.attribute);
        view->layoutIfNeeded();
        view->setCurrentStyle(KSSearchEtceteraStyleNotificationCenter);
        view->setCurrentMode(KSSearchEtceteraViewControllerModeNotifications);
        // Right to left the notifications page lies left of today.
        EXPECT_EQ(view->_scrollView()->contentOffset().x, c.rightToLeft ? 0 : kPageBounds.width()) << c.language;
        view->setCurrentMode(KSSearchEtceteraViewControllerModeToday);
        EXPECT_EQ(view->_scrollView()->contentOffset().x, c.rightToLeft ? kPageBounds.width() : 0) << c.language;

        const auto page = view->todayContentView();
        const auto weather = std::make_shared<TKView>(Rect{{0, 0}, {200, 60}});
        const auto date = std::make_shared<TKView>();
        // The style comes before the accessory views here, the reverse of the weather and date
        // test above; both orders must give the same placement.
        page->setCurrentStyle(KSSearchEtceteraStyleNotificationCenter);
        page->setWeatherView(weather);
        page->setDateView(date);
        page->layoutIfNeeded();
        const Rect bounds = page->bounds();
        const Point corner = KSFFoyerViewMetrics::suggestedLeadingBottomCornerForWeatherViewForPageBounds(bounds);
        // The weather widget sits at the leading corner: mirrored right to left.
        const double weatherX = c.rightToLeft ? bounds.width() - (corner.x + 200) : corner.x;
        EXPECT_EQ(weather->frame(), (Rect{{weatherX, corner.y - 60}, {200, 60}})) << c.language;
        const Rect suggested = KSFFoyerViewMetrics::suggestedFrameForDateOnlyViewInScreenCoordinatesMultiLineDate(
            bounds, KSSearchEtceteraMetrics::shouldUseMultiLineDateViewForStyle(KSSearchEtceteraStyleNotificationCenter));
        const double overlap = suggested.intersection(weather->frame().insetBy(-10, 0)).width();
        ASSERT_GT(overlap, 0) << c.language;
        // The date header narrows by the overlap; only left to right does it also move.
        EXPECT_DOUBLE_EQ(date->frame().width(), suggested.width() - overlap) << c.language;
        // Right to left the widget covers the header's right end, so cutting the width is enough
        // and the left edge stays. Left to right it covers the left end, which has to move as
        // well.
        EXPECT_DOUBLE_EQ(date->frame().minX(), suggested.minX() + (c.rightToLeft ? 0 : overlap)) << c.language;
    }
}
