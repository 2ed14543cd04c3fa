/*
 * Checks the label that shows the lock screen date in a second calendar. The calendar's name comes
 * from a preference, which the helper writes and the label class reads and vets before a date is
 * put into words.
 */
#include "kestrinefoundation/KSFLockScreenAlternateDateLabel.h"

#include "foundation/Date.h"
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

void setOverlayCalendar(const char* calendar) {
    UserDefaults::forDomain(KSFLockScreenAlternateDateLabel::kCalendarPreferencesDomain)
        ->setObjectForKey(calendar, KSFLockScreenAlternateDateLabel::kOverlayCalendarKey);
}

TEST(KSFLockScreenAlternateDateLabelTests, OnlyCalendarNamesCount) {
    EXPECT_FALSE(KSFLockScreenAlternateDateLabel::showAlternateDate());
    const struct {
        const char* stored;
        std::optional<std::string> calendar;
    } cases[] = {{"chinese", "chinese"}, {"islamic-civil", "islamic-civil"}, {"", std::nullopt},
                 {"chinese;calendar=hebrew", std::nullopt}, {"Chinese", std::nullopt}};
    // A name is taken whole or not at all: the one with a semicolon is not cut down to chinese,
    // and a capital letter is enough to be refused.
    for (const auto& entry : cases) {
        setOverlayCalendar(entry.stored);
        EXPECT_EQ(KSFLockScreenAlternateDateLabel::overlayCalendar(), entry.calendar) << entry.stored;
    }
}

TEST(KSFLockScreenAlternateDateLabelTests, ShowsTheDateInTheOverlayCalendar) {
    // Noon UTC, so time zones less than twelve hours away are on the same day.
    const Date christmasEve = Date::withTimeIntervalSince1970(1798113600);
    KSFLockScreenAlternateDateLabel label(nullptr, 0.2);
    setOverlayCalendar("hebrew");
    label.setDate(christmasEve);
    // 24 December 2026 is 14 Tevet 5787.
    EXPECT_EQ(label.text(), "Tevet 14");
    setOverlayCalendar("");
    // The date is the same as before, yet setting it has to work the text out anew.
    label.setDate(christmasEve);
    EXPECT_EQ(label.text(), "");
}

} // namespace
