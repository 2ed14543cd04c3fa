/*
 * Tests clock icons whose hands move, and the causes that stop them. Each view keeps a set of
 * pause causes, such as no window, no icon, an application in front or a locked screen, and
 * animates only while the set is empty. One timer serves all clocks: it runs while at least one of
 * them animates and stops with the last. The first fixture builds views by hand and posts the
 * notifications itself, whereas the second boots a whole phone and looks up the clock on its home
 * screen. Hand angles are read from the layers' transforms, so the expected values follow from the
 * simulated time.
 */
#include "base/KSShellServices.h"
#include "icons/KSClockApplicationIconImageView.h"

#include "ApplicationTestSupport.h"
#include "base/KSDateTimeController.h"
#include "base/KSDefaults.h"
#include "base/KSNotifications.h"
#include "core/KSCommonInitialize.h"
#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "graphics/TKImage.h"
#include "homescreen/KSIconController.h"
#include "icons/KSApplicationIconClass.h"
#include "icons/KSCalendarApplicationIcon.h"
#include "icons/KSClockApplicationIcon.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLiveIconImageViewTestApi.h"
#include "icons/KSModelsHost.h"
#include "kestrinefoundation/KSIconDefaults.h"
#include "kestrineui/KSUINotificationNames.h"
#include "lock/KSLockScreenManager.h"
#include "testsupport/KSShellTest.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace icontest;

namespace {

constexpr const char* kClock = "com.orvane.clock";
constexpr double kDegree = 3.141592653589793 / 180;

// The angle a hand is turned by, in degrees clockwise from twelve, 0 to 360.
double degrees(const std::shared_ptr<TKLayer>& hand) {
    // For a rotation in the plane, atan2 of these two entries gives the angle between -180 and
    // 180. Negative results are moved up a full turn, so -90 becomes 270. The small margin leaves
    // rounding noise just below zero alone, which would otherwise read as almost 360.
    const Transform3D transform = hand->transform();
    const double angle = std::atan2(transform.m12, transform.m11) / kDegree;
    return angle < -1e-3 ? angle + 360 : angle;
}

class KSLiveIconImageViewTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The System type matters, because the icon class named in the dictionary is ignored for a
        // user application.
        ApplicationProfile clock = applicationProfile(kClock, "Clock", WKApplicationType::System);
        clock.infoDictionary.set("KSIconClass", "KSClockApplicationIcon");
        // Only a system application's class is taken.
        ApplicationProfile userCalendar = applicationProfile("com.example.cal", "Cal");
        userCalendar.infoDictionary.set("KSIconClass", "KSCalendarApplicationIcon");
        ApplicationProfile calendar = applicationProfile("com.orvane.calendar", "Calendar", WKApplicationType::System);
        calendar.infoDictionary.set("KSIconClass", "KSCalendarApplicationIcon");
        // The applications must be installed before the shell is initialised and before any icon
        // is requested for them. The user calendar names the same class as the system one, so only
        // their types tell them apart.
        useDevice({clock, userCalendar, calendar, applicationProfile("com.example.app", "App")});
        KSCommonInitialize();
        window = std::make_shared<TKWindow>(Rect{{0, 0}, {375, 667}});
    }

    // A clock view bound to the clock's icon and placed in the window.
    std::shared_ptr<KSClockApplicationIconImageView> clockOnScreen() {
        auto view = std::make_shared<KSClockApplicationIconImageView>();
        // Binding the icon ends one pause cause and entering the window ends the other, so the
        // view returned is already animating.
        view->setIconLocationAnimated(clockIcon(), KSIconLocation::HomeScreen, false);
        window->addSubview(view);
        return view;
    }

    std::shared_ptr<KSApplicationIcon> clockIcon() {
        // Made on first use and then kept, so several clocks in one test share the same icon.
        if (!icon) icon = KSApplicationIconClass::iconForApplication(registeredApplication(kClock));
        return icon;
    }

    std::shared_ptr<TKWindow> window;
    std::shared_ptr<KSApplicationIcon> icon;
};

} // namespace

