/*
 * Chooses the live clock view for every location, or the base class's choice when live icons are
 * disabled; the preference is read on each call, so a change of it counts from the next call on.
 */
#include "icons/KSClockApplicationIcon.h"

#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "icons/KSClockApplicationIconImageView.h"
#include "kestrinefoundation/KSIconDefaults.h"

std::shared_ptr<KSClockApplicationIcon>
KSClockApplicationIcon::withApplication(const std::shared_ptr<KSApplication>& application) {
    return _makeWithApplication<KSClockApplicationIcon>(application);
}

KSViewClass KSClockApplicationIcon::iconImageViewClassForLocation(KSIconLocation location) const {
    if (KSShellServices::current().base().localDefaults()->iconDefaults()->shouldDisableLiveIcons()) {
        return KSApplicationIcon::iconImageViewClassForLocation(location);
    }
    return KSViewClass::of<KSClockApplicationIconImageView>();
}
