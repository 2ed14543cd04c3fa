#include "telephony/KSDataPlanExpirationAlertItem.h"

#include "icons/KSIconStrings.h"

#include <algorithm>
#include <cmath>

namespace {

// The plural text of `key` with its count filled in.
std::string pluralText(std::string_view key, long long count) {
    std::string format = KSIconLocalizedStringFromTable(key, "KestrinePlurals");
    for (const std::string_view placeholder : {"%lld", "%ld", "%d", "%@"}) {
        if (const auto at = format.find(placeholder); at != std::string::npos) {
            return format.replace(at, placeholder.size(), std::to_string(count));
        }
    }
    return format;
}

} // namespace

std::string KSDataPlanExpirationAlertItem::alertTitle() const {
    return KSIconLocalizedString("DATA_PLAN_ADD_TITLE");
}

std::string KSDataPlanExpirationAlertItem::alertMessage() const {
    return expirationMessageForTimeInterval(_expirationDate.timeIntervalSinceNow());
}

std::string KSDataPlanExpirationAlertItem::expirationMessageForTimeInterval(double x) {
    if (x < 3600) {
        return pluralText("DATA_PLAN_ADD_EXPIRATION_BODY_MINUTES", std::llround(std::max(x / 60, 2.0)));
    }
    if (x <= 84600) {
        return pluralText("DATA_PLAN_ADD_EXPIRATION_BODY_HOURS",
                          static_cast<long long>(std::max(std::floor(x / 3600), 1.0)));
    }
    const double days = std::max(std::ceil(x / 86400), 1.0);
    const float fraction = static_cast<float>((days * 86400 - x) / 86400);
    if (fraction < 0.75f) {
        return pluralText("DATA_PLAN_ADD_EXPIRATION_BODY_LESS_THAN_DAYS", static_cast<long long>(days));
    }
    return pluralText("DATA_PLAN_ADD_EXPIRATION_BODY_DAYS", static_cast<long long>(days) - 1);
}
