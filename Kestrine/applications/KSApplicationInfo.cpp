#include "applications/KSApplicationInfo.h"

KSApplicationInfo::KSApplicationInfo(const ApplicationProfile& profile) : WKApplicationInfo(profile) {}

WKApplicationLibrary::ApplicationInfoFactory KSApplicationInfo::factory() {
    return [](const ApplicationProfile& profile) { return std::make_shared<KSApplicationInfo>(profile); };
}
