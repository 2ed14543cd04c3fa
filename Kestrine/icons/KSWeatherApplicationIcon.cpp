/*
 * Creates the icon through the base class's helper and, on a locale change, reloads its image
 * before the base handler runs.
 */
#include "icons/KSWeatherApplicationIcon.h"

std::shared_ptr<KSWeatherApplicationIcon>
KSWeatherApplicationIcon::withApplication(const std::shared_ptr<KSApplication>& application) {
    return _makeWithApplication<KSWeatherApplicationIcon>(application);
}

void KSWeatherApplicationIcon::localeChanged() {
    reloadIconImage();
    KSApplicationIcon::localeChanged();
}