TEST_F(KSLiveIconImageViewTests, ANewViewIsPausedWithoutWindowAndIcon) {
    const auto view = std::make_shared<KSClockApplicationIconImageView>();
    // Both causes are present from construction, before the view has been given anything.
    EXPECT_NE(view->description().find("; pause causes: windowless, recycled (no icon)>"), std::string::npos)
        << view->description();
    EXPECT_FALSE(view->isAnimationAllowed());
    // Causes are single bits. 3 is 1 and 2 together, a combination, and so has no name of its own.
    EXPECT_EQ(KSLiveIconImageViewTestApi::stringForPauseCause(3), std::nullopt)
        << "only single causes have names";
    EXPECT_EQ(KSLiveIconImageViewTestApi::stringForPauseCause(256), "notificationCenter");
}

TEST_F(KSLiveIconImageViewTests, TheClockApplicationNamesItsLiveIconClass) {
    EXPECT_NE(std::dynamic_pointer_cast<KSClockApplicationIcon>(clockIcon()), nullptr);
    EXPECT_EQ(clockIcon()->iconImageViewClassForLocation(KSIconLocation::CarDisplay).type,
              typeid(KSClockApplicationIconImageView));

    // The setting is read at each request for the class, so the same icon object now answers with
    // the plain view.
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(Value(true), "shouldDisableLiveIcons");
    EXPECT_EQ(clockIcon()->iconImageViewClassForLocation(KSIconLocation::HomeScreen).type, typeid(KSIconImageView))
        << "live icons switched off";

    // A user application naming a class gets the plain icon.
    EXPECT_EQ(std::dynamic_pointer_cast<KSCalendarApplicationIcon>(
                  KSApplicationIconClass::iconForApplication(registeredApplication("com.example.cal"))),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<KSCalendarApplicationIcon>(
                  KSApplicationIconClass::iconForApplication(registeredApplication("com.orvane.calendar"))),
              nullptr);
}

TEST_F(KSLiveIconImageViewTests, TheHandsMoveOnScreenAndStopForAnApplicationInFront) {
    const auto view = clockOnScreen();
    EXPECT_TRUE(view->isAnimationAllowed());
    EXPECT_TRUE(view->isAnimating());
    EXPECT_TRUE(KSClockApplicationIconImageView::isTimerRunning());

    // The extra 0.05 s puts the reading between two ticks, which are 0.1 s apart. The second hand
    // turns 6 degrees a second, so one tick is 0.6 degrees and the tolerance of 0.7 allows for
    // just over one.
    RunLoop::advance(10.05);
    EXPECT_NEAR(degrees(view->secondsLayer()), 60, 0.7) << "ten seconds: a sixth of a turn";
    // The minute hand turns 0.1 degrees a second, so its position at 6.1 s is 0.61 degrees. It
    // does not move on every tick; at 10 s an up-to-date hand would stand at 1 degree.
    EXPECT_NEAR(degrees(view->minutesLayer()), 6.1 / 10, 1e-3) << "the minute hand last moved on the tick at 6.1 s";

    // Announces an application coming to the front, not suspended. The identifier is remembered
    // with the pause, which is why only news about the same application can end it below.
    NotificationCenter::defaultCenter()->post(
        std::string(KSDisplayWillActivateNotification), nullptr,
        Value{{std::string(kKSNotificationKeyDisplayIdentifier), "com.example.app"},
              {std::string(kKSNotificationKeyDisplaySuspended), false}});
    EXPECT_TRUE(KSLiveIconImageViewTestApi::isPausedForCause(*view, KSLiveIconPauseCauseAppLaunch));
    EXPECT_FALSE(KSClockApplicationIconImageView::isTimerRunning()) << "the last animating clock stopped the timer";
    // Compared exactly afterwards, without a tolerance, because a stopped hand must not be set
    // again to even a slightly different angle.
    const double stopped = degrees(view->secondsLayer());
    RunLoop::advance(3);
    EXPECT_EQ(degrees(view->secondsLayer()), stopped);

    // Another application's deactivation leaves the pause; the application's exit lifts it.
    NotificationCenter::defaultCenter()->post(std::string(KSDisplayDidDeactivateNotification), nullptr,
                                              Value{{std::string(kKSNotificationKeyDisplayIdentifier), "other"}});
    EXPECT_TRUE(KSLiveIconImageViewTestApi::isPausedForCause(*view, KSLiveIconPauseCauseAppLaunch));
    // The exit notification names the application by its sender and not by an identifier in the
    // user info.
    NotificationCenter::defaultCenter()->post(std::string(KSApplicationDidExitNotification),
                                              registeredApplication("com.example.app"));
    EXPECT_FALSE(KSLiveIconImageViewTestApi::isPausedForCause(*view, KSLiveIconPauseCauseAppLaunch));
}

