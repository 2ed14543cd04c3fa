/*
 * Checks when the Calendar icon redraws its dated face and which image formats carry that face.
 * Each test builds the icon on a device whose profile list holds Calendar alone, then drives it
 * through the shared date controller's override, a posted time notification or a locale change.
 * Results are read from an observer's running counters and from comparing images by pointer or by
 * pixel. The override lives on the shared controller, so a test that needs a fixed date sets it
 * before making the icon.
 */
#include "base/KSShellServices.h"
#include "icons/KSCalendarApplicationIcon.h"

#include "ApplicationTestSupport.h"
#include "IconTestSupport.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKImage.h"
#include "base/KSDateTimeController.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace icontest;

namespace {

constexpr const char* kCalendar = "com.orvane.calendar";
// The moment is 08:00 UTC, so the day is still Friday the 15th in time zones from UTC-8 eastwards.
const Date kFriday = Date::withTimeIntervalSince1970(1800000000); // 2027-01-15
const Date kSaturday = kFriday.dateByAddingTimeInterval(24 * 3600);

std::shared_ptr<KSCalendarApplicationIcon> calendarIcon() {
    useDevice({applicationProfile(kCalendar, "Calendar", WKApplicationType::System)});
    return KSCalendarApplicationIcon::withApplication(registeredApplication(kCalendar));
}

// Both images must be non-null. Sizes are compared first, since memcmp reads left.byteCount()
// bytes from both buffers and would run past a smaller right one.
bool samePixels(const std::shared_ptr<TKImage>& a, const std::shared_ptr<TKImage>& b) {
    const auto& left = *a->pixelBuffer();
    const auto& right = *b->pixelBuffer();
    return left.width() == right.width() && left.height() == right.height() &&
           std::memcmp(left.data(), right.data(), left.byteCount()) == 0;
}

void postSignificantTimeChange() {
    NotificationCenter::defaultCenter()->post("KSSignificantTimeChangedNotification");
}

} // namespace

TEST(KSCalendarApplicationIconTests, AnOverrideDateFreezesTheFace) {
    const auto controller = KSShellServices::current().base().dateTimeController();
    controller->setOverrideDate(kFriday);
    const auto icon = calendarIcon();
    auto observer = std::make_shared<RecordingIconObserver>();
    icon->addObserver(observer);
    const auto friday = icon->getIconImage(2);

    // Three days on, the day of the month has to differ, so a face that followed the clock could
    // not pass for the frozen one.
    TestEnvironment::clock().jumpWallClock(3 * 24 * 3600);
    postSignificantTimeChange();
    EXPECT_EQ(observer->imageUpdates, 0) << "time changes are not followed while the date is overridden";
    // Pointer equality is stricter than samePixels: the cached image itself must survive.
    EXPECT_EQ(icon->getIconImage(2), friday);

    controller->setOverrideDate(kSaturday);
    EXPECT_EQ(observer->imageUpdates, 1);
    EXPECT_FALSE(samePixels(icon->getIconImage(2), friday));
    controller->setOverrideDate(kFriday);
    EXPECT_TRUE(samePixels(icon->getIconImage(2), friday)) << "the same date draws the same face";

    controller->setOverrideDate(std::nullopt);
    // The counter runs on through the test: Saturday makes 1, Friday again 2, clearing the
    // override 3.
    EXPECT_EQ(observer->imageUpdates, 3);
    postSignificantTimeChange();
    EXPECT_EQ(observer->imageUpdates, 4) << "clearing the override resumes following the time";
}

TEST(KSCalendarApplicationIconTests, WithoutAnOverrideTheIconFollowsTheTime) {
    const auto icon = calendarIcon();
    auto observer = std::make_shared<RecordingIconObserver>();
    icon->addObserver(observer);
    postSignificantTimeChange();
    EXPECT_EQ(observer->imageUpdates, 1);
    icon->localeChanged();
    EXPECT_EQ(observer->imageUpdates, 2);
    EXPECT_EQ(observer->accessoryUpdates, 1);
}

TEST(KSCalendarApplicationIconTests, OnlyTheHomeScreenFormatShowsTheDate) {
    KSShellServices::current().base().dateTimeController()->setOverrideDate(kFriday);
    const auto icon = calendarIcon();
    const auto application = registeredApplication(kCalendar);
    EXPECT_TRUE(samePixels(icon->generateIconImage(8), application->iconImageWithFormat(*icon, 8)));
    const auto face = icon->generateIconImage(2);
    EXPECT_FALSE(samePixels(face, application->iconImageWithFormat(*icon, 2)));
    EXPECT_EQ(face->size(), application->iconImageWithFormat(*icon, 2)->size());
    EXPECT_EQ(icon->getUnmaskedIconImage(2)->size(), KSIconImageVisibleSizeForFormat(2))
        << "the square image shows the face too";
    // A plain application icon coming back from copy() would make the cast null.
    EXPECT_NE(std::dynamic_pointer_cast<KSCalendarApplicationIcon>(icon->copy()), nullptr);
}
