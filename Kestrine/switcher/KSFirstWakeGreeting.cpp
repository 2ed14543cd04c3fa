/*
 * Builds a localization key from the day period of a date and turns it into greeting text. The
 * period picks the key's stem, and whether the owner has a short name picks its suffix.
 */
#include "switcher/KSFirstWakeGreeting.h"

#include "icons/KSIconStrings.h"

#include "foundation/Locale.h"
#include "kith/KTHContacts.h"
#include "sillwork/SWDayPeriod.h"

#include <string_view>

namespace {

// Periods 0 and 10, 2 and 8, and 6 and 9 share wording. Any value without a case, 7 included,
// falls to NIGHT2, so the stem is never empty.
std::string_view keyStemForDayPeriod(int period) {
    switch (period) {
    case 0:
    case 10:
        return "MORNING1";
    case 1:
        return "MORNING2";
    case 2:
    case 8:
        return "AFTERNOON1";
    case 3:
        return "AFTERNOON2";
    case 4:
        return "EVENING1";
    case 5:
        return "EVENING2";
    case 6:
    case 9:
        return "NIGHT1";
    default:
        return "NIGHT2";
    }
}

// An empty result stands for a missing card, which the caller tests for.
std::string ownersShortName() {
    constexpr auto style = KTHContactFormatter::kStyleShortName;
    const auto me = KTHContactStore::sharedInstance()->meContactWithKeysToFetch(
        KTHContactFormatter::descriptorForRequiredKeysForStyle(style));
    return me ? KTHContactFormatter::stringFromContactStyle(*me, style) : std::string();
}

} // namespace

std::string KSFirstWakeGreetingString(Date date) {
    const std::string stem(keyStemForDayPeriod(SWDayPeriodForDateInLocale(date, Locale::currentLocale())));
    const std::string name = ownersShortName();
    if (name.empty())
        return KSIconLocalizedString(stem + "_FIRST_WAKE_SUGGESTION_NONAME");
    return KSIconStringWithNames(KSIconLocalizedString(stem + "_FIRST_WAKE_SUGGESTION_FORMAT"), {name});
}
