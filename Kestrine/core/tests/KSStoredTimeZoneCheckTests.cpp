/*
 * Checks which strings count as time zone database names and when applying the stored preference
 * changes the system zone. The fixture starts each test in UTC and holds a registered token for
 * the time-change notification. A test stores a name, applies it, then compares the system zone
 * and asks the token whether a post came in. Asking uses up the post, so each apply has to be
 * followed by its own check.
 */
#include "base/KSShellServices.h"
#include "core/KSStoredTimeZoneCheck.h"

#include "base/KSDateTimeController.h"

#include "foundation/SystemNotificationCenter.h"
#include "foundation/TimeZone.h"
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct KSStoredTimeZoneCheckTests : testing::Test {
    void SetUp() override {
        TimeZone::setSystemTimeZone(TimeZone::UTC());
        changeToken =
            SystemNotificationCenter::sharedInstance()->registerCheck("SignificantTimeChangeNotification");
        // Uses up whatever a new token reports, so that a later true stands for a post made by the
        // test itself.
        SystemNotificationCenter::sharedInstance()->check(changeToken);
    }
    void TearDown() override {
        SystemNotificationCenter::sharedInstance()->cancel(changeToken);
        // The system zone is shared by the whole process and would otherwise carry over into later
        // tests.
        TimeZone::setSystemTimeZone(TimeZone::UTC());
    }

    static void storeTimeZone(const std::string& name) {
        // A failed ASSERT leaves this helper alone; the calling test records the failure and runs
        // on.
        ASSERT_TRUE(UserDefaults::forDomain("com.orvane.preferences.datetime")
                        ->setObjectForKey(Value(name), "timezone"));
    }
    bool timeChangePosted() { return SystemNotificationCenter::sharedInstance()->check(changeToken); }

    int changeToken = 0;
};

} // namespace

TEST(KSTimeZoneDatabaseNameTests, OnlyDatabaseNamesPass) {
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"Europe/Berlin", true},
        {"America/Argentina/Buenos_Aires", true},
        {"UTC", true},
        {"Etc/GMT+2", true},
        {"America/Port-au-Prince", true},
        {"", false},
        {"/etc/passwd", false},
        {"../../etc/passwd", false},
        {"Europe/../../../tmp/zone", false},
        {"Europe//Berlin", false},
        {"Europe/Berlin/", false},
        {".hidden", false},
        {"-rf", false},
        {"GMT+02:00", false},
        {"Europe/Berlin\n", false},
        {"Europe\\Berlin", false},
    };
    // The plus sign is not what rules out "GMT+02:00", since "Etc/GMT+2" passes with one.
    for (const auto& c : cases) {
        EXPECT_EQ(KSIsTimeZoneDatabaseName(c.name), c.accepted) << '"' << c.name << '"';
    }
}

TEST_F(KSStoredTimeZoneCheckTests, TheChosenZoneBecomesTheSystemZoneOnceAndIsAnnounced) {
    storeTimeZone("Europe/Berlin");
    KSApplyStoredTimeZone();
    EXPECT_EQ(TimeZone::systemTimeZone().name(), "Europe/Berlin");
    EXPECT_TRUE(timeChangePosted());

    // The zone already matches the stored name, so the second apply has nothing to announce.
    KSApplyStoredTimeZone();
    EXPECT_FALSE(timeChangePosted()) << "the zone did not change";
}

TEST_F(KSStoredTimeZoneCheckTests, ANameThatIsNoDatabaseNameIsRefused) {
    // A refused name leaves UTC in place, so each pass starts from the same state as the first.
    for (const auto* name : {"../../../etc/localtime", "Mars/Olympus", "GMT+02:00"}) {
        storeTimeZone(name);
        KSApplyStoredTimeZone();
        EXPECT_EQ(TimeZone::systemTimeZone().name(), "UTC") << name;
        EXPECT_FALSE(timeChangePosted()) << name;
    }
}

TEST_F(KSStoredTimeZoneCheckTests, AnAutomaticTimeZoneIsLeftAlone) {
    storeTimeZone("Europe/Berlin");
    KSShellServices::current().base().dateTimeController()->setAutomaticTimeZoneEnabled(true);
    KSApplyStoredTimeZone();
    EXPECT_EQ(TimeZone::systemTimeZone().name(), "UTC");
    EXPECT_FALSE(timeChangePosted());
}