TEST_F(KSLiveIconImageViewTests, AnOverrideDateStopsTheHandsAtItsTime) {
    const auto view = clockOnScreen();
    const auto dateTime = KSShellServices::current().base().dateTimeController();
    // 09:41:30 on the clock's first day.
    dateTime->setOverrideDate(Date::withTimeIntervalSince1970(1798761600.0 + 9 * 3600 + 41 * 60 + 30));
    EXPECT_FALSE(view->isAnimating());
    EXPECT_NEAR(degrees(view->secondsLayer()), 180, 1e-3);
    EXPECT_NEAR(degrees(view->minutesLayer()), 41.5 * 6, 1e-3);
    EXPECT_NEAR(degrees(view->hoursLayer()), (9 + 41.5 / 60) * 30, 1e-3);
    RunLoop::advance(5);
    EXPECT_NEAR(degrees(view->secondsLayer()), 180, 1e-3) << "standing still";

    // Without an override the clock goes back to running time, and the shared timer starts again
    // with it.
    dateTime->setOverrideDate(std::nullopt);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_TRUE(KSClockApplicationIconImageView::isTimerRunning());
}

namespace {

// The home screen as the icons see it, editing or not.
class EditingHost final : public KSModelsHost {
public:
    KSViewClass carDisplayIconImageViewClass() override { return KSViewClass::of<KSIconImageView>(); }
    std::shared_ptr<const KSIconBadgeViewClass> carDisplayIconBadgeViewClass() override { return nullptr; }
    double snapshotScale() override { return 0.75; }
    bool isInCall() override { return false; }
    std::vector<std::shared_ptr<KSApplication>> mainDisplayForegroundApplications() override { return {}; }
    int homeScreenRotationStyle() override { return 0; }
    bool isIconEditing() override { return editing; }
    bool isUILocked() override { return false; }
    void addControlCenterObserver(const std::shared_ptr<CCUIControlCenterObserver>&) override {}
    void removeControlCenterObserver(const CCUIControlCenterObserver*) override {}
    bool editing = false;
};

} // namespace

TEST_F(KSLiveIconImageViewTests, WhileEditingTheSecondHandMovesOnceASecond) {
    const auto host = std::make_shared<EditingHost>();
    // Installed before the clock is made, so that the view finds this host whenever it asks for
    // the editing state.
    KSShellServices::current().icons().setModelsHost(host);
    const auto view = clockOnScreen();
    // The flag is changed before the notification is posted, because the notification itself does
    // not carry the new state.
    host->editing = true;
    NotificationCenter::defaultCenter()->post("KSIconEditingStateChangedNotification");

    std::vector<double> angles;
    for (int tick = 0; tick < 20; ++tick) {
        // One step for each tick of the timer, so every single movement of the hand is caught as a
        // difference between neighbouring angles.
        RunLoop::advance(0.1);
        angles.push_back(degrees(view->secondsLayer()));
    }
    int moves = 0;
    for (std::size_t i = 1; i < angles.size(); ++i) {
        // The comparison counts as 1 when the angle changed. Twenty readings give nineteen
        // comparisons, and with a move once in ten ticks two of them differ.
        moves += angles[i] != angles[i - 1];
    }
    EXPECT_EQ(moves, 2) << "two seconds of ticks move the hand twice";

    host->editing = false;
    NotificationCenter::defaultCenter()->post("KSIconEditingStateChangedNotification");
    const double before = degrees(view->secondsLayer());
    // A single tick is enough to tell the two modes apart, since the editing mode would usually
    // leave the hand where it was.
    RunLoop::advance(0.1);
    EXPECT_NE(degrees(view->secondsLayer()), before) << "every tick again";
}

