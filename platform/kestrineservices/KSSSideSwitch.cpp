/*
 * Keeps the side switch's preference as a system-wide notification state under one name, which
 * setting also posts.
 */
#include "kestrineservices/KSSSideSwitch.h"

#include "foundation/SystemNotificationCenter.h"

namespace {

constexpr const char* kSideSwitchPreferenceName = "com.orvane.kestrine.sideswitchpreference";

} // namespace

std::int32_t KSSGetSideSwitchPreference() {
    return static_cast<std::int32_t>(SystemNotificationCenter::sharedInstance()->getState(kSideSwitchPreferenceName));
}

void KSSSetSideSwitchPreference(std::int32_t preference) {
    const auto center = SystemNotificationCenter::sharedInstance();
    // Stored before the post, so a listener that reads it on hearing the notification finds the
    // new value.
    center->setState(kSideSwitchPreferenceName, static_cast<std::uint64_t>(preference));
    center->post(kSideSwitchPreferenceName);
}
