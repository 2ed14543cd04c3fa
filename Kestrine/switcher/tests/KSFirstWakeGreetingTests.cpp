/*
 * Checks the greeting for fixed dates, first with no owner's card and then with one. The contact
 * store is shared by the process, so the test sets its card before each group of checks and clears
 * it at the end. The clock picks the wording and the card adds the name.
 */
#include "switcher/KSFirstWakeGreeting.h"

#include "foundation/Calendar.h"
#include "kith/KTHContacts.h"
#include "sillwork/SWDayPeriod.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The minute defaults to 30, so at(7) is 7:30. The result is dereferenced without a check, so the
// components must name a real date.
Date at(int hour, int minute = 30) {
    DateComponents components;
    components.year = 2026;
    components.month = 12;
    components.day = 28;
    components.hour = hour;
    components.minute = minute;
    components.second = 0;
    return *Calendar::currentCalendar().dateFromComponents(components);
}

} // namespace

TEST(KSFirstWakeGreetingTests, ThePartOfTheDayChoosesTheGreetingAndTheOwnersCardTheName) {
    struct Case {
        int hour;
        int minute;
        int period;
        const char* greeting;
    };
    const Case cases[] = {
        {7, 30, 0, "Good morning"},  {10, 30, 1, "Good morning"},  {12, 0, 8, "Good afternoon"},
        {13, 30, 2, "Good afternoon"}, {19, 30, 4, "Good evening"}, {23, 30, 6, "Good night"},
        {0, 0, 9, "Good night"},     {3, 30, 7, "Still up?"},
    };
    KTHContactStore::sharedInstance()->setMeContact(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        EXPECT_EQ(SWDayPeriodForDateInLocale(at(c.hour, c.minute), Locale::currentLocale()), c.period);
        EXPECT_EQ(KSFirstWakeGreetingString(at(c.hour, c.minute)), c.greeting);
    }
    // With the owner's card, the short name: the nickname before the given name.
    KTHContactStore::sharedInstance()->setMeContact(std::make_shared<KTHContact>(KTHContact{"Annabel", "Reyes", ""}));
    EXPECT_EQ(KSFirstWakeGreetingString(at(7)), "Good morning, Annabel");
    KTHContactStore::sharedInstance()->setMeContact(std::make_shared<KTHContact>(KTHContact{"Annabel", "Reyes", "Bel"}));
    // The name goes inside the question: "Still up?" becomes "Still up, Bel?", whereas "Good
    // morning" takes its name at the end.
    EXPECT_EQ(KSFirstWakeGreetingString(at(3)), "Still up, Bel?");
    // A card without any name greets without one.
    KTHContactStore::sharedInstance()->setMeContact(std::make_shared<KTHContact>());
    EXPECT_EQ(KSFirstWakeGreetingString(at(19)), "Good evening");
    KTHContactStore::sharedInstance()->setMeContact(nullptr);
}