TEST_F(KSLiveIconImageViewTests, ATimeZoneChangeMovesEveryClockAtOnce) {
    const auto view = clockOnScreen();
    // The simulated day starts at midnight, so the hour hand points straight up before the change.
    EXPECT_NEAR(degrees(view->hoursLayer()), 0, 1e-3);
    // The zone is switched before the notification, and no time is advanced, so the move by one
    // hour, or 30 degrees, cannot come from a tick.
    TimeZone::setSystemTimeZone(*TimeZone::withName("Europe/Berlin"));
    NotificationCenter::defaultCenter()->post(std::string(KSSignificantTimeChangedNotification));
    EXPECT_NEAR(degrees(view->hoursLayer()), 30, 1e-3) << "one o'clock in Berlin";
}

TEST_F(KSLiveIconImageViewTests, AnArabicLocaleShowsTheArabicFace) {
    const auto view = clockOnScreen();
    EXPECT_EQ(view->backgroundImageName(), "ClockIconBackgroundSquare");
    // Kept so that the old image can be compared with the one loaded for the new locale.
    const std::shared_ptr<TKImage> western = view->contentsImage();
    ASSERT_NE(western, nullptr);

    Locale::setCurrentLocale(Locale("ar-EG"));
    // Changing the locale does not reach the view by itself; it looks up the numbering system and
    // picks its face when this notification arrives.
    NotificationCenter::defaultCenter()->post(KSIconModel::KSCurrentLocaleDidChangeNotification);
    EXPECT_EQ(view->currentNumberingSystem(), "arab");
    EXPECT_EQ(view->backgroundImageName(), "ClockIconBackgroundSquareArabic");
    EXPECT_NE(view->contentsImage(), western);
    // The layer must be given the new image as well, or the old face would remain on screen. The
    // cast only brings both pointers to the same type.
    EXPECT_EQ(view->layer()->contents(), std::static_pointer_cast<Object>(view->contentsImage()));

    Locale::setCurrentLocale(Locale("en-US"));
    NotificationCenter::defaultCenter()->post(KSIconModel::KSCurrentLocaleDidChangeNotification);
    EXPECT_EQ(view->backgroundImageName(), "ClockIconBackgroundSquare");
}

TEST_F(KSLiveIconImageViewTests, RecyclingTheLastClockStopsTheTimerAndTheNextStartsItAfresh) {
    const auto view = clockOnScreen();
    RunLoop::advance(1);
    // The view is still in its window here. Losing its icon is enough to pause it, and as the only
    // animating clock it takes the timer down with it.
    view->prepareForReuse();
    EXPECT_TRUE(KSLiveIconImageViewTestApi::isPausedForCause(*view, KSLiveIconPauseCauseRecycled));
    EXPECT_FALSE(KSClockApplicationIconImageView::isTimerRunning());

    // The next clock starts the timer with its counter at 0: its first tick moves the minute hand.
    RunLoop::advance(30);
    // A new view with the same icon. The recycled one stays paused and has no part in starting the
    // timer.
    const auto next = clockOnScreen();
    EXPECT_TRUE(KSClockApplicationIconImageView::isTimerRunning());
    // Turns the hand back to twelve, so that the angle read next can only have been set by the
    // tick.
    next->minutesLayer()->setTransform(Transform3D::identity());
    RunLoop::advance(0.1);
    // 1 s, 30 s and one tick make 31.1 s, and at 0.1 degrees a second that is 3.11 degrees.
    EXPECT_NEAR(degrees(next->minutesLayer()), 31.1 / 10, 1e-3);

    // The icon is still bound this time, so the missing window is the sole cause.
    next->removeFromSuperview();
    EXPECT_TRUE(KSLiveIconImageViewTestApi::isPausedForCause(*next, KSLiveIconPauseCauseWindowless));
    EXPECT_FALSE(KSClockApplicationIconImageView::isTimerRunning());
}

