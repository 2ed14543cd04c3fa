#include "base/KSShellServices.h"
#include "search/KSSearchEtceteraDateViewController.h"

#include "base/KSNotifications.h"
#include "base/KSDateTimeController.h"

#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "kestrinefoundation/KSFLockScreenAlternateDateLabel.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "sillwork/SWDateFormatterCache.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKView.h"
#include "graphics/TKFont.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// 2026-12-24 12:00:00 UTC.
constexpr double kChristmasEve = 1798113600;

std::shared_ptr<KSSearchEtceteraDateViewController> loadedHeader() {
    auto header = KSSearchEtceteraDateViewController::withController();
    header->view()->setFrame(Rect{{0, 0}, {300, 120}});
    header->view()->layoutIfNeeded();
    return header;
}

TEST(KSSearchEtceteraDateViewControllerTests, OverrideDateIsShownAndKeptAcrossTimeChanges) {
    const Date christmasEve = Date::withTimeIntervalSince1970(kChristmasEve);
    KSShellServices::current().base().dateTimeController()->setOverrideDate(christmasEve);
    const auto header = loadedHeader();
    const auto cache = SWDateFormatterCache::sharedInstance();
    EXPECT_EQ(header->dateLabel()->text(), cache->formatDateAsMultiLineDayOfWeekMonthDayStyle(christmasEve));

    TestEnvironment::clock().jumpWallClock(3 * 24 * 3600);
    NotificationCenter::defaultCenter()->post(std::string(KSSignificantTimeChangedNotification));
    EXPECT_EQ(header->dateLabel()->text(), cache->formatDateAsMultiLineDayOfWeekMonthDayStyle(christmasEve));

    header->setUseMultiLineDate(false);
    EXPECT_EQ(header->dateLabel()->text(), cache->formatDateAsDayOfWeekMonthDayStyle(christmasEve));
    EXPECT_EQ(header->dateLabel()->numberOfLines(), 1);
    EXPECT_EQ(header->dateLabel()->text().find('\n'), std::string::npos);

    // Without the override the header shows today.
    KSShellServices::current().base().dateTimeController()->setOverrideDate(std::nullopt);
    EXPECT_EQ(header->dateLabel()->text(), cache->formatDateAsDayOfWeekMonthDayStyle(TestEnvironment::clock().now()));
}

// The distance from the header's top to the cap top of the date, and from
// the last baseline to the header's bottom.
std::pair<double, double> textMargins(const KSSearchEtceteraDateViewController& header) {
    const auto font = KSFFoyerViewMetrics::dateFont();
    const auto lunarFont = KSFFoyerViewMetrics::dateOnlyLunarDateFont();
    const Rect container = header.containerView()->frame();
    const double below = header.alternateDateLabel() ? -lunarFont->descender() : -font->descender();
    const double top = container.origin.y + font->ascender() - font->capHeight();
    const double bottom = container.origin.y + container.size.height - below;
    return {top, header.viewIfLoaded()->bounds().size.height - bottom};
}

void setOverlayCalendar(const char* calendar) {
    UserDefaults::forDomain(KSFLockScreenAlternateDateLabel::kCalendarPreferencesDomain)
        ->setObjectForKey(calendar, KSFLockScreenAlternateDateLabel::kOverlayCalendarKey);
}

TEST(KSSearchEtceteraDateViewControllerTests, AlternateDateComesAndGoesWithTheOverlayCalendar) {
    setOverlayCalendar("chinese");
    const auto header = loadedHeader();
    ASSERT_NE(header->alternateDateLabel(), nullptr);
    EXPECT_EQ(header->alternateDateLabel()->superview(), header->containerView());
    EXPECT_FALSE(header->alternateDateLabel()->text().empty());
    EXPECT_GT(header->alternateDateLabel()->frame().origin.y, header->dateLabel()->frame().maxY());
    const auto [top, bottom] = textMargins(*header);
    EXPECT_NEAR(top, bottom, 1e-9);

    setOverlayCalendar("");
    header->setupAlternateDateLabelIfNecessary();
    header->view()->setNeedsLayout();
    header->view()->layoutIfNeeded();
    EXPECT_EQ(header->alternateDateLabel(), nullptr);
    EXPECT_EQ(header->containerView()->subviews().size(), 1u);
    const auto [singleTop, singleBottom] = textMargins(*header);
    EXPECT_NEAR(singleTop, singleBottom, 1e-9);
}

TEST(KSSearchEtceteraDateViewControllerTests, TextIsCentredFromCapTopToBaseline) {
    const auto header = loadedHeader();
    EXPECT_TRUE(header->useMultiLineDate());
    EXPECT_EQ(header->dateLabel()->numberOfLines(), 2);
    EXPECT_FALSE(header->view()->isUserInteractionEnabled());

    const auto [top, bottom] = textMargins(*header);
    EXPECT_NEAR(top, bottom, 1e-9);
    // Against the trailing edge.
    const Rect label = header->dateLabel()->frame();
    EXPECT_NEAR(label.origin.x + label.size.width, 300, 1e-9);
}

// The header stands against the trailing edge, which is the left one in a
// right-to-left layout.
TEST(KSSearchEtceteraDateViewControllerTests, TheHeaderHugsTheTrailingEdgeInEitherDirection) {
    const struct {
        TKSemanticContentAttribute direction;
        TKTextAlignment alignment;
        bool atTheLeft;
    } cases[] = {
        {TKSemanticContentAttribute::ForceLeftToRight, TKTextAlignment::Right, false},
        {TKSemanticContentAttribute::ForceRightToLeft, TKTextAlignment::Left, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.atTheLeft ? "right to left" : "left to right");
        const auto header = loadedHeader();
        header->view()->setSemanticContentAttribute(each.direction);
        header->setUseMultiLineDate(false);
        header->view()->layoutIfNeeded();
        EXPECT_EQ(header->dateLabel()->textAlignment(), each.alignment);
        const Rect label = header->dateLabel()->frame();
        EXPECT_NEAR(each.atTheLeft ? label.origin.x : label.maxX(), each.atTheLeft ? 0 : 300, 1e-9);
    }
}

TEST(KSSearchEtceteraDateViewControllerTests, LegibilityReachesTheLabel) {
    const auto header = loadedHeader();
    const auto dark = std::make_shared<const TKLegibilitySettings>(1, nullptr);
    header->setLegibilitySettings(dark);
    EXPECT_EQ(header->dateLabel()->legibilitySettings(), dark);
    // Equal settings are not taken again.
    header->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, nullptr));
    EXPECT_EQ(header->legibilitySettings(), dark);
}

} // namespace