TEST_F(KSLiveIconImageViewTests, CausesAreCountedOnceAndThePausedFlagIsOne) {
    const auto view = clockOnScreen();
    view->setPaused(true);
    EXPECT_TRUE(KSLiveIconImageViewTestApi::isPausedForCause(*view, KSLiveIconPauseCauseIconInstructed));
    EXPECT_FALSE(view->isAnimating());
    // Causes form a set and not a count: pausing twice needs only one resume.
    view->setPaused(true);
    view->setPaused(false);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_NE(view->description().find("pause causes: none"), std::string::npos);
}

class KSLiveIconBootedPhoneTests : public KSShellTest {};

namespace {

// The clock on the booted home screen's first page, or none.
std::shared_ptr<KSClockApplicationIconImageView> homeScreenClock() {
    // Every step may come up empty, and the result is then null: the icon may not be a clock icon,
    // it may have no view at the moment, or its view may show a plain image. The tests therefore
    // assert on the result before they use it.
    const auto controller = KSShellServices::current().homeScreen().iconController();
    const std::shared_ptr<KSLeafIcon> clock = controller->model()->leafIconForIdentifier(kClock);
    if (!std::dynamic_pointer_cast<KSClockApplicationIcon>(clock)) {
        return nullptr;
    }
    const std::shared_ptr<KSIconView> view = controller->homescreenIconViewMap()->mappedIconViewForIcon(clock);
    return view ? std::dynamic_pointer_cast<KSClockApplicationIconImageView>(view->_iconImageView())
                : nullptr;
}

} // namespace

TEST_F(KSLiveIconBootedPhoneTests, TheHomeScreensClockIsLive) {
    const std::shared_ptr<KSClockApplicationIconImageView> clock = homeScreenClock();
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->isAnimating()) << clock->description();
}

TEST_F(KSLiveIconBootedPhoneTests, TheClockRestsWhileTheLockScreenCoversIt) {
    const std::shared_ptr<KSClockApplicationIconImageView> clock = homeScreenClock();
    ASSERT_NE(clock, nullptr);
    shell.perform("press lock");
    // Gives the locking a second to finish before the state is read.
    shell.perform("advance 1");
    // Checked first, so that a phone that failed to lock is not mistaken for a clock that failed
    // to pause.
    ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    EXPECT_TRUE(KSLiveIconImageViewTestApi::isPausedForCause(*clock, KSLiveIconPauseCauseUILocked))
        << clock->description();
    EXPECT_FALSE(KSClockApplicationIconImageView::isTimerRunning()) << "no tick wakes the locked device";

    shell.turnOnScreenAndUnlock();
    // Zero means no cause at all is left, which is stricter than checking the lock cause alone:
    // nothing else picked up while locking may linger.
    EXPECT_EQ(clock->pauseCauses(), 0u) << clock->description();
    EXPECT_TRUE(KSClockApplicationIconImageView::isTimerRunning());
}

TEST_F(KSLiveIconBootedPhoneTests, AClockMadeUnderTheLockScreenStartsAtRest) {
    shell.perform("press lock");
    shell.perform("advance 1");
    // The view is made after the phone was locked, so no notification about it can reach this
    // view. It has to ask for the lock state while it is being built, in addition to the two
    // causes every new view has.
    const auto view = std::make_shared<KSClockApplicationIconImageView>(Rect{0, 0, 60, 60});
    EXPECT_NE(view->description().find("windowless, recycled (no icon), uiLocked"), std::string::npos)
        << view->description();
}
